// MegaMan X: the lives counter is read and written back first, each tick box
// writes its bytes in the game's order, and the refill buttons only tick boxes.

#include "editors/snes/megaman_x.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// 12000 bytes is more than enough for the highest position used here, 11182.
constexpr int size = 12000; // a state file long enough for every position
// Every expected plan in this file starts with a write to this lives byte.
constexpr int livesAt = 11156;

} // namespace

class MegaManXTest : public EditorTestCase {
    Q_OBJECT

public:
    // The window and prompter used by every slot come from EditorTestCase, which is built with
    // makeMegaManX.
    MegaManXTest() : EditorTestCase(editors::makeMegaManX) {}

private slots:
    // Checks the window's name, title, frames and captions, that Text1 sits in the Lives frame,
    // and that Save does nothing before any Load.
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form3"));
        QCOMPARE(window->windowTitle(), QString("MegaMan X v2.0"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        // Compared as an ordered list, so the frames have to be found in this order.
        QCOMPARE(frames, (QStringList{"Lives", "E-Tanks and Extras", "Controls", "Weapons"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Command1", "Load File"},       {"Command3", "Save File"},       {"Command2", "ReFill E-Tanks"},
            {"Command4", "ReFill Energy"},   {"Command5", "ReFill Weapons"},  {"Check1", "E-Tank #1"},
            {"Check2", "E-Tank #2"},         {"Check3", "E-Tank #3"},         {"Check4", "E-Tank #4"},
            {"Check5", "Max Energy Bar"},    {"Check7", "All 4 Parts"},       {"Check6", "All Weapons"},
            {"Check8", "Homing Torpedo"},    {"Check9", "Chameleon Sting"},   {"Check10", "Rolling Shield"},
            {"Check11", "Fire Wave"},        {"Check12", "Storm Tornado"},    {"Check13", "Electric Spark"},
            {"Check14", "Boomerang Cutter"}, {"Check15", "Shotgun Ice"},      {"Check17", "Hadoken!"},
            {"Text1", ""},                   {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        // qobject_cast yields null if Text1's parent is not a group box, and QVERIFY stops the
        // test before the title is read.
        auto* livesFrame = qobject_cast<QGroupBox*>(control<QLineEdit>(window.get(), "Text1")->parentWidget());
        QVERIFY(livesFrame);
        QCOMPARE(livesFrame->title(), QString("Lives"));

        invoke(window.get(), "Command3"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // An empty queued answer makes the Load prompt come back cancelled.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        // Load uses the dialog named cmd.
        QCOMPARE(prompter->dialogs.back().dialogName, QString("cmd"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
    }

    // Positions and values typed out from the game's table, lives first.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        // Eight positions, every second byte from 11164 to 11178, each set to 255.
        const Planned allWeapons{{11164, 255}, {11166, 255}, {11168, 255}, {11170, 255},
                                 {11172, 255}, {11174, 255}, {11176, 255}, {11178, 255}};
        QTest::newRow("nothing ticked") << QStringList{} << Planned{{11156, 3}};
        QTest::newRow("E-Tank #1") << QStringList{"Check1"} << Planned{{11156, 3}, {11159, 142}};
        QTest::newRow("E-Tank #2") << QStringList{"Check2"} << Planned{{11156, 3}, {11160, 142}};
        QTest::newRow("E-Tank #3") << QStringList{"Check3"} << Planned{{11156, 3}, {11161, 142}};
        QTest::newRow("E-Tank #4") << QStringList{"Check4"} << Planned{{11156, 3}, {11162, 142}};
        // Unlike MegaMan X3, Max Energy Bar writes a single byte here.
        QTest::newRow("Max Energy Bar") << QStringList{"Check5"} << Planned{{11156, 3}, {11182, 32}};
        QTest::newRow("All 4 Parts") << QStringList{"Check7"} << Planned{{11156, 3}, {11181, 255}};
        Planned all{{11156, 3}};
        all.insert(all.end(), allWeapons.begin(), allWeapons.end());
        QTest::newRow("All Weapons") << QStringList{"Check6"} << all;
        QTest::newRow("Homing Torpedo") << QStringList{"Check8"} << Planned{{11156, 3}, {11164, 255}};
        QTest::newRow("Chameleon Sting") << QStringList{"Check9"} << Planned{{11156, 3}, {11166, 255}};
        QTest::newRow("Rolling Shield") << QStringList{"Check10"} << Planned{{11156, 3}, {11168, 255}};
        QTest::newRow("Fire Wave") << QStringList{"Check11"} << Planned{{11156, 3}, {11170, 255}};
        QTest::newRow("Storm Tornado") << QStringList{"Check12"} << Planned{{11156, 3}, {11172, 255}};
        QTest::newRow("Electric Spark") << QStringList{"Check13"} << Planned{{11156, 3}, {11174, 255}};
        QTest::newRow("Boomerang Cutter") << QStringList{"Check14"} << Planned{{11156, 3}, {11176, 255}};
        QTest::newRow("Shotgun Ice") << QStringList{"Check15"} << Planned{{11156, 3}, {11178, 255}};
        // Hadoken writes at 11154, just below the lives byte, yet it still comes after the lives
        // write.
        QTest::newRow("Hadoken!") << QStringList{"Check17"} << Planned{{11156, 3}, {11154, 142}};
        // A single weapon after "All Weapons" writes its position again with the same value.
        Planned withSingle = all;
        // Check11's single write repeats 11170 with 255, so the saved bytes match All Weapons
        // alone while the plan has one more entry.
        withSingle.push_back({11170, 255});
        QTest::newRow("All Weapons and Fire Wave") << QStringList{"Check11", "Check6"} << withSingle;
        // Everything: the energy bar and the armour parts come after the weapons.
        Planned everything{{11156, 3}, {11159, 142}, {11160, 142}, {11161, 142}, {11162, 142}};
        everything.insert(everything.end(), allWeapons.begin(), allWeapons.end());
        // Max Energy Bar and All 4 Parts are planned after the first copy of the weapon writes.
        everything.insert(everything.end(), {{11182, 32}, {11181, 255}});
        // The eight single weapon boxes, Check8 to Check15, repeat the allWeapons writes.
        everything.insert(everything.end(), allWeapons.begin(), allWeapons.end());
        everything.push_back({11154, 142});
        // Boxes are ticked from Check17 down to Check1, the reverse of the plan's order; Check16
        // does not exist in this window.
        QTest::newRow("everything")
            << QStringList{"Check17", "Check15", "Check14", "Check13", "Check12", "Check11", "Check10", "Check9",
                           "Check8", "Check7", "Check6", "Check5", "Check4", "Check3", "Check2", "Check1"}
            << everything;
    }
    // Loads a file with lives 3, ticks the row's boxes, and checks the planned writes and then the
    // saved bytes.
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
        // Comparing the plan before Save checks its order and its repeated positions, which the
        // final bytes cannot reveal.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // A successful Save shows the label and sends no message through the prompter.
        QVERIFY(prompter->told.empty());
    }

    void allWeaponsIsTheEightSingleWeapons()
    {
        TempStateFile all(size), singles(size);
        loadFile(window.get(), *prompter, all.path(), "Command1");
        tick(window.get(), "Check6");
        invoke(window.get(), "Command3");
        // Unticks Check6, because boxes stay ticked across Loads and it would otherwise also write
        // to the second file.
        tick(window.get(), "Check6", false);
        loadFile(window.get(), *prompter, singles.path(), "Command1");
        for (const char* box : {"Check8", "Check9", "Check10", "Check11", "Check12", "Check13", "Check14", "Check15"})
            tick(window.get(), box);
        invoke(window.get(), "Command3");
        // The two files match byte for byte, so All Weapons writes nothing beyond what the eight
        // single boxes write.
        QCOMPARE(all.bytes(), singles.bytes());
    }

    void livesAreReadAndWrittenBack()
    {
        TempStateFile file(size);
        file.setAt(livesAt, 0);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("0"));
        invoke(window.get(), "Command3"); // nothing touched: the file stays as it was
        QCOMPARE(file.bytes(), file.original());
        // Even a Save that changes no bytes sets the label.
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));

        type(window.get(), "Text1", "9");
        tick(window.get(), "Check1");
        invoke(window.get(), "Command3");
        const Planned once{{11156, 9}, {11159, 142}};
        QCOMPARE(file.bytes(), file.originalWith(once));

        // The boxes stay ticked: a second Save applies them again. A later Load
        // refreshes the lives and keeps the label.
        file.setAt(11159, 1);
        // Changes 11159 to 1 and the lives to 4 directly in the file.
        file.setAt(livesAt, 4);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("4"));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(control<QCheckBox>(window.get(), "Check1")->isChecked());
        invoke(window.get(), "Command3");
        // Check1 is still ticked, so the second Save puts 142 back over the 1.
        QCOMPARE(file.at(11159), quint8(142));
        QCOMPARE(file.at(livesAt), quint8(4));
    }

    // Lives are always written, so a Save with lives that are not a byte
    // (including a file too short to hold them) writes nothing at all.
    void livesThatAreNotAByteSaveNothing_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QString>("text");
        // Each row should leave Text1 with no value from 0 to 255.
        QTest::newRow("emptied") << size << "";
        QTest::newRow("256") << size << "256";
        QTest::newRow("letters") << size << "abc";
        // At 100 bytes the lives position 11156 is past the end, so Load leaves Text1 empty and
        // nothing is typed into it.
        QTest::newRow("file too short") << 100 << QString();
    }
    void livesThatAreNotAByteSaveNothing()
    {
        QFETCH(int, fileSize);
        QFETCH(QString, text);
        TempStateFile file(fileSize);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // Text is typed only into full-size files; the short file keeps whatever Load put in
        // Text1.
        if (fileSize == size)
            type(window.get(), "Text1", text);
        QCOMPARE(textOf(window.get(), "Text1"), text);
        // Check1 and Check6 are ticked so that a partial save would show up as changed bytes.
        tick(window.get(), "Check1");
        tick(window.get(), "Check6");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Lives\""));
        // The message has to name the field and also say that nothing was saved.
        QVERIFY(messages[0].contains("Nothing was saved"));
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
        // The collected names follow findChildren order, so the expected list uses the same order.
        QCOMPARE(nowTicked, ticked);
        // Destroying the window closes it without a Save, so any byte change could only have come
        // from the button.
        window.reset(); // closed without Save
        QCOMPARE(file.bytes(), file.original());
        QVERIFY(prompter->told.empty());
    }
};

QTEST_MAIN(MegaManXTest)
#include "megaman_x_test.moc"
