#include "core/backups.h"

#include "core/file_calls.h"
#include "core/state_file.h"
#include "formats/state.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <tuple>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varnolith {

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss");

std::function<QDateTime()>& backupClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now()
{
    return backupClock() ? backupClock()() : QDateTime::currentDateTimeUtc();
}

QSet<QString>& thisRun()
{
    static QSet<QString> paths;
    return paths;
}

QString identity(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// What follows the state's name and a dot: the time, "Z" for UTC, the number.
const QRegularExpression& namePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d)(Z?)(?:-(\\d+))?\\.bak$"));
    return pattern;
}

// The time a backup's name gives ("2026-12-14T21-05-09"), in UTC or local time:
// read field by field, which is many times quicker than a parse by format.
std::optional<QDateTime> timeIn(QStringView text, bool utc)
{
    const auto field = [text](int at, int length) { return text.mid(at, length).toInt(); };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return utc ? QDateTime(date, time, Qt::UTC) : QDateTime(date, time);
}

QString backupName(const QString& stateName, const QString& stamp, int number)
{
    return number == 1 ? QStringLiteral("%1.%2.bak").arg(stateName, stamp)
                       : QStringLiteral("%1.%2-%3.bak").arg(stateName, stamp).arg(number);
}

QString nameTooLong()
{
    return QObject::tr("Its name is too long for a backup's name, which adds the date and time to it.");
}

#ifdef Q_OS_UNIX
// Gives the file named `temporary` the name `final` instead, unless that name is
// taken by anything: a rename that replaces nothing, or where the file system
// knows no such rename, a hard link (`linked`; the temporary name then goes). 0
// or the system's error code.
int nameExclusively(const QByteArray& temporary, const QByteArray& final, bool* linked)
{
#ifdef __linux__
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, final.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
#endif
    if (::link(temporary.constData(), final.constData()) == 0) {
        *linked = true;
        return 0;
    }
    return errno;
}

// Whether a file is the backup as it was listed: the same identity (which a new
// file may reuse once the old one is removed), owner, size and modification time.
bool isListed(const struct stat& st, const Backup& backup)
{
    return S_ISREG(st.st_mode) && st.st_dev == backup.device && st.st_ino == backup.inode
        && st.st_uid == ::geteuid() && st.st_size == backup.size && files::modifiedAt(st) == backup.modified;
}
#endif

// The names in the folder of the state file at `statePath`.
QStringList namesBeside(const QString& statePath)
{
#ifdef Q_OS_UNIX
    return files::namesIn(QFileInfo(statePath).path());
#else
    return QFileInfo(statePath).dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
#endif
}

// backupsOf, among the `names` of its folder.
std::vector<Backup> backupsAmong(const QString& statePath, const QStringList& names)
{
    const QFileInfo state(statePath);
    const QDir folder = state.dir();
    const QString prefix = state.fileName() + QLatin1Char('.');
    struct Found {
        Backup backup;
        int number;
    };
    std::vector<Found> found;
    for (const QString& name : names) {
        if (!name.startsWith(prefix, Qt::CaseSensitive))
            continue;
        const auto match = namePattern().match(QStringView(name).mid(prefix.size()));
        if (!match.hasMatch())
            continue;
        const std::optional<QDateTime> made = timeIn(match.capturedView(1), !match.capturedView(2).isEmpty());
        if (!made)
            continue;
        Backup backup{folder.filePath(name), *made};
#ifdef Q_OS_UNIX
        struct stat st {};
        if (::lstat(files::native(backup.path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        backup.size = st.st_size;
        backup.modified = files::modifiedAt(st);
        backup.device = st.st_dev;
        backup.inode = st.st_ino;
#else
        const QFileInfo info(backup.path);
        if (!info.isFile() || info.isSymLink())
            continue;
        backup.size = info.size();
        backup.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
        found.push_back({std::move(backup), match.captured(3).isEmpty() ? 1 : match.captured(3).toInt()});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.backup.modified, a.backup.made, a.number) < std::tie(b.backup.modified, b.backup.made, b.number);
    });
    std::vector<Backup> backups;
    for (Found& f : found)
        backups.push_back(std::move(f.backup));
    return backups;
}

} // namespace

std::vector<Backup> backupsOf(const QString& statePath)
{
    return backupsAmong(statePath, namesBeside(statePath));
}

