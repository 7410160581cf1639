// Star Ocean: the four characters' statistics, the money and the battles write
// exactly their bytes in order; the characters' records are held against the
// game's table, typed out below row by row.

#include "editors/snes/star_ocean.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The length of the temporary file the test case is built with; a Save must leave it exactly this
// long, as the size check after saving requires.
constexpr int fileSize = 34000;

// The game's table of max statistics: per row, the value and the position for
// characters #1 to #4, in the order written.
struct TableRow {
    // The one value written for this row, the same for all four characters.
    quint8 value;
    // Index c, from 0 to 3, holds the position for character #c+1.
    int positions[4];
};

// Rows follow the order the editor must write them, not the order of their positions. Most columns
// step by 256, e.g. the first row 32835, 33091, 33347, 33603, but not every one does: the row
// starting at 32856 goes to 33110, 254 further, then to 33367, 257 further.
const TableRow statsTable[] = {
    {15, {32835, 33091, 33347, 33603}},
    {15, {32839, 33095, 33351, 33607}},
    {15, {32841, 33097, 33353, 33609}},
    {15, {32843, 33099, 33355, 33611}},
    {39, {32836, 33092, 33348, 33604}},
    {39, {32840, 33096, 33352, 33608}},
    {39, {32842, 33098, 33354, 33610}},
    {39, {32844, 33100, 33356, 33612}},
    {99, {32847, 33103, 33360, 33616}},
    {231, {32848, 33104, 33361, 33617}},
    {231, {32856, 33110, 33367, 33623}},
    {231, {32866, 33122, 33378, 33634}},
    {231, {32872, 33128, 33384, 33640}},
    {231, {32878, 33134, 33390, 33646}},
    {231, {32975, 33231, 33487, 33743}},
    {7, {32849, 33105, 33362, 33618}},
    {7, {32857, 33111, 33368, 33624}},
    {7, {32867, 33123, 33379, 33635}},
    {7, {32873, 33129, 33385, 33641}},
    {7, {32879, 33135, 33391, 33647}},
    {7, {32976, 33232, 33488, 33744}},
};

// The character index is 0-based and picks one column; the result holds 21 writes in table order,
// e.g. statsOf(1) begins with the write of 15 at 33091.
Planned statsOf(int character)
{
    Planned writes;
    for (const TableRow& row : statsTable)
        writes.push_back({row.positions[character], row.value});
    return writes;
}

// Eight 255 bytes at 3719 to 3726, in ascending order.
const Planned money{{3719, 255}, {3720, 255}, {3721, 255}, {3722, 255},
                    {3723, 255}, {3724, 255}, {3725, 255}, {3726, 255}};
// Two 255 bytes at 3823 and 3824.
const Planned battles{{3823, 255}, {3824, 255}};

// The left plan is taken by value and extended, so the result holds a's writes and then b's, and a
// chain of + lists its operands' writes in the order they are written.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each box reads "objectName text", in findChildren order, which the expected lists below must
// match.
QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

} // namespace

class StarOceanTest : public EditorTestCase {
    Q_OBJECT

public:
    StarOceanTest() : EditorTestCase(editors::makeStarOcean, fileSize) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form72"));
        QCOMPARE(window->windowTitle(), QString("Star Ocean"));
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text() + (a->menu() ? " (menu)" : "");
        // The three actions must be plain actions in this order; one with a submenu would gain "
        // (menu)" and fail the comparison.
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));

        const auto frames = window->findChildren<QGroupBox*>();
        QStringList titles;
        for (const QGroupBox* frame : frames)
            titles << frame->title();
        QCOMPARE(titles, (QStringList{"Character Stats", "Options"}));
        // This indexing assumes findChildren returns the frames in the order their titles were
        // just compared.
        QCOMPARE(boxesIn(frames[0]), (QStringList{"Check1 Character #1 Max Stats", "Check2 Character #2 Max Stats",
                                                  "Check3 Character #3 Max Stats", "Check4 Character #4 Max Stats"}));
        QCOMPARE(boxesIn(frames[1]), (QStringList{"Check5 Max Money", "Check6 Max Battles"}));
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        // A Save with nothing loaded opens no dialog and is refused outright.
        QVERIFY(refused(*prompter));
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // Only the start of the filter is fixed: the first entry must be followed by a '|' and at
        // least one more.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
    }

    // The records' 256-position step and its exceptions, against the typed-out table.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        for (int c = 0; c < 4; ++c)
            QTest::addRow("Character #%d Max Stats", c + 1) << QStringList{QString("Check%1").arg(c + 1)} << statsOf(c);
        QTest::newRow("Max Money") << QStringList{"Check5"} << money;
        QTest::newRow("Max Battles") << QStringList{"Check6"} << battles;
        // 84 stats writes (21 per character) plus 8 money and 2 battles make the 94 checked next.
        // The plan keeps box order Check1 to Check6 even though the row ticks them from Check6
        // down to Check1, so the write order does not follow the tick order.
        const Planned everything = statsOf(0) + statsOf(1) + statsOf(2) + statsOf(3) + money + battles;
        QCOMPARE(everything.size(), size_t(94));
        QTest::newRow("everything, ticked in reverse")
            << QStringList{"Check6", "Check5", "Check4", "Check3", "Check2", "Check1"} << everything;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The plan is compared as an engaged optional, so it must both exist and match the
        // expected writes in order.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        // Only the planned positions may differ from the file as it was before the Save.
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(file->bytes().size(), fileSize);
        // Exactly one message follows the Save: the confirmation checked next.
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].text, QString("!File Saved!"));
        QCOMPARE(prompter->told[0].title, QString("Varnolith"));
    }
};

QTEST_MAIN(StarOceanTest)
#include "star_ocean_test.moc"
