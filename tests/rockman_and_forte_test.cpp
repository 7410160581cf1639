// Rockman & Forte: the lives counter is read and written back first, each tick
// box writes its bytes in the game's order, "ReFill Weapons" ticks "All Weapons"
// and "ReFill Energy" ticks a box the user cannot see, which the next Save
// writes once.

#include "editors/snes/rockman_and_forte.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int size = 7000; // a state file long enough for every position
constexpr int livesAt = 6034;

} // namespace

class RockmanAndForteTest : public EditorTestCase {
    Q_OBJECT

public:
    RockmanAndForteTest() : EditorTestCase(editors::makeRockmanAndForte) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form7"));
        QCOMPARE(window->windowTitle(), QString("Rockman & Forte v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        QCOMPARE(frames, (QStringList{"Lives", "Extras", "Controls", "Weapons / Items"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Command4", "Load"},
            {"Command3", "Save"},
            {"Command1", "ReFill Energy"},
            {"Command2", "ReFill Weapons"},
            {"Check3", "Ice Wall"},
            {"Check4", "Wave Burner"},
            {"Check5", "Remote Mine"},
            {"Check6", "Spread Drill"},
            {"Check7", "Tengu Blade"},
            {"Check8", "Magic Card"},
            {"Check9", "Copy Vision"},
            {"Check10", "Lightning Bolt"},
            {"Check11", "All Weapons"},
            {"Check12", "Eddie(MM Only)"},
            {"Check13", "Rush Search or Terble"},
            {"Check14", "Beat Shield(MM Only)"},
            {"Check15", "All Items"},
            {"Check1", "Check1"},
            {"Text1", ""},
            {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 14);
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        window->show();
        QVERIFY(!control<QCheckBox>(window.get(), "Check1")->isVisible());
        QVERIFY(control<QCheckBox>(window.get(), "Check11")->isVisible());

        QVERIFY(window->fileDialogs()
                == (std::vector<FileDialogDeclaration>{{"CommonDialog1", "ZSNES Files (*.zs?)|*.zs?"}}));
        invoke(window.get(), "Command3"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command4");
        QCOMPARE(prompter->dialogs.size(), size_t(1));
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
    }

    // Positions and values typed out from the game's table, lives first. The
    // refill buttons stand for the boxes they tick.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        const Planned allWeapons{{6048, 255}, {6044, 255}, {6042, 255}, {6038, 255},
                                 {6050, 255}, {6046, 255}, {6052, 255}, {6040, 255}};
        const Planned allItems{{6059, 255}, {6060, 255}, {6061, 255}, {6062, 255}};
        auto with = [](Planned a, const Planned& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        const Planned lives{{livesAt, 3}};
        QTest::newRow("nothing ticked") << QStringList{} << lives;
        QTest::newRow("ReFill Energy") << QStringList{"Command1"} << with(lives, {{6211, 28}});
        QTest::newRow("Wave Burner") << QStringList{"Check4"} << with(lives, {{6044, 255}});
        QTest::newRow("Lightning Bolt") << QStringList{"Check10"} << with(lives, {{6040, 255}});
        QTest::newRow("Copy Vision") << QStringList{"Check9"} << with(lives, {{6052, 255}});
        QTest::newRow("Magic Card") << QStringList{"Check8"} << with(lives, {{6046, 255}});
        QTest::newRow("Beat Shield(MM Only)") << QStringList{"Check14"} << with(lives, {{6056, 255}});
        QTest::newRow("Ice Wall") << QStringList{"Check3"} << with(lives, {{6048, 255}});
        QTest::newRow("Spread Drill") << QStringList{"Check6"} << with(lives, {{6038, 255}});
        QTest::newRow("Remote Mine") << QStringList{"Check5"} << with(lives, {{6042, 255}});
        QTest::newRow("Tengu Blade") << QStringList{"Check7"} << with(lives, {{6050, 255}});
        QTest::newRow("Rush Search or Terble") << QStringList{"Check13"} << with(lives, {{6054, 255}});
        QTest::newRow("Eddie(MM Only)") << QStringList{"Check12"} << with(lives, {{6058, 255}});
        QTest::newRow("All Items") << QStringList{"Check15"} << with(lives, allItems);
        QTest::newRow("All Weapons") << QStringList{"Check11"} << with(lives, allWeapons);
        QTest::newRow("ReFill Weapons") << QStringList{"Command2"} << with(lives, allWeapons);
        // "All Weapons" comes last: a single weapon is written again by it.
        QTest::newRow("Ice Wall and All Weapons")
            << QStringList{"Check11", "Check3"} << with(with(lives, {{6048, 255}}), allWeapons);
        // Everything, in the game's order whatever the order of pressing and ticking.
        Planned everything = with(lives, {{6211, 28}, {6044, 255}, {6040, 255}, {6052, 255}, {6046, 255}, {6056, 255},
                                          {6048, 255}, {6038, 255}, {6042, 255}, {6050, 255}, {6054, 255},
                                          {6058, 255}});
        everything = with(everything, allItems);
        everything = with(everything, allWeapons);
        QStringList all{"Command2"};
        for (int k = 15; k >= 3; --k)
            all << QString("Check%1").arg(k);
        all << "Command1";
        QTest::newRow("everything") << all << everything;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        file.setAt(livesAt, 3);
        loadFile(window.get(), *prompter, file.path(), "Command4");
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
        loadFile(window.get(), *prompter, all.path(), "Command4");
        tick(window.get(), "Check11");
        invoke(window.get(), "Command3");
        tick(window.get(), "Check11", false);
        loadFile(window.get(), *prompter, singles.path(), "Command4");
        for (const char* box : {"Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9", "Check10"})
            tick(window.get(), box);
        invoke(window.get(), "Command3");
        QCOMPARE(all.bytes(), singles.bytes());
    }

