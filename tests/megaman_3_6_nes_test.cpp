// MegaMan 3 to 6 (Nintendo): every tick box writes exactly its bytes in the
// Nesticle layout (A) and the NESten layout (B), all of them in the game's order,
// the file's ending picks the layout, and nothing is read on Load.

#include "editors/nes/megaman_3_6.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

// Registering EditorFactory as a metatype lets it sit in a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(EditorFactory)

namespace {

// The four factories are kept as named values so the data tables can list them and
// layoutsLieAFixedDistanceApart can pick out MegaMan 6 by comparing a factory with mm6.
const EditorFactory mm3 = editors::makeMegaMan3Nes, mm4 = editors::makeMegaMan4Nes,
                    mm5 = editors::makeMegaMan5Nes, mm6 = editors::makeMegaMan6Nes;

constexpr int stateSize = 10000; // past the highest position, 9897

// Each row as (box, frame, caption, layout A, layout B, value): one write.
void row(const char* name, EditorFactory factory, const char* box, const char* frame, const char* caption, int a,
         int b, int value)
{
    // One table entry becomes two one-write plans with the same value and only the position
    // differing; for example "3 99+ Lives" gives {8367, 153} for layout A and {204, 153} for
    // layout B.
    QTest::newRow(name) << factory << QString(box) << QString(frame) << QString(caption)
                        << Planned{{a, quint8(value)}} << Planned{{b, quint8(value)}};
}

// Both tick-box tables share these columns, and their order must match the order in which row()
// streams values and the names tickAndSaveInBothLayouts fetches.
void tickBoxColumns()
{
    QTest::addColumn<EditorFactory>("factory");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Planned>("inA");
    QTest::addColumn<Planned>("inB");
}

} // namespace

// Each data-driven slot builds its own window from the row's factory, and the shared prompter is
// recreated around every test function so scripted answers and collected messages never carry
// over.
class MegaMan36NesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;

    // Ticks one box, then saves onto a Nesticle and a NESten file in turn.
    void tickAndSaveInBothLayouts()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, box);
        QFETCH(QString, frame);
        QFETCH(QString, caption);
        QFETCH(Planned, inA);
        QFETCH(Planned, inB);
        EditorDocument document;
        // The document is declared first, so the window is destroyed before the document it was
        // built from.
        std::unique_ptr<EditorWindow> window(factory(document));
        if (!box.isEmpty()) { // else nothing ticked: Save writes nothing and still confirms
            auto* check = control<QCheckBox>(window.get(), box);
            QVERIFY(check);
            // Checking caption and frame title before ticking ties each table row to the box the
            // user actually sees, so a box with the right bytes but the wrong label still fails.
            QCOMPARE(check->text(), caption);
            QVERIFY(!check->isChecked());
            auto* group = qobject_cast<QGroupBox*>(check->parentWidget());
            QVERIFY(group);
            QCOMPARE(group->title(), frame);
            // The tick is set before any Load and must survive both Loads below, because the same
            // window saves onto both files.
            tick(window.get(), box);
        }

        // The ".st1" ending selects the Nesticle layout A and ".ss1" the NESten layout B; both
        // files have the same size.
        TempStateFile nesticle(stateSize, "game.st1");
        TempStateFile nesten(stateSize, "game.ss1");
        // The same ticked window loads each file in turn, and the expected plan switches with it,
        // so the layout comes from the loaded name alone.
        for (auto [file, expected] : {std::pair{&nesticle, inA}, std::pair{&nesten, inB}}) {
            loadFile(window.get(), *prompter, file->path());
            QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
            // The plan is read right after Load and before Save; it must already hold the
            // positions of the layout this file's ending selects.
            QCOMPARE(plannedWrites(window.get()), std::optional(expected));
            invoke(window.get(), "save");
            // Comparing with originalWith(expected) checks the whole file, so any stray write
            // outside the planned bytes also fails.
            QCOMPARE(file->bytes(), file->originalWith(expected));
            // takeMessages drains the prompter, so the second pass sees only the message from its
            // own Save.
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        }
    }

