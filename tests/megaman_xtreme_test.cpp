// MegaMan Xtreme: the lives box read and written back, each option's bytes in
// REW (st0..st9) and helloGB (gs0..gs9) files, and the choice between them.

#include "editors/gb/megaman_xtreme.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <memory>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

// These three optional types are registered as data columns: an empty layout, text left untouched,
// and a Save that stops.
Q_DECLARE_METATYPE(std::optional<StateLayout>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// 13990 is the first Hadoken/Dragon Punch byte in layout A, the highest position the rows below
// use.
constexpr int fileSize = 14000; // past the highest position, 13990
// Lives position per layout. 13785 - 13446 = 339, the same gap every option has.
constexpr int livesA = 13785, livesB = 13446;

int livesIn(StateLayout layout)
{
    return layout == StateLayout::A ? livesA : livesB;
}

// Same concatenation as in the Xtreme 2 test: the left list is copied and extended, and the second
// list's writes follow in order.
Planned operator+(Planned first, const Planned& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

class MegaManXtremeTest : public EditorTestCase {
    Q_OBJECT

public:
    // Hands the factory to the base class, which provides the `window` and `prompter` members used
    // below.
    MegaManXtremeTest() : EditorTestCase(editors::makeMegaManXtreme) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form28"));
        QCOMPARE(window->windowTitle(), QString("MegaMan/RockMan Extreme v2.0"));
        QStringList commands;
        for (QAction* action : window->menuBar()->actions())
            commands << action->objectName() + "=" + action->text() + (action->menu() ? " (menu)" : "");
        QCOMPARE(commands, (QStringList{"load=Load", "save=Save", "exit=Exit"}));
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        QCOMPARE(frames, (QStringList{"Lives", "Options", "Weapons/ReFills"}));

        // Expected parent frame of each tick box. No tick box sits in the Lives frame.
        const std::vector<std::pair<QString, QString>> boxes{
            {"Check9", "Options"},          {"Check10", "Options"},         {"Check11", "Options"},
            {"Check1", "Weapons/ReFills"},  {"Check2", "Weapons/ReFills"},  {"Check3", "Weapons/ReFills"},
            {"Check4", "Weapons/ReFills"},  {"Check5", "Weapons/ReFills"},  {"Check6", "Weapons/ReFills"},
            {"Check7", "Weapons/ReFills"},  {"Check8", "Weapons/ReFills"},  {"Check12", "Weapons/ReFills"},
            {"Check13", "Weapons/ReFills"}};
        QStringList shown;
        // Every check box found must be unticked, sit directly in a group box, and have an entry
        // in the table whose title matches that group box. The size check after the loop makes the
        // two counts agree.
        for (const QCheckBox* box : window->findChildren<QCheckBox*>()) {
            shown << box->objectName();
            QVERIFY(!box->isChecked());
            const auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
            QVERIFY(frame);
            const auto it = std::find_if(boxes.begin(), boxes.end(), [&](auto& b) { return b.first == box->objectName(); });
            QVERIFY(it != boxes.end());
            QCOMPARE(frame->title(), it->second);
        }
        QCOMPARE(shown.size(), qsizetype(boxes.size()));
        // The lives box starts empty and sits in the Lives frame.
        auto* lives = control<QLineEdit>(window.get(), "Text1");
        QCOMPARE(lives->text(), QString());
        QCOMPARE(qobject_cast<QGroupBox*>(lives->parentWidget())->title(), QString("Lives"));

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        prompter->files.push_back(std::nullopt); // a first Load cancelled: still no file
        invoke(window.get(), "load");
        invoke(window.get(), "save");
        QVERIFY(refused(*prompter));
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("REW Files (*.st?)|*.st?|helloGB Files (*.gs?)|*.gs?") + "|")); // then the further entries

        // Exit returns to the main window and keeps the window as it is.
        tick(window.get(), "Check3");
        QSignalSpy wanted(window.get(), &ChildWindow::mainWindowWanted);
        window->show();
        invoke(window.get(), "exit");
        QCOMPARE(wanted.count(), 1);
        QVERIFY(window->isHidden());
        QVERIFY(control<QCheckBox>(window.get(), "Check3")->isChecked());
    }

    // Every option's bytes in both layouts, after the lives, which are always written first.
    void optionsWriteTheirBytes_data()
    {
        // Boxes to tick, captions to check (left empty in the combined row, so nothing is compared
        // there), and the writes expected per layout.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<Planned>("inA");
        QTest::addColumn<Planned>("inB");

        QTest::newRow("nothing ticked") << QStringList{} << QStringList{} << Planned{} << Planned{};
        QTest::newRow("Shotgun Ice") << QStringList{"Check1"} << QStringList{"Shotgun Ice"}
                                     << Planned{{13793, 28}, {13794, 255}} << Planned{{13454, 28}, {13455, 255}};
        QTest::newRow("Electric Spark") << QStringList{"Check2"} << QStringList{"Electric Spark"}
                                        << Planned{{13795, 28}, {13796, 255}} << Planned{{13456, 28}, {13457, 255}};
        QTest::newRow("Rolling Shield") << QStringList{"Check3"} << QStringList{"Rolling Shield"}
                                        << Planned{{13797, 28}, {13798, 255}} << Planned{{13458, 28}, {13459, 255}};
        QTest::newRow("Storm Tornado") << QStringList{"Check4"} << QStringList{"Storm Tornado"}
                                       << Planned{{13799, 28}, {13800, 255}} << Planned{{13460, 28}, {13461, 255}};
        QTest::newRow("Speed Burner") << QStringList{"Check5"} << QStringList{"Speed Burner"}
                                      << Planned{{13801, 28}, {13802, 255}} << Planned{{13462, 28}, {13463, 255}};
        QTest::newRow("Slik Shot") << QStringList{"Check6"} << QStringList{"Slik Shot"}
                                   << Planned{{13803, 28}, {13804, 255}} << Planned{{13464, 28}, {13465, 255}};
        QTest::newRow("Magnet Mine") << QStringList{"Check7"} << QStringList{"Magnet Mine"}
                                     << Planned{{13805, 28}, {13806, 255}} << Planned{{13466, 28}, {13467, 255}};
        QTest::newRow("Spin Wheel") << QStringList{"Check8"} << QStringList{"Spin Wheel"}
                                    << Planned{{13807, 28}, {13808, 255}} << Planned{{13468, 28}, {13469, 255}};
        QTest::newRow("All Armor") << QStringList{"Check9"} << QStringList{"All Armor"}
                                   << Planned{{13815, 255}} << Planned{{13476, 255}};
        QTest::newRow("All E-Tanks") << QStringList{"Check10"} << QStringList{"All E-Tanks"}
                                     << Planned{{13788, 255}, {13789, 255}, {13790, 255}, {13791, 255}}
                                     << Planned{{13449, 255}, {13450, 255}, {13451, 255}, {13452, 255}};
        QTest::newRow("Max Energy Bar") << QStringList{"Check11"} << QStringList{"Max Energy Bar"}
                                        << Planned{{13816, 32}} << Planned{{13477, 32}};
        QTest::newRow("Zero Attacks") << QStringList{"Check12"} << QStringList{"Zero Attacks"}
                                      << Planned{{13844, 15}} << Planned{{13505, 15}};
        // This option writes its higher position first, 13990 before 13883. Planned is compared in
        // order, so that order is part of what is tested.
        QTest::newRow("Hadoken/Dragon Punch") << QStringList{"Check13"} << QStringList{"Hadoken/Dragon Punch"}
                                              << Planned{{13990, 129}, {13883, 1}} << Planned{{13651, 129}, {13544, 1}};
        // Ticked in reverse, written in the game's order.
        QTest::newRow("everything")
            << QStringList{"Check13", "Check12", "Check11", "Check10", "Check9", "Check8", "Check7",
                           "Check6", "Check5", "Check4", "Check3", "Check2", "Check1"}
            << QStringList{}
            << Planned{{13793, 28},  {13794, 255}, {13795, 28},  {13796, 255}, {13797, 28},  {13798, 255},
                       {13799, 28},  {13800, 255}, {13801, 28},  {13802, 255}, {13803, 28},  {13804, 255},
                       {13805, 28},  {13806, 255}, {13807, 28},  {13808, 255}, {13815, 255}, {13788, 255},
                       {13789, 255}, {13790, 255}, {13791, 255}, {13816, 32},  {13844, 15},  {13990, 129},
                       {13883, 1}}
            << Planned{{13454, 28},  {13455, 255}, {13456, 28},  {13457, 255}, {13458, 28},  {13459, 255},
                       {13460, 28},  {13461, 255}, {13462, 28},  {13463, 255}, {13464, 28},  {13465, 255},
                       {13466, 28},  {13467, 255}, {13468, 28},  {13469, 255}, {13476, 255}, {13449, 255},
                       {13450, 255}, {13451, 255}, {13452, 255}, {13477, 32},  {13505, 15},  {13651, 129},
                       {13544, 1}};
    }
    void optionsWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, captions);
        QFETCH(Planned, inA);
        QFETCH(Planned, inB);
        // Only rows with captions compare them; the "everything" row's empty caption list makes
        // this loop do nothing.
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(textOf(window.get(), boxes[i]), captions[i]);
        // Ticks are applied before any Load, and both files are later saved with these same ticks.
        for (const QString& box : boxes)
            tick(window.get(), box);

        TempStateFile rew(fileSize, "xtreme.st2");
        TempStateFile helloGb(fileSize, "xtreme.gs8");
        // Each file gets a different lives value, 2 and 5, so each Load visibly replaces the box's
        // text.
        rew.setAt(livesA, 2);
        helloGb.setAt(livesB, 5);
        // The same window loads the REW file and then the helloGB file. The second Load changes
        // the layout without any re-ticking.
        for (auto [file, layout] : {std::pair{&rew, StateLayout::A}, std::pair{&helloGb, StateLayout::B}}) {
            loadFile(window.get(), *prompter, file->path());
            QCOMPARE(file->bytes(), file->original()); // Load only reads
            // Lives first, then the options in Check-number order, whatever order they were ticked
            // in.
            const Planned expected = Planned{{livesIn(layout), file->at(livesIn(layout))}}
                                     + (layout == StateLayout::A ? inA : inB);
            QCOMPARE(plannedWrites(window.get()), std::optional(expected));
            invoke(window.get(), "save");
            QCOMPARE(file->bytes(), file->originalWith(expected));
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        }
        // The last file loaded was helloGB, whose lives byte was set to 5.
        QCOMPARE(textOf(window.get(), "Text1"), QString("5"));
        for (const QString& box : boxes)
            QVERIFY(control<QCheckBox>(window.get(), box)->isChecked()); // ticks outlast a Save
    }

    // REW files hold everything 339 bytes further than helloGB files, and no two
    // controls share a byte.
    void layoutAIsLayoutBPlus339()
    {
        std::set<int> seenA, seenB;
        for (const auto& step : window->steps()) {
            for (const ByteWrite& write : step->declaredWrites()) {
                // Every declared write, the lives included, must show the same 339 gap in this
                // game.
                const int a = write.position.in(StateLayout::A), b = write.position.in(StateLayout::B);
                QCOMPARE(a - b, 339);
                QVERIFY2(seenA.insert(a).second, qPrintable(step->key()));
                QVERIFY2(seenB.insert(b).second, qPrintable(step->key()));
            }
        }
    }

    // The box takes one typed character, yet shows a loaded byte whole, so a Save
    // of an untouched window writes back what was read. A text that is not a byte
    // stops the Save before anything is written.
    void livesBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stored");
        QTest::addColumn<std::optional<QString>>("typed"); // nothing: left as loaded
        QTest::addColumn<QString>("shown");
        // An empty `typed` means no typing after the Load, and an empty `written` means the Save
        // must be refused.
        QTest::addColumn<std::optional<int>>("written"); // nothing: the Save stops
        const std::optional<QString> untouched;
        const std::optional<int> stops;

        QTest::newRow("A 35 untouched") << "a.st0" << 35 << untouched << "35" << std::optional(35);
        QTest::newRow("B 255 untouched") << "a.gs0" << 255 << untouched << "255" << std::optional(255);
        QTest::newRow("A 0 untouched") << "a.st9" << 0 << untouched << "0" << std::optional(0);
        // "12" is cut to "1" because the box takes one character, and the loaded 35 is replaced.
        QTest::newRow("A typed 12 keeps 1") << "a.st1" << 35 << std::optional<QString>("12") << "1" << std::optional(1);
        QTest::newRow("B typed 9") << "a.gs9" << 3 << std::optional<QString>("9") << "9" << std::optional(9);
        QTest::newRow("B typed letter") << "a.gs1" << 3 << std::optional<QString>("x") << "x" << stops;
        QTest::newRow("A typed minus") << "a.st3" << 3 << std::optional<QString>("-") << "-" << stops;
        QTest::newRow("A emptied") << "a.st5" << 3 << std::optional<QString>("") << "" << stops;
    }
    void livesBox()
    {
        QFETCH(QString, name);
        QFETCH(int, stored);
        QFETCH(std::optional<QString>, typed);
        QFETCH(QString, shown);
        QFETCH(std::optional<int>, written);
        TempStateFile file(fileSize, name);
        // The layout is taken from the name: every row's name is a.stN or a.gsN.
        const bool rew = name.contains(".st");
        const int lives = rew ? livesA : livesB;
        file.setAt(lives, quint8(stored));
        // All Armor is ticked before the Load, so a successful Save also writes 255 at 13815 or
        // 13476. A refused Save must write neither that nor the lives.
        tick(window.get(), "Check9");
        loadFile(window.get(), *prompter, file.path());
        // The stored byte is shown whole, for example 255 with three digits in a one-character
        // box.
        QCOMPARE(textOf(window.get(), "Text1"), QString::number(stored));
        if (typed)
            type(window.get(), "Text1", *typed);
        QCOMPARE(textOf(window.get(), "Text1"), shown);
        invoke(window.get(), "save");
        if (!written) {
            QCOMPARE(file.bytes(), file.original());
            QCOMPARE(prompter->told.size(), size_t(1));
            QCOMPARE(prompter->told.front().tone, Prompter::Tone::Warning);
            return;
        }
        // The lives write comes first, then All Armor's byte for the same layout.
        const Planned expected{{lives, quint8(*written)}, {rew ? 13815 : 13476, 255}};
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
    }

    void endingChoosesTheLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<StateLayout>>("layout");
        const std::optional<StateLayout> none, a = StateLayout::A, b = StateLayout::B;
        QTest::newRow("st0") << "game.st0" << a;
        QTest::newRow("ST3") << "game.ST3" << a;
        QTest::newRow("gs5") << "game.gs5" << b;
        QTest::newRow("GS9") << "game.GS9" << b;
        QTest::newRow("sta") << "game.sta" << none;
        QTest::newRow("ss1") << "game.ss1" << none;
        QTest::newRow("two-letter extension") << "game.st" << none;
    }
    void endingChoosesTheLayout()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<StateLayout>, layout);
        TempStateFile file(fileSize, name);
        // Both lives positions get different values, 4 and 6, in every file, so the value shown
        // reveals which position was read.
        file.setAt(livesA, 4);
        file.setAt(livesB, 6);
        // Max Energy Bar adds 32 at 13816 (A) or 13477 (B) to a successful Save.
        tick(window.get(), "Check11");
        loadFile(window.get(), *prompter, file.path());
        if (!layout) {
            QCOMPARE(textOf(window.get(), "Text1"), QString()); // nothing read
            // A valid single digit is typed, so a refusal can only come from the unrecognized
            // ending.
            type(window.get(), "Text1", "7");
            invoke(window.get(), "save");
            QCOMPARE(file.bytes(), file.original());
            QVERIFY(refused(*prompter));
            return;
        }
        const Planned expected = *layout == StateLayout::A ? Planned{{livesA, 4}, {13816, 32}}
                                                           : Planned{{livesB, 6}, {13477, 32}};
        // expected.front() is the lives write, so its value is the number the box must show.
        QCOMPARE(textOf(window.get(), "Text1"), QString::number(expected.front().value));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
    }
};

QTEST_MAIN(MegaManXtremeTest)
#include "megaman_xtreme_test.moc"
