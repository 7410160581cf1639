// Chrono Trigger: each tick box writes exactly its bytes, in the order of the
// boxes; the party members' rows below are typed out by hand, not computed.

#include "editors/snes/chrono_trigger.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Builds one write per position from first through last inclusive, all with the same value; for
// example, run(12831, 12837, 255) gives seven writes, and first greater than last gives an empty
// list.
Planned run(int first, int last, quint8 value)
{
    Planned writes;
    for (int p = first; p <= last; ++p)
        writes.push_back({p, value});
    return writes;
}

// Joins two write lists by appending b after a, so the expected order of writes is kept; a
// position that appears in both lists is kept twice.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One tick box by object name, with the exact writes that ticking only that box must plan.
struct Row {
    QString box;
    Planned writes;
};

// Every option that writes, in the order a Save performs them.
std::vector<Row> options()
{
    // Each party row is seven listed writes followed by a run of seven 255s, so it covers 14
    // positions. Check11 is absent because ticking it writes nothing.
    return {
        {"Check1", Planned{{12838, 99}, {12827, 99}, {12829, 99}, {12823, 231}, {12825, 231}, {12824, 7}, {12826, 7}}
                       + run(12831, 12837, 255)},
        // Marle's level and MP are maxed to 99 like everyone's.
        {"Check2", Planned{{12907, 99}, {12909, 99}, {12918, 99}, {12903, 231}, {12905, 231}, {12904, 7}, {12906, 7}}
                       + run(12911, 12917, 255)},
        {"Check3", Planned{{12987, 99}, {12989, 99}, {12998, 99}, {12983, 231}, {12985, 231}, {12984, 7}, {12986, 7}}
                       + run(12991, 12997, 255)},
        {"Check4", Planned{{13227, 99}, {13229, 99}, {13238, 99}, {13223, 231}, {13225, 231}, {13224, 7}, {13226, 7}}
                       + run(13231, 13237, 255)},
        {"Check5", Planned{{13147, 99}, {13149, 99}, {13158, 99}, {13143, 231}, {13145, 231}, {13144, 7}, {13146, 7}}
                       + run(13151, 13157, 255)},
        {"Check6", Planned{{13067, 99}, {13069, 99}, {13078, 99}, {13063, 231}, {13065, 231}, {13064, 7}, {13066, 7}}
                       + run(13071, 13077, 255)},
        {"Check7", Planned{{13307, 99}, {13309, 99}, {13318, 99}, {13303, 231}, {13305, 231}, {13304, 7}, {13306, 7}}
                       + run(13311, 13317, 255)},
        {"Check8", {{14439, 255}, {14440, 255}}},
        {"Check9", {{68710, 200}}},
        {"Check10", run(13387, 13393, 255) + run(13394, 13408, 224) + run(13409, 13418, 128)},
        {"Check12", {{3990, 255}}},
        {"Check13", {{68711, 255}}},
        {"Check14", {{68721, 255}}},
        {"Check15", {{68722, 255}}},
        {"Check16", {{68723, 255}}},
        {"Check17", {{68794, 7}}},
        {"Check18", {{68882, 255}}},
        {"Check19", {{69043, 255}}},
    };
}

// The highest position in options() is 69043, so every write falls inside a file of this size, and
// the size check after Save holds.
constexpr int fileSize = 70000;

// Each check box in the frame as "objectName text", in the order findChildren returns them. The
// expected lists in windowAndCommands depend on that order.
QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

} // namespace

