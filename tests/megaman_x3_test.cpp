// MegaMan X3: the lives counter is read and written back first, each tick box
// writes its bytes in the game's order (where two share a byte, the later wins),
// the refill buttons only tick boxes, and the window holds a second file dialog
// that no command uses.

#include "editors/snes/megaman_x3.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// 12000 bytes covers the highest position any plan here touches, 11243, so every expected write
// falls inside the file.
constexpr int size = 12000; // a state file long enough for every position
// Position of the lives byte; every expected plan in this file opens with a write here, before any
// tick box's bytes.
constexpr int livesAt = 11208;

} // namespace

// The window and prompter used by every slot come from EditorTestCase, which is built with
// makeMegaManX3.
class MegaManX3Test : public EditorTestCase {
    Q_OBJECT

public:
    MegaManX3Test() : EditorTestCase(editors::makeMegaManX3) {}

private slots:
    // Checks the window's names, frames, captions and dialogs, that all boxes start unticked, and
    // that Save does nothing before a successful Load.
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form9"));
        QCOMPARE(window->windowTitle(), QString("MegaMan X3 v2.0"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        // The titles are compared as an ordered list, so the frames must be found in exactly this
        // order.
        QCOMPARE(frames, (QStringList{"Lives", "E-Tanks and Extras", "Controls", "Weapons"}));
        // Captions must match character for character, spelling included; Text1 and Label1 start
        // empty.
        const std::vector<std::pair<QString, QString>> captions{
            {"Command1", "Load File"},         {"Command3", "Save File"},         {"Command2", "ReFill E-Tanks"},
            {"Command4", "ReFill Energy"},     {"Command5", "ReFill Weapons"},    {"Check1", "E-Tank #1"},
            {"Check2", "E-Tank #2"},           {"Check3", "E-Tank #3"},           {"Check4", "E-Tank #4"},
            {"Check5", "Max Energy Bar"},      {"Check7", "All 4 Parts"},         {"Check16", "Golden Armor"},
            {"Check17", "4 Mech Chips"},       {"Check8", "Acid Burst"},          {"Check9", "Parasitic Bomb"},
            {"Check10", "Triad Thunder"},      {"Check11", "Spinning Blade"},     {"Check12", "Ray Splasher"},
            {"Check13", "Gravity Well"},       {"Check14", "Frost Shield"},       {"Check15", "Tornado Fang"},
            {"Check18", "Hyper Charge"},       {"Check6", "All Weapons"},         {"Check19", "Zero Saber"},
            {"Check20", "Swtich to Zero"},     {"Check22", "Swtich to X"},        {"Check21", "Make Zero Alive"},
            {"Check23", "Subtanks for Zero"},  {"Text1", ""},                     {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        // The caption list names Check1 to Check23, so this count rules out any further, unnamed
        // box.
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 23);
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        // qobject_cast gives null when the parent is not a QGroupBox, and the QVERIFY below stops
        // the test before the title would be read through it.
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
        // Queueing an empty answer makes the next file prompt come back cancelled.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        // Exactly one dialog was opened and it was CommonDialog1, so Load never reaches
        // CommonDialog2.
        QCOMPARE(prompter->dialogs.size(), size_t(1));
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // The declared filter must be followed by a "|", meaning more filter entries come after
        // it.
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
        // Nine positions, every second byte from 11216 to 11232, each set to 255; the same nine
        // appear as the single weapon rows below.
        const Planned allWeapons{{11216, 255}, {11218, 255}, {11220, 255}, {11222, 255}, {11224, 255},
                                 {11226, 255}, {11228, 255}, {11230, 255}, {11232, 255}};
        // Takes the first plan by value, appends the second and returns the copy, so lives and
        // allWeapons stay unchanged for the other rows.
        auto with = [](Planned a, const Planned& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        // The value 3 matches what tickBoxesWriteTheirBytes puts at livesAt before loading, so
        // Save writes the lives back unchanged.
        const Planned lives{{livesAt, 3}};
        QTest::newRow("nothing ticked") << QStringList{} << lives;
        QTest::newRow("E-Tank #1") << QStringList{"Check1"} << with(lives, {{11211, 142}});
        QTest::newRow("E-Tank #2") << QStringList{"Check2"} << with(lives, {{11212, 142}});
        QTest::newRow("E-Tank #3") << QStringList{"Check3"} << with(lives, {{11213, 142}});
        QTest::newRow("E-Tank #4") << QStringList{"Check4"} << with(lives, {{11214, 142}});
        QTest::newRow("All Weapons") << QStringList{"Check6"} << with(lives, allWeapons);
        // The only single box here that writes two separate positions.
        QTest::newRow("Max Energy Bar") << QStringList{"Check5"} << with(lives, {{11238, 32}, {11240, 255}});
        QTest::newRow("All 4 Parts") << QStringList{"Check7"} << with(lives, {{11237, 255}});
        QTest::newRow("Acid Burst") << QStringList{"Check8"} << with(lives, {{11216, 255}});
        QTest::newRow("Parasitic Bomb") << QStringList{"Check9"} << with(lives, {{11218, 255}});
        QTest::newRow("Triad Thunder") << QStringList{"Check10"} << with(lives, {{11220, 255}});
        QTest::newRow("Spinning Blade") << QStringList{"Check11"} << with(lives, {{11222, 255}});
        QTest::newRow("Ray Splasher") << QStringList{"Check12"} << with(lives, {{11224, 255}});
        QTest::newRow("Gravity Well") << QStringList{"Check13"} << with(lives, {{11226, 255}});
        QTest::newRow("Frost Shield") << QStringList{"Check14"} << with(lives, {{11228, 255}});
        QTest::newRow("Tornado Fang") << QStringList{"Check15"} << with(lives, {{11230, 255}});
        QTest::newRow("Hyper Charge") << QStringList{"Check18"} << with(lives, {{11232, 255}});
        // Writes 11237 as All 4 Parts does, but with 239 instead of 255.
        QTest::newRow("Golden Armor") << QStringList{"Check16"} << with(lives, {{11237, 239}});
        QTest::newRow("4 Mech Chips") << QStringList{"Check17"} << with(lives, {{11243, 255}});
        // 11206 is also written by Make Zero Alive, with 128.
        QTest::newRow("Zero Saber") << QStringList{"Check19"} << with(lives, {{11204, 142}, {11206, 142}});
        // 5794 is shared with Swtich to X, which writes 0 there.
        QTest::newRow("Swtich to Zero") << QStringList{"Check20"} << with(lives, {{5794, 2}});
        QTest::newRow("Make Zero Alive") << QStringList{"Check21"} << with(lives, {{11206, 128}});
        QTest::newRow("Swtich to X") << QStringList{"Check22"} << with(lives, {{5794, 0}});
        QTest::newRow("Subtanks for Zero") << QStringList{"Check23"} << with(lives, {{11030, 2}});
        // Shared bytes: the later write stays, whatever the order of ticking.
        QTest::newRow("both switches: X") << QStringList{"Check22", "Check20"} << with(lives, {{5794, 2}, {5794, 0}});
        // Ticked as Check16 then Check7, yet the plan has 255 before 239, so 11237 ends as 239
        // whatever the ticking order.
        QTest::newRow("parts, then golden armour")
            << QStringList{"Check16", "Check7"} << with(lives, {{11237, 255}, {11237, 239}});
        // Ticked alive first, but the saber's 142 at 11206 is planned first and alive's 128
        // replaces it.
        QTest::newRow("saber, then alive")
            << QStringList{"Check21", "Check19"} << with(lives, {{11204, 142}, {11206, 142}, {11206, 128}});
        // A single weapon after "All Weapons" writes its position again with the same value.
        QTest::newRow("All Weapons and Hyper Charge")
            << QStringList{"Check18", "Check6"} << with(with(lives, allWeapons), {{11232, 255}});
        // Everything, in the game's order.
        Planned everything = with(lives, {{11211, 142}, {11212, 142}, {11213, 142}, {11214, 142}});
        // Check6's writes come straight after the E-Tanks, ahead of Check5.
        everything = with(everything, allWeapons);
        // Max Energy Bar and then All 4 Parts, which puts 255 at 11237 for now.
        everything = with(everything, {{11238, 32}, {11240, 255}, {11237, 255}});
        // The nine single weapons, Check8 to Check15 then Check18, repeat the allWeapons positions
        // and values exactly.
        everything = with(everything, allWeapons);
        // Final bytes: 11237 is 239, 11206 is 128 and 5794 is 0, each taken from the later write.
        everything = with(everything, {{11237, 239}, {11243, 255}, {11204, 142}, {11206, 142}, {5794, 2},
                                       {11206, 128}, {5794, 0}, {11030, 2}});
        QStringList all;
        // Ticks from Check23 down to Check1, the reverse of the plan's order, to show the plan
        // does not follow tick order.
        for (int k = 23; k >= 1; --k)
            all << QString("Check%1").arg(k);
        QTest::newRow("everything") << all << everything;
    }
    // Loads a file with lives 3, ticks the row's boxes, and checks both the planned writes and the
    // saved bytes.
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        file.setAt(livesAt, 3);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // Lives are set to 3 before loading, so any difference here would mean Load itself wrote
        // to the file.
        QCOMPARE(file.bytes(), file.original()); // Load only reads
        QCOMPARE(textOf(window.get(), "Text1"), QString("3"));
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The plan is compared before Save so that its order and repeated positions are checked,
        // which the final bytes alone cannot show.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command3");
        // The saved bytes must equal the original with the plan applied in order, so where a
        // position repeats, the last write decides.
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // Saves one file with All Weapons and another with the nine single boxes, then requires both
    // files to end up identical.
    void allWeaponsIsTheNineSingleWeapons()
    {
        TempStateFile all(size), singles(size);
        loadFile(window.get(), *prompter, all.path(), "Command1");
        tick(window.get(), "Check6");
        invoke(window.get(), "Command3");
        // Boxes stay ticked across Loads, so Check6 has to be cleared here or it would also be
        // applied to the second file.
        tick(window.get(), "Check6", false);
        loadFile(window.get(), *prompter, singles.path(), "Command1");
        for (const char* box : {"Check8", "Check9", "Check10", "Check11", "Check12", "Check13", "Check14", "Check15",
                                "Check18"})
            tick(window.get(), box);
        invoke(window.get(), "Command3");
        QCOMPARE(all.bytes(), singles.bytes());
    }

    void livesAreReadAndWrittenBack()
    {
        TempStateFile file(size);
        // Zero lives shows that a zero byte still loads as the text "0" and saves back unchanged.
        file.setAt(livesAt, 0);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("0"));
        invoke(window.get(), "Command3"); // nothing touched: the file stays as it was
        QCOMPARE(file.bytes(), file.original());

        // Typing 9 and ticking Check23 should give exactly two changes: lives 9 and 2 at 11030.
        type(window.get(), "Text1", "9");
        tick(window.get(), "Check23");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith({{livesAt, 9}, {11030, 2}}));

        // The box stays ticked: a second Save applies it again. A later Load
        // refreshes the lives and keeps the label.
        file.setAt(11030, 1);
        // The byte at 11030 is changed to 1 and the lives to 4 directly in the file, without the
        // editor.
        file.setAt(livesAt, 4);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("4"));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // Check23 is still ticked, so 11030 goes back to 2 while the reloaded lives 4 are written
        // unchanged.
        invoke(window.get(), "Command3");
        QCOMPARE(file.at(11030), quint8(2));
        QCOMPARE(file.at(livesAt), quint8(4));
    }

