#include "core/state_file.h"

#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <QSet>
#include <map>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varnolith {

namespace {

#ifdef Q_OS_UNIX
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QObject::tr("It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QObject::tr("It is a named pipe, not a state file.");
    if (S_ISSOCK(mode))
        return QObject::tr("It is a socket, not a state file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QObject::tr("It is a device, not a state file.");
    if (!S_ISREG(mode))
        return QObject::tr("It is not a regular file.");
    return {};
}
#endif

QString missing(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        return QObject::tr("It is a link to a file that does not exist.");
    return QObject::tr("The file does not exist (it may have been removed or renamed).");
}

} // namespace

QString notAStateFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? missing(path) : systemError(errno);
    return kindOf(st.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return missing(path);
    if (info.isDir())
        return QObject::tr("It is a folder, not a file.");
    if (!info.isFile())
        return QObject::tr("It is not a regular file.");
    return {};
#endif
}

StateFile::StateFile(const QString& path)
    : file_(path)
{
}

StateFile::~StateFile()
{
    close();
}

bool StateFile::fail(const QString& what)
{
    error_ = what.isEmpty() ? QObject::tr("The system gave no reason.") : what;
    return false;
}

bool StateFile::open(Access access)
{
    error_.clear();
    const QString path = file_.fileName();
    // Looked at before opening: opening a pipe could wait for a writer forever.
    if (const QString problem = notAStateFile(path); !problem.isEmpty())
        return fail(problem);
    const auto mode = access == Access::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite | QIODevice::Unbuffered;
#ifdef Q_OS_UNIX
    // Never created, never blocking; checked again on the open handle in case the
    // file was replaced in between.
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int handle = ::open(QFile::encodeName(path).constData(), flags);
    if (handle < 0)
        return fail(errno == ENOENT ? missing(path) : systemError(errno));
    struct stat st {};
    QString problem = ::fstat(handle, &st) != 0 ? systemError(errno) : kindOf(st.st_mode);
    if (problem.isEmpty() && ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0)
        problem = systemError(errno);
    if (problem.isEmpty() && !file_.open(handle, mode, QFileDevice::DontCloseHandle))
        problem = file_.errorString();
    if (!problem.isEmpty()) {
        ::close(handle);
        return fail(problem);
    }
    handle_ = handle;
#else
    if (!file_.open(mode | QIODevice::ExistingOnly))
        return fail(file_.errorString());
#endif
    return true;
}

bool StateFile::sync()
{
#ifdef Q_OS_UNIX
    if (handle_ >= 0 && ::fsync(handle_) != 0)
        return fail(systemError(errno));
    return true;
#else
    return file_.flush() || fail(file_.errorString());
#endif
}

bool StateFile::close()
{
    if (!file_.isOpen())
        return true;
    file_.close();
#ifdef Q_OS_UNIX
    const int handle = std::exchange(handle_, -1);
    if (handle >= 0 && ::close(handle) != 0)
        return fail(systemError(errno));
#endif
    return true;
}

qint64 StateFile::size() const
{
    return file_.size();
}

std::optional<quint8> StateFile::read(int position)
{
    if (position < 1) {
        fail(QObject::tr("Position %1 lies before the start of the file.").arg(position));
        return std::nullopt;
    }
    if (position > file_.size())
        return std::nullopt;
    char c = 0;
    if (!file_.seek(position - 1) || file_.read(&c, 1) != 1) {
        fail(file_.errorString());
        return std::nullopt;
    }
    return static_cast<quint8>(c);
}

std::optional<QByteArray> StateFile::readAll()
{
    if (!file_.seek(0)) {
        fail(file_.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file_.readAll();
    if (bytes.size() != file_.size()) {
        fail(file_.errorString().isEmpty() ? QObject::tr("The file changed while it was being read.")
                                           : file_.errorString());
        return std::nullopt;
    }
    return bytes;
}

bool StateFile::write(int position, quint8 value)
{
    if (position < 1)
        return fail(QObject::tr("Position %1 lies before the start of the file.").arg(position));
    const char c = static_cast<char>(value);
    if (!file_.seek(position - 1) || file_.write(&c, 1) != 1)
        return fail(file_.errorString());
    return true;
}

bool StateFile::truncate(qint64 size)
{
    return file_.resize(size) || fail(file_.errorString());
}

namespace {

// Puts back the bytes a failed save wrote and the file's old length, and makes
// that durable; true when the file is as it was.
bool putBack(StateFile& file, const std::map<int, quint8>& originals, qint64 originalSize)
{
    bool restored = true;
    for (const auto& [position, value] : originals)
        restored = file.write(position, value) && restored;
    if (file.size() != originalSize)
        restored = file.truncate(originalSize) && restored;
    restored = file.sync() && restored;
    return file.close() && restored;
}

} // namespace

WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error)
{
    return writeAll(path, writes, error, {});
}

WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error,
                      const std::function<void()>& beforeClose)
{
    StateFile file(path);
    if (!file.open(StateFile::Access::ReadWrite)) {
        *error = file.error();
        return WriteOutcome::Untouched;
    }
    const qint64 originalSize = file.size();
    std::map<int, quint8> originals; // the bytes as they were, for positions inside the file

    for (const PlannedWrite& w : writes) {
        bool ok = true;
        if (w.position >= 1 && w.position <= originalSize && !originals.contains(w.position)) {
            const auto old = file.read(w.position);
            if (!old && file.error().isEmpty()) {
                // Another program cut the file short while this save ran: the file is
                // no longer what was loaded, whatever is put back.
                *error = QObject::tr("The file became shorter while it was being saved; another program "
                                     "is changing it.");
                putBack(file, originals, file.size());
                return WriteOutcome::Damaged;
            }
            ok = old.has_value();
            if (ok)
                originals[w.position] = *old;
        }
        if (ok)
            ok = file.write(w.position, w.value);
        if (!ok) {
            *error = file.error();
            return putBack(file, originals, originalSize) ? WriteOutcome::Untouched : WriteOutcome::Damaged;
        }
    }
    // On disk before anything is confirmed; a confirmation shown while the file is
    // open comes after the sync.
    bool done = file.sync();
    if (done && beforeClose)
        beforeClose();
    done = done && file.close();
    if (!done) {
        *error = file.error();
        // The bytes may not have reached the disk: write the old ones back.
        file.close();
        StateFile again(path);
        const bool restored = again.open(StateFile::Access::ReadWrite) && putBack(again, originals, originalSize);
        return restored ? WriteOutcome::Untouched : WriteOutcome::Damaged;
    }
    return WriteOutcome::Written;
}

namespace {

QSet<QString>& backedUp()
{
    static QSet<QString> paths;
    return paths;
}

QString identity(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

QString backupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

bool backUpOnce(const QString& path, QString* error)
{
    const QString id = identity(path);
    if (backedUp().contains(id))
        return true;
    StateFile original(path);
    if (!original.open(StateFile::Access::Read)) {
        *error = original.error();
        return false;
    }
    const auto bytes = original.readAll();
    if (!bytes) {
        *error = original.error();
        return false;
    }
    original.close();

    // Written whole under a temporary name, synced, then put in place.
    QSaveFile copy(backupPath(path));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(*bytes) != bytes->size() || !copy.commit()) {
        *error = copy.errorString().isEmpty() ? QObject::tr("The system gave no reason.") : copy.errorString();
        copy.cancelWriting();
        return false;
    }
    backedUp().insert(id);
    return true;
}

void goOnWithoutBackUp(const QString& path)
{
    backedUp().insert(identity(path));
}

}
