// MegaMan 7: the lives counter is read and written back first, each tick box
// writes its bytes in the game's order, Load uses the second of two file
// dialogs, and "ReFill Energy" ticks a box the user cannot see, which the next
// Save writes once.

#include "editors/snes/megaman_7.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int size = 7000; // a state file long enough for every position
constexpr int livesAt = 6037;
const QString letters = "EE,Exit," + QString(17, ' ') + "Hyper Rocket," + QString(9, ' ') + "Rush Letters";

} // namespace

class MegaMan7Test : public EditorTestCase {
    Q_OBJECT

public:
    MegaMan7Test() : EditorTestCase(editors::makeMegaMan7) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form10"));
        QCOMPARE(window->windowTitle(), QString("MegaMan 7 v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        QCOMPARE(frames, (QStringList{"Lives", "Miscellaneous", "Controls", "Weapons"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Command1", "Load File"},     {"Command3", "Save File"},     {"Command4", "ReFill Energy"},
            {"Check1", "Energy Tanks"},    {"Check2", "Weapon Tanks"},    {"Check3", "Super Can"},
            {"Check4", letters},           {"Check5", "Rush Search"},     {"Check7", "ProtoShield"},
            {"Check16", "Rush Jet"},       {"Check17", "Rush Adapter"},   {"Check8", "Freeze Cracker"},
            {"Check9", "Thunder Bolt"},    {"Check10", "Junk Shield"},    {"Check11", "Danger Wrap"},
            {"Check12", "Slash Claw"},     {"Check13", "Noise Crush"},    {"Check14", "Scorch Wheel"},
            {"Check15", "Wild Coil"},      {"Check6", "All Weapons"},     {"Check18", "Check18"},
            {"Text1", ""},                 {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 18);
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));

        // The energy refill's box is never seen; the letters' box is three lines high.
        window->show();
        QVERIFY(!control<QCheckBox>(window.get(), "Check18")->isVisible());
        auto* lettersBox = control<QCheckBox>(window.get(), "Check4");
        QVERIFY(lettersBox->isVisible());
        QVERIFY(lettersBox->height() >= 3 * lettersBox->fontMetrics().height());
        QVERIFY(lettersBox->width() < lettersBox->fontMetrics().horizontalAdvance(letters));

        // Two dialogs; Load uses the second, the first nothing.
        QVERIFY(window->fileDialogs()
                == (std::vector<FileDialogDeclaration>{{"CommonDialog1", "ZST Files (*.zs?)|*.zs?"},
                                                       {"CommonDialog2", "ZSNES Files (*.zs?)|*.zs?"}}));
        invoke(window.get(), "Command3"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.size(), size_t(1));
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog2"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
    }

    // Positions and values typed out from the game's table, lives first. "ReFill
    // Energy" stands for the box it ticks.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        const Planned allWeapons{{6041, 255}, {6043, 255}, {6045, 255}, {6047, 255},
                                 {6049, 255}, {6051, 255}, {6053, 255}, {6055, 255}};
        auto with = [](Planned a, const Planned& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        const Planned lives{{livesAt, 3}};
        QTest::newRow("nothing ticked") << QStringList{} << lives;
        QTest::newRow("Energy Tanks") << QStringList{"Check1"} << with(lives, {{6068, 255}});
        QTest::newRow("Weapon Tanks") << QStringList{"Check2"} << with(lives, {{6069, 255}});
        QTest::newRow("Super Can") << QStringList{"Check3"} << with(lives, {{6070, 255}});
        QTest::newRow("EE, Exit, Hyper Rocket, Rush Letters") << QStringList{"Check4"} << with(lives, {{6072, 255}});
        QTest::newRow("All Weapons") << QStringList{"Check6"} << with(lives, allWeapons);
        QTest::newRow("Rush Search") << QStringList{"Check5"} << with(lives, {{6059, 255}});
        QTest::newRow("ProtoShield") << QStringList{"Check7"} << with(lives, {{6057, 255}});
        QTest::newRow("Rush Jet") << QStringList{"Check16"} << with(lives, {{6061, 255}});
        QTest::newRow("Rush Adapter") << QStringList{"Check17"} << with(lives, {{6067, 255}});
        QTest::newRow("Freeze Cracker") << QStringList{"Check8"} << with(lives, {{6041, 255}});
        QTest::newRow("Thunder Bolt") << QStringList{"Check9"} << with(lives, {{6043, 255}});
        QTest::newRow("Junk Shield") << QStringList{"Check10"} << with(lives, {{6045, 255}});
        QTest::newRow("Danger Wrap") << QStringList{"Check11"} << with(lives, {{6047, 255}});
        QTest::newRow("Slash Claw") << QStringList{"Check12"} << with(lives, {{6049, 255}});
        QTest::newRow("Noise Crush") << QStringList{"Check13"} << with(lives, {{6051, 255}});
        QTest::newRow("Scorch Wheel") << QStringList{"Check14"} << with(lives, {{6053, 255}});
        QTest::newRow("Wild Coil") << QStringList{"Check15"} << with(lives, {{6055, 255}});
        QTest::newRow("ReFill Energy") << QStringList{"Command4"} << with(lives, {{6210, 28}});
        // A single weapon after "All Weapons" writes its position again with the same value.
        QTest::newRow("All Weapons and Slash Claw")
            << QStringList{"Check12", "Check6"} << with(with(lives, allWeapons), {{6049, 255}});
        // Everything, in the game's order whatever the order of ticking.
        Planned everything = with(lives, {{6068, 255}, {6069, 255}, {6070, 255}, {6072, 255}});
        everything = with(everything, allWeapons);
        everything = with(everything, {{6059, 255}, {6057, 255}, {6061, 255}, {6067, 255}});
        everything = with(everything, allWeapons);
        everything = with(everything, {{6210, 28}});
        QStringList all{"Command4"};
        for (int k = 17; k >= 1; --k)
            all << QString("Check%1").arg(k);
        QTest::newRow("everything") << all << everything;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        file.setAt(livesAt, 3);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original()); // Load only reads
        QCOMPARE(textOf(window.get(), "Text1"), QString("3"));
        for (const QString& box : boxes) {
            if (box.startsWith("Command"))
                invoke(window.get(), box);
            else
                tick(window.get(), box);
        }
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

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

    // The refill the user cannot see is written by the next Save, and only by it:
    // it never lingers unseen into later Saves.
    void theEnergyRefillIsWrittenOnce()
    {
        TempStateFile file(size);
        file.setAt(livesAt, 2);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        invoke(window.get(), "Command4");
        QCOMPARE(file.bytes(), file.original()); // the button writes nothing
        tick(window.get(), "Check1");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith({{livesAt, 2}, {6068, 255}, {6210, 28}}));

        // The energy runs down in the game; the next Save keeps it, the visible box applies again.
        file.setAt(6210, 5);
        file.setAt(6068, 0);
        prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "Command3");
        QCOMPARE(file.at(6210), quint8(5));
        QCOMPARE(file.at(6068), quint8(255));
        QVERIFY(!control<QCheckBox>(window.get(), "Check18")->isChecked());

        // Pressed again, it is written again.
        invoke(window.get(), "Command4");
        invoke(window.get(), "Command3");
        QCOMPARE(file.at(6210), quint8(28));
    }

    // A Save that stops writes nothing, so the refill still waits for the next one.
    void aStoppedSaveKeepsTheRefill()
    {
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        invoke(window.get(), "Command4");
        type(window.get(), "Text1", "abc");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Lives\""));

        type(window.get(), "Text1", "5");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith({{livesAt, 5}, {6210, 28}}));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }

    void livesAreReadAndWrittenBack()
    {
        TempStateFile file(size);
        file.setAt(livesAt, 0);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("0"));
        invoke(window.get(), "Command3"); // nothing touched: the file stays as it was
        QCOMPARE(file.bytes(), file.original());
        type(window.get(), "Text1", "9");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith({{livesAt, 9}}));
        file.setAt(livesAt, 4); // a later Load refreshes the lives and keeps the label
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("4"));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

QTEST_MAIN(MegaMan7Test)
#include "megaman_7_test.moc"
