// MegaMan 1 and 2 (Nintendo): the lives box and the tick boxes in both state
// layouts, the choice of layout by the file's ending, and lives that survive a
// Load followed by a Save.

#include "editors/nes/megaman_1_2.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

// Registers EditorFactory with the meta-type system so it can be a QTest data column and be read
// with QFETCH.
Q_DECLARE_METATYPE(EditorFactory)

namespace {

// livesOf compares factories by value, so these two are the only factories the tests pass to it.
const EditorFactory mm1 = editors::makeMegaMan1Nes;
const EditorFactory mm2 = editors::makeMegaMan2Nes;

// Big enough for every position of layout A.
constexpr int stateSize = 9000;

// Where each window keeps its lives, as (name of the box, layout A, layout B).
struct Lives {
    // Object name of the line edit that shows the lives.
    QString box;
    int a;
    int b;
};

// Any factory other than mm1 gets mm2's values. In both games the layout A position is the layout
// B position plus 8163: 8359 = 196 + 8163 and 8361 = 198 + 8163.
Lives livesOf(EditorFactory factory)
{
    return factory == mm1 ? Lives{"Text1", 8359, 196} : Lives{"Text3", 8361, 198};
}

} // namespace

// Every test builds its own EditorDocument and editor window from a factory; the scripted prompter
// records the dialogs and messages and supplies the answers.
class MegaMan12NesTest : public QObject {
    Q_OBJECT

    ScriptedPrompter* prompter = nullptr;

private slots:
    // A new prompter for each test, so its recorded dialogs, messages and answers never carry over
    // between tests.
    void init() { prompter = new ScriptedPrompter; }
    void cleanup()
    {
        delete prompter;
        prompter = nullptr;
    }

