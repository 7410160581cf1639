// "Restore a Backup..." as a player meets it: its file dialog opens at the state
// opened last, a backup chosen there leads to its state's list, the list selects
// the newest (or the backup chosen), and Return restores the one selected. On a
// small screen with a large font (1366 x 768 at twice the font), where both
// dialogs fit.

#include "app/main_window.h"
#include "app/navigator.h"
#include "app/recent_files.h"
#include "app/restore_backup.h"
#include "core/backups.h"
#include "core/editor_window.h"
#include "support/harness.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.setFileTime(modified, QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
}

// What the list showed when it came up, and what it did with a key.
struct Shown {
    bool shown = false;
    QString intro;
    QString selected; // the path of the backup selected at first
    int rows = 0;
    bool restoreIsDefault = false;
    bool cancelIsDefault = false;
    bool focusOnList = false;
    QSize size;
};

// Whether a dialog of that size fits on the screen with a generous frame and title bar.
bool fits(const QSize& size)
{
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(16, 48);
    return size.width() <= room.width() && size.height() <= room.height();
}

} // namespace

class RestoreDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<QTemporaryDir> dir;
    QString state;

    // A state file "game.state" and three backups of it in the old and new forms
    // of their names, each with its own contents, written one minute apart in
    // the order given.
    QStringList makeBackups(const QStringList& names)
    {
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        writeFile(state, "the state now", start.addSecs(3600));
        QStringList paths;
        for (qsizetype i = 0; i < names.size(); ++i) {
            paths << dir->filePath(names[i]);
            writeFile(paths.last(), "backup " + names[i].toUtf8(), start.addSecs(60 * i));
        }
        return paths;
    }

    // Runs "Restore a Backup..." with `chosen` answering its file dialog, and
    // presses `key` in the list that comes up.
    Shown restoreWithKey(const QString& chosen, Qt::Key key)
    {
        Shown seen;
        prompter->files.push_back(chosen);
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "restoreBackupDialog")
                return;
            seen.shown = true;
            seen.size = dialog->size();
            seen.intro = dialog->findChild<QLabel*>()->text();
            auto* list = dialog->findChild<QTreeWidget*>("backups");
            seen.rows = list->topLevelItemCount();
            if (list->currentItem())
                seen.selected = list->currentItem()->toolTip(0);
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->objectName() == "restore")
                    seen.restoreIsDefault = button->isDefault();
                else if (button->isDefault())
                    seen.cancelIsDefault = true;
            }
            // The key goes where the player's would: to the widget with the focus.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QWidget* focus = QApplication::focusWidget();
            seen.focusOnList = focus == list;
            QTest::keyClick(focus ? focus : dialog, key);
            if (dialog->isVisible())
                dialog->reject(); // whatever happened, the test goes on
        });
        restoreBackup(nullptr);
        return seen;
    }