class ChronoTriggerTest : public QObject {
    Q_OBJECT
private slots:
    // Rows: nothing ticked, Check11 alone, each writing box alone, and every box at once.
    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        // Disabled, but even when ticked by the program it has nothing to write.
        QTest::newRow("All Items") << QStringList{"Check11"} << Planned{};
        // all gathers the writes in options() order. allBoxes starts with Check11 and gets each
        // box prepended, so it ends as Check19, …, Check1, Check11, the reverse of the write
        // order.
        Planned all;
        QStringList allBoxes{"Check11"};
        for (const Row& row : options()) {
            QTest::newRow(qPrintable(row.box)) << QStringList{row.box} << row.writes;
            all = all + row.writes;
            allBoxes.prepend(row.box); // ticked in reverse: the order of writing is not the order of ticking
        }
        QTest::newRow("everything, in the order of the boxes") << allBoxes << all;
    }
    // Load must leave the file as it was. The planned writes must then equal the row exactly, and
    // Save must leave the original bytes patched with those writes, at the same size, with the
    // confirmation and no message.
    void tickBoxWritesItsBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeChronoTrigger(document));
        TempStateFile file(fileSize);

        loadFile(window.get(), prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The planned writes are compared before Save because no two options share a position, so
        // the bytes after Save alone could not show a wrong order.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        // originalWith(expected) is the file as it was created, with each expected write applied
        // in turn.
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(file.bytes().size(), fileSize);
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter.told.empty());
    }

    // Gathers every position that any step declares under layout A. A repeated position fails the
    // test and names the step's key and the position.
    void noTwoOptionsShareAPosition()
    {
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeChronoTrigger(document));
        QSet<int> seen;
        for (const auto& step : window->steps())
            for (const ByteWrite& w : step->declaredWrites()) {
                const int position = w.position.in(StateLayout::A);
                QVERIFY2(!seen.contains(position), qPrintable(step->key() + " " + QString::number(position)));
                seen << position;
            }
        // Seven party rows of 14 positions, plus 2 for Check8, 1 for Check9, 32 for Check10 (7 +
        // 15 + 10) and one each for Check12 through Check19, makes 141.
        QCOMPARE(seen.size(), 7 * 14 + 2 + 1 + 32 + 8);
    }

    // Checks the window's names, titles, frames and their places, the buttons and the label.
    // Check11 must stay disabled, and Save must do nothing before a Load and after a cancelled
    // first Load.
    void windowAndCommands()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeChronoTrigger(document));
        window->show();
        QCOMPARE(window->objectName(), QString("Form31"));
        QCOMPARE(window->windowTitle(), QString("Chrono Trigger v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit

        auto* stats = control<QGroupBox>(window.get(), "Frame1");
        auto* controls = control<QGroupBox>(window.get(), "Frame3");
        auto* misc = control<QGroupBox>(window.get(), "Frame2");
        QVERIFY(stats && controls && misc);
        QCOMPARE(stats->title(), QString("Stats"));
        QCOMPARE(controls->title(), QString("Controls"));
        QCOMPARE(misc->title(), QString("Miscellaneous"));
        QCOMPARE(boxesIn(stats), (QStringList{"Check1 Max Chrono's Stats", "Check2 Max Marle's Stats",
                                              "Check3 Max Lucca's Stats", "Check4 Max Ayla's Stats",
                                              "Check5 Max Frog's Stats", "Check6 Max Robo's Stats",
                                              "Check7 Max Magus's Stats"}));
        QCOMPARE(boxesIn(misc),
                 (QStringList{"Check8 Max Money", "Check9 Max Points", "Check10 All Magic", "Check11 All Items",
                              "Check12 Max Bike Race Points", "Check13 Max Cats", "Check14 Max Poyozos",
                              "Check15 Max Clones", "Check16 Max Cat Food", "Check17 All Portals",
                              "Check18 Special Items", "Check19 Castle Repairs(All)"}));
        QCOMPARE(control<QPushButton>(controls, "Command1")->text(), QString("Load"));
        QCOMPARE(control<QPushButton>(controls, "Command2")->text(), QString("Save"));
        QVERIFY(control<QLabel>(controls, "Label1"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // Each frame's top-left corner is mapped into window coordinates, so frames nested at
        // different depths can still be compared.
        const QPoint statsAt = stats->mapTo(window.get(), QPoint());
        QVERIFY(controls->mapTo(window.get(), QPoint()).y() > statsAt.y()); // below "Stats"
        QVERIFY(misc->mapTo(window.get(), QPoint()).x() > statsAt.x());     // to the right

        // "All Items" is greyed and cannot be ticked.
        auto* allItems = control<QCheckBox>(window.get(), "Check11");
        QVERIFY(!allItems->isEnabled());
        // A click on the disabled box must leave it unticked.
        clickBox(window.get(), "Check11");
        QVERIFY(!allItems->isChecked());
        // Check11 is the only box in the whole window that is disabled.
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            QCOMPARE(box->isEnabled(), box != allItems);

        // Save with no path yet opens no dialog and sets no confirmation.
        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(prompter.dialogs.empty());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // A queued std::nullopt answers the next file dialog as cancelled.
        prompter.files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter.dialogs.back().dialogName, QString("CommonDialog1"));
        // The window's own file type, then the states of today's emulators, then all files.
        QCOMPARE(prompter.dialogs.back().filter,
                 QString("ZSNES Files (*zs?)|*zs?|States of today's emulators|*.00[0-9];*.frz;*.state;*.state[1-9];"
                         "*.state.auto;*.st[0-9];*.bst|All files (*)|*"));
        invoke(window.get(), "Command2"); // a cancelled first Load leaves nothing to save
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(refused(prompter));
    }

    // The label keeps "File Saved!" through a later Load and Save. A new window on the same
    // document starts with the label empty and every box unticked, but it still saves to the file
    // remembered by the document.
    void theLabelKeepsItsConfirmationUntilTheWindowIsMadeAgain()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeChronoTrigger(document));
        TempStateFile file(fileSize);
        loadFile(window.get(), prompter, file.path(), "Command1");
        invoke(window.get(), "Command2");
        loadFile(window.get(), prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        tick(window.get(), "Check8");
        invoke(window.get(), "Command2");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));

        // Closed and opened again: unticked boxes, an empty label, the same file.
        window.reset(editors::makeChronoTrigger(document));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(!control<QCheckBox>(window.get(), "Check8")->isChecked());
        // The file now differs from the bytes last read, so Save asks a question; the queued true
        // answers it with yes.
        file.setAt(14439, 1);
        prompter.answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "Command2");
        // Check8 is unticked in the new window, so Save leaves the 1 in place instead of writing
        // 255.
        QCOMPARE(file.at(14439), quint8(1));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

QTEST_MAIN(ChronoTriggerTest)
#include "chrono_trigger_test.moc"
