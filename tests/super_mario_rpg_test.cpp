// Super Mario RPG: each tick box writes exactly its bytes, options first and then
// the party members' statistics; the label confirms.

#include "editors/snes/super_mario_rpg.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Drives the Super Mario RPG editor through the shared editor harness against a 283000-byte file.
// It checks the window layout, the bytes each tick box makes Save write, and the label afterwards.
// The rows table lists every box with its caption and its planned writes in Save order. theWindow
// matches the boxes found in each group against slices of that table, and the data-driven test
// feeds one case per row plus an empty case and a combined case. Each case loads the file first,
// since a Save before any Load does nothing.
constexpr int fileSize = 283000;

// Fifteen bytes from `first` on: 99, 2023 twice, five of 99, 9999, three of 255.
Planned memberStats(int first)
{
    // Byte k of the block goes to first + k, so Mario's block spans 132116 to 132130, and
    // Toadstool's, starting 19 bytes later at 132135, ends at 132149 without overlapping it.
    const quint8 values[] = {99, 231, 7, 231, 7, 99, 99, 99, 99, 99, 15, 39, 255, 255, 255};
    Planned writes;
    for (int k = 0; k < 15; ++k)
        writes.push_back({first + k, values[k]});
    return writes;
}

// One tick box: its object name, its exact caption including any padding spaces, and the (offset,
// value) writes a Save makes for it.
struct Row {
    const char* box;
    const char* caption;
    Planned writes;
};

// Every box in the order a Save performs them.
const std::vector<Row> rows = {
    {"Check1", "Max Coins", {{132291, 231}, {132292, 7}}},
    {"Check2", "Max Frog Coins", {{132295, 231}, {132296, 7}}},
    // t e a r m a t s
    {"Check3", "Booster Password             (tearmats)",
     {{132297, 116}, {132298, 101}, {132299, 97}, {132300, 114},
      {132301, 109}, {132302, 97}, {132303, 116}, {132304, 115}}},
    {"Check4", "99 Super Jumps", {{132308, 99}}},
    {"Check5", "Max Score", {{267812, 255}, {267813, 255}, {267814, 255}, {267815, 255}}},
    {"Check6", "Never Died", {{267822, 0}}},
    {"Check7", "Max Shells", {{267823, 99}}},
    {"Check8", "Max Mida Coins", {{281951, 231}, {281952, 7}}},
    {"Check9", "Max Flowers          (Booster Race)", {{282086, 99}}},
    {"Check10", "All 7 Stars", {{282122, 7}}},
    {"Check11", "99 Fireworks Bought", {{282142, 99}}},
    {"Check12", "Mario Max Stats", memberStats(132116)},
    {"Check13", "Mallow Max Stats", memberStats(132196)},
    {"Check14", "Geno Max Stats", memberStats(132176)},
    {"Check15", "Bowser Max Stats", memberStats(132156)},
    {"Check16", "Toadstool Max Stats", memberStats(132135)},
};

// Lists each check box under frame as "name caption" in the order findChildren returns them, so a
// comparison against it also checks their order.
QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

// Builds the same "name caption" strings for table rows first through last inclusive; rowsOf(0,
// 10) gives Check1 to Check11.
QStringList rowsOf(int first, int last)
{
    QStringList boxes;
    for (int i = first; i <= last; ++i)
        boxes << QString(rows[i].box) + " " + rows[i].caption;
    return boxes;
}

} // namespace

class SuperMarioRpgTest : public EditorTestCase {
    Q_OBJECT

public:
    SuperMarioRpgTest() : EditorTestCase(editors::makeSuperMarioRpg, fileSize) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form36"));
        QCOMPARE(window->windowTitle(), QString("Super Mario RPG v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QVERIFY(window->findChildren<QLineEdit*>().isEmpty());

        const auto frames = window->findChildren<QGroupBox*>();
        QStringList titles;
        for (const QGroupBox* frame : frames)
            titles << frame->title();
        QCOMPARE(titles, (QStringList{"Options", "Stats", "Controls"}));
        // The Options group must hold the first eleven rows and the Stats group the five party
        // members, with the groups taken in findChildren order.
        QCOMPARE(boxesIn(frames[0]), rowsOf(0, 10));
        QCOMPARE(boxesIn(frames[1]), rowsOf(11, 15));
        QCOMPARE(control<QPushButton>(frames[2], "Command1")->text(), QString("Load"));
        QCOMPARE(control<QPushButton>(frames[2], "Command2")->text(), QString("Save"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // Queue a cancelled file choice so the Load below opens its dialog and gets no file.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        invoke(window.get(), "Command2"); // a cancelled first Load leaves nothing to save
        QCOMPARE(textOf(window.get(), "Label1"), QString());
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        // Even with nothing ticked, Save is expected to rewrite the file unchanged and still
        // report "File Saved!".
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        Planned all;
        QStringList allBoxes;
        for (const Row& row : rows) {
            QTest::addRow("%s", row.box) << QStringList{row.box} << row.writes;
            all.insert(all.end(), row.writes.begin(), row.writes.end());
            allBoxes.prepend(row.box); // ticked in reverse: the order of writing is the table's
        }
        QTest::newRow("everything") << allBoxes << all;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        // plannedWrites yields an optional, which must be present and equal to this case's writes
        // before Save runs.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        // Save must keep the file at exactly 283000 bytes, neither truncating nor extending it.
        QCOMPARE(file->bytes().size(), fileSize);
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // A successful Save must show no message to the user.
        QVERIFY(prompter->told.empty());
    }

    // "Never Died" writes a zero; the label keeps its text across a later Load.
    void neverDiedWritesZeroAndTheLabelStays()
    {
        // Put a nonzero byte at the Never Died offset first, so the zero written by Check6 shows
        // up as a change.
        file->setAt(267822, 5);
        loadFile(window.get(), *prompter, file->path(), "Command1");
        tick(window.get(), "Check6");
        invoke(window.get(), "Command2");
        QCOMPARE(file->at(267822), quint8(0));
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

QTEST_MAIN(SuperMarioRpgTest)
#include "super_mario_rpg_test.moc"