private slots:
    // A fresh prompter per test function keeps the scripted files and answers of one test from
    // reaching the next.
    void init() { prompter = std::make_unique<ScriptedPrompter>(); }
    void cleanup() { prompter.reset(); }

    void windowsAndCommands_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("frames");
        // Object names Form11 to Form14 and the frame titles differ per game; the frame list is
        // compared in order.
        QTest::newRow("MegaMan 3") << mm3 << "Form11" << "MegaMan 3"
                                   << QStringList{"Lives/Tanks", "Rush Items - Energy", "ReFills"};
        QTest::newRow("MegaMan 4") << mm4 << "Form12" << "MegaMan 4"
                                   << QStringList{"Lives/Tanks", "Rush Items", "ReFills"};
        QTest::newRow("MegaMan 5") << mm5 << "Form13" << "MegaMan 5"
                                   << QStringList{"Lives/ETanks/MTanks", "Rush/Beat Items", "ReFills"};
        QTest::newRow("MegaMan 6") << mm6 << "Form14" << "MegaMan 6"
                                   << QStringList{"Lives/Tanks", "Armor", "ReFills"};
    }
    void windowsAndCommands()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, frames);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        QVERIFY(prompter->told.empty()); // nothing shown at creation
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), caption);
        QStringList titles;
        // findChildren is compared as an ordered list, so the frames must be found in exactly the
        // listed order.
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            titles << frame->title();
        QCOMPARE(titles, frames);

        // File > Load, Save; Exit beside the File menu.
        QStringList bar;
        // A menu-bar action that opens a menu is named by its menu's objectName and any other by
        // its own, giving "file=File" and "exit=Exit".
        for (QAction* a : window->menuBar()->actions())
            bar << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
        QCOMPARE(bar, (QStringList{"file=File", "exit=Exit"}));
        QStringList items;
        for (QAction* a : window->findChild<QMenu*>("file")->actions())
            items << a->objectName() + "=" + a->text();
        QCOMPARE(items, (QStringList{"load=Load", "save=Save"}));

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        // A scripted empty answer makes the file dialog return no file, which stands for the user
        // cancelling.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load"); // cancelled
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // The filter is a "|"-separated series of description and pattern pairs, and only its
        // first two pairs are fixed here.
        QVERIFY(prompter->dialogs.back().filter.startsWith(
            QString("Nesticle Files (*.st?)|*.st?|NESten Files (*.ss?)|*.ss?|"))); // then the further entries
        // A cancelled Load leaves no remembered path, so the Save that follows is refused just
        // like the first.
        QCOMPARE(document.rememberedPath, QString());
        invoke(window.get(), "save");
        QVERIFY(refused(*prompter));
    }

    // MegaMan 3 and 4, row by row as the game's tables give them.
    void megaMan3And4_data()
    {
        tickBoxColumns();
        // With an empty box name nothing is ticked; the plan is then an empty list, not an empty
        // optional, and Save still confirms.
        QTest::newRow("3 nothing ticked") << mm3 << "" << "" << "" << Planned{} << Planned{};
        // The two positions of each row differ by 8163, here 8367 = 204 + 8163.
        row("3 99+ Lives", mm3, "Check13", "Lives/Tanks", "99+ Lives", 8367, 204, 153);
        row("3 99+ Tanks", mm3, "Check14", "Lives/Tanks", "99+ Tanks", 8368, 205, 153);
        row("3 Rush Coil", mm3, "Check1", "Rush Items - Energy", "Rush Coil", 8362, 199, 255);
        row("3 Rush Marine", mm3, "Check10", "Rush Items - Energy", "Rush Marine", 8364, 201, 255);
        row("3 Rush Jet", mm3, "Check11", "Rush Items - Energy", "Rush Jet", 8366, 203, 255);
        row("3 Refill Energy", mm3, "Check12", "Rush Items - Energy", "Refill Energy", 8355, 192, 156);
        row("3 Gemini Laser", mm3, "Check2", "ReFills", "Gemini Laser", 8356, 193, 255);
        row("3 Needle Cannon", mm3, "Check3", "ReFills", "Needle Cannon", 8357, 194, 255);
        row("3 Hard Knuckle", mm3, "Check4", "ReFills", "Hard Knuckle", 8358, 195, 255);
        row("3 Magnet Missiles", mm3, "Check5", "ReFills", "Magnet Missiles", 8359, 196, 255);
        row("3 Top Spin", mm3, "Check6", "ReFills", "Top Spin", 8360, 197, 255);
        row("3 Search Snake", mm3, "Check7", "ReFills", "Search Snake", 8361, 198, 255);
        row("3 Spark Shock", mm3, "Check8", "ReFills", "Spark Shock", 8363, 200, 255);
        row("3 Shadow Blade", mm3, "Check9", "ReFills", "Shadow Blade", 8365, 202, 255);

        // MegaMan 4 reuses box names from MegaMan 3 with other positions, so each row holds only
        // within its own window.
        row("4 99+ Lives", mm4, "Check15", "Lives/Tanks", "99+ Lives", 8354, 191, 153);
        row("4 99+ Tanks", mm4, "Check16", "Lives/Tanks", "99+ Tanks", 8355, 192, 153);
        // Here Rush Coil writes 156, not the 255 of the other Rush items.
        row("4 Rush Coil", mm4, "Check1", "Rush Items", "Rush Coil", 8370, 207, 156);
        row("4 Rush Marine", mm4, "Check10", "Rush Items", "Rush Marine", 8372, 209, 255);
        row("4 Rush Jet", mm4, "Check11", "Rush Items", "Rush Jet", 8371, 208, 255);
        row("4 Rain Flush", mm4, "Check2", "ReFills", "Rain Flush", 8373, 210, 255);
        row("4 Dive Missile", mm4, "Check3", "ReFills", "Dive Missile", 8376, 213, 255);
        row("4 Ring Boomerang", mm4, "Check4", "ReFills", "Ring Boomerang", 8377, 214, 255);
        row("4 Drill Bomb", mm4, "Check5", "ReFills", "Drill Bomb", 8378, 215, 255);
        row("4 Dust Crusher", mm4, "Check6", "ReFills", "Dust Crusher", 8379, 216, 255);
        row("4 Pharaoh Shot", mm4, "Check7", "ReFills", "Pharaoh Shot", 8380, 217, 255);
        row("4 Flash Stopper", mm4, "Check8", "ReFills", "Flash Stopper", 8381, 218, 255);
        row("4 Skull Barrier", mm4, "Check9", "ReFills", "Skull Barrier", 8382, 219, 255);
        row("4 Wire Adapter", mm4, "Check12", "ReFills", "Wire Adapter", 8375, 212, 255);
        row("4 Balloon Adapter", mm4, "Check13", "ReFills", "Balloon Adapter", 8374, 211, 255);
        row("4 Refill Energy", mm4, "Check14", "ReFills", "Refill Energy", 8369, 206, 156);
    }
    void megaMan3And4() { tickAndSaveInBothLayouts(); }

    // MegaMan 5 and 6, row by row as the game's tables give them.
    void megaMan5And6_data()
    {
        tickBoxColumns();
        row("5 9+ Lives", mm5, "Check10", "Lives/ETanks/MTanks", "9+ Lives", 8384, 221, 137);
        row("5 9+ Energy Tanks", mm5, "Check13", "Lives/ETanks/MTanks", "9+ Energy Tanks", 8382, 219, 137);
        row("5 9+ Mega Tanks", mm5, "Check15", "Lives/ETanks/MTanks", "9+ Mega Tanks", 8383, 220, 137);
        row("5 Rush Coil", mm5, "Check1", "Rush/Beat Items", "Rush Coil", 8379, 216, 255);
        row("5 Rush Jet", mm5, "Check11", "Rush/Beat Items", "Rush Jet", 8380, 217, 255);
        row("5 Beat", mm5, "Check14", "Rush/Beat Items", "Beat", 8381, 218, 255);
        row("5 Water Wave", mm5, "Check2", "ReFills", "Water Wave", 8370, 207, 255);
        row("5 Gyro Attack", mm5, "Check3", "ReFills", "Gyro Attack", 8371, 208, 255);
        row("5 Crystal Eye", mm5, "Check4", "ReFills", "Crystal Eye", 8372, 209, 255);
        row("5 Napalm Bomb", mm5, "Check5", "ReFills", "Napalm Bomb", 8373, 210, 255);
        row("5 Power Stone", mm5, "Check6", "ReFills", "Power Stone", 8375, 212, 255);
        row("5 Gravity Hold", mm5, "Check7", "ReFills", "Gravity Hold", 8376, 213, 255);
        row("5 Charge Kick", mm5, "Check8", "ReFills", "Charge Kick", 8377, 214, 255);
        row("5 Star Crash", mm5, "Check9", "ReFills", "Star Crash", 8378, 215, 255);
        row("5 Super Arrow", mm5, "Check12", "ReFills", "Super Arrow", 8374, 211, 255);
        row("5 Refill Energy", mm5, "Check16", "ReFills", "Refill Energy", 8369, 206, 156);

        // MegaMan 6 has a nothing-ticked row; MegaMan 5 does not.
        QTest::newRow("6 nothing ticked") << mm6 << "" << "" << "" << Planned{} << Planned{};
        row("6 9+ Lives", mm6, "Check11", "Lives/Tanks", "9+ Lives", 8362, 199, 9);
        // The A positions for MegaMan 6 run above 9000, and 9890 = 1727 + 8163 still keeps the
        // fixed gap.
        row("6 9+ Energy Tanks", mm6, "Check13", "Lives/Tanks", "9+ Energy Tanks", 9890, 1727, 9);
        // One box writes two adjacent bytes, so this row is built by hand rather than through
        // row().
        QTest::newRow("6 All Armors") << mm6 << "Check1" << "Armor" << "All Armors"
                                      << Planned{{9877, 255}, {9878, 255}} << Planned{{1714, 255}, {1715, 255}};
        row("6 Yamato Spear", mm6, "Check2", "ReFills", "Yamato Spear", 9866, 1703, 27);
        row("6 Wind Storm", mm6, "Check3", "ReFills", "Wind Storm", 9867, 1704, 27);
        row("6 Blizzard Attack", mm6, "Check4", "ReFills", "Blizzard Attack", 9868, 1705, 27);
        row("6 Flame Blast", mm6, "Check5", "ReFills", "Flame Blast", 9869, 1706, 27);
        row("6 Plant Barrier", mm6, "Check6", "ReFills", "Plant Barrier", 9870, 1707, 27);
        row("6 Knight Chain", mm6, "Check7", "ReFills", "Knight Chain", 9871, 1708, 27);
        row("6 Sliver Tomahawk", mm6, "Check8", "ReFills", "Sliver Tomahawk", 9872, 1709, 27);
        row("6 Centaur Flash", mm6, "Check9", "ReFills", "Centaur Flash", 9873, 1710, 27);
        row("6 Beat", mm6, "Check12", "ReFills", "Beat", 9874, 1711, 27);
        // Here 9897 − 1716 = 8181, not 8163.
        row("6 Adapt Icon", mm6, "Check10", "ReFills", "Adapt Icon", 9897, 1716, 255);
    }
    void megaMan5And6() { tickAndSaveInBothLayouts(); }

    // With every box ticked, the writes come in the game's order, in both layouts;
    // the boxes stay ticked and a second Save performs them again.
    void everythingTickedInOrder_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<Planned>("inA");
        QTest::addColumn<Planned>("inB");
        // The order is neither by position nor by box number: Rush Coil at 8362 comes before the
        // refills, and 8360 comes before 8359.
        QTest::newRow("MegaMan 3")
            << mm3
            << Planned{{8367, 153}, {8368, 153}, {8362, 255}, {8356, 255}, {8357, 255}, {8358, 255}, {8360, 255},
                       {8359, 255}, {8361, 255}, {8363, 255}, {8365, 255}, {8364, 255}, {8366, 255}, {8355, 156}}
            << Planned{{204, 153}, {205, 153}, {199, 255}, {193, 255}, {194, 255}, {195, 255}, {197, 255},
                       {196, 255}, {198, 255}, {200, 255}, {202, 255}, {201, 255}, {203, 255}, {192, 156}};
        QTest::newRow("MegaMan 4")
            << mm4
            << Planned{{8354, 153}, {8355, 153}, {8370, 156}, {8373, 255}, {8376, 255}, {8377, 255},
                       {8379, 255}, {8378, 255}, {8380, 255}, {8381, 255}, {8382, 255}, {8372, 255},
                       {8371, 255}, {8374, 255}, {8375, 255}, {8369, 156}}
            << Planned{{191, 153}, {192, 153}, {207, 156}, {210, 255}, {213, 255}, {214, 255}, {216, 255},
                       {215, 255}, {217, 255}, {218, 255}, {219, 255}, {209, 255}, {208, 255}, {211, 255},
                       {212, 255}, {206, 156}};
        QTest::newRow("MegaMan 5")
            << mm5
            << Planned{{8384, 137}, {8382, 137}, {8383, 137}, {8379, 255}, {8370, 255}, {8371, 255},
                       {8372, 255}, {8375, 255}, {8373, 255}, {8376, 255}, {8377, 255}, {8378, 255},
                       {8380, 255}, {8381, 255}, {8374, 255}, {8369, 156}}
            << Planned{{221, 137}, {219, 137}, {220, 137}, {216, 255}, {207, 255}, {208, 255}, {209, 255},
                       {212, 255}, {210, 255}, {213, 255}, {214, 255}, {215, 255}, {217, 255}, {218, 255},
                       {211, 255}, {206, 156}};
        // MegaMan 6 starts with the energy tanks at 9890 and writes the lives at 8362 near the
        // end.
        QTest::newRow("MegaMan 6")
            << mm6
            << Planned{{9890, 9},  {9877, 255}, {9878, 255}, {9866, 27}, {9867, 27}, {9868, 27}, {9870, 27},
                       {9869, 27}, {9871, 27},  {9872, 27},  {9873, 27}, {9874, 27}, {8362, 9},  {9897, 255}}
            << Planned{{1727, 9},  {1714, 255}, {1715, 255}, {1703, 27}, {1704, 27}, {1705, 27}, {1707, 27},
                       {1706, 27}, {1708, 27},  {1709, 27},  {1710, 27}, {1711, 27}, {199, 9},   {1716, 255}};
    }
    void everythingTickedInOrder()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(Planned, inA);
        QFETCH(Planned, inB);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        // Every box is ticked by its object name, including any a single-row table might miss.
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            tick(window.get(), box->objectName());
        // The endings ".sta" and ".ss0" differ from the per-row test, covering a letter and a zero
        // in the last place.
        TempStateFile nesticle(stateSize, "game.sta");
        TempStateFile nesten(stateSize, "game.ss0");
        for (auto [file, expected] : {std::pair{&nesticle, inA}, std::pair{&nesten, inB}}) {
            loadFile(window.get(), *prompter, file->path());
            QCOMPARE(plannedWrites(window.get()), std::optional(expected));
            invoke(window.get(), "save");
            QCOMPARE(file->bytes(), file->originalWith(expected));
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
            // A second Save applies them again over bytes changed in between.
            file->setAt(expected.front().position, 0);
            // Zeroing the first and last planned bytes makes the file differ from what was saved,
            // so the check after the second Save only passes if those bytes are written again.
            file->setAt(expected.back().position, 0);
            prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
            // No box is unticked between the two Saves, so the same full plan applies once more.
            invoke(window.get(), "save");
            QCOMPARE(file->bytes(), file->originalWith(expected));
            QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        }
    }

    // The emulators keep the game 8163 bytes apart; a slip in one column of a row
    // breaks this. MegaMan 6's "Adapt Icon" is the one known exception. No two
    // options of a window share a byte.
    void layoutsLieAFixedDistanceApart()
    {
        // Each game gets its own document and window, and every declared write is checked whether
        // or not its box is ticked.
        for (EditorFactory factory : {mm3, mm4, mm5, mm6}) {
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(factory(document));
            // The sets are rebuilt per window, so two different games may use the same position.
            std::set<int> seenA, seenB;
            // steps() and declaredWrites() expose the writes without ticking, loading or saving
            // anything.
            for (const auto& step : window->steps()) {
                for (const ByteWrite& w : step->declaredWrites()) {
                    // A single declared position resolves to both layouts, so the gap is checked
                    // write by write.
                    const int a = w.position.in(StateLayout::A), b = w.position.in(StateLayout::B);
                    // The exception needs both the MegaMan 6 factory and the key Check10; Check10
                    // in the other windows is still held to the 8163 gap.
                    const bool adaptIcon = factory == mm6 && step->key() == "Check10";
                    // On failure the message names the window, the step and both positions, for
                    // example "Form11 Check13: 8367 / 204".
                    QVERIFY2(adaptIcon ? (a == 9897 && b == 1716) : a == b + 8163,
                             qPrintable(QString("%1 %2: %3 / %4")
                                            .arg(window->objectName(), step->key())
                                            .arg(a)
                                            .arg(b)));
                    // insert().second is false for a position already seen, so a byte declared
                    // twice in one window fails in either layout.
                    QVERIFY2(seenA.insert(a).second, qPrintable(window->objectName() + " twice at " + QString::number(a)));
                    QVERIFY2(seenB.insert(b).second, qPrintable(window->objectName() + " twice at " + QString::number(b)));
                }
            }
        }
    }

    // The last three characters of the name, lower-cased, choose the layout; a
    // name of neither emulator is remembered, but Save then writes and says nothing.
    void endingChoosesTheLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layout");
        // Case does not matter and any digit may follow "st", as "st9" shows.
        QTest::newRow("sta") << "game.sta" << "A";
        QTest::newRow("STA") << "game.STA" << "A";
        QTest::newRow("st9") << "game.st9" << "A";
        QTest::newRow("ss0") << "game.ss0" << "B";
        QTest::newRow("SS3") << "game.SS3" << "B";
        // Per the table, "st0" selects no layout while "ss0" selects B.
        QTest::newRow("st0") << "game.st0" << "";
        QTest::newRow("zst") << "game.zst" << "";
        // The last three characters of "game.s1" are ".s1", which matches neither emulator.
        QTest::newRow("short extension") << "game.s1" << "";
    }
    void endingChoosesTheLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, layout);
        // "Adapt Icon", the one row whose layouts are not 8163 apart.
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(mm6(document));
        tick(window.get(), "Check10");
        TempStateFile file(stateSize, name);
        loadFile(window.get(), *prompter, file.path());
        // The path is remembered even when its ending selects no layout.
        QCOMPARE(document.rememberedPath, file.path());
        invoke(window.get(), "save");
        // With no layout the file stays byte for byte as it was and the Save is refused.
        if (layout.isEmpty()) {
            QCOMPARE(file.bytes(), file.original());
            QVERIFY(refused(*prompter));
            return;
        }
        // Layout A writes the box's byte at 9897 and layout B at 1716.
        QCOMPARE(file.bytes(), file.originalWith({{layout == "A" ? 9897 : 1716, 255}}));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
    }
};

// QTEST_MAIN supplies main() to run every private slot, and the .moc include is needed because the
// class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(MegaMan36NesTest)
#include "megaman_3_6_nes_test.moc"
