/*
 * Unix file calls for reading a state file and writing a new copy beside it. Each call works on
 * raw descriptors with positioned reads and writes, so the file offset never matters, and reports
 * failure as an errno code or as a sentence for the user. openExisting accepts regular files only;
 * readFully and holds read or compare whole contents; createBeside makes a uniquely named file in
 * the same folder, which isOwnNewFileName recognises afterwards. copyAttributes carries extended
 * attributes to the new file, and syncFolderOf flushes the folder's entries.
 */
#include "core/file_calls.h"

#ifdef Q_OS_UNIX

#include "core/state_file.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace varnolith::files {

QByteArray native(const QString& path)
{
    // Converts to the local file-name encoding so that non-ASCII names reach the system calls.
    return QFile::encodeName(path);
}

void Handle::reset()
{
    // Discards close's result; close() is the variant that reports it.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool Handle::close()
{
    // fd_ is cleared before closing, so the descriptor is never closed twice even when close
    // fails; an empty handle reports success.
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

// Empty only for a regular file; every other kind yields a sentence saying what it is.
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

QString missing(const QString& path)
{
    // Reached after open reported ENOENT, so a path that is itself a link points to nothing.
    if (QFileInfo(path).isSymLink())
        return QObject::tr("It is a link to a file that does not exist.");
    return QObject::tr("The file does not exist (it may have been removed or renamed).");
}

int openExisting(const QString& path, int access, bool noFollow, QString* error, struct stat* st)
{
    // O_NONBLOCK keeps opening a named pipe from waiting for a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. With noFollow, a final link makes open fail.
    const int fd = ::open(native(path).constData(),
                          access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) {
        *error = errno == ENOENT ? missing(path) : systemError(errno);
        return -1;
    }
    // fstat on the descriptor checks the object actually opened, not whatever the path names now.
    QString problem = ::fstat(fd, st) != 0 ? systemError(errno) : kindOf(st->st_mode);
    // Blocking mode is restored only after the object is known to be a regular file.
    if (problem.isEmpty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        problem = systemError(errno);
    if (!problem.isEmpty()) {
        ::close(fd);
        *error = problem;
        return -1;
    }
    return fd;
}

std::optional<QByteArray> readFully(int fd, qsizetype limit, qsizetype sizeHint, int* code)
{
    // Read straight into the array: one copy of the file, grown only when the file
    // grew since it was looked at.
    QByteArray bytes(std::min(std::max<qsizetype>(sizeHint, 0), limit) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                *code = EFBIG;
                return std::nullopt;
            }
            // Growth is capped at limit + 1 bytes, so filling that buffer means the file exceeds
            // the limit. With limit 1000, a 1001st byte read triggers EFBIG on the next pass.
            bytes.resize(std::min(done * 2 + 65536, limit + 1));
        }
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > limit) {
        *code = EFBIG;
        return std::nullopt;
    }
    bytes.truncate(done);
    return bytes;
}

std::optional<bool> holds(int fd, const QByteArray& expected, int* code)
{
    char buffer[64 * 1024];
    qsizetype done = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return std::nullopt;
        }
        if (n == 0)
            return done == expected.size();
        // A longer file fails here once a chunk overruns the expected bytes; a shorter one fails
        // at end-of-file through the size check. Example: expecting 10 bytes, a 12-byte file
        // returns 12 bytes at once, giving false.
        if (n > expected.size() - done || std::memcmp(buffer, expected.constData() + done, size_t(n)) != 0)
            return false;
        done += n;
    }
}

bool writeFully(int fd, const char* data, qsizetype size, qint64 at, int* code)
{
    // pwrite may write fewer bytes than asked, so data, size and offset advance until all are
    // written; a size of 0 succeeds at once.
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return false;
        }
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

namespace {

// Separates a state's name from the random digits; isOwnNewFileName looks for the same marker.
const QString newFileMark = QStringLiteral(".varnolith-");

} // namespace

int createBeside(const QString& path, QString* name, int* code)
{
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = info.dir().filePath(QStringLiteral(".%1%2%3")
                                        .arg(info.fileName(), newFileMark)
                                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(native(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            *code = errno;
            return -1;
        }
    }
    *code = EEXIST;
    return -1;
}

bool isOwnNewFileName(const QString& name, const QString& stateName)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9a-f]{8}$"));
    const QString prefix = QLatin1Char('.') + stateName + newFileMark;
    // Accepts only createBeside's exact form for this state, case-sensitively: for stateName
    // "a.st0", ".a.st0.varnolith-0012abcd" matches, while an uppercase digit or a ninth digit does
    // not.
    return name.startsWith(prefix, Qt::CaseSensitive) && digits.match(name.mid(prefix.size())).hasMatch();
}

QStringList namesIn(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(native(folder).constData());
    // A folder that cannot be opened gives the same empty list as an empty folder. Names come in
    // readdir's order, with "." and ".." dropped.
    if (!dir)
        return names;
    while (const struct dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names.push_back(QFile::decodeName(name));
    }
    ::closedir(dir);
    return names;
}

bool copyAttributes(int from, int to, QString* why)
{
#ifdef __linux__
    // A null buffer asks only for the size of the name list; a file system without attributes
    // counts as success with nothing copied.
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
        return true; // a file system that keeps none
    QByteArray names(std::max<ssize_t>(size, 0), '\0');
    if (size > 0)
        size = ::flistxattr(from, names.data(), size_t(names.size()));
    if (size < 0) {
        *why = QObject::tr("its extended attributes cannot be read (%1)").arg(systemError(errno));
        return false;
    }
    // The list holds names ended by NUL bytes, so splitting leaves an empty last piece, which is
    // skipped.
    for (const QByteArray& name : names.left(size).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t length = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (length >= 0) {
            value.resize(length);
            length = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        }
        // Keeps the failing call's errno before later calls overwrite it.
        int code = errno;
        if (length >= 0) {
            value.truncate(length);
            if (::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) == 0)
                continue;
            code = errno;
            // One the system gives every new file (a security label, say) may
            // already be the same.
            QByteArray there(value.size() + 1, '\0');
            const ssize_t n = ::fgetxattr(to, name.constData(), there.data(), size_t(there.size()));
            if (n == length && there.left(n) == value)
                continue;
        }
        *why = name == "system.posix_acl_access"
            ? QObject::tr("its access list cannot be given to a new copy (%1)").arg(systemError(code))
            : QObject::tr("its extended attribute %1 cannot be given to a new copy (%2)")
                  .arg(QString::fromLocal8Bit(name), systemError(code));
        return false;
    }
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    Q_UNUSED(why);
#endif
    return true;
}

void syncFolderOf(const QString& path)
{
    // Syncing the folder flushes its entries, so a file created or renamed there survives a crash.
    // Failures to open or sync are ignored.
    const int folder = ::open(native(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}

#endif