private slots:
    void init()
    {
        openSettings()->clear();
        forgetBackupsOfThisRun();
        prompter = std::make_unique<ScriptedPrompter>();
        dir = std::make_unique<QTemporaryDir>();
        state = dir->filePath("game.state");
    }
    void cleanup()
    {
        prompter.reset();
        dir.reset();
    }

    // The list selects the newest backup; Return restores it, Escape nothing.
    void returnRestoresTheNewestSelectedAtFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("restores");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void returnRestoresTheNewestSelectedAtFirst()
    {
        QFETCH(int, key);
        QFETCH(bool, restores);
        const QStringList backups = makeBackups({"game.state.2026-12-14T21-05-09Z.bak", "game.state.2026-12-15T08-00-00Z.bak",
                                                 "game.state.2026-12-16T10-30-00Z.bak"});
        const Shown seen = restoreWithKey(state, Qt::Key(key));
        QVERIFY(seen.shown);
        QCOMPARE(seen.rows, 3);
        QCOMPARE(seen.selected, QDir::toNativeSeparators(backups.last()));
        QVERIFY(seen.focusOnList);
        QVERIFY(seen.restoreIsDefault);
        QVERIFY(!seen.cancelIsDefault);
        QVERIFY(fits(seen.size));
        QCOMPARE(contentsOf(state), restores ? contentsOf(backups.last()) : QByteArray("the state now"));
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), restores ? 1 : 0);
        if (restores)
            QVERIFY2(messages[0].contains("is back as it was"), qPrintable(messages[0]));
    }

    // A backup chosen in the file dialog leads to its state's list, with that
    // backup selected, whatever the form of its name.
    void aBackupChosenLeadsToItsStatesList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("chosen");
        QTest::newRow("in UTC") << QStringList{"game.state.2026-12-14T21-05-09Z.bak",
                                               "game.state.2026-12-15T08-00-00Z.bak",
                                               "game.state.2026-12-16T10-30-00Z.bak"}
                                << 1;
        QTest::newRow("the older form, in local time") << QStringList{"game.state.2026-12-14T21-05-09.bak",
                                                                      "game.state.2026-12-15T08-00-00.bak",
                                                                      "game.state.2026-12-16T10-30-00Z.bak"}
                                                       << 0;
        QTest::newRow("a second one within the same second") << QStringList{"game.state.2026-12-14T21-05-09Z.bak",
                                                                            "game.state.2026-12-14T21-05-09Z-2.bak",
                                                                            "game.state.2026-12-14T21-05-09Z-3.bak"}
                                                             << 1;
        QTest::newRow("the older form, a second one") << QStringList{"game.state.2026-12-14T21-05-09.bak",
                                                                     "game.state.2026-12-14T21-05-09-2.bak",
                                                                     "game.state.2026-12-16T10-30-00Z.bak"}
                                                      << 1;
    }
    void aBackupChosenLeadsToItsStatesList()
    {
        QFETCH(QStringList, names);
        QFETCH(int, chosen);
        const QStringList backups = makeBackups(names);
        const Shown seen = restoreWithKey(backups[chosen], Qt::Key_Return);
        QVERIFY(seen.shown);
        QVERIFY2(seen.intro.contains(QDir::toNativeSeparators(state) + ","), qPrintable(seen.intro));
        QCOMPARE(seen.rows, 3);
        QCOMPARE(seen.selected, QDir::toNativeSeparators(backups[chosen]));
        QCOMPARE(contentsOf(state), contentsOf(backups[chosen]));
    }

    // A file of a backup's ending that is no backup of a state beside it is taken
    // as a state itself, as any other file.
    void aFileThatIsNoListedBackupIsAStateItself()
    {
        makeBackups({"game.state.2026-12-14T21-05-09Z.bak"});
        const QString notes = dir->filePath("notes.bak");
        writeFile(notes, "notes", QDateTime::currentDateTimeUtc());
        const Shown seen = restoreWithKey(notes, Qt::Key_Return);
        QVERIFY(!seen.shown);
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("There are no backups of \"" + QDir::toNativeSeparators(notes)),
                 qPrintable(messages[0]));
    }

    // The file dialog opens at the state opened last: the newest of the recent
    // files, which an editor's Load adds to.
    void theFileDialogOpensAtTheStateOpenedLast()
    {
        prompter->files.push_back(std::nullopt);
        restoreBackup(nullptr);
        QCOMPARE(prompter->dialogs.back().start, QString()); // nothing opened yet: the dialog's own folder

        MainWindow main;
        main.recentFiles().add({"dk1", 1, dir->filePath("older.state")});
        TempStateFile loaded(140000, "Chrono Trigger (USA).zst");
        main.navigator().open("ct");
        auto* editor = qobject_cast<EditorWindow*>(main.navigator().window("ct"));
        QVERIFY(editor);
        editor->openFile(loaded.path());
        QVERIFY(prompter->told.empty());

        prompter->files.push_back(std::nullopt);
        restoreBackup(&main);
        QCOMPARE(prompter->dialogs.back().dialogName, "restoreDialog");
        QCOMPARE(prompter->dialogs.back().start, loaded.path());
    }

    // The program's own file dialog fits the small screen.
    void theFileDialogFits()
    {
        QSize size;
        QTimer::singleShot(0, this, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                size = dialog->size();
                dialog->reject();
            }
        });
        setPrompter(nullptr); // the real dialogs
        restoreBackup(nullptr);
        setPrompter(prompter.get());
        QVERIFY(size.isValid());
        QVERIFY2(fits(size), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VARNOLITH_SOURCE_DIR "/tests/offscreen-small.json");
    QApplication app(argc, argv);
    RestoreDialogTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "restore_dialog_test.moc"