    void windowsAndCommands_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("MegaMan 1") << mm1 << "Form49" << "MegaMan 1";
        QTest::newRow("MegaMan 2") << mm2 << "Form5" << "MegaMan 2";
    }
    void windowsAndCommands()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        EditorDocument document;
        // The window is built on the document, whose rememberedPath is later checked to see what a
        // Load kept.
        std::unique_ptr<EditorWindow> window(factory(document));
        QVERIFY(prompter->told.empty()); // nothing shown at creation
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), caption);
        // Before any Load the lives box is empty.
        QCOMPARE(textOf(window.get(), livesOf(factory).box), QString());

        // File > Load, Save; Exit beside the File menu.
        QStringList bar;
        // A submenu is listed by its menu's object name and a plain action by its own, so Exit
        // must be a top-level action and not a File item.
        for (QAction* a : window->menuBar()->actions())
            bar << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
        QCOMPARE(bar, (QStringList{"file=File", "exit=Exit"}));
        QStringList items;
        for (QAction* a : window->findChild<QMenu*>("file")->actions())
            items << a->objectName() + "=" + a->text();
        QCOMPARE(items, (QStringList{"load=Load", "save=Save"}));

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        // With no scripted file name the dialog is cancelled. Its filter is a list of label and
        // pattern pairs separated by "|"; only its start is compared.
        invoke(window.get(), "load"); // cancelled
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(
            QString("Nesticle Files (*.st?)|*.st?|NESten Files (*.ss?)|*.ss?|"))); // then the further entries
        // A cancelled Load remembers no path, so the Save after it is refused just as before.
        QCOMPARE(document.rememberedPath, QString());
        invoke(window.get(), "save");
        QVERIFY(refused(*prompter));
    }

    // Each tick box writes its byte at its position in each layout, after the lives.
    void tickBoxWritesItsByte_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("value");
        // In every row the two positions differ by 8163, for example 8286 and 123. The value is
        // the byte the box writes when ticked.
        QTest::newRow("1 All Weapons") << mm1 << "Check1" << "Weapons/Extras" << "All Weapons" << 8286 << 123 << 255;
        QTest::newRow("1 ReFill Health") << mm1 << "Check9" << "Weapons/Extras" << "ReFill Health" << 8299 << 136 << 28;
        QTest::newRow("1 Rolling Cutter") << mm1 << "Check2" << "ReFills" << "Rolling Cutter" << 8300 << 137 << 28;
        QTest::newRow("1 Ice Slasher") << mm1 << "Check3" << "ReFills" << "Ice Slasher" << 8301 << 138 << 28;
        QTest::newRow("1 Hyper Bomb") << mm1 << "Check4" << "ReFills" << "Hyper Bomb" << 8302 << 139 << 28;
        QTest::newRow("1 Fire Storm") << mm1 << "Check5" << "ReFills" << "Fire Storm" << 8304 << 141 << 28;
        // This is Check6, yet its position 8303 comes before Check5's 8304; the order test relies
        // on such pairs.
        QTest::newRow("1 Thunder Beam") << mm1 << "Check6" << "ReFills" << "Thunder Beam" << 8303 << 140 << 28;
        QTest::newRow("1 Super Arm") << mm1 << "Check7" << "ReFills" << "Super Arm" << 8305 << 142 << 28;
        QTest::newRow("1 Magnet Beam") << mm1 << "Check8" << "ReFills" << "Magnet Beam" << 8306 << 143 << 28;
        QTest::newRow("2 All Weapons") << mm2 << "Check1" << "Weapons/Extras" << "All Weapons" << 8347 << 184 << 255;
        QTest::newRow("2 All Items") << mm2 << "Check10" << "Weapons/Extras" << "All Items" << 8348 << 185 << 7;
        QTest::newRow("2 All E-Tanks") << mm2 << "Check11" << "Weapons/Extras" << "All E-Tanks" << 8360 << 197 << 4;
        QTest::newRow("2 Atomic Fire") << mm2 << "Check2" << "ReFills" << "Atomic Fire" << 8349 << 186 << 255;
        QTest::newRow("2 Air Shoorter") << mm2 << "Check3" << "ReFills" << "Air Shoorter" << 8350 << 187 << 255;
        QTest::newRow("2 Leaf Shield") << mm2 << "Check4" << "ReFills" << "Leaf Shield" << 8351 << 188 << 255;
        QTest::newRow("2 Bubble Lead") << mm2 << "Check5" << "ReFills" << "Bubble Lead" << 8352 << 189 << 255;
        QTest::newRow("2 Quick Boomerang") << mm2 << "Check6" << "ReFills" << "Quick Boomerang" << 8353 << 190 << 255;
        QTest::newRow("2 Time Stopper") << mm2 << "Check7" << "ReFills" << "Time Stopper" << 8354 << 191 << 255;
        QTest::newRow("2 Metal Blade") << mm2 << "Check8" << "ReFills" << "Metal Blade" << 8355 << 192 << 255;
        QTest::newRow("2 Crash Bomber") << mm2 << "Check9" << "ReFills" << "Crash Bomber" << 8356 << 193 << 255;
        QTest::newRow("2 Item #1") << mm2 << "Check12" << "ReFills" << "Item #1" << 8357 << 194 << 255;
        QTest::newRow("2 Item #2") << mm2 << "Check13" << "ReFills" << "Item #2" << 8358 << 195 << 255;
        QTest::newRow("2 Item #3") << mm2 << "Check14" << "ReFills" << "Item #3" << 8359 << 196 << 255;
    }
    void tickBoxWritesItsByte()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, box);
        QFETCH(QString, frame);
        QFETCH(QString, caption);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, value);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        auto* check = control<QCheckBox>(window.get(), box);
        QVERIFY(check);
        QCOMPARE(check->text(), caption);
        // The box's direct parent must be the group box whose title is the frame name.
        auto* group = qobject_cast<QGroupBox*>(check->parentWidget());
        QVERIFY(group);
        QCOMPARE(group->title(), frame);
        // Ticked before any Load; the tick must last through both Loads that follow.
        tick(window.get(), box);

        const Lives lives = livesOf(factory);
        TempStateFile nesticle(stateSize, "game.st1");
        TempStateFile nesten(stateSize, "game.ss1");
        // Each file gets lives of 3 at its own layout's position, so the plan must include the
        // lives as read alongside the box's byte.
        nesticle.setAt(lives.a, 3);
        nesten.setAt(lives.b, 3);
        const QList<std::tuple<TempStateFile*, int, int>> layouts = {{&nesticle, lives.a, a}, {&nesten, lives.b, b}};
        // The same window loads the layout A file and then the layout B file, each followed by a
        // Save.
        for (const auto& [file, livesAt, at] : layouts) {
            loadFile(window.get(), *prompter, file->path());
            // The lives write comes first and the box's write after it.
            const Planned expected{{livesAt, 3}, {at, quint8(value)}};
            QCOMPARE(plannedWrites(window.get()), std::optional(expected));
            invoke(window.get(), "save");
            // The whole file is compared, so no byte other than the planned ones may change.
            QCOMPARE(file->bytes(), file->originalWith(expected));
            // takeMessages() returns and clears the messages, so each Save must show "File Saved!"
            // exactly once.
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        }
    }

    // With every box ticked, the writes come in the game's order.
    void everythingTickedInOrder_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<Planned>("expected");
        // The order follows neither the box numbers nor the positions: 8303 (Check6) comes before
        // 8304 (Check5), and 8299 (Check9) comes last.
        QTest::newRow("MegaMan 1") << mm1
                                   << Planned{{8359, 3},  {8286, 255}, {8300, 28}, {8301, 28}, {8302, 28},
                                              {8303, 28}, {8304, 28},  {8305, 28}, {8306, 28}, {8299, 28}};
        // Here too 8353 (Check6) comes before 8352 (Check5); Check10 and Check11 (8348, 8360)
        // follow the weapon refills.
        QTest::newRow("MegaMan 2") << mm2
                                   << Planned{{8361, 3},   {8347, 255}, {8349, 255}, {8350, 255}, {8351, 255},
                                              {8353, 255}, {8352, 255}, {8354, 255}, {8355, 255}, {8356, 255},
                                              {8348, 7},   {8360, 4},   {8357, 255}, {8358, 255}, {8359, 255}};
    }
    void everythingTickedInOrder()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(Planned, expected);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        // The .sta ending selects layout A, so the lives are read at the layout A position.
        TempStateFile file(stateSize, "game.sta");
        file.setAt(livesOf(factory).a, 3);
        loadFile(window.get(), *prompter, file.path());
        // Every check box is ticked after the Load, so the ticks do not depend on coming before
        // it.
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            box->setChecked(true);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        // The boxes stay ticked, and a second Save performs them again.
        file.setAt(8299, 0);
        file.setAt(8359, 0);
        prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "save");
        // The result matches the first Save, so the lives come from the box filled at Load (3),
        // not from the byte as it is now in the file.
        QCOMPARE(file.bytes(), file.originalWith(expected));
    }

    // The emulators keep the game at a fixed distance: every position of layout A
    // is the one of layout B plus 8163, and no two steps share a position.
    void layoutsLieAFixedDistanceApart()
    {
        // Every write that each step declares is asked for its position in both layouts.
        for (EditorFactory factory : {mm1, mm2}) {
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(factory(document));
            std::set<int> seen;
            int count = 0;
            for (const auto& step : window->steps())
                for (const ByteWrite& w : step->declaredWrites()) {
                    const int a = w.position.in(StateLayout::A);
                    const int b = w.position.in(StateLayout::B);
                    // On failure the message names the window, the step and both positions.
                    QVERIFY2(a == b + 8163, qPrintable(QString("%1 %2: %3 / %4")
                                                           .arg(window->objectName(), step->key())
                                                           .arg(a)
                                                           .arg(b)));
                    seen.insert(a);
                    ++count;
                }
            // The total number of writes must equal the number of steps.
            QCOMPARE(count, int(window->steps().size())); // one write per control
            // No two writes share a layout A position, and since each layout B position is 8163
            // less, none share one in layout B either.
            QCOMPARE(int(seen.size()), count);
        }
    }

    // The last three characters of the name, lower-cased, choose the layout.
    void endingChoosesTheLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layout");
        // sta and st1 to st9 give layout A, and ss0 to ss9 give layout B.
        QTest::newRow("sta") << "game.sta" << "A";
        QTest::newRow("Sta") << "game.Sta" << "A";
        QTest::newRow("STA") << "game.STA" << "A";
        QTest::newRow("st1") << "game.st1" << "A";
        QTest::newRow("ST9") << "game.ST9" << "A";
        QTest::newRow("ss0") << "game.ss0" << "B";
        QTest::newRow("SS3") << "game.SS3" << "B";
        QTest::newRow("ss9") << "game.ss9" << "B";
        // st0, zst and ".s1" give no layout. "gamesta" has no dot but still ends in sta, so it
        // gives layout A.
        QTest::newRow("st0") << "game.st0" << "";
        QTest::newRow("zst") << "game.zst" << "";
        QTest::newRow("short extension") << "game.s1" << "";
        QTest::newRow("ending without dot") << "gamesta" << "A";
    }
    void endingChoosesTheLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, layout);
        for (EditorFactory factory : {mm1, mm2}) {
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(factory(document));
            const Lives lives = livesOf(factory);
            TempStateFile file(stateSize, name);
            // Different bytes at the two lives positions show which layout was read: 5 from A, 9
            // from B.
            file.setAt(lives.a, 5);
            file.setAt(lives.b, 9);
            // Ticking All Weapons before the Load puts a second write in the Save.
            tick(window.get(), "Check1");

            loadFile(window.get(), *prompter, file.path());
            QCOMPARE(document.rememberedPath, file.path()); // remembered whatever its ending
            invoke(window.get(), "save");
            // No layout: the lives box stays empty, the file is unchanged and the Save is refused.
            if (layout.isEmpty()) {
                // Nothing read, nothing written, nothing shown.
                QCOMPARE(textOf(window.get(), lives.box), QString());
                QCOMPARE(file.bytes(), file.original());
                QVERIFY(refused(*prompter));
                continue;
            }
            const int stored = layout == "A" ? 5 : 9;
            // mm2 shows one less than it stores: 5 in layout A is shown as 4. The Save still
            // writes the stored 5.
            const int shown = factory == mm1 ? stored : stored - 1;
            QCOMPARE(textOf(window.get(), lives.box), QString::number(shown));
            // "All Weapons" lies at 8286 or 123 in MegaMan 1, at 8347 or 184 in MegaMan 2.
            const int livesAt = layout == "A" ? lives.a : lives.b;
            const int allAt = layout == "A" ? (factory == mm1 ? 8286 : 8347) : (factory == mm1 ? 123 : 184);
            QCOMPARE(file.bytes(), file.originalWith({{livesAt, quint8(stored)}, {allAt, 255}}));
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        }
    }

    // Save follows the ending of the last Load, not of the file saved before.
    void lastLoadDecidesTheLayout()
    {
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(mm2(document));
        TempStateFile nesticle(stateSize, "game.st2");
        TempStateFile nesten(stateSize, "game.ss2");
        TempStateFile other(stateSize, "game.st0");
        // Layout A's lives hold 4 and layout B's hold 6, so the box text shows which file was read
        // last.
        nesticle.setAt(8361, 4);
        nesten.setAt(198, 6);

        loadFile(window.get(), *prompter, nesticle.path());
        loadFile(window.get(), *prompter, nesten.path());
        // Shown as 5, which is 6 - 1 read from the layout B file loaded last.
        QCOMPARE(textOf(window.get(), "Text3"), QString("5"));
        tick(window.get(), "Check11");
        invoke(window.get(), "save");
        // The Save goes to the last file loaded, writing the lives 6 and All E-Tanks 4 at 197 in
        // layout B; the earlier layout A file is left as it was.
        QCOMPARE(nesten.bytes(), nesten.originalWith({{198, 6}, {197, 4}}));
        QCOMPARE(nesticle.bytes(), nesticle.original());
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});

        // A file of no layout after one of layout B: the box keeps its text, and
        // Save touches neither file.
        loadFile(window.get(), *prompter, other.path());
        QCOMPARE(textOf(window.get(), "Text3"), QString("5"));
        invoke(window.get(), "save");
        QCOMPARE(other.bytes(), other.original());
        QCOMPARE(nesten.bytes(), nesten.originalWith({{198, 6}, {197, 4}}));
        QVERIFY(refused(*prompter));
    }

    // The lives box shows the whole stored value, and Load then Save leaves it;
    // typing stops at two characters.
    void livesSurviveLoadAndSave_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("written");
        // mm1 shows and writes the byte as it is.
        QTest::newRow("1 three") << mm1 << 3 << "3" << "99" << 99;
        QTest::newRow("1 a hundred and twenty") << mm1 << 120 << "120" << "7" << 7;
        QTest::newRow("1 most") << mm1 << 255 << "255" << "0" << 0;
        // The loaded text can be three characters long, such as "120", but typing keeps only two:
        // "123" becomes 12 for mm1 and 13 for mm2.
        QTest::newRow("1 typing stops at two") << mm1 << 120 << "120" << "123" << 12;
        // mm2 shows one less and writes the typed value plus one: 3 is shown as 2, "99" writes
        // 100, a stored 0 is shown as "-1", and "5" writes 6.
        QTest::newRow("2 three") << mm2 << 3 << "2" << "99" << 100;
        QTest::newRow("2 a hundred and twenty") << mm2 << 120 << "119" << "0" << 1;
        QTest::newRow("2 most") << mm2 << 255 << "254" << "7" << 8;
        QTest::newRow("2 none") << mm2 << 0 << "-1" << "5" << 6;
        QTest::newRow("2 typing stops at two") << mm2 << 120 << "119" << "123" << 13;
    }
    void livesSurviveLoadAndSave()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, written);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        const Lives lives = livesOf(factory);
        TempStateFile nesticle(stateSize, "game.sta");
        TempStateFile nesten(stateSize, "game.ss5");
        // Both files hold the same lives, so both layouts must give the same shown text.
        nesticle.setAt(lives.a, quint8(stored));
        nesten.setAt(lives.b, quint8(stored));

        const QList<std::pair<TempStateFile*, int>> layouts = {{&nesticle, lives.a}, {&nesten, lives.b}};
        for (const auto& [file, at] : layouts) {
            loadFile(window.get(), *prompter, file->path());
            QCOMPARE(textOf(window.get(), lives.box), shown);
            invoke(window.get(), "save");
            // A Save straight after the Load writes the stored value back unchanged, for example
            // "-1" + 1 = 0 for mm2.
            QCOMPARE(file->bytes(), file->original());
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});

            type(window.get(), lives.box, typed);
            // The box keeps only the first two characters typed.
            QCOMPARE(textOf(window.get(), lives.box), typed.left(2));
            invoke(window.get(), "save");
            // Only the lives byte changes, at the layout's lives position.
            QCOMPARE(file->bytes(), file->originalWith({{at, quint8(written)}}));
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        }
    }

    // A lives box that is empty (a file too short to hold the lives) or that does
    // not hold a byte stops the Save before anything is written.
    void livesThatAreNoByteSaveNothing()
    {
        for (EditorFactory factory : {mm1, mm2}) {
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(factory(document));
            const QString box = livesOf(factory).box;
            // A 100-byte layout A file is too short to hold the lives at 8359 or 8361, so the box
            // stays empty after the Load.
            TempStateFile shortFile(100, "game.st3");
            tick(window.get(), "Check1");
            loadFile(window.get(), *prompter, shortFile.path());
            QCOMPARE(textOf(window.get(), box), QString());
            invoke(window.get(), "save");
            // Although Check1 is ticked, nothing is written, and exactly one message is shown,
            // which is not "File Saved!".
            QCOMPARE(shortFile.bytes(), shortFile.original());
            QCOMPARE(prompter->told.size(), size_t(1));
            QVERIFY(prompter->told.front().text != "File Saved!");
            prompter->told.clear();

            // Full-size layout B file: the lives can be read, so the refusals that follow come
            // from the typed text alone.
            TempStateFile file(stateSize, "game.ss4");
            loadFile(window.get(), *prompter, file.path());
            // Neither "x", which is not a number, nor "-5" gets a Save: each attempt leaves the
            // file unchanged and shows exactly one message other than "File Saved!".
            for (const QString& text : {QString("x"), QString("-5")}) {
                type(window.get(), box, text);
                invoke(window.get(), "save");
                QCOMPARE(file.bytes(), file.original());
                QCOMPARE(prompter->told.size(), size_t(1));
                QVERIFY(prompter->told.front().text != "File Saved!");
                prompter->told.clear();
            }
        }
    }
};

QTEST_MAIN(MegaMan12NesTest)
#include "megaman_1_2_nes_test.moc"
