// Moving between the main window and the others: opening from the catalogue,
// Exit, the close box, About, and the end of the program.

#include "app/main_window.h"
#include "app/navigator.h"
#include "core/editor_window.h"
#include "support/harness.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

// Each test slot runs between init and cleanup, so it starts with a new scripted prompter and a
// new main window already shown.
class NavigationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> main;
    // Made before the main window and destroyed after it; tests queue its answers and read back
    // what it was told.
    std::unique_ptr<ScriptedPrompter> prompter;

    // Windows besides the main window that exist now, shown or hidden.
    static qsizetype otherWindows()
    {
        // Windows closed by their close box go through deferred deletion, so pending deletes run
        // first and such windows are not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qsizetype n = 0;
        // Hidden windows are still top-level widgets, so a window that Exit only hid still counts.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<ChildWindow*>(w) != nullptr;
        return n;
    }

    // Runs the main window's command named by key, then asks the navigator for that window; the
    // result is null if no window was built or it is not an editor.
    EditorWindow* open(const QString& key)
    {
        invoke(main.get(), key);
        return qobject_cast<EditorWindow*>(main->navigator().window(key));
    }

private slots:
    void init()
    {
        prompter = std::make_unique<ScriptedPrompter>();
        main = std::make_unique<MainWindow>();
        main->show();
    }
    void cleanup()
    {
        // Teardown runs in the reverse order of init: the main window goes before the prompter.
        main.reset();
        prompter.reset();
    }

    void startBuildsOnlyTheMainWindow()
    {
        QCOMPARE(main->objectName(), QString("Form1"));
        QCOMPARE(main->windowTitle(), QString("Varnolith (v9.0)"));
        // At start the navigator holds none of these four keys.
        for (const char* key : {"dk1", "about", "hex2dec", "dec2hex"})
            QVERIFY(!main->navigator().window(key));
        // Not just the four keys: no ChildWindow of any kind exists yet.
        QCOMPARE(otherWindows(), qsizetype(0));
    }

    // Exit hides the editor and shows the main window, but the editor object survives with its
    // state.
    void exitKeepsTheContents()
    {
        EditorWindow* dk = open("dk2");
        QVERIFY(dk);
        QVERIFY(dk->isVisible());
        QVERIFY(!main->isVisible());
        QCOMPARE(dk->objectName(), QString("Form53"));

        // A changed box is what shows, after reopening, that the contents were kept and not
        // rebuilt.
        tick(dk, "Check3");
        invoke(dk, "exit");
        QVERIFY(main->isVisible());
        QVERIFY(!dk->isVisible());

        QCOMPARE(open("dk2"), dk); // the same window, as it was left
        QVERIFY(control<QCheckBox>(dk, "Check3")->isChecked());
        QVERIFY(!main->isVisible());
    }

    // The close box destroys the editor, and the navigator forgets it; a new one is built on the
    // next open, yet the file path a Load chose still reaches Save.
    void closeBoxBuildsTheWindowAgainButKeepsThePath()
    {
        TempStateFile file;
        EditorWindow* dk = open("dk1");
        loadFile(dk, *prompter, file.path());
        tick(dk, "Check3");
        // A QPointer turns null when the window is deleted, where a plain pointer would be left
        // dangling.
        QPointer<EditorWindow> closed = dk;
        dk->close();
        // close() only schedules the deletion; flushing deferred deletes makes it happen before
        // the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main->isVisible());
        QVERIFY(!closed); // its controls are gone
        QVERIFY(!main->navigator().window("dk1"));

        EditorWindow* again = open("dk1");
        QVERIFY(again);
        // The new window shows no file name even though Save below still knows the earlier path.
        QVERIFY(!control<QCheckBox>(again, "Check3")->isChecked()); // initial contents
        QCOMPARE(again->dialogFileName(), QString());
        tick(again, "Check3");
        prompter->answers.push_back(true); // the file is shorter than the game's positions
        invoke(again, "save"); // no new Load: Save still patches the file chosen before
        // Only the byte at 4515 changes, to 3; every other byte is as the file was made.
        QCOMPARE(file.bytes(), file.originalWith({{4515, 3}}));
    }

    // Each part of the two-game window keeps its own file through the close box: Command1 and
    // Command3 load the two files, and Command2 and Command4 later save them.
    void closeBoxKeepsBothFilesOfATwoGameWindow()
    {
        TempStateFile one(8000, "one.zs1");
        TempStateFile two(8000, "two.zs2");
        EditorWindow* gokuden = open("dbzg1");
        loadFile(gokuden, *prompter, one.path(), "Command1");
        loadFile(gokuden, *prompter, two.path(), "Command3");
        gokuden->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main->navigator().window("dbzg1"));

        EditorWindow* again = open("dbzg1");
        tick(again, "Check1");
        tick(again, "Check4");
        invoke(again, "Command2");
        invoke(again, "Command4");
        // The same two values land at different positions in each file: 6042 and 6043 in the
        // first, 6782 and 6783 in the second.
        QCOMPARE(one.bytes(), one.originalWith({{6042, 15}, {6043, 39}}));
        QCOMPARE(two.bytes(), two.originalWith({{6782, 15}, {6783, 39}}));
    }

    // The key dbzg2 builds no window: the main window stays shown and no ChildWindow exists.
    void gokuden2OpensNothing()
    {
        invoke(main.get(), "dbzg2");
        QVERIFY(main->isVisible());
        QCOMPARE(otherWindows(), qsizetype(0));
    }

    void aboutReturnsByItsLabelAndItsCloseBox()
    {
        invoke(main.get(), "about");
        ChildWindow* about = main->navigator().window("about");
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->objectName(), QString("Form2"));
        QCOMPARE(about->windowTitle(), QString("About"));
        QVERIFY(!main->isVisible());
        auto* label = control<QLabel>(about, "Label1");
        // The label's place and size are pinned, so the click below lands where a user would
        // click.
        QCOMPARE(label->geometry(), QRect(16, 192, 49, 25));
        // With no position given, QTest clicks the middle of the label.
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(main->isVisible());
        QVERIFY(!about->isVisible());

        invoke(main.get(), "about");
        QVERIFY(!main->isVisible());
        // The About window also returns to the main window through its close box.
        about->close();
        QVERIFY(main->isVisible());
    }

    // The keys reach the window as a user's do, through its native window, not
    // its focus widget: the About window has none.
    void aboutClosesFromTheKeyboard_data()
    {
        // Each row is one key that must close About.
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void aboutClosesFromTheKeyboard()
    {
        QFETCH(int, key);
        invoke(main.get(), "about");
        ChildWindow* about = main->navigator().window("about");
        // Keys are sent to the native window, so it has to be exposed before they can reach it.
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QTest::keyClick(about->windowHandle(), Qt::Key_A); // other keys do nothing
        QVERIFY(about->isVisible());
        QTest::keyClick(about->windowHandle(), Qt::Key(key));
        QVERIFY(!about->isVisible());
        QVERIFY(main->isVisible());
    }

    void aboutTellsItsTextAndVersion()
    {
        invoke(main.get(), "about");
        ChildWindow* about = main->navigator().window("about");
        auto* picture = qobject_cast<QLabel*>(about->centralWidget());
        QVERIFY(picture);
        QCOMPARE(picture->accessibleName(), QString("About Varnolith"));
        // The string pasting here only compiles if VARNOLITH_VERSION is a string literal.
        QVERIFY(picture->accessibleDescription().contains("Version " VARNOLITH_VERSION));
        about->close();
    }

    // dk1 and dk3 are only hidden by their Exit, while hex2dec is closed by its close box; the
    // main window's Exit must then remove every window that is left.
    void exitEndsTheProgramWithEveryWindowClosed()
    {
        open("dk1");
        invoke(main->navigator().window("dk1"), "exit");
        open("dk3");
        invoke(main->navigator().window("dk3"), "exit");
        invoke(main.get(), "hex2dec");
        main->navigator().window("hex2dec")->close();
        // Two remain, the hidden editors; the hex2dec window closed by its close box is already
        // gone.
        QCOMPARE(otherWindows(), qsizetype(2)); // hidden by Exit
        invoke(main.get(), "exit");
        // After the main window's Exit, no ChildWindow exists and the main window itself is
        // hidden.
        QCOMPARE(otherWindows(), qsizetype(0));
        QVERIFY(!main->isVisible());
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot, with init and cleanup around
// each one.
QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"
