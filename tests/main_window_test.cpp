// The main window for a new player: finding a game by its name, the help, the
// shortcuts, and windows that come back where they were, also in a new run.

#include "app/catalogue.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "core/child_window.h"
#include "core/editor_window.h"
#include "support/harness.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextBrowser>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

// Each test starts from cleared settings and a freshly built, shown and active main window;
// cleanup destroys the window before the prompter.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<MainWindow> main;

    // The old window is destroyed before the new one is built, so a test that calls start() a
    // second time sees what a new run would see, with only the stored settings carried over.
    void start()
    {
        main.reset();
        main = std::make_unique<MainWindow>();
        main->show();
        // Keys sent later only reach the window once it is active. A failed QVERIFY here returns
        // from start() alone, but QtTest still records the failure for the test.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    // Each call looks the control up again by object name in the current main window, so after
    // start() it finds the new window's field rather than a destroyed one.
    QLineEdit* search() const { return control<QLineEdit>(main.get(), "search"); }
    QListWidget* results() const { return control<QListWidget>(main.get(), "searchResults"); }

private slots:
    void init()
    {
        // Clears the settings so that window places stored by an earlier test cannot change where
        // this test's windows appear.
        openSettings()->clear();
        prompter = std::make_unique<ScriptedPrompter>();
        start();
    }
    void cleanup()
    {
        main.reset();
        prompter.reset();
    }

    // Typed into the main window, the text goes into the search field; the arrow
    // keys move in what it found and Return opens the window of the game chosen.
    void searchOpensTheGameChosen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QList<int>>("keys");
        // For rows whose value is empty, Return must open nothing and leave the main window shown.
        QTest::addColumn<QString>("opens"); // the catalogue key, empty for nothing
        QTest::newRow("trigger") << "trigger" << QStringList{"Chrono Trigger (Super Nintendo)"} << QList<int>{}
                                 << "ct";
        // The search ignores case and lists five matches. The selection starts on the first row:
        // Down, Down moves it to the third and Up back to the second, so Return opens mmx2.
        QTest::newRow("any case, Down") << "MEGAMAN X"
                                        << QStringList{"MegaMan X (Super Nintendo)", "MegaMan X2 (Super Nintendo)",
                                                       "MegaMan X3 (Super Nintendo)",
                                                       "MegaMan Xtreme (Game Boy)",
                                                       "MegaMan Xtreme 2: SE (Game Boy)"}
                                        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "mmx2";
        // With a single result, Up cannot go above the first row and Down cannot go below the
        // last, so the selection stays on row 0.
        QTest::newRow("Up stops at the first") << "megaman x3" << QStringList{"MegaMan X3 (Super Nintendo)"}
                                               << QList<int>{Qt::Key_Up, Qt::Key_Down} << "mmx3";
        // The entry found is not opened under its own key: its window is the one registered under
        // dbzg1.
        QTest::newRow("Gokuden 2, in its window") << "gokuden 2"
                                                  << QStringList{"Dragon Ball Z: Gokuden 2 (Super Nintendo)"}
                                                  << QList<int>{} << "dbzg1";
        QTest::newRow("nothing found") << "zzz" << QStringList{} << QList<int>{} << "";
    }
    void searchOpensTheGameChosen()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QFETCH(QList<int>, keys);
        QFETCH(QString, opens);
        QVERIFY(!results()->isVisibleTo(main.get()));
        // Focus is on the window rather than the field, so this checks that typing into the window
        // is forwarded to the search field and moves focus there.
        main->setFocus(); // the window, not its field
        QTest::keyClicks(main.get(), typed);
        QCOMPARE(search()->text(), typed);
        QVERIFY(search()->hasFocus());
        QVERIFY(results()->isVisibleTo(main.get()));
        QStringList shown;
        // Rows are compared in order and as complete texts, so both the ranking and the wording of
        // each result are fixed.
        for (int row = 0; row < results()->count(); ++row)
            shown << results()->item(row)->text();
        QCOMPARE(shown, found);
        for (int key : keys)
            QTest::keyClick(search(), Qt::Key(key));
        QTest::keyClick(search(), Qt::Key_Return);
        if (opens.isEmpty()) {
            QVERIFY(main->isVisible());
            return;
        }
        // navigator().window() yields null for a key whose window is not open, which other tests
        // rely on to check that nothing opened.
        ChildWindow* window = main->navigator().window(opens);
        QVERIFY(window && window->isVisible());
        // The opened window must be the one the catalogue entry names for this key, which need not
        // be a window of the same key.
        QCOMPARE(window->objectName(), catalogueEntry(opens)->window);
        QVERIFY(!main->isVisible());
        QCOMPARE(search()->text(), QString()); // ready for the next search
    }

    // Ctrl+F must focus the field and select the text already in it, so that typing replaces the
    // old search.
    void ctrlFFocusesTheSearch()
    {
        search()->setText("zelda");
        search()->clearFocus();
        QTest::keyClick(main.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search()->hasFocus());
        QCOMPARE(search()->selectedText(), QString("zelda"));
        QTest::keyClick(search(), Qt::Key_Escape); // clears it
        QCOMPARE(search()->text(), QString());
        QVERIFY(!results()->isVisibleTo(main.get()));
    }

    // dbzg2 has a catalogue action, but its tooltip points to where its game is edited. Its menu
    // must show tooltips for that hint to be seen, and triggering the action opens no window, not
    // even dbzg1's.
    void gokuden2SaysWhereItsGameIsEdited()
    {
        auto* entry = main->findChild<QAction*>("dbzg2");
        QVERIFY(entry->toolTip().contains("Gokuden 1"));
        QVERIFY(main->findChild<QMenu*>("p1")->toolTipsVisible()); // where it is listed
        entry->trigger();
        QVERIFY(main->isVisible()); // it still opens nothing
        QVERIFY(!main->navigator().window("dbzg1"));
    }

    // The menu items show the shortcuts that work, and those of the main window
    // reach it from the keyboard.
    void shortcutsAreShownInTheMenus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Open...") << "open" << QKeySequence("Ctrl+O");
        QTest::newRow("Exit") << "exit" << QKeySequence("Ctrl+Q");
        QTest::newRow("Help") << "helpContents" << QKeySequence("F1");
        // Find has a shortcut but no menu entry, so the action is looked up by object name alone.
        QTest::newRow("Find (no menu)") << "find" << QKeySequence("Ctrl+F");
    }
    void shortcutsAreShownInTheMenus()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        // Only the action's shortcut is compared; the Ctrl+F and F1 tests show that the keys
        // actually work on the main window.
        QCOMPARE(main->findChild<QAction*>(item)->shortcut(), keys);
    }

    void f1OpensTheHelp()
    {
        // F1 is sent to the main window, which hides it while the help window is shown.
        QTest::keyClick(main.get(), Qt::Key_F1);
        ChildWindow* help = main->navigator().window("helpContents");
        QVERIFY(help && help->isVisible());
        QVERIFY(!main->isVisible());
        const QString text = control<QTextBrowser>(help, "helpText")->toPlainText();
        for (const char* says : {"Restore a Backup...", "varnolith --export-cheats KEY [FILE]",
                                 "varnolith --export-cheats all DIR", "Load", "Save",
                                 "GNU General Public License, version 3 or (at your option) any later version",
                                 "https://github.com/varnolith/varnolith", "snes9x 1.63", "Nesticle, NESten",
                                 "none (their memory map is uncertain)", "Genecyst", "VGBA", "helloGB"})
            QVERIFY2(text.contains(says), says);
        // Escape in the help window closes it and brings the main window back.
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QVERIFY(main->isVisible());
    }

    void ctrlQQuits()
    {
        // Opening and leaving the about window first means a child window exists when Ctrl+Q is
        // pressed, so the last check shows that quitting closes child windows too.
        invoke(main.get(), "about");
        main->navigator().window("about")->returnToMain();
        // The shortcut only reaches the main window once it is active again after returnToMain().
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!main->isVisible());
        QVERIFY(!main->navigator().window("about")); // every window closed
    }

    // A window comes back where it was left, in a new run too; one that can be
    // resized also with its size.
    void windowsComeBackWhereTheyWere_data()
    {
        QTest::addColumn<QString>("key"); // empty for the main window
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("resizable");
        // A zero size means the size is not applied: a window that cannot be resized is only
        // moved, and must come back with the size it had.
        QTest::newRow("main window") << "" << QRect(137, 91, 0, 0) << false;
        QTest::newRow("an editor of fixed size") << "mmx" << QRect(61, 42, 0, 0) << false;
        QTest::newRow("the help") << "helpContents" << QRect(53, 27, 430, 360) << true;
    }
    void windowsComeBackWhereTheyWere()
    {
        QFETCH(QString, key);
        QFETCH(QRect, place);
        QFETCH(bool, resizable);
        // Opening a child goes through the current main window, so calling the lambda again after
        // start() opens it from the new window.
        const auto window = [&]() -> QWidget* {
            if (key.isEmpty())
                return main.get();
            invoke(main.get(), key);
            return main->navigator().window(key);
        };
        QWidget* shown = window();
        // Taken before the move; this is the size expected after the new run when the window is
        // not resized.
        const QSize size = shown->size();
        shown->move(place.topLeft());
        // Only the help row resizes, for example to 430 by 360 at (53, 27), and expects that size
        // back.
        if (resizable)
            shown->resize(place.size());
        // Each window is left before the new run: the main window by opening a child, which hides
        // it, and a child by returning to the main window.
        if (key.isEmpty())
            invoke(main.get(), "about"); // the main window hides
        else
            qobject_cast<ChildWindow*>(shown)->returnToMain();

        start(); // a new run
        shown = window();
        QCOMPARE(shown->pos(), place.topLeft());
        QCOMPARE(shown->size(), resizable ? place.size() : size);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
