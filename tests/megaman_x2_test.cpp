// MegaMan X2: the lives counter is read and written back first, each tick box
// writes its bytes in the game's order, the refill buttons only tick boxes, and
// the window holds a second file dialog that no command uses.

#include "editors/snes/megaman_x2.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int size = 12000; // a state file long enough for every position
// Lives are read from this byte at Load and written back first at Save.
constexpr int livesAt = 11207;

} // namespace

class MegaManX2Test : public EditorTestCase {
    Q_OBJECT

public:
    // The fixture's default file is not used; each test makes its own state file of the size
    // above.
    MegaManX2Test() : EditorTestCase(editors::makeMegaManX2) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form8"));
        QCOMPARE(window->windowTitle(), QString("MegaMan X2 v2.0"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        // The frame titles come in findChildren order, which differs from the order the captions
        // are checked in.
        QCOMPARE(frames, (QStringList{"Lives", "E-Tanks and Extras", "Controls", "Weapons"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Command1", "Load File"},     {"Command3", "Save File"},
            {"Command2", "ReFill E-Tanks"}, {"Command4", "ReFill Energy"},
            {"Command5", "ReFill Weapons"}, {"Check1", "E-Tank #1"},
            {"Check2", "E-Tank #2"},        {"Check3", "E-Tank #3"},
            {"Check4", "E-Tank #4"},        {"Check5", "Max Energy Bar"},
            {"Check7", "All 4 Parts and Powers"},
            {"Check8", "Crystal Hunter"},   {"Check9", "Bubble Splash"},
            {"Check10", "Silk Shot"},       {"Check11", "Spin Wheel"},
            {"Check12", "Sonic Slicer"},    {"Check13", "Strike Chain"},
            {"Check14", "Magnet Mine"},     {"Check15", "Speed Burner"},
            {"Check6", "All Weapons"},      {"Check16", "Dragon Punch!"},
            {"Check17", "Zero Parts"},      {"Text1", ""},
            {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        // Exactly 17 boxes, each named in the captions above, and all unticked at start.
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 17);
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        // The Lives box must sit directly inside the frame titled Lives.
        auto* livesFrame = qobject_cast<QGroupBox*>(control<QLineEdit>(window.get(), "Text1")->parentWidget());
        QVERIFY(livesFrame);
        QCOMPARE(livesFrame->title(), QString("Lives"));

        // Two dialogs; Load uses the first, the second (without a filter) nothing.
        QVERIFY(window->fileDialogs()
                == (std::vector<FileDialogDeclaration>{{"CommonDialog1", "ZSNES Files (*.zs?)|*.zs?"},
                                                       {"CommonDialog2", ""}}));
        invoke(window.get(), "Command3"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        // The second dialog is never shown; Load opens only the first.
        QCOMPARE(prompter->dialogs.size(), size_t(1));
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
        invoke(window.get(), "Command3"); // a cancelled first Load remembers nothing
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
    }

    // Positions and values typed out from the game's table, lives first.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        // Eight weapon bytes, 2 apart from 11215 to 11229. Each equals the write of one single
        // weapon box, Check8 to Check15.
        const Planned allWeapons{{11215, 255}, {11217, 255}, {11219, 255}, {11221, 255},
                                 {11223, 255}, {11225, 255}, {11227, 255}, {11229, 255}};
        // The parts bytes are written from highest to lowest position, and the list keeps that
        // order.
        const Planned parts{{11236, 255}, {11233, 255}, {11231, 255}};
        const Planned zero{{11242, 142}, {11243, 142}, {11244, 142}};
        // Joins two plans in order, keeping duplicates, so repeated writes stay visible.
        auto with = [](Planned a, const Planned& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        // Every plan begins with the lives byte, set to 3 before Load.
        const Planned lives{{livesAt, 3}};
        QTest::newRow("nothing ticked") << QStringList{} << lives;
        QTest::newRow("E-Tank #1") << QStringList{"Check1"} << with(lives, {{11210, 142}});
        QTest::newRow("E-Tank #2") << QStringList{"Check2"} << with(lives, {{11211, 142}});
        QTest::newRow("E-Tank #3") << QStringList{"Check3"} << with(lives, {{11212, 142}});
        QTest::newRow("E-Tank #4") << QStringList{"Check4"} << with(lives, {{11213, 142}});
        QTest::newRow("All Weapons") << QStringList{"Check6"} << with(lives, allWeapons);
        QTest::newRow("Max Energy Bar") << QStringList{"Check5"} << with(lives, {{11237, 32}});
        QTest::newRow("All 4 Parts and Powers") << QStringList{"Check7"} << with(lives, parts);
        QTest::newRow("Crystal Hunter") << QStringList{"Check8"} << with(lives, {{11215, 255}});
        QTest::newRow("Bubble Splash") << QStringList{"Check9"} << with(lives, {{11217, 255}});
        QTest::newRow("Silk Shot") << QStringList{"Check10"} << with(lives, {{11219, 255}});
        QTest::newRow("Spin Wheel") << QStringList{"Check11"} << with(lives, {{11221, 255}});
        QTest::newRow("Sonic Slicer") << QStringList{"Check12"} << with(lives, {{11223, 255}});
        QTest::newRow("Strike Chain") << QStringList{"Check13"} << with(lives, {{11225, 255}});
        QTest::newRow("Magnet Mine") << QStringList{"Check14"} << with(lives, {{11227, 255}});
        QTest::newRow("Speed Burner") << QStringList{"Check15"} << with(lives, {{11229, 255}});
        // Dragon Punch writes below the lives position, yet it still comes after lives in the
        // plan.
        QTest::newRow("Dragon Punch!") << QStringList{"Check16"} << with(lives, {{11205, 142}});
        QTest::newRow("Zero Parts") << QStringList{"Check17"} << with(lives, zero);
        // A single weapon after "All Weapons" writes its position again with the same value.
        QTest::newRow("All Weapons and Spin Wheel")
            << QStringList{"Check11", "Check6"} << with(with(lives, allWeapons), {{11221, 255}});
        // Everything, in the game's order whatever the order of ticking.
        Planned everything = with(lives, {{11210, 142}, {11211, 142}, {11212, 142}, {11213, 142}});
        everything = with(everything, allWeapons);
        everything = with(everything, {{11237, 32}});
        everything = with(everything, parts);
        // The eight single-weapon boxes write exactly the allWeapons positions and values, in the
        // same order.
        everything = with(everything, allWeapons);
        everything = with(everything, {{11205, 142}});
        everything = with(everything, zero);
        QTest::newRow("everything")
            << QStringList{"Check17", "Check16", "Check15", "Check14", "Check13", "Check12", "Check11", "Check10",
                           "Check9",  "Check8",  "Check7",  "Check6",  "Check5",  "Check4",  "Check3",  "Check2",
                           "Check1"}
            << everything;
    }
    // Load must change nothing. The plan is compared before Save, and the file after Save.
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        file.setAt(livesAt, 3);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original()); // Load only reads
        QCOMPARE(textOf(window.get(), "Text1"), QString("3"));
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // Check6 is unticked before the second Load, so the second Save writes only the single boxes.
    // Both files start alike and get the same lives byte back, so equal files mean equal writes.
    void allWeaponsIsTheEightSingleWeapons()
    {
        TempStateFile all(size), singles(size);
        loadFile(window.get(), *prompter, all.path(), "Command1");
        tick(window.get(), "Check6");
        invoke(window.get(), "Command3");
        tick(window.get(), "Check6", false);
        loadFile(window.get(), *prompter, singles.path(), "Command1");
        for (const char* box : {"Check8", "Check9", "Check10", "Check11", "Check12", "Check13", "Check14", "Check15"})
            tick(window.get(), box);
        invoke(window.get(), "Command3");
        QCOMPARE(all.bytes(), singles.bytes());
    }

    void livesAreReadAndWrittenBack()
    {
        TempStateFile file(size);
        // A zero lives byte must read back as "0", not an empty box.
        file.setAt(livesAt, 0);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("0"));
        invoke(window.get(), "Command3"); // nothing touched: the file stays as it was
        QCOMPARE(file.bytes(), file.original());

        type(window.get(), "Text1", "9");
        tick(window.get(), "Check16");
        invoke(window.get(), "Command3");
        // Only the two planned bytes differ from the original: lives set to 9 and Dragon Punch set
        // to 142.
        QCOMPARE(file.bytes(), file.originalWith({{livesAt, 9}, {11205, 142}}));

        // The box stays ticked: a second Save applies it again. A later Load
        // refreshes the lives and keeps the label.
        file.setAt(11205, 1);
        file.setAt(livesAt, 4);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("4"));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        invoke(window.get(), "Command3");
        QCOMPARE(file.at(11205), quint8(142));
        // Lives take the reloaded value, 4, not the 9 typed before.
        QCOMPARE(file.at(livesAt), quint8(4));
    }

    void livesThatAreNotAByteSaveNothing()
    {
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // 256 is one past the largest byte, so Save stops before any write, including the ticked
        // E-Tank #1. The label stays empty.
        type(window.get(), "Text1", "256");
        tick(window.get(), "Check1");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        // The single message names the Lives field.
        QVERIFY(messages[0].contains("\"Lives\""));
    }

    // The refill buttons tick their boxes and nothing else; they write nothing.
    void refillButtonsOnlyTick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("ReFill E-Tanks") << "Command2" << QStringList{"Check1", "Check2", "Check3", "Check4"};
        QTest::newRow("ReFill Energy") << "Command4" << QStringList{"Check5"};
        QTest::newRow("ReFill Weapons") << "Command5" << QStringList{"Check6"};
    }
    void refillButtonsOnlyTick()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, ticked);
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // Each refill button ticks boxes only; the list checked next holds every ticked box in
        // findChildren order.
        invoke(window.get(), button);
        QStringList nowTicked;
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            if (box->isChecked())
                nowTicked << box->objectName();
        QCOMPARE(nowTicked, ticked);
        // Destroying the window without Save must leave the file untouched, so the ticks alone
        // write nothing.
        window.reset(); // closed without Save
        QCOMPARE(file.bytes(), file.original());
        QVERIFY(prompter->told.empty());
    }
};

// QTEST_MAIN builds the application object and runs each private slot, with data rows from the
// matching _data slot.
QTEST_MAIN(MegaManX2Test)
#include "megaman_x2_test.moc"
