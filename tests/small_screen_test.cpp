// A small screen with a large font: 1366 x 768 pixels with the desktop's fonts at
// twice their size (192 dots per inch), which Qt shows as a screen of 683 x 384
// points. Every window fits on it, the "Which Game?" window with its buttons, and
// every editor, scrolling where it must.

#include "app/catalogue.h"
#include "app/game_chooser.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "core/editor_window.h"
#include "support/files.h"
#include "support/harness.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The room a window has: the screen without the generous frame and title bar the
// windows leave room for before the window system tells theirs.
QRect room()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return screen.adjusted(0, 0, -16, -48);
}

bool fits(const QSize& size)
{
    return size.width() <= room().width() && size.height() <= room().height();
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

} // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<MainWindow> main;

private slots:
    void init()
    {
        openSettings()->clear();
        prompter = std::make_unique<ScriptedPrompter>();
        main = std::make_unique<MainWindow>();
        main->show();
    }
    void cleanup()
    {
        main.reset();
        prompter.reset();
    }

    void theScreenIsSmall()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 683, 384));
    }

    void everyEditorFits()
    {
        QStringList tooLarge;
        for (const CatalogueEntry& entry : catalogueEntries()) {
            if (!entry.factory)
                continue;
            invoke(main.get(), entry.key);
            ChildWindow* window = main->navigator().window(entry.key);
            QVERIFY2(window && window->isVisible(), qPrintable(entry.key));
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QRect placed = window->geometry();
            if (!fits(placed.size()) || !QGuiApplication::primaryScreen()->availableGeometry().contains(placed))
                tooLarge << QStringLiteral("%1: %2").arg(entry.key, describe(placed));
            // What the window cannot show at once scrolls.
            if (auto* area = window->findChild<QScrollArea*>("scrollArea")) {
                const QSize shown = area->viewport()->size();
                const QSize whole = area->widget()->size();
                if ((whole.width() > shown.width() && !area->horizontalScrollBar()->isVisible())
                    || (whole.height() > shown.height() && !area->verticalScrollBar()->isVisible()))
                    tooLarge << QStringLiteral("%1: shows %2x%3 of %4x%5 without a scroll bar")
                                    .arg(entry.key)
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(whole.width())
                                    .arg(whole.height());
            }
            window->returnToMain();
        }
        QVERIFY2(tooLarge.isEmpty(), qPrintable(tooLarge.join('\n')));
    }

    // Kirby's Super Star, the widest window, scrolls both ways.
    void kirbyScrollsBothWays()
    {
        invoke(main.get(), "kss");
        QVERIFY(QTest::qWaitForWindowExposed(main->navigator().window("kss")));
        auto* area = main->navigator().window("kss")->findChild<QScrollArea*>("scrollArea");
        QVERIFY(area);
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(control<QWidget>(main->navigator().window("kss"), "Check1")); // the controls are still there
    }

    void theChooserAndItsButtonsFit()
    {
        TempStateFile file(4096, "Chrono Trigger (USA).zs1");
        QRect dialogPlace;
        QStringList buttonsOff;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!QTest::qWaitForWindowExposed(dialog))
                return;
            dialogPlace = dialog->geometry();
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                if (!screen.contains(onScreen))
                    buttonsOff << button->text() + ": " + describe(onScreen);
            }
            dialog->reject();
        });
        main->openStateFile(file.path());
        QVERIFY2(fits(dialogPlace.size()), qPrintable(describe(dialogPlace)));
        QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(dialogPlace),
                 qPrintable(describe(dialogPlace)));
        QVERIFY2(buttonsOff.isEmpty(), qPrintable(buttonsOff.join('\n')));
    }

    // The state window, with a state's facts on its first page.
    void theStateWindowFits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("fceumm-nes.state");
        writeFile(path, readFixture("more/fceumm-nes.state"));
        main->openStateItself(path);
        ChildWindow* window = main->navigator().window(stateItselfKey);
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry()),
                 qPrintable(describe(window->frameGeometry())));
        window->close();
    }

    // The help can be resized: it is made as large as the screen allows.
    void theHelpFits()
    {
        invoke(main.get(), "helpContents");
        ChildWindow* help = main->navigator().window("helpContents");
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(help->frameGeometry()),
                 qPrintable(describe(help->frameGeometry())));
    }

    // A place remembered with a smaller font, near the screen's corner, is moved
    // in so that the whole window shows.
    void aRememberedPlaceIsMovedOntoTheScreen()
    {
        invoke(main.get(), "ct");
        ChildWindow* ct = main->navigator().window("ct");
        ct->move(600, 330);
        ct->returnToMain();
        invoke(main.get(), "ct");
        QVERIFY(ct->isVisible());
        const QRect placed = ct->geometry().adjusted(-8, -40, 8, 8);
        QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(placed), qPrintable(describe(placed)));
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VARNOLITH_SOURCE_DIR "/tests/offscreen-small.json");
    QApplication app(argc, argv);
    SmallScreenTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "small_screen_test.moc"
