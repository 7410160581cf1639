// Super Metroid: each tick box writes exactly its bytes, in the order of the boxes'
// numbers (the energy tanks last, though shown among the equipment); the label
// confirms.

#include "editors/snes/super_metroid.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Drives the Super Metroid editor through the shared editor harness against a 6000-byte file. It
// checks the window layout, the bytes each tick box makes Save write, and the label afterwards.
// The rows table gives each box's planned writes in Save order. theWindow checks each group's
// boxes directly by name and caption, while the data-driven test feeds one case per row plus an
// empty case and a combined case, each starting with a Load.
constexpr int fileSize = 6000;

// One tick box: its object name and the (offset, value) writes Save makes for it; captions are
// checked only in theWindow.
struct Row {
    const char* box;
    Planned writes;
};

// Every box in the order a Save performs them.
const std::vector<Row> rows = {
    {"Check1", {{5021, 255}, {5022, 255}}},
    {"Check2", {{5561, 255}, {5564, 255}, {5565, 255}, {5560, 255}}},
    {"Check3", {{5590, 219}, {5591, 5}}},
    {"Check4", {{5594, 231}, {5595, 3}}},
    {"Check5", {{5598, 99}, {5600, 99}}},
    {"Check6", {{5602, 99}, {5604, 99}}},
    {"Check7", {{5559, 255}}},
    {"Check8", {{5610, 90}, {5611, 1}}},
};

// Lists each check box under frame as "name caption" in findChildren order, so the layout checks
// below also fix the boxes' order within a group.
QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

} // namespace

class SuperMetroidTest : public EditorTestCase {
    Q_OBJECT

public:
    SuperMetroidTest() : EditorTestCase(editors::makeSuperMetroid, fileSize) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form22"));
        QCOMPARE(window->windowTitle(), QString("Super Metroid v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QVERIFY(window->findChildren<QLineEdit*>().isEmpty());

        const auto frames = window->findChildren<QGroupBox*>();
        QStringList titles;
        for (const QGroupBox* frame : frames)
            titles << frame->title();
        QCOMPARE(titles, (QStringList{"Map Diagrams", "Equipments", "Weapons", "Controls"}));
        QCOMPARE(boxesIn(frames[0]), QStringList{"Check1 OutLine Map"});
        QCOMPARE(boxesIn(frames[1]), (QStringList{"Check2 Boots,Beams,Suit,Misc", "Check8 Max Energy Tanks",
                                                  "Check3 ReFill Energy Supply"}));
        QCOMPARE(boxesIn(frames[2]), (QStringList{"Check4 Max Missiles", "Check5 Max Super Missiles",
                                                  "Check6 Max Power Bomb", "Check7 Grappling Beam"}));
        QCOMPARE(control<QPushButton>(frames[3], "Command1")->text(), QString("Load"));
        QCOMPARE(control<QPushButton>(frames[3], "Command2")->text(), QString("Save"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // Queue a cancelled file choice so the Load below opens its dialog and returns no file.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
        invoke(window.get(), "Command2"); // a cancelled first Load leaves nothing to save
        QCOMPARE(textOf(window.get(), "Label1"), QString());
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        // The empty case expects Save to write nothing yet still report "File Saved!".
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
        // The editor's plan, read before Save, must be present and equal to this case's writes.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        // Save must keep the file at exactly 6000 bytes.
        QCOMPARE(file->bytes().size(), fileSize);
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // A successful Save must show no message to the user.
        QVERIFY(prompter->told.empty());
    }

    void theLabelKeepsItsConfirmationAfterALoad()
    {
        loadFile(window.get(), *prompter, file->path(), "Command1");
        invoke(window.get(), "Command2");
        // With no box ticked, the Save leaves every byte as loaded yet still sets the label, which
        // the second Load must not clear.
        QCOMPARE(file->bytes(), file->original());
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

QTEST_MAIN(SuperMetroidTest)
#include "super_metroid_test.moc"
