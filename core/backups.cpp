#include "core/backups.h"

#include "core/state_file.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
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
    return backupClock() ? backupClock()() : QDateTime::currentDateTime();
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

// "game.state.2026-12-14T21-05-09.bak" and "…-2.bak": the time and the number.
QRegularExpression namePattern(const QString& stateName)
{
    return QRegularExpression(QStringLiteral("^%1\\.(\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d)(?:-(\\d+))?\\.bak$")
                                  .arg(QRegularExpression::escape(stateName)));
}

bool isRegularFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#else
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
#endif
}

} // namespace

std::vector<Backup> backupsOf(const QString& statePath)
{
    const QFileInfo state(statePath);
    const QRegularExpression pattern = namePattern(state.fileName());
    struct Found {
        Backup backup;
        int number;
    };
    std::vector<Found> found;
    const QStringList names = state.dir().entryList({state.fileName() + QStringLiteral(".*.bak")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const auto match = pattern.match(name);
        const QString path = state.dir().filePath(name);
        if (!match.hasMatch() || !isRegularFile(path))
            continue;
        const QDateTime made = QDateTime::fromString(match.captured(1), timeFormat);
        if (!made.isValid())
            continue;
        found.push_back({{path, made, QFileInfo(path).size()}, match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.backup.made != b.backup.made ? a.backup.made < b.backup.made : a.number < b.number;
    });
    std::vector<Backup> backups;
    for (Found& f : found)
        backups.push_back(std::move(f.backup));
    return backups;
}

std::optional<QString> keepBackup(const QString& statePath, const QByteArray& bytes, unsigned mode, QString* error)
{
    const QFileInfo state(statePath);
    const QString stamp = now().toString(timeFormat);
    QString path;
#ifdef Q_OS_UNIX
    int fd = -1;
    for (int number = 1; fd < 0 && number < 1000; ++number) {
        path = state.dir().filePath(number == 1 ? QStringLiteral("%1.%2.bak").arg(state.fileName(), stamp)
                                                : QStringLiteral("%1.%2-%3.bak").arg(state.fileName(), stamp).arg(number));
        // Never through a link, never over anything that is there: a name that is
        // taken, whatever it is, is passed by.
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode & 0666);
        if (fd < 0 && errno != EEXIST) {
            *error = systemError(errno);
            return std::nullopt;
        }
    }
    if (fd < 0) {
        *error = systemError(EEXIST);
        return std::nullopt;
    }
    // The mode asked for at creation is narrowed by the user's umask; the copy gets
    // exactly the state file's permissions.
    ::fchmod(fd, mode & 07777);
    int code = saveStageFault(SaveStage::BackupCreated);
    for (qsizetype done = 0; code == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            code = errno;
        else if (n > 0)
            done += n;
    }
    if (code == 0)
        code = saveStageFault(SaveStage::BackupWritten);
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0) {
        ::unlink(QFile::encodeName(path).constData());
        *error = systemError(code);
        return std::nullopt;
    }
    if (const int folder = ::open(QFile::encodeName(state.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#else
    Q_UNUSED(mode);
    path = state.dir().filePath(QStringLiteral("%1.%2.bak").arg(state.fileName(), stamp));
    if (QFileInfo::exists(path)) {
        *error = QObject::tr("A file named %1 is already there.").arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        *error = copy.errorString();
        return std::nullopt;
    }
#endif
    // The oldest beyond the number kept go; only regular files of the pattern count.
    const std::vector<Backup> all = backupsOf(statePath);
    for (std::size_t i = 0; i + keptBackups < all.size(); ++i)
        QFile::remove(all[i].path);
    return path;
}

bool backedUpThisRun(const QString& statePath)
{
    return thisRun().contains(identity(statePath));
}

void markBackedUpThisRun(const QString& statePath)
{
    thisRun().insert(identity(statePath));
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
