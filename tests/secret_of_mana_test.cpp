// Secret of Mana: the characters' statistics, the enemies' low statistics and the
// mana power write exactly their bytes in order; the characters' records are
// held against the game's table, typed out below row by row.

#include "editors/snes/secret_of_mana.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int fileSize = 64000;

// The game's table of max statistics: per row, the value and the position for
// characters 1, 2 and 3 in the order written (0: no such byte for the character).
struct TableRow {
    // Indexed by character 0 to 2; a value at a zero position is unused.
    int values[3];
    // Characters 2 and 3 sit 512 and 1024 bytes after character 1 in the first twenty rows, for
    // example 60822, 61334 and 61846.
    int positions[3];
};

// Character 1 has 20 rows with a nonzero position and characters 2 and 3 have 29; in the last
// seven rows character 2 goes from 61409 straight to 61411 while character 3 runs 61916 to 61922
// without a gap.
const TableRow statsTable[] = {
    {{231, 231, 231}, {60822, 61334, 61846}},
    {{231, 231, 231}, {60824, 61336, 61848}},
    {{3, 3, 3}, {60823, 61335, 61847}},
    {{3, 3, 3}, {60825, 61337, 61849}},
    {{99, 99, 99}, {60828, 61340, 61852}},
    {{99, 99, 99}, {60829, 61341, 61853}},
    {{99, 99, 99}, {60830, 61342, 61854}},
    {{99, 99, 99}, {60831, 61343, 61855}},
    {{99, 99, 99}, {60832, 61344, 61856}},
    {{99, 99, 99}, {60843, 61355, 61867}},
    {{99, 99, 99}, {60844, 61356, 61868}},
    {{99, 99, 99}, {60848, 61360, 61872}},
    {{99, 99, 99}, {60856, 61368, 61880}},
    {{99, 99, 99}, {60857, 61369, 61881}},
    {{99, 99, 99}, {60860, 61372, 61884}},
    {{99, 99, 99}, {60884, 61396, 61908}},
    {{99, 99, 99}, {60885, 61397, 61909}},
    {{99, 99, 99}, {60886, 61398, 61910}},
    {{99, 99, 99}, {60887, 61399, 61911}},
    {{98, 98, 98}, {60821, 61333, 61845}},
    {{0, 98, 98}, {0, 61338, 61850}},
    {{0, 98, 98}, {0, 61339, 61851}},
    {{0, 56, 7}, {0, 61404, 61916}},
    {{0, 56, 7}, {0, 61405, 61917}},
    {{0, 56, 7}, {0, 61406, 61918}},
    {{0, 56, 7}, {0, 61407, 61919}},
    {{0, 56, 7}, {0, 61408, 61920}},
    {{0, 56, 7}, {0, 61409, 61921}},
    {{0, 56, 7}, {0, 61411, 61922}},
};

// Takes a zero-based character and returns its writes in table order, skipping rows whose position
// is 0; statsOf(0) gives 20 writes.
Planned statsOf(int character)
{
    Planned writes;
    for (const TableRow& row : statsTable)
        if (row.positions[character] != 0)
            writes.push_back({row.positions[character], quint8(row.values[character])});
    return writes;
}

// Per enemy, 1 goes to two positions and then 0 to the two positions between them; each enemy's
// block is 512 bytes after the previous one.
const Planned enemies[3] = {
    {{62358, 1}, {62360, 1}, {62359, 0}, {62361, 0}},
    {{62870, 1}, {62872, 1}, {62871, 0}, {62873, 0}},
    {{63382, 1}, {63384, 1}, {63383, 0}, {63385, 0}},
};

// Eight consecutive positions, 56228 to 56235, each set to 1.
const Planned manaPower{{56228, 1}, {56229, 1}, {56230, 1}, {56231, 1},
                        {56232, 1}, {56233, 1}, {56234, 1}, {56235, 1}};

// Appends b after a and keeps both orders; a is a copy, so the table constants are never changed.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lists "objectName caption" for every check box under frame, in findChildren order.
QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

} // namespace

class SecretOfManaTest : public EditorTestCase {
    Q_OBJECT

public:
    SecretOfManaTest() : EditorTestCase(editors::makeSecretOfMana, fileSize) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form62"));
        QCOMPARE(window->windowTitle(), QString("Secret of Mana v2.0"));
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text() + (a->menu() ? " (menu)" : "");
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));

        const auto frames = window->findChildren<QGroupBox*>();
        QStringList titles;
        for (const QGroupBox* frame : frames)
            titles << frame->title();
        QCOMPARE(titles, (QStringList{"Character Stats and Magic", "Enemy Stats", "Options"}));
        QCOMPARE(boxesIn(frames[0]), (QStringList{"Check1 Character 1 Max Stats", "Check2 Character 2 Max Stats",
                                                  "Check3 Character 3 Max Stats"}));
        QCOMPARE(boxesIn(frames[1]),
                 (QStringList{"Check4 Enemy 1 Low Stats", "Check5 Enemy 2 Low Stats", "Check6 Enemy 3 Low Stats"}));
        QCOMPARE(boxesIn(frames[2]), QStringList{"Check7 Max Mana Power"});
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());

        // Saving before any Load opens no dialog and is refused through the prompter.
        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        QVERIFY(refused(*prompter));
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    // The records' rule and its exception, against the typed-out table.
    void characterStatsFollowTheTable_data()
    {
        // The character column is zero-based and count is the number of writes expected for that
        // character.
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("count");
        QTest::newRow("Character 1: no magic") << 0 << 20;
        QTest::newRow("Character 2: magic skips 61410") << 1 << 29;
        QTest::newRow("Character 3") << 2 << 29;
    }
    void characterStatsFollowTheTable()
    {
        QFETCH(int, character);
        QFETCH(int, count);
        const Planned expected = statsOf(character);
        // Checks the count first, so a table row typed with the wrong zero shows up as a count
        // mismatch.
        QCOMPARE(int(expected.size()), count);
        // Boxes Check1 to Check3 belong to characters 0 to 2.
        tick(window.get(), QString("Check%1").arg(character + 1));
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        // The gap in character 2's positions: 61410 must never be written.
        for (const PlannedWrite& w : expected)
            QVERIFY(w.position != 61410);
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        // Check1 to Check3 map to statsOf(0) to statsOf(2) and Check4 to Check6 to enemies[0] to
        // enemies[2].
        for (int c = 0; c < 3; ++c)
            QTest::addRow("Character %d Max Stats", c + 1) << QStringList{QString("Check%1").arg(c + 1)} << statsOf(c);
        for (int k = 0; k < 3; ++k)
            QTest::addRow("Enemy %d Low Stats", k + 1) << QStringList{QString("Check%1").arg(k + 4)} << enemies[k];
        QTest::newRow("Max Mana Power") << QStringList{"Check7"} << manaPower;
        // The boxes are ticked from Check7 down, while the expected writes follow box order from
        // Check1, so the ticking order must not change the writing order.
        QTest::newRow("everything, ticked in reverse")
            << QStringList{"Check7", "Check6", "Check5", "Check4", "Check3", "Check2", "Check1"}
            << statsOf(0) + statsOf(1) + statsOf(2) + enemies[0] + enemies[1] + enemies[2] + manaPower;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(file->bytes().size(), fileSize);
        // Save reports exactly one message, with the text and title checked below.
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].text, QString("!File Saved!"));
        QCOMPARE(prompter->told[0].title, QString("Varnolith"));
    }
};

QTEST_MAIN(SecretOfManaTest)
#include "secret_of_mana_test.moc"
