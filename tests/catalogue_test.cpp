// The whole catalogue at once: every entry opens its own window with the right
// name and caption, control and dialog names are unique, and every declared write lies
// inside a state file and fits in a byte.

#include "app/catalogue.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "support/harness.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The caption of every editor window that is built, by window name.
const std::map<QString, QString> captions = {
    {"Form52", "Donkey Kong 1"},
    {"Form53", "Donkey Kong 2"},
    {"Form54", "Donkey Kong 3"},
    {"Form45", "Final Fantasy 3 v2.0"},
    {"Form48", "Final Fantasy 2 v2.0"},
    {"Form46", "Final Fantasy 5 v2.0"},
    {"Form44", "Final Fantasy Mystic Quest v1.0"},
    {"Form40", "Final Fight v1.0"},
    {"Form26", "B.O.B v2.0"},
    {"Form69", "Dragon Ball Z: Attack of the Saiya-jin!"},
    {"Form70", "Dragon Ball Z II: Lord Furiza's Furry"},
    {"Form71", "Dragon Ball Z III: Violent Battle Against the Androids"},
    {"Form50", "Dragon Ball Z: Zetsu Metsu (Gaiden)"},
    {"Form66", "The Legend of Zelda: The Oracle of Seasons"},
    {"Form67", "The Legend of Zelda: The Oracle of Ages"},
    {"Form41", "Sonic 1-3 v1.0"},
    {"Form42", "Sonic 1-3 (Kunckles) v1.0"},
    {"Form43", "Sonic & Kunckles v1.0"},
    {"Form60", "Seiken Densetsu 3 v2.0"},
    {"Form24", "Dragon Ball Z: Legend Of The Super Saiyan v2.0"},
    {"Form3", "MegaMan X v2.0"},
    {"Form8", "MegaMan X2 v2.0"},
    {"Form9", "MegaMan X3 v2.0"},
    {"Form10", "MegaMan 7 v1.5"},
    {"Form7", "Rockman & Forte v1.5"},
    {"Form15", "MegaMan 1 v1.5"},
    {"Form16", "MegaMan 2 v1.5"},
    {"Form17", "MegaMan 3 v1.5"},
    {"Form18", "MegaMan 4 v2.0"},
    {"Form19", "MegaMan 5 v2.0"},
    {"Form49", "MegaMan 1"},
    {"Form5", "MegaMan 2"},
    {"Form11", "MegaMan 3"},
    {"Form12", "MegaMan 4"},
    {"Form13", "MegaMan 5"},
    {"Form14", "MegaMan 6"},
    {"Form75", "Final Fantasy 1"},
    {"Form47", "Final Fantasy 2(Jap) v2.0"},
    {"Form33", "Zelda 2: Adventure of Link v1.5"},
    {"Form31", "Chrono Trigger v1.5"},
    {"Form58", "Breath of Fire 2 v2.0"},
    {"Form64", "MegaMan Battle Network/Rockman EXE"},
    {"Form35", "Kirby's Super Star v1.5"},
    {"Form59", "Tales of Phantasia v2.0"},
    {"Form77", "MegaMan/Rockman Xtreme 2: Soul Eraser"},
    {"Form21", "Zelda 3: A Link to the Past v2.0"},
    {"Form25", "Secret of Evermore v1.5"},
    {"Form62", "Secret of Mana v2.0"},
    {"Form72", "Star Ocean"},
    {"Form36", "Super Mario RPG v1.5"},
    {"Form22", "Super Metroid v1.5"},
    {"Form57", "Villgust v1.5"},
    {"Form28", "MegaMan/RockMan Extreme v2.0"},
    {"Form29", "MM:The Wily Wars v1.5"},
    {"Form61", "Rockman X3 v2.0"},
    {"Form23", "Bahamut Lagoon v1.5"},
    {"Form55", "Castlevania 4"},
    {"Form27", "Castlevania X v1.5"},
    {"Form51", "BS Zelda - FINAL"},
    {"Form56", "Breath of Fire 1 v2.0"},
    {"Form32", "DBZ: Hyper Dimension v1.5"},
    {"Form38", "Dragon Ball Z: Super Butoden 1"},
    {"Form73", "Dragon Ball Z: Super Butoden 2"},
    {"Form74", "Dragon Ball Z: Super Butoden 3"},
    {"Form68", "Dragon Ball Z: Gokuden 1 and 2"},
    {"Form63", "MegaMan Soccer"},
    {"Form20", "Super Turrican 1/2"},
};

// The highest position any declared write may use. It is also the size of the shared state file in
// loadThenSaveLeavesEveryFileAsItWas.
constexpr int lastPosition = 340382;

