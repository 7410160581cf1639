// A Save that survives a crash and keeps every backup: the state file is replaced
// whole (old or new, never half), backups are made exclusively and never through
// a link, kept across runs, and a file another program changed or cut short since
// the Load is not written without a question.

#include "app/restore_backup.h"
#include "core/backups.h"
#include "core/state_file.h"
#include "support/harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

const QDateTime firstRun(QDate(2026, 12, 14), QTime(21, 5, 9));

unsigned modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

class StateFileTest : public EditorTestCase {
    Q_OBJECT

public:
    StateFileTest() : EditorTestCase(makeSmallEditor) {}

private slots:
    void init()
    {
        EditorTestCase::init();
        forgetBackupsOfThisRun();
        setBackupClock([] { return firstRun; });
    }
    void cleanup()
    {
        setBackupClock(nullptr);
        setSaveStageHook(nullptr);
        EditorTestCase::cleanup();
    }

    // A name a backup could take that is a link, to a file or to nothing, is
    // passed by: the file the link points to stays as it was, nothing is made
    // where a dangling link points.
    void backupNamesThatAreLinksAreNeverFollowed_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file") << false;
        QTest::newRow("dangling link") << true;
    }
    void backupNamesThatAreLinksAreNeverFollowed()
    {
        QFETCH(bool, dangling);
        TempStateFile file(64, "g.zst");
        const QString folder = QFileInfo(file.path()).path();
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath("profile");
        if (!dangling)
            writeFile(victim, "the user's own file\n");
        // The name the first backup of this run would take, and the old fixed one.
        QVERIFY(QFile::link(victim, file.path() + ".2026-12-14T21-05-09Z.bak"));
        QVERIFY(QFile::link(victim, file.path() + ".bak"));

        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
        if (dangling)
            QVERIFY(!QFileInfo::exists(victim));
        else
            QCOMPARE(contentsOf(victim), QByteArray("the user's own file\n"));
        // The backup went to the next free name, a regular file of its own.
        const std::vector<Backup> backups = backupsOf(file.path());
        QCOMPARE(backups.size(), size_t(1));
        QCOMPARE(QFileInfo(backups[0].path).fileName(), QString("g.zst.2026-12-14T21-05-09Z-2.bak"));
        QVERIFY(!QFileInfo(backups[0].path).isSymLink());
        QCOMPARE(contentsOf(backups[0].path), file.original());
        QVERIFY(QFileInfo(file.path() + ".2026-12-14T21-05-09Z.bak").isSymLink());
    }

    // The first changing Save of a run keeps a backup; a Save that changes no
    // byte makes none and leaves the file alone; backups of earlier runs stay
    // until more than ten are kept.
    void backupsOfEveryRunAreKept()
    {
        TempStateFile file(64, "g.zst");
        saveSmallEditor(window.get(), *prompter, file.path());
        saveSmallEditor(window.get(), *prompter, file.path()); // the same run: no second backup
        QCOMPARE(backupsOf(file.path()).size(), size_t(1));

        // A new run, whose Save changes nothing: no backup, the file not rewritten.
        forgetBackupsOfThisRun();
        setBackupClock([] { return firstRun.addSecs(60); });
        const QFileInfo before(file.path());
        QTest::qWait(20);
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(backupsOf(file.path()).size(), size_t(1));
        QCOMPARE(QFileInfo(file.path()).lastModified(), before.lastModified());
        QCOMPARE(QFileInfo(file.path()).fileTime(QFileDevice::FileBirthTime),
                 before.fileTime(QFileDevice::FileBirthTime));

        // Later runs each keep one; the oldest go beyond ten, a folder of such a name is never touched.
        QVERIFY(QDir(QFileInfo(file.path()).path()).mkdir("g.zst.2000-01-01T00-00-00.bak"));
        for (int run = 1; run <= 11; ++run) {
            forgetBackupsOfThisRun();
            setBackupClock([run] { return firstRun.addDays(run); });
            type(window.get(), "Text1", QString::number(run));
            invoke(window.get(), "Command2");
        }
        const std::vector<Backup> backups = backupsOf(file.path());
        QCOMPARE(backups.size(), size_t(keptBackups));
        QCOMPARE(backups.front().made, firstRun.addDays(2));
        QCOMPARE(backups.back().made, firstRun.addDays(11));
        QCOMPARE(contentsOf(backups.back().path), file.originalWith({{3, 10}, {5, 55}}));
        QVERIFY(QFileInfo(QFileInfo(file.path()).path() + "/g.zst.2000-01-01T00-00-00.bak").isDir());
        QVERIFY(prompter->questions.isEmpty());
    }

    // After a Save that kept a backup, the file line and its tooltip name it.
    void theFileLineNamesTheBackup()
    {
        TempStateFile file(64, "g.zst");
        saveSmallEditor(window.get(), *prompter, file.path());
        const auto* line = control<QLabel>(window.get(), "fileLine");
        QVERIFY(line);
        const QRegularExpression saved("^g\\.zst \u2014 not recognised: read as a ZSNES state \u2014 saved \\d\\d:\\d\\d, backup "
                                       "g\\.zst\\.2026-12-14T21-05-09Z\\.bak$");
        QVERIFY2(saved.match(line->text()).hasMatch(), qPrintable(line->text()));
        QVERIFY(line->toolTip().startsWith(line->text() + "\n"));

        type(window.get(), "Text1", "1");
        invoke(window.get(), "Command2"); // the same run: no second backup
        QVERIFY2(!line->text().contains("backup"), qPrintable(line->text()));
    }

    // A backup and the replaced file keep the state file's permissions.
    void permissionsAreKept()
    {
        TempStateFile file(64, "g.zst");
        QCOMPARE(::chmod(QFile::encodeName(file.path()).constData(), 0600), 0);
        const mode_t mask = ::umask(022);
        saveSmallEditor(window.get(), *prompter, file.path());
        ::umask(mask);
        QCOMPARE(modeOf(file.path()), 0600u);
        QCOMPARE(modeOf(backupsOf(file.path()).front().path), 0600u);
    }

    // A state file reached through a link stays a link; the file it points to gets
    // the new contents. A file with a second hard link cannot be replaced without
    // leaving the old contents under the other name: it is changed in place (the
    // Save asks first), so both names keep seeing one file.
    void linksStayLinks()
    {
        TempStateFile file(64, "target.zst");
        QTemporaryDir other;
        const QString link = other.filePath("g.zst");
        QVERIFY(QFile::link(file.path(), link));
        saveSmallEditor(window.get(), *prompter, link);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));

        TempStateFile hard(64, "hard.zst");
        const QString second = other.filePath("second.zst");
        QCOMPARE(::link(QFile::encodeName(hard.path()).constData(), QFile::encodeName(second).constData()), 0);
        QCOMPARE(replaceStateFile(hard.path(), hard.original(), hard.originalWith({{7, 1}})).outcome,
                 WriteOutcome::OnlyInPlace);
        QCOMPARE(contentsOf(second), hard.original());
        const Replacement replaced = replaceStateFile(hard.path(), hard.original(), hard.originalWith({{7, 1}}), {}, true);
        QCOMPARE(replaced.outcome, WriteOutcome::Written);
        QVERIFY(replaced.inPlace);
        QCOMPARE(contentsOf(second), hard.originalWith({{7, 1}}));
    }

    // Killed at any moment of a Save, the program leaves the old file or the new
    // one, whole, and no file it did not mean to leave but a stray new one.
    void aKilledSaveLeavesTheOldFileOrTheNew_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("new file created") << int(SaveStage::NewFileCreated) << false;
        QTest::newRow("new file written") << int(SaveStage::NewFileWritten) << false;
        QTest::newRow("new file synced") << int(SaveStage::NewFileSynced) << false;
        QTest::newRow("renamed") << int(SaveStage::Renamed) << true;
        QTest::newRow("folder synced") << int(SaveStage::FolderSynced) << true;
    }
    void aKilledSaveLeavesTheOldFileOrTheNew()
    {
        QFETCH(int, stage);
        QFETCH(bool, replaced);
        TempStateFile file(242, "g.zst");
        QByteArray after = file.original();
        for (int i = 0; i < 91; ++i)
            after[i * 2] = char(~after[i * 2]);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            setSaveStageHook([stage](SaveStage s) {
                if (int(s) == stage)
                    ::raise(SIGKILL);
                return 0;
            });
            replaceStateFile(file.path(), file.original(), after);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(file.bytes(), replaced ? after : file.original());

        // A new file the kill left behind goes with a later Save that keeps a
        // backup (its pruning cleans up), once it is old.
        const QString folder = QFileInfo(file.path()).path();
        for (const QString& name : filesIn(folder)) {
            QFile left(QDir(folder).filePath(name));
            if (name != "g.zst" && left.open(QIODevice::ReadWrite))
                QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        const QByteArray now = file.bytes();
        QCOMPARE(replaceStateFile(file.path(), now, file.originalWith({{1, 1}})).outcome, WriteOutcome::Written);
        pruneBackups(file.path(), {});
        QCOMPARE(filesIn(folder), QStringList{"g.zst"});
    }

    // Another program writes the file between Load and Save (an emulator saving
    // over the slot), or cuts it short: the Save asks; No writes nothing, "Save
    // anyway" writes the editor's bytes into the file as it is now.
    void aFileChangedSinceTheLoadIsNotWrittenUnasked_data()
    {
        QTest::addColumn<bool>("shortened");
        QTest::newRow("changed") << false;
        QTest::newRow("cut short") << true;
    }
    void aFileChangedSinceTheLoadIsNotWrittenUnasked()
    {
        QFETCH(bool, shortened);
        TempStateFile file(64, "g.zst");
        loadFile(window.get(), *prompter, file.path(), "Command1");
        tick(window.get(), "Check1");
        const QByteArray meanwhile = shortened ? file.original().left(40) : file.originalWith({{20, 9}});
        writeFile(file.path(), meanwhile);
        invoke(window.get(), "Command2");
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY(prompter->questions[0].contains("has changed since it was loaded"));
        QCOMPARE(contentsOf(file.path()), meanwhile);
        QVERIFY(prompter->told.empty());
        QVERIFY(backupsOf(file.path()).empty());

        prompter->answers.push_back(true);
        invoke(window.get(), "Command2");
        QByteArray expected = meanwhile;
        expected[2] = file.original()[2]; // the field shows the byte read at Load
        expected[4] = char(55);
        QCOMPARE(contentsOf(file.path()), expected);
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
    }

    // A change in place of a file that no longer holds what the Save read writes
    // nothing in place of it (the bytes another program wrote meanwhile, or zeros
    // where it cut the file short).
    void anInPlaceChangeOfAFileCutShortMeanwhileIsRefused()
    {
        TempStateFile file(64, "g.zst");
        QTemporaryDir other;
        QCOMPARE(::link(QFile::encodeName(file.path()).constData(),
                        QFile::encodeName(other.filePath("second")).constData()),
                 0);
        const QByteArray cut = file.original().left(10);
        writeFile(file.path(), cut);
        const Replacement replaced
            = replaceStateFile(file.path(), file.original(), file.originalWith({{40, 1}}), {}, true);
        QCOMPARE(replaced.outcome, WriteOutcome::ChangedMeanwhile);
        QCOMPARE(contentsOf(file.path()), cut);
    }

    // Failures name the system's reason; a full disk while the backup is written
    // asks whether to go on without one, and No writes nothing.
    void aFullDiskIsNamed()
    {
        TempStateFile file(64, "g.zst");
        setSaveStageHook([](SaveStage s) { return s == SaveStage::BackupWritten ? ENOSPC : 0; });
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY2(prompter->questions[0].contains("No space left on device"), qPrintable(prompter->questions[0]));
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(filesIn(QFileInfo(file.path()).path()), QStringList{"g.zst"}); // no half backup left

        // The disk fills while the new file is written: the Save offers to change
        // the file where it is, which needs no room when its length stays.
        setSaveStageHook([](SaveStage s) { return s == SaveStage::NewFileWritten ? ENOSPC : 0; });
        prompter->answers = {true};
        invoke(window.get(), "Command2");
        QCOMPARE(prompter->questions.size(), 2);
        QVERIFY2(prompter->questions[1].contains("No space left on device"), qPrintable(prompter->questions[1]));
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
        QCOMPARE(filesIn(QFileInfo(file.path()).path()),
                 (QStringList{"g.zst", "g.zst.2026-12-14T21-05-09Z.bak"})); // no stray new file
    }

    // "Restore a Backup..." puts a backup back and keeps the file it replaces.
    void aBackupIsRestored()
    {
        TempStateFile file(64, "g.zst");
        saveSmallEditor(window.get(), *prompter, file.path());
        const QByteArray saved = file.originalWith({{5, 55}});
        QCOMPARE(file.bytes(), saved);
        setBackupClock([] { return firstRun.addSecs(1); });

        std::vector<Backup> offered;
        setBackupChooser([&](QWidget*, const QString&, const std::vector<Backup>& backups) {
            offered = backups;
            return std::optional<std::size_t>(0);
        });
        prompter->files.push_back(file.path());
        restoreBackup(nullptr);
        setBackupChooser(nullptr);
        QCOMPARE(offered.size(), size_t(1));
        QCOMPARE(file.bytes(), file.original());
        const std::vector<Backup> backups = backupsOf(file.path());
        QCOMPARE(backups.size(), size_t(2));
        QCOMPARE(contentsOf(backups.back().path), saved);
        QCOMPARE(prompter->takeMessages().size(), 2); // "File Saved!", then the restore

        // The editor that loaded the file sees that it changed.
        invoke(window.get(), "Command2");
        QCOMPARE(prompter->questions.size(), 1);
        QCOMPARE(file.bytes(), file.original());
    }

    // A file far larger than any state is refused at Load with its size, at once.
    void aHugeFileIsRefusedAtLoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.zst");
        {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(qint64(4) << 30)); // sparse: no room taken
        }
        QElapsedTimer timer;
        timer.start();
        loadFile(window.get(), *prompter, path, "Command1");
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("4096.0 MiB") && messages[0].contains("64 MiB"), qPrintable(messages[0]));
        tick(window.get(), "Check1");
        invoke(window.get(), "Command2");
        QVERIFY(refused(*prompter));
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(filesIn(dir.path()), QStringList{"huge.zst"});
    }
};

QTEST_MAIN(StateFileTest)
#include "state_file_test.moc"