    // The refill the user cannot see is written by the next Save, and only by it;
    // "ReFill Weapons" ticks a box the user sees and can untick.
    void theEnergyRefillIsWrittenOnce()
    {
        TempStateFile file(size);
        file.setAt(livesAt, 2);
        loadFile(window.get(), *prompter, file.path(), "Command4");
        invoke(window.get(), "Command1");
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.original()); // the buttons write nothing
        QVERIFY(control<QCheckBox>(window.get(), "Check11")->isChecked());
        tick(window.get(), "Check11", false);
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.originalWith({{livesAt, 2}, {6211, 28}}));

        file.setAt(6211, 5); // the energy runs down in the game; the next Save keeps it
        prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "Command3");
        QCOMPARE(file.at(6211), quint8(5));
        QVERIFY(!control<QCheckBox>(window.get(), "Check1")->isChecked());

        invoke(window.get(), "Command1"); // pressed again, written again
        invoke(window.get(), "Command3");
        QCOMPARE(file.at(6211), quint8(28));
    }

    void livesAreReadAndWrittenBack()
    {
        TempStateFile file(size);
        file.setAt(livesAt, 0);
        loadFile(window.get(), *prompter, file.path(), "Command4");
        QCOMPARE(textOf(window.get(), "Text1"), QString("0"));
        invoke(window.get(), "Command3"); // nothing touched: the file stays as it was
        QCOMPARE(file.bytes(), file.original());
        type(window.get(), "Text1", "9");
        tick(window.get(), "Check15");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(),
                 file.originalWith({{livesAt, 9}, {6059, 255}, {6060, 255}, {6061, 255}, {6062, 255}}));
        file.setAt(livesAt, 4); // a later Load refreshes the lives and keeps the label
        loadFile(window.get(), *prompter, file.path(), "Command4");
        QCOMPARE(textOf(window.get(), "Text1"), QString("4"));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }

    void livesThatAreNotAByteSaveNothing()
    {
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command4");
        type(window.get(), "Text1", "");
        invoke(window.get(), "Command1");
        invoke(window.get(), "Command3");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Lives\""));
        QVERIFY(control<QCheckBox>(window.get(), "Check1")->isChecked()); // still waits for a Save
    }
};

QTEST_MAIN(RockmanAndForteTest)
#include "rockman_and_forte_test.moc"