// Flattens a menu into lines. A submenu is shown by its menu's object name and its action's text,
// and its contents are indented two more spaces. Separators are dropped, and plain actions use the
// action's own object name.
QStringList menuTree(const QMenu* menu, const QString& indent)
{
    QStringList lines;
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            lines << indent + a->menu()->objectName() + " " + a->text();
            lines += menuTree(a->menu(), indent + "  ");
        } else if (!a->isSeparator()) {
            lines << indent + a->objectName() + " " + a->text();
        }
    }
    return lines;
}

} // namespace

// Builds its own MainWindow in each test instead of using EditorTestCase, because it walks every
// catalogue entry.
class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void menuTreeOfTheMainWindow()
    {
        MainWindow main;
        QStringList top;
        // Every top-level action must carry a menu, because it is dereferenced without a check.
        for (QAction* a : main.menuBar()->actions())
            top << a->menu()->objectName() + " " + a->text();
        QCOMPARE(top, (QStringList{"file &File", "edit &Editors", "utilities Utilities", "help &Help"}));
        QCOMPARE(menuTree(main.findChild<QMenu*>("file"), ""),
                 (QStringList{"open &Open...", "openState Open a &State...", "recent Open &Recent",
                              "  noRecent No Recent Files",
                              "  clearRecent &Clear Recent", "restoreBackup Restore a &Backup...", "exit Exit"}));
        QCOMPARE(menuTree(main.findChild<QMenu*>("utilities"), ""),
                 (QStringList{"hex2dec Hex2Dec", "dec2hex Dec2Hex"}));
        QCOMPARE(menuTree(main.findChild<QMenu*>("help"), ""),
                 (QStringList{"helpContents Varnolith &Help", "about About"}));
        const QStringList editors = menuTree(main.findChild<QMenu*>("edit"), "");
        // The editor tree has seven submenu lines and 68 game lines. The first three lines show
        // that nesting reaches three levels.
        QCOMPARE(editors.size(), 7 + 68); // seven submenus, 68 games
        QCOMPARE(editors.mid(0, 3), (QStringList{"snes Super Nintendo", "  p1 Part 1", "    bob B.O.B"}));
        QVERIFY(editors.contains("  p2 Part 2"));
        QVERIFY(editors.contains("nes Nintendo"));
        QVERIFY(editors.contains("gb GameBoy"));
        QVERIFY(editors.contains("gene Genesis"));
        QVERIFY(editors.contains("gba GB Advance"));
        QCOMPARE(editors.last(), QString("  exe Rockman EXE"));
        QCOMPARE(catalogueEntries().size(), size_t(68));
    }

    void everyEntryOpensItsOwnWindow()
    {
        ScriptedPrompter prompter;
        MainWindow main;
        main.show();
        QSet<QString> windows;
        for (const CatalogueEntry& entry : catalogueEntries()) {
            auto* action = main.findChild<QAction*>(entry.key);
            QVERIFY2(action, qPrintable(entry.key));
            QCOMPARE(action->text(), entry.label);
            // An entry is enabled exactly when it names no window or has a factory, so an entry
            // that names a window but has no factory must be disabled. Entries without a factory
            // are then skipped.
            QCOMPARE(action->isEnabled(), entry.window.isEmpty() || entry.factory != nullptr);
            if (!entry.factory)
                continue;

            QVERIFY2(!windows.contains(entry.window), qPrintable(entry.window + " opened twice"));
            windows << entry.window;
            action->trigger();
            auto* window = qobject_cast<EditorWindow*>(main.navigator().window(entry.key));
            QVERIFY2(window, qPrintable(entry.key));
            QCOMPARE(window->objectName(), entry.window);
            QVERIFY2(captions.contains(entry.window), qPrintable(entry.window + " has no caption in this test"));
            QCOMPARE(window->windowTitle(), captions.at(entry.window));
            QVERIFY(window->isVisible());
            QVERIFY(!main.isVisible());
            QCOMPARE(window->minimumSize(), window->maximumSize()); // fixed size

            QSet<QString> names;
            for (QObject* child : window->findChildren<QObject*>()) {
                const QString name = child->objectName();
                // Empty names and Qt's own qt_-prefixed internal objects are left out of the
                // uniqueness check.
                if (name.isEmpty() || name.startsWith("qt_"))
                    continue;
                QVERIFY2(!names.contains(name), qPrintable(entry.window + ": " + name + " twice"));
                names << name;
            }
            // Every file dialog has its own name, and Load uses one of them.
            QStringList dialogs;
            // Dialog names join the same set, so a dialog may not share a name with any control.
            for (const FileDialogDeclaration& dialog : window->fileDialogs()) {
                QVERIFY2(!names.contains(dialog.name), qPrintable(entry.window + ": " + dialog.name + " twice"));
                names << dialog.name;
                dialogs << dialog.name;
            }
            QVERIFY2(dialogs.contains(window->loadDialogName()), qPrintable(entry.window + ": no Load dialog"));

            for (const auto& step : window->steps()) {
                for (const ByteWrite& w : step->declaredWrites()) {
                    // A write must lie in 1 to lastPosition in both layouts. Its value may be -1
                    // as well as 0 to 255.
                    for (StateLayout layout : {StateLayout::A, StateLayout::B}) {
                        const int position = w.position.in(layout);
                        QVERIFY2(position >= 1 && position <= lastPosition,
                                 qPrintable(QString("%1 %2: position %3").arg(entry.window, step->key()).arg(position)));
                    }
                    QVERIFY2(w.value >= -1 && w.value <= 255,
                             qPrintable(QString("%1 %2: value %3").arg(entry.window, step->key()).arg(w.value)));
                }
            }
            // Returns to the main window before the next entry is triggered.
            window->returnToMain();
        }
        // Every opened window has a caption, and none opened twice, so equal counts mean every
        // captioned window was opened.
        QCOMPARE(qsizetype(windows.size()), qsizetype(captions.size()));
    }

    // Ctrl+O loads, Ctrl+S saves and Escape leaves, in every editor.
    void keyboardReachesLoadSaveAndExit()
    {
        ScriptedPrompter prompter;
        MainWindow main;
        main.show();
        for (const CatalogueEntry& entry : catalogueEntries()) {
            if (!entry.factory)
                continue;
            main.findChild<QAction*>(entry.key)->trigger();
            // QPointer becomes null if Escape leads to the window's deletion. The deferred-delete
            // pass below makes that deletion happen before the checks.
            QPointer<EditorWindow> window = qobject_cast<EditorWindow*>(main.navigator().window(entry.key));
            QVERIFY2(window && window->isVisible(), qPrintable(entry.window));
            const size_t asked = prompter.dialogs.size();
            QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier); // answered with Cancel
            QCOMPARE(prompter.dialogs.size(), asked + 1);
            // Clearing told leaves refused seeing only the reply to Ctrl+S.
            prompter.told.clear();
            QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier); // nothing loaded: says so
            QVERIFY2(refused(prompter), qPrintable(entry.window));
            QTest::keyClick(window, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(main.isVisible(), qPrintable(entry.window));
            QVERIFY2(!window || !window->isVisible(), qPrintable(entry.window));
        }
    }

    void loadThenSaveLeavesEveryFileAsItWas()
    {
        // A name that every editor reads: layout A of both two-emulator families.
        TempStateFile file(lastPosition, "state.st1");
        // The same file serves every entry, so any routine that changed a byte would also show up
        // in later entries.
        for (const CatalogueEntry& entry : catalogueEntries()) {
            if (!entry.factory)
                continue;
            ScriptedPrompter prompter;
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(entry.factory(document));
            // Every pair of read and write routines: each document of a window that
            // holds several, each layout of a window whose commands choose it.
            for (int routine = 1; routine <= window->routines(); ++routine) {
                // One path is queued per routine, so each load gets its own answer.
                prompter.files.push_back(file.path());
                window->loadRoutine(routine);
                window->saveRoutine(routine);
                QVERIFY2(file.bytes() == file.original(), qPrintable(entry.window));
            }
            bool confirmed = false;
            // Every message must use the Plain tone. The save counts as confirmed if a message
            // ends with File Saved! or if any label shows it.
            for (const auto& told : prompter.told) {
                QVERIFY2(told.tone == Prompter::Tone::Plain, qPrintable(entry.window + ": " + told.text));
                confirmed = confirmed || told.text.endsWith("File Saved!");
            }
            for (const QLabel* label : window->findChildren<QLabel*>())
                confirmed = confirmed || label->text() == "File Saved!";
            QVERIFY2(confirmed, qPrintable(entry.window + " did not confirm the save"));
            // A window with several routines must tell exactly one message per routine.
            if (window->routines() > 1)
                QCOMPARE(qsizetype(prompter.told.size()), qsizetype(window->routines()));
            QVERIFY2(prompter.questions.isEmpty(), qPrintable(entry.window + " asked something"));
        }
    }
};

QTEST_MAIN(CatalogueTest)
#include "catalogue_test.moc"