std::optional<QString> keepBackup(const QString& statePath, const QByteArray& bytes, unsigned mode, QString* error)
{
    const QFileInfo state(statePath);
    const QString stamp = now().toUTC().toString(timeFormat) + QLatin1Char('Z');
#ifdef Q_OS_UNIX
    using namespace files;
    // Written whole under a name no listing takes for a backup; a crash before it
    // has its name leaves a new file that a later Save keeping a backup removes.
    QString temporary;
    int code = 0;
    Handle copy(createBeside(statePath, &temporary, &code));
    const bool created = bool(copy);
    const auto fail = [&](int why) -> std::optional<QString> {
        copy.reset();
        if (created)
            ::unlink(native(temporary).constData());
        *error = why == ENAMETOOLONG ? nameTooLong() : systemError(why);
        return std::nullopt;
    };
    if (!copy || (code = saveStageFault(SaveStage::BackupCreated)) != 0)
        return fail(code);
    // The state file's permissions exactly (the mode asked for at creation is
    // narrowed by the umask), then its access list and attributes where they can
    // be given.
    if (::fchmod(copy.get(), mode & 07777) != 0)
        return fail(errno);
    {
        struct stat st {};
        QString ignored;
        const Handle original(openExisting(statePath, O_RDONLY, false, &ignored, &st));
        if (original)
            copyAttributes(original.get(), copy.get(), &ignored);
    }
    if ((code = saveStageFault(SaveStage::BackupModeSet)) != 0)
        return fail(code);
    if ((code = writeAndSync(copy.get(), bytes, SaveStage::BackupWritten, SaveStage::BackupSynced)) != 0)
        return fail(code);
    if (!copy.close())
        return fail(errno);

    // Its name: the first free one of that second, never over anything that is
    // there (a link, say) and never through it.
    QString path;
    bool linked = false;
    for (int number = 1; path.isEmpty() && number < 1000; ++number) {
        const QString candidate = state.dir().filePath(backupName(state.fileName(), stamp, number));
        code = nameExclusively(native(temporary), native(candidate), &linked);
        if (code == 0)
            path = candidate;
        else if (code != EEXIST)
            break;
    }
    if (path.isEmpty())
        return fail(code);
    saveStageFault(SaveStage::BackupNamed);
    if (linked && ::unlink(native(temporary).constData()) == 0)
        saveStageFault(SaveStage::BackupTemporaryRemoved);
    syncFolderOf(path);
    saveStageFault(SaveStage::BackupFolderSynced);
    return path;
#else
    Q_UNUSED(mode);
    const QString path = state.dir().filePath(backupName(state.fileName(), stamp, 1));
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        *error = QObject::tr("A file named %1 is already there.").arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        *error = copy.errorString();
        return std::nullopt;
    }
    return path;
#endif
}

void pruneBackups(const QString& statePath, const QString& kept)
{
    // One listing of the folder for both.
    const QStringList names = namesBeside(statePath);
    removeLeftovers(statePath, names);
    const std::vector<Backup> all = backupsAmong(statePath, names);
    qsizetype excess = qsizetype(all.size()) - keptBackups;
    for (const Backup& backup : all) {
        if (excess <= 0)
            break;
        if (backup.path == kept)
            continue;
        --excess;
#ifdef Q_OS_UNIX
        // Only the file listed, never one put in its place since.
        struct stat st {};
        const QByteArray name = files::native(backup.path);
        if (::lstat(name.constData(), &st) == 0 && isListed(st, backup) && ::unlink(name.constData()) == 0)
            saveStageFault(SaveStage::BackupPruned);
#else
        QFile::remove(backup.path);
#endif
    }
}

std::optional<QByteArray> readBackup(const Backup& backup, QString* error)
{
#ifdef Q_OS_UNIX
    using namespace files;
    struct stat st {};
    const Handle file(openExisting(backup.path, O_RDONLY, true, error, &st));
    if (!file) {
        if (QFileInfo(backup.path).isSymLink())
            *error = QObject::tr("It has been replaced by a link since the list was made.");
        return std::nullopt;
    }
    if (!isListed(st, backup)) {
        *error = QObject::tr("It has been replaced by another file since the list was made.");
        return std::nullopt;
    }
    int code = 0;
    std::optional<QByteArray> bytes = readFully(file.get(), largestStateFile, qsizetype(st.st_size), &code);
    if (!bytes)
        *error = systemError(code);
    return bytes;
#else
    QFile file(backup.path);
    if (QFileInfo(backup.path).isSymLink() || !file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return file.read(largestStateFile);
#endif
}

bool backedUpThisRun(const QString& statePath)
{
    return thisRun().contains(identity(statePath));
}

void markBackedUpThisRun(const QString& statePath)
{
    thisRun().insert(identity(statePath));
}

void forgetBackupOfThisRun(const QString& statePath)
{
    thisRun().remove(identity(statePath));
}

void forgetBackupsOfThisRun()
{
    thisRun().clear();
}

void setBackupClock(std::function<QDateTime()> clock)
{
    backupClock() = std::move(clock);
}

}