    // 256 does not fit in a byte, so Save writes nothing, not even the ticked E-Tank, leaves
    // Label1 empty and shows one message naming "Lives".
    void livesThatAreNotAByteSaveNothing()
    {
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        type(window.get(), "Text1", "256");
        tick(window.get(), "Check1");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Lives\""));
    }

    // The refill buttons tick their boxes and nothing else; they write nothing.
    void refillButtonsOnlyTick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("ticked");
        // One button ticks four boxes; the other two tick one box each.
        QTest::newRow("ReFill E-Tanks") << "Command2" << QStringList{"Check1", "Check2", "Check3", "Check4"};
        QTest::newRow("ReFill Energy") << "Command4" << QStringList{"Check5"};
        QTest::newRow("ReFill Weapons") << "Command5" << QStringList{"Check6"};
    }
    // Loads a file, presses one refill button, and requires exactly the listed boxes to be ticked
    // and the file to stay unchanged.
    void refillButtonsOnlyTick()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, ticked);
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        invoke(window.get(), button);
        QStringList nowTicked;
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            if (box->isChecked())
                nowTicked << box->objectName();
        // nowTicked is built in findChildren order, so the expected names must be listed in that
        // same order.
        QCOMPARE(nowTicked, ticked);
        // Destroying the window closes it with no Save, so any byte changed afterwards could only
        // have come from the button itself.
        window.reset(); // closed without Save
        QCOMPARE(file.bytes(), file.original());
        QVERIFY(prompter->told.empty());
    }
};

QTEST_MAIN(MegaManX3Test)
#include "megaman_x3_test.moc"
