// The Dragon Ball Z fighting games: Hyper Dimension, Super Butoden 1 to 3 and
// the Gokuden window with one half per game.

#include "editors/snes/dragon_ball_z_fighters.h"
#include "support/harness.h"

#include <QMenuBar>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

Q_DECLARE_METATYPE(EditorFactory)

class DragonBallZFightersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;
    // Both the prompter and the 8000-byte state file are rebuilt for every test function and every
    // data row.
    std::unique_ptr<TempStateFile> file;

private slots:
    // Qt Test runs init before each test function and each data row, so no row sees answers,
    // messages or bytes left by another.
    void init()
    {
        prompter = std::make_unique<ScriptedPrompter>();
        file = std::make_unique<TempStateFile>(8000);
    }
    // The file is released before the prompter, the reverse of the order they were made in.
    void cleanup()
    {
        file.reset();
        prompter.reset();
    }

    // Player 2's bytes sit exactly 256 after player 1's (268180 − 267924).
    void hyperDimension_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing") << QStringList{} << Planned{};
        QTest::newRow("player 1") << QStringList{"Check1"} << Planned{{267924, 15}, {267925, 39}};
        QTest::newRow("player 2") << QStringList{"Check2"} << Planned{{268180, 15}, {268181, 39}};
        // The boxes are ticked in the order Check2, Check1, yet the plan lists player 1 first, so
        // the write order follows the editor's fixed order, not the order of the clicks.
        QTest::newRow("both") << QStringList{"Check2", "Check1"}
                              << Planned{{267924, 15}, {267925, 39}, {268180, 15}, {268181, 39}};
    }
    void hyperDimension()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeDbzHyperDimension(document));
        // In this window Command2 saves and Command1 loads. With no file loaded, Label1 stays
        // empty.
        invoke(window.get(), "Command2"); // no file yet: nothing but a warning
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(refused(*prompter));

        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        for (const QString& box : boxes)
            tick(window.get(), box);
        // Every planned position is beyond the end of the 8000-byte file.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        // The state is shorter than the positions: asked first, the writes extend it with zeros.
        prompter->answers.push_back(true);
        invoke(window.get(), "Command2");
        // The question is asked only when there is something to write; an empty plan saves without
        // asking.
        QCOMPARE(prompter->questions.size(), expected.empty() ? 0 : 1);
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // This window reports the result in Label1 rather than through a message, so nothing is
        // told.
        QVERIFY(prompter->told.empty());
    }

    void superButoden_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Planned>("expected");
        // Each row of the table holds one game's four positions: h1 and w1 are the first player's
        // positions for Check1/Check5 and Check2/Check6, and h2 and w2 are the second player's
        // positions for the other four boxes.
        struct Table {
            const char* name;
            EditorFactory factory;
            int h1, w1, h2, w2;
        };
        const Table tables[] = {
            {"1", editors::makeDbzSuperButoden1, 4468, 4470, 4724, 4726},
            {"2", editors::makeDbzSuperButoden2, 4470, 4472, 4726, 4728},
            {"3", editors::makeDbzSuperButoden3, 4470, 4472, 4982, 4984},
        };
        for (const Table& t : tables) {
            // Every box writes a two-byte value, low byte at the position and high byte at the
            // next position.
            const auto row = [&](const char* box, int position, int low, int high) {
                QTest::addRow("%s %s", t.name, box) << t.factory << QString(box)
                                                    << Planned{{position, quint8(low)}, {position + 1, quint8(high)}};
            };
            // 44 + 1 × 256 = 300.
            row("Check1", t.h1, 44, 1); // Max Health, 300
            // 144 + 1 × 256 = 400.
            row("Check2", t.w1, 144, 1); // Max Power, 400
            row("Check3", t.h2, 44, 1);
            row("Check4", t.w2, 144, 1);
            // The Low boxes reuse the Max positions and write 1 + 0 × 256 = 1.
            row("Check5", t.h1, 1, 0); // Low Health and Power, 1
            row("Check6", t.w1, 1, 0);
            row("Check7", t.h2, 1, 0);
            row("Check8", t.w2, 1, 0);
            // Max and Low for one player: the low value, written last, stays.
            QTest::addRow("%s Max and Low Health", t.name)
                << t.factory << "Check7,Check3" << Planned{{t.h2, 44}, {t.h2 + 1, 1}, {t.h2, 1}, {t.h2 + 1, 0}};
            // The box string is split at commas in superButoden, so "Check7,Check3" ticks two
            // boxes and "" ticks none.
            QTest::addRow("%s nothing", t.name) << t.factory << "" << Planned{};
        }
    }
    void superButoden()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, box);
        QFETCH(Planned, expected);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        loadFile(window.get(), *prompter, file->path());
        // The filter here is "*.zs?" with a dot, unlike the Hyper Dimension and Donkey Kong
        // windows.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
        for (const QString& b : box.split(',', Qt::SkipEmptyParts))
            tick(window.get(), b);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    void superButodenWindows()
    {
        // The same three factories as the data table; only the menu bar and the player labels are
        // checked.
        for (EditorFactory factory : {editors::makeDbzSuperButoden1, editors::makeDbzSuperButoden2,
                                      editors::makeDbzSuperButoden3}) {
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(factory(document));
            QStringList bar;
            for (QAction* a : window->menuBar()->actions())
                bar << a->objectName() + "=" + a->text();
            // The File actions sit directly on the menu bar, with no separator before Exit.
            QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));
            QCOMPARE(textOf(window.get(), "Label1"), QString("Player #1"));
            QCOMPARE(textOf(window.get(), "Label2"), QString("Player #2"));
        }
    }

    void gokudenHalves_data()
    {
        // Half 1 uses Check1 and Check2 with Command1 (Load) and Command2 (Save); half 2 uses
        // Check3 and Check4 with Command3 and Command4.
        QTest::addColumn<int>("half");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("1 nothing") << 1 << QStringList{} << Planned{};
        QTest::newRow("1 HP") << 1 << QStringList{"Check1"} << Planned{{6042, 15}, {6043, 39}};
        QTest::newRow("1 ATK") << 1 << QStringList{"Check2"} << Planned{{6044, 15}, {6045, 39}};
        QTest::newRow("1 both") << 1 << QStringList{"Check2", "Check1"}
                                << Planned{{6042, 15}, {6043, 39}, {6044, 15}, {6045, 39}};
        QTest::newRow("2 nothing") << 2 << QStringList{} << Planned{};
        QTest::newRow("2 HP") << 2 << QStringList{"Check3"} << Planned{{6778, 15}, {6779, 39}};
        // Half 2's ATK is 4 bytes after its HP (6782 − 6778), while half 1's ATK is 2 bytes after
        // its HP.
        QTest::newRow("2 ATK") << 2 << QStringList{"Check4"} << Planned{{6782, 15}, {6783, 39}};
        QTest::newRow("2 both") << 2 << QStringList{"Check4", "Check3"}
                                << Planned{{6778, 15}, {6779, 39}, {6782, 15}, {6783, 39}};
    }
    void gokudenHalves()
    {
        QFETCH(int, half);
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeDbzGokuden(document));
        const QString load = half == 1 ? "Command1" : "Command3";
        const QString save = half == 1 ? "Command2" : "Command4";
        // The other half's boxes are ticked too: this half's Save never looks at them.
        for (const QString& box : QStringList{"Check1", "Check2", "Check3", "Check4"})
            if (!(half == 1 ? QStringList{"Check1", "Check2"} : QStringList{"Check3", "Check4"}).contains(box))
                tick(window.get(), box);
        loadFile(window.get(), *prompter, file->path(), load);
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
        // Loading must not write, even with the other half's boxes already ticked.
        QCOMPARE(file->bytes(), file->original());
        for (const QString& box : boxes)
            tick(window.get(), box);
        invoke(window.get(), save);
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    void gokudenHalvesKeepTheirOwnFiles()
    {
        // A second state file with its own name, so each half can hold a different path.
        TempStateFile other(8000, "gokuden2.zs1");
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeDbzGokuden(document));
        tick(window.get(), "Check1");
        tick(window.get(), "Check3");

        // Save of the second half with nothing loaded there does nothing, though
        // the first half has a file.
        loadFile(window.get(), *prompter, file->path(), "Command1");
        invoke(window.get(), "Command4");
        QVERIFY(refused(*prompter));
        QCOMPARE(file->bytes(), file->original());

        // A cancelled Load in the second half leaves it without a file: the first
        // half's file is not taken over.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command3");
        invoke(window.get(), "Command4");
        QVERIFY(refused(*prompter));
        QCOMPARE(file->bytes(), file->original());

        loadFile(window.get(), *prompter, other.path(), "Command3");
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1"); // cancelled: the first half keeps its file
        // Command2 saves half 1 into the first file and Command4 saves half 2 into the other, each
        // with only its HP bytes, because only Check1 and Check3 are ticked.
        invoke(window.get(), "Command2");
        invoke(window.get(), "Command4");
        QCOMPARE(file->bytes(), file->originalWith({{6042, 15}, {6043, 39}}));
        QCOMPARE(other.bytes(), other.originalWith({{6778, 15}, {6779, 39}}));

        // The close box keeps both files.
        window.reset(editors::makeDbzGokuden(document));
        QCOMPARE(document.rememberedPath, file->path());
        QCOMPARE(window->document(2).rememberedPath, other.path());
        tick(window.get(), "Check4");
        invoke(window.get(), "Command4");
        // Check3's HP bytes are already in the file from the earlier save, so this comparison
        // holds whether or not the new window writes them again.
        QCOMPARE(other.bytes(), other.originalWith({{6778, 15}, {6779, 39}, {6782, 15}, {6783, 39}}));
        // A second-half save leaves the first file untouched.
        QCOMPARE(file->bytes(), file->originalWith({{6042, 15}, {6043, 39}}));
    }
};

QTEST_MAIN(DragonBallZFightersTest)
#include "dragon_ball_z_fighters_test.moc"
