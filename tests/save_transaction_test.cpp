// What a Save, a Restore and the cheat export must never do to the player's
// files, each shown the way it happens: a crash at the wrong moment, a disk that
// fails, another program writing the file, another user in a shared folder,
// names chosen to look like ours, links planted where we write.

#include "app/cheat_export.h"
#include "app/restore_backup.h"
#include "core/backups.h"
#include "core/save_transaction.h"
#include "core/state_file.h"
#include "support/harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <fcntl.h>
#include <grp.h>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

const QDateTime firstRun(QDate(2026, 12, 14), QTime(21, 5, 9), Qt::UTC);

QString folderOf(const QString& path)
{
    return QFileInfo(path).path();
}

// Every entry of a folder (links and folders too), sorted.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets a file's modification time, `seconds` from now, without following a link.
void setAge(const QString& path, qint64 seconds)
{
    const timespec times[2] = {{std::time(nullptr) + seconds, 0}, {std::time(nullptr) + seconds, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        qFatal("cannot set the time of %s", qPrintable(path));
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// Two users of the machine other than the one running the tests (root only).
constexpr uid_t otherUser = 4241;
constexpr uid_t secondUser = 4242;

// Runs `body` in a child process and gives its exit status, or -1 when it was killed
// (by the signal the body raised, say).
int inChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The contents of every backup of a state file, oldest first.
QList<QByteArray> backupContents(const QString& statePath)
{
    QList<QByteArray> all;
    for (const Backup& b : backupsOf(statePath))
        all << contentsOf(b.path);
    return all;
}

// Ten backups of `file` made by earlier runs, a minute apart, each holding its
// number in its first byte; the oldest first.
void tenEarlierBackups(const TempStateFile& file)
{
    for (int i = 0; i < keptBackups; ++i) {
        const QDateTime made = firstRun.addDays(-1).addSecs(60 * i);
        const QString path = QStringLiteral("%1.%2.bak").arg(file.path(), made.toString("yyyy-MM-ddTHH-mm-ss"));
        writeFile(path, QByteArray(1, char('A' + i)) + file.original().mid(1));
        setAge(path, -86400 + 60 * i);
    }
}

QByteArray posixAcl(std::initializer_list<std::tuple<quint16, quint16, quint32>> entries)
{
    QByteArray acl;
    const auto put = [&acl](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            acl += char(value >> (8 * i));
    };
    put(2, 4); // version
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return acl;
}

QByteArray attribute(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = ::lgetxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray("(none)") : value.left(n);
}

// An earlier state of `contents`, told apart by its first byte.
QByteArray earlier(const QByteArray& contents, int number)
{
    QByteArray bytes = contents;
    bytes[0] = char('A' + number);
    return bytes;
}

// A state file "g.state" in a folder of its own, with ten backups of earlier runs
// (the next one made prunes one) and a new file a crashed Save left long ago;
// with `linked`, a second name in another folder, so that the file can only be
// changed where it is.
struct Scene {
    Scene(const QByteArray& contents, bool linked)
        : path(dir.filePath("g.state"))
    {
        writeFile(path, contents);
        for (int i = 0; i < keptBackups; ++i) {
            const QString backup = QStringLiteral("%1.2026-12-13T10-00-%2Z.bak").arg(path).arg(i, 2, 10, QChar('0'));
            writeFile(backup, earlier(contents, i));
            setAge(backup, -86400 + i);
        }
        const QString left = dir.filePath(".g.state.varnolith-0123abcd");
        writeFile(left, "left by a crash");
        setAge(left, -3600);
        if (linked && ::link(QFile::encodeName(path).constData(), QFile::encodeName(other.filePath("second")).constData()) != 0)
            qFatal("cannot link %s", qPrintable(path));
    }

    QTemporaryDir dir;
    QTemporaryDir other;
    QString path;
};

// Makes 64 bytes in the middle of a state's data a pattern no compressor shrinks,
// so that a compressed state grows (a state is never shortened in place).
StateEdit scramble(const StateImage& image)
{
    QByteArray data = image.bytes();
    quint32 x = 2463534242u;
    for (qsizetype i = data.size() / 2; i < std::min(data.size(), data.size() / 2 + 64); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = char(x);
    }
    return StateEdit::changedTo(data);
}

} // namespace

class SaveTransactionTest : public EditorTestCase {
    Q_OBJECT

public:
    SaveTransactionTest() : EditorTestCase(makeSmallEditor) {}

private:
    // Restores the backup `choose` picks from the list (it may change the folder
    // meanwhile, as another program could while the player chooses).
    void restore(const QString& path, std::function<std::size_t(const std::vector<Backup>&)> choose)
    {
        setBackupChooser([choose](QWidget*, const QString&, const std::vector<Backup>& backups) {
            return std::optional<std::size_t>(choose(backups));
        });
        prompter->files.push_back(path);
        restoreBackup(nullptr);
        setBackupChooser(nullptr);
    }

    // The Save (or Restore) of a scene's state, every question answered Yes.
    SaveTransaction::Outcome change(const QString& path, const std::optional<QByteArray>& restoring)
    {
        prompter->answers = {true, true};
        SaveTransaction save;
        save.path = path;
        save.edit = scramble;
        save.restoring = restoring;
        return save.run();
    }

    QString warnings()
    {
        QStringList texts;
        for (const auto& t : prompter->told)
            if (t.tone == Prompter::Tone::Warning)
                texts << t.text;
        return texts.join("\n---\n");
    }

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
        setBackupChooser(nullptr);
        EditorTestCase::cleanup();
    }

    // A write into the file itself that fails is undone to the last byte and to
    // the old length, and the message says the file is unchanged only when it is.
    // (A shorter file is not written in place at all: a crash between the write
    // and the shortening would leave it damaged.)
    void aFailedWriteInPlaceIsUndoneExactly_data()
    {
        QTest::addColumn<int>("backupSize");
        QTest::newRow("shorter backup") << 40;
        QTest::newRow("longer backup") << 100;
    }
    void aFailedWriteInPlaceIsUndoneExactly()
    {
        QFETCH(int, backupSize);
        TempStateFile file(64, "g.zst");
        QTemporaryDir other;
        QCOMPARE(::link(QFile::encodeName(file.path()).constData(),
                        QFile::encodeName(other.filePath("second")).constData()),
                 0);
        QByteArray backup(backupSize, '\x5a');
        writeFile(file.path() + ".2026-12-13T10-00-00.bak", backup);
        setSaveStageHook([](SaveStage s) { return s == SaveStage::InPlaceWritten ? EIO : 0; });
        prompter->answers = {true, true};
        restore(file.path(), [](const std::vector<Backup>&) { return 0; });
        QCOMPARE(file.bytes(), file.original());
        QVERIFY2(warnings().contains("the file is unchanged"), qPrintable(warnings()));
    }

    // A new file that cannot be synced ends the Save: the only good copy is never
    // written over in its place.
    void aNewFileThatCannotBeSyncedEndsTheSave()
    {
        TempStateFile file(64, "g.zst");
        setSaveStageHook([](SaveStage s) { return s == SaveStage::NewFileSynced ? EIO : 0; });
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(file.bytes(), file.original());
        QVERIFY2(warnings().contains("Input/output error") && warnings().contains("Nothing was saved"),
                 qPrintable(warnings()));
        QVERIFY(prompter->questions.isEmpty());
    }

    // The file is written in place only after a question that says why, and only
    // where a new file cannot take its place; an I/O error ends the Save.
    void writingInPlaceIsThePlayersChoice_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("why"); // in the question; empty: no question
        QTest::newRow("read-only folder") << int(SaveStage::NewFileCreated) << EROFS << "Read-only file system";
        QTest::newRow("folder not writable") << int(SaveStage::NewFileCreated) << EACCES << "Permission denied";
        QTest::newRow("full disk") << int(SaveStage::NewFileWritten) << ENOSPC << "No space left on device";
        QTest::newRow("I/O error") << int(SaveStage::NewFileWritten) << EIO << QString();
    }
    void writingInPlaceIsThePlayersChoice()
    {
        QFETCH(int, stage);
        QFETCH(int, error);
        QFETCH(QString, why);
        TempStateFile file(64, "g.zst");
        setSaveStageHook([=](SaveStage s) { return int(s) == stage ? error : 0; });
        saveSmallEditor(window.get(), *prompter, file.path()); // No, the default answer
        QCOMPARE(file.bytes(), file.original());
        if (why.isEmpty()) {
            QVERIFY(prompter->questions.isEmpty());
            QVERIFY(refused(*prompter));
            return;
        }
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY2(prompter->questions[0].contains(why) && prompter->questions[0].contains("where it is"),
                 qPrintable(prompter->questions[0]));
        prompter->answers = {true};
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
        QCOMPARE(prompter->takeMessages().last(), QString("File Saved!"));
    }

    // Killed right after any call of the system in a Save or a Restore, on the way
    // of a new file and in the file itself, for an old emulator's file and a
    // compressed state: the state file is the old one or the new one, whole, and
    // every backup listed is whole.
    void aKillAtAnyFileCallLeavesEveryFileWhole_data()
    {
        QTest::addColumn<QString>("fixture"); // empty: an old emulator's file
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("restoring");
        const QString compressed = "snes/retroarch-1.14-snes9x.state";
        QTest::newRow("old emulator's file, Save") << QString() << false << false;
        QTest::newRow("old emulator's file, Save in place") << QString() << true << false;
        QTest::newRow("compressed state, Save") << compressed << false << false;
        QTest::newRow("compressed state, Save in place") << compressed << true << false;
        QTest::newRow("old emulator's file, Restore") << QString() << false << true;
        QTest::newRow("compressed state, Restore in place") << compressed << true << true;
    }
    void aKillAtAnyFileCallLeavesEveryFileWhole()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, inPlace);
        QFETCH(bool, restoring);
        const QByteArray before = fixture.isEmpty() ? TempStateFile(4096).original() : readFixture(fixture);
        const StateImage image(before);
        QString error;
        const std::optional<QByteArray> after = image.fileWith(*scramble(image).data, &error);
        QVERIFY2(after, qPrintable(error));
        QVERIFY(after->size() >= before.size());
        QVERIFY(!fixture.isEmpty() || !image.isToday());
        const std::optional<QByteArray> restored = restoring ? after : std::nullopt;
        QList<QByteArray> wholeBackups{before};
        for (int i = 0; i < keptBackups; ++i)
            wholeBackups << earlier(before, i);

        // The calls a Save makes, in order, as it makes them undisturbed.
        std::vector<SaveStage> stages;
        {
            Scene scene(before, inPlace);
            setSaveStageHook([&](SaveStage s) {
                stages.push_back(s);
                return 0;
            });
            const SaveTransaction::Outcome outcome = change(scene.path, restored);
            setSaveStageHook(nullptr);
            QCOMPARE(outcome.kind, SaveTransaction::Outcome::Kind::Written);
            QCOMPARE(outcome.inPlace, inPlace);
            QCOMPARE(contentsOf(scene.path), *after);
            QVERIFY2(backupsOf(scene.path).size() == std::size_t(keptBackups), "no backup was pruned");
        }
        QVERIFY(std::find(stages.begin(), stages.end(), SaveStage::BackupPruned) != stages.end());
        QVERIFY(std::find(stages.begin(), stages.end(), SaveStage::LeftoverRemoved) != stages.end());
        qInfo("killed after each of %zu calls", stages.size());

        for (std::size_t call = 0; call < stages.size(); ++call) {
            Scene scene(before, inPlace);
            forgetBackupsOfThisRun();
            QCOMPARE(inChild([&] {
                         std::size_t calls = 0;
                         setSaveStageHook([&](SaveStage) {
                             if (calls++ == call)
                                 ::raise(SIGKILL);
                             return 0;
                         });
                         change(scene.path, restored);
                         return 0;
                     }),
                     -1);
            const QByteArray now = contentsOf(scene.path);
            QVERIFY2(now == before || now == *after, qPrintable(QStringLiteral("killed after call %1").arg(call)));
            for (const Backup& backup : backupsOf(scene.path))
                QVERIFY2(wholeBackups.contains(contentsOf(backup.path)),
                         qPrintable(QStringLiteral("killed after call %1: %2").arg(call).arg(backup.path)));
        }
    }

    // Without a window, every question is answered No, and the refusal says what
    // was asked.
    void withoutAWindowEveryQuestionIsAnsweredNo()
    {
        TempStateFile file(64, "g.zst");
        QTemporaryDir other;
        QCOMPARE(::link(QFile::encodeName(file.path()).constData(),
                        QFile::encodeName(other.filePath("second")).constData()),
                 0);
        SaveTransaction save;
        save.path = file.path();
        save.edit = scramble;
        save.interactive = false;
        const SaveTransaction::Outcome outcome = save.run();
        QCOMPARE(outcome.kind, SaveTransaction::Outcome::Kind::Refused);
        QVERIFY2(outcome.message.contains("hard links") && outcome.message.contains("Answered No")
                     && outcome.message.endsWith("Nothing was saved; the file is unchanged."),
                 qPrintable(outcome.message));
        QVERIFY(prompter->questions.isEmpty());
        QCOMPARE(file.bytes(), file.original());
    }

    // A crash while a backup is written leaves no backup that is not whole.
    void aCrashWhileABackupIsWrittenLeavesNoPartOfOne_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("created") << int(SaveStage::BackupCreated);
        QTest::newRow("written") << int(SaveStage::BackupWritten);
    }
    void aCrashWhileABackupIsWrittenLeavesNoPartOfOne()
    {
        QFETCH(int, stage);
        TempStateFile file(4096, "g.zst");
        QCOMPARE(inChild([&] {
                     setSaveStageHook([stage](SaveStage s) {
                         if (int(s) == stage)
                             ::raise(SIGKILL);
                         return 0;
                     });
                     QString error;
                     keepBackup(file.path(), file.original(), 0644, &error);
                     return 0;
                 }),
                 -1);
        for (const QByteArray& b : backupContents(file.path()))
            QCOMPARE(b.size(), file.original().size());
    }

    // Another program writes the file while the Save or the Restore is at work:
    // its write is not lost without a question.
    void aWriteByAnotherProgramDuringTheSaveIsNotLost_data()
    {
        QTest::addColumn<bool>("restoring");
        QTest::newRow("Save") << false;
        QTest::newRow("Restore") << true;
    }
    void aWriteByAnotherProgramDuringTheSaveIsNotLost()
    {
        QFETCH(bool, restoring);
        TempStateFile file(64, "g.zst");
        const QByteArray theirs = file.originalWith({{30, 3}});
        bool written = false;
        setSaveStageHook([&](SaveStage s) {
            if (s == SaveStage::NewFileSynced && !written) {
                written = true;
                writeFile(file.path(), theirs);
            }
            return 0;
        });
        if (restoring) {
            writeFile(file.path() + ".2026-12-13T10-00-00.bak", file.originalWith({{1, 1}}));
            restore(file.path(), [](const std::vector<Backup>&) { return 0; });
        } else {
            saveSmallEditor(window.get(), *prompter, file.path());
        }
        QVERIFY(written);
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY2(prompter->questions[0].contains("has changed since"), qPrintable(prompter->questions[0]));
        QCOMPARE(file.bytes(), theirs);
    }

    // Files named as newer backups, another user's or made while the clock ran
    // ahead, never make a new backup go: a Save and a Restore keep theirs.
    void filesNamedAsNewerBackupsTakeNoBackupsPlace_data()
    {
        QTest::addColumn<bool>("anotherUsers");
        QTest::newRow("another user's") << true;
        QTest::newRow("made while the clock ran ahead") << false;
    }
    void filesNamedAsNewerBackupsTakeNoBackupsPlace()
    {
        QFETCH(bool, anotherUsers);
        if (anotherUsers && !isRoot())
            QSKIP("giving a file to another user needs the superuser");
        TempStateFile file(64, "g.zst");
        QStringList planted;
        for (int i = 0; i < keptBackups; ++i) {
            const QString path = QStringLiteral("%1.2099-01-01T00-00-%2.bak").arg(file.path()).arg(i, 2, 10, QChar('0'));
            writeFile(path, "planted");
            setAge(path, qint64(86400) * 365 * 70 + i);
            if (anotherUsers)
                QCOMPARE(::chown(QFile::encodeName(path).constData(), otherUser, otherUser), 0);
            planted << path;
        }
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
        QVERIFY(backupContents(file.path()).contains(file.original()));

        // A Restore keeps the state it replaces, as it says.
        setBackupClock([] { return firstRun.addSecs(5); });
        restore(file.path(), [&](const std::vector<Backup>& backups) {
            for (std::size_t i = 0; i < backups.size(); ++i)
                if (contentsOf(backups[i].path) == file.original())
                    return i;
            return std::size_t(0);
        });
        QCOMPARE(file.bytes(), file.original());
        QVERIFY(backupContents(file.path()).contains(file.originalWith({{5, 55}})));
        if (anotherUsers)
            for (const QString& path : planted)
                QCOMPARE(contentsOf(path), QByteArray("planted"));
    }

    // A Restore that fails keeps the backup the player chose, even the oldest of ten.
    void aFailedRestoreKeepsTheChosenBackup()
    {
        TempStateFile file(64, "g.zst");
        tenEarlierBackups(file);
        const Backup oldest = backupsOf(file.path()).front();
        const QByteArray chosen = contentsOf(oldest.path);
        setSaveStageHook([](SaveStage s) {
            return s == SaveStage::NewFileWritten || s == SaveStage::InPlaceWritten ? EIO : 0;
        });
        restore(file.path(), [](const std::vector<Backup>&) { return 0; });
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(contentsOf(oldest.path), chosen);
        QVERIFY2(warnings().contains("Nothing was restored"), qPrintable(warnings()));
    }

    // The state a Restore brings back is backed up by the next changing Save of
    // the run, though the backup it came from may be gone by then.
    void aRestoredStateIsBackedUpByTheNextSave()
    {
        TempStateFile file(64, "g.zst");
        tenEarlierBackups(file);
        const QByteArray oldest = backupContents(file.path()).front();
        restore(file.path(), [](const std::vector<Backup>&) { return 0; });
        QCOMPARE(file.bytes(), oldest);

        setBackupClock([] { return firstRun.addSecs(5); });
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(file.bytes(), file.originalWith({{1, quint8(oldest[0])}, {5, 55}}));
        QVERIFY(backupContents(file.path()).contains(oldest));
    }

    // The backup a Restore reads is the file that was listed: a link or another
    // file put in its place meanwhile is refused.
    void aRestoreReadsOnlyTheBackupThatWasListed_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link in its place") << true;
        QTest::newRow("another file in its place") << false;
    }
    void aRestoreReadsOnlyTheBackupThatWasListed()
    {
        QFETCH(bool, link);
        TempStateFile file(64, "g.zst");
        QTemporaryDir elsewhere;
        const QString secret = elsewhere.filePath("secret");
        writeFile(secret, "the player's private file");
        const QString backup = file.path() + ".2026-12-13T10-00-00.bak";
        writeFile(backup, file.originalWith({{1, 1}}));
        restore(file.path(), [&](const std::vector<Backup>&) {
            QFile::remove(backup);
            if (link)
                QFile::link(secret, backup);
            else
                QFile::copy(secret, backup);
            return 0;
        });
        QCOMPARE(file.bytes(), file.original());
        QVERIFY2(warnings().contains("Nothing was restored"), qPrintable(warnings()));
    }

    // Access lists and extended attributes stay with the file, and the group
    // gets no more than its entry gives it.
    void accessListsAndAttributesStay()
    {
        TempStateFile file(64, "g.zst");
        const QByteArray path = QFile::encodeName(file.path());
        if (::lsetxattr(path.constData(), "user.varnolith-test", "kept", 4, 0) != 0)
            QSKIP("the file system of the temporary folder keeps no extended attributes");
        // user rw-, group r--, the group 4242 rw-, mask rw-, others none.
        const QByteArray acl = posixAcl({{0x01, 6, 0xFFFFFFFF}, {0x04, 4, 0xFFFFFFFF}, {0x08, 6, 4242},
                                         {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}});
        if (::lsetxattr(path.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
            QSKIP("the file system of the temporary folder keeps no access lists");
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
        QCOMPARE(attribute(file.path(), "user.varnolith-test"), QByteArray("kept"));
        QCOMPARE(attribute(file.path(), "system.posix_acl_access"), acl);
        struct stat st {};
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, 0660u); // the group bits show the mask, as before

        // Attributes that cannot be given to a new file: the Save asks to write in place.
        setSaveStageHook([](SaveStage s) { return s == SaveStage::NewFileAttributesCopied ? ENOTSUP : 0; });
        type(window.get(), "Text1", "7");
        invoke(window.get(), "Command2");
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY2(prompter->questions[0].contains("extended attributes") && prompter->questions[0].contains("where it is"),
                 qPrintable(prompter->questions[0]));
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
    }

    // A state another user owns stays theirs, and one of a group the saver is
    // not in stays that group's: the Save asks to write it where it is, also in a
    // shared folder whose sticky bit forbids replacing another user's file.
    void anotherUsersStateStaysTheirs_data()
    {
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<QString>("why");
        QTest::newRow("another user's, shared folder") << false << uint(otherUser) << uint(otherUser) << "another user";
        QTest::newRow("another user's, sticky folder") << true << uint(otherUser) << uint(otherUser) << "another user";
        QTest::newRow("another group's") << false << uint(secondUser) << uint(otherUser) << "a group you are not in";
    }
    void anotherUsersStateStaysTheirs()
    {
        QFETCH(bool, sticky);
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(QString, why);
        if (!isRoot())
            QSKIP("a second user needs the superuser");
        TempStateFile file(64, "g.zst");
        const QByteArray folder = QFile::encodeName(folderOf(file.path()));
        const QByteArray path = QFile::encodeName(file.path());
        QCOMPARE(::chmod(folder.constData(), sticky ? 01777 : 0777), 0);
        QCOMPARE(::chown(path.constData(), owner, group), 0);
        QCOMPARE(::chmod(path.constData(), 0666), 0);
        const int status = inChild([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(secondUser) != 0 || ::setuid(secondUser) != 0)
                return 2;
            prompter->answers = {true};
            saveSmallEditor(window.get(), *prompter, file.path());
            if (prompter->questions.size() != 1 || !prompter->questions[0].contains(why))
                return 3;
            return 0;
        });
        QCOMPARE(status, 0);
        struct stat st {};
        QCOMPARE(::lstat(path.constData(), &st), 0);
        QCOMPARE(uint(st.st_uid), owner);
        QCOMPARE(uint(st.st_gid), group);
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
    }

    // The clean-up of what crashed Saves left removes only files of exactly our
    // names for this state, whatever its name holds.
    void theCleanUpRemovesOnlyOurOwnLeftOvers()
    {
        TempStateFile file(64, "*");
        const QString folder = folderOf(file.path());
        const QStringList others{".g.zst.varnolith-0123abcd", ".*.VARNOLITH-0123ABCD", ".*.varnolith-0123abcd.kept",
                                 ".G.varnolith-0123abcd"};
        for (const QString& name : others) {
            writeFile(QDir(folder).filePath(name), "someone else's");
            setAge(QDir(folder).filePath(name), -3600);
        }
        const QString ours = QDir(folder).filePath(".*.varnolith-0123abcd");
        writeFile(ours, "left by a crash");
        setAge(ours, -3600);
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
        for (const QString& name : others)
            QVERIFY2(QFileInfo::exists(QDir(folder).filePath(name)), qPrintable(name));
        QVERIFY(!QFileInfo::exists(ours));
    }

    // The cheat export writes through no link planted where it writes.
    void theCheatExportWritesThroughNoLink_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("all") << true;
        QTest::newRow("one game") << false;
    }
    void theCheatExportWritesThroughNoLink()
    {
        QFETCH(bool, all);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath("profile");
        writeFile(victim, "the player's own file\n");
        const QString name = dir.filePath("Chrono Trigger.cht");
        QVERIFY(QFile::link(victim, name));
        const int status = all ? exportCheats("all", {dir.path()}) : exportCheats("ct", {name});
        QCOMPARE(contentsOf(victim), QByteArray("the player's own file\n"));
        QCOMPARE(status, 1);
        QVERIFY(QFileInfo(name).isSymLink());
    }

    // A name too long for a backup's and a new file's names: the Save says so
    // plainly and asks, for each, before writing in place.
    void longNamesAreSaidAndAsked()
    {
        TempStateFile file(64, QString(240, 'n') + ".zst");
        prompter->answers = {true, true};
        saveSmallEditor(window.get(), *prompter, file.path());
        QCOMPARE(prompter->questions.size(), 2);
        QVERIFY2(prompter->questions[0].contains("too long") && prompter->questions[0].contains("backup"),
                 qPrintable(prompter->questions[0]));
        QVERIFY2(prompter->questions[1].contains("too long") && prompter->questions[1].contains("where it is"),
                 qPrintable(prompter->questions[1]));
        QCOMPARE(file.bytes(), file.originalWith({{5, 55}}));
        QCOMPARE(entries(folderOf(file.path())), QStringList{QFileInfo(file.path()).fileName()});
    }

    // Backups made in the last hour of summer time and just after it sort in the
    // order they were made.
    void backupsSortInTheOrderTheyWereMade()
    {
        // Central Europe, as a rule: no time zone files needed.
        const struct Zone {
            Zone() { set("CET-1CEST,M3.5.0,M10.5.0/3"); }
            ~Zone() { set(before); }
            static void set(const QByteArray& zone)
            {
                if (zone.isNull())
                    qunsetenv("TZ");
                else
                    qputenv("TZ", zone);
                ::tzset();
            }
            QByteArray before = qgetenv("TZ");
        } zone;
        TempStateFile file(64, "g.zst");
        // 02:30 summer time, then 02:10 winter time: 40 minutes later.
        const QDateTime summer = QDateTime::fromSecsSinceEpoch(QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toSecsSinceEpoch());
        const QDateTime winter = summer.addSecs(40 * 60);
        QCOMPARE(summer.toString("HH:mm"), QString("02:30"));
        QCOMPARE(winter.toString("HH:mm"), QString("02:10"));
        setBackupClock([&] { return summer; });
        saveSmallEditor(window.get(), *prompter, file.path());
        forgetBackupsOfThisRun();
        setBackupClock([&] { return winter; });
        type(window.get(), "Text1", "1");
        invoke(window.get(), "Command2");
        const std::vector<Backup> backups = backupsOf(file.path());
        QCOMPARE(backups.size(), std::size_t(2));
        QCOMPARE(contentsOf(backups[0].path), file.original());
        QCOMPARE(contentsOf(backups[1].path), file.originalWith({{5, 55}}));
        QVERIFY(backups[0].made < backups[1].made);
        QVERIFY(QFileInfo(backups[0].path).fileName() < QFileInfo(backups[1].path).fileName());
    }
};

QTEST_MAIN(SaveTransactionTest)
#include "save_transaction_test.moc"
