#include "core/state_file.h"

#include "formats/state.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varnolith {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

namespace {

std::function<int(SaveStage)>& stageHook()
{
    static std::function<int(SaveStage)> hook;
    return hook;
}

QString missing(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        return QObject::tr("It is a link to a file that does not exist.");
    return QObject::tr("The file does not exist (it may have been removed or renamed).");
}

QString tooLarge(qint64 size)
{
    return QObject::tr("It is %1 MiB large; Varnolith opens state files of up to %2 MiB, and no state of "
                       "these consoles comes near that.")
        .arg(double(size) / (1024 * 1024), 0, 'f', 1)
        .arg(largestStateFile / (1024 * 1024));
}

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

#ifdef Q_OS_UNIX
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

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// A handle that closes itself.
class Handle {
public:
    explicit Handle(int fd = -1) : fd_(fd) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Closes, telling whether the system reported a failure (errno set).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Opens an existing regular file without blocking on a pipe and without making
// it the program's terminal; checks the kind on the open handle, in case the file
// was replaced after it was looked at.
int openExisting(const QString& path, int access, QString* error, struct stat* st)
{
    const int fd = ::open(native(path).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno == ENOENT ? missing(path) : systemError(errno);
        return -1;
    }
    QString problem = ::fstat(fd, st) != 0 ? systemError(errno) : kindOf(st->st_mode);
    if (problem.isEmpty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        problem = systemError(errno);
    if (!problem.isEmpty()) {
        ::close(fd);
        *error = problem;
        return -1;
    }
    return fd;
}

bool writeFully(int fd, const char* data, qsizetype size, qint64 at, int* code)
{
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

// Reads the whole of an open file, up to `limit` bytes; errno-style code on failure.
std::optional<QByteArray> readFully(int fd, qsizetype limit, int* code)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        if (bytes.size() + n > limit) {
            *code = EFBIG;
            return std::nullopt;
        }
        bytes.append(buffer, n);
    }
}

// The file a path names, following links: a link's target is what a Save replaces.
std::optional<QString> resolved(const QString& path, QString* error)
{
    char buffer[PATH_MAX];
    if (!::realpath(native(path).constData(), buffer)) {
        *error = errno == ENOENT ? missing(path) : systemError(errno);
        return std::nullopt;
    }
    return QFile::decodeName(buffer);
}

// The other way: in the file itself, only the bytes that differ.
Replacement patchInPlace(const QString& path, const QByteArray& before, const QByteArray& after,
                         const std::function<void()>& beforeClose)
{
    Replacement result;
    result.inPlace = true;
    struct stat st {};
    Handle file(openExisting(path, O_RDWR, &result.error, &st));
    if (!file)
        return result;
    int code = 0;
    const auto now = readFully(file.get(), largestStateFile, &code);
    if (!now) {
        result.error = systemError(code);
        return result;
    }
    if (*now != before) {
        result.error = QObject::tr("The file changed while it was being saved; another program is writing it.");
        return result;
    }

    // The runs of bytes that differ, as (start, length) in `after`.
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    const qsizetype common = std::min(before.size(), after.size());
    for (qsizetype i = 0; i < common;) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < common && before[i] != after[i])
            ++i;
        runs.emplace_back(start, i - start);
    }
    if (after.size() > common)
        runs.emplace_back(common, after.size() - common);

    bool ok = true;
    for (const auto& [start, length] : runs)
        if (!(ok = writeFully(file.get(), after.constData() + start, length, start, &code)))
            break;
    if (ok && after.size() < before.size() && ::ftruncate(file.get(), off_t(after.size())) != 0) {
        ok = false;
        code = errno;
    }
    if (ok && (code = saveStageFault(SaveStage::InPlaceWritten)) != 0)
        ok = false;
    if (ok && ::fsync(file.get()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        result.error = systemError(code);
        // Put back the bytes and the length the file had.
        bool restored = true;
        for (const auto& [start, length] : runs)
            if (start < before.size())
                restored = writeFully(file.get(), before.constData() + start,
                                      std::min(length, before.size() - start), start, &code)
                    && restored;
        restored = ::ftruncate(file.get(), off_t(before.size())) == 0 && restored;
        restored = ::fsync(file.get()) == 0 && restored;
        restored = file.close() && restored;
        result.outcome = restored ? WriteOutcome::Untouched : WriteOutcome::Damaged;
        return result;
    }
    if (beforeClose)
        beforeClose();
    if (!file.close()) {
        // The system may not have kept what was written: write the old bytes back.
        result.error = systemError(errno);
        Replacement back = patchInPlace(path, after, before, {});
        result.outcome = back.outcome == WriteOutcome::Written ? WriteOutcome::Untouched : WriteOutcome::Damaged;
        return result;
    }
    result.outcome = WriteOutcome::Written;
    return result;
}

// New files of earlier Saves of `target` that a crash left behind: regular files
// of that name, untouched for a while (never one a Save is writing now).
void removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-600);
    for (const QFileInfo& left : info.dir().entryInfoList({QStringLiteral(".%1.varnolith-*").arg(info.fileName())},
                                                          QDir::Files | QDir::Hidden | QDir::System))
        if (!left.isSymLink() && left.lastModified() < before)
            QFile::remove(left.filePath());
}

// A new file beside `target`, created exclusively and never through a link, for
// the new contents. -1 when the folder cannot take one.
int createBeside(const QString& target, QString* name, int* code)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = info.dir().filePath(QStringLiteral(".%1.varnolith-%2")
                                        .arg(info.fileName())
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
#endif

} // namespace

void setSaveStageHook(std::function<int(SaveStage)> hook)
{
    stageHook() = std::move(hook);
}

int saveStageFault(SaveStage stage)
{
    return stageHook() ? stageHook()(stage) : 0;
}

QString notAStateFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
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

FileFingerprint fingerprintOf(const QByteArray& bytes)
{
    return {bytes.size(), 0, hashOf(bytes)};
}

std::optional<FileContents> readStateFile(const QString& path, QString* error)
{
    // Looked at before opening: opening a pipe could wait for a writer forever.
    if (const QString problem = notAStateFile(path); !problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    FileContents contents;
#ifdef Q_OS_UNIX
    struct stat st {};
    Handle file(openExisting(path, O_RDONLY, error, &st));
    if (!file)
        return std::nullopt;
    if (st.st_size > largestStateFile) {
        *error = tooLarge(st.st_size);
        return std::nullopt;
    }
    int code = 0;
    auto bytes = readFully(file.get(), largestStateFile, &code);
    if (!bytes) {
        *error = code == EFBIG ? tooLarge(largestStateFile + 1) : systemError(code);
        return std::nullopt;
    }
    contents.bytes = std::move(*bytes);
    contents.fingerprint.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    contents.mode = st.st_mode & 07777;
#else
    QFile file(path);
    if (file.size() > largestStateFile) {
        *error = tooLarge(file.size());
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    contents.bytes = file.read(largestStateFile + 1);
    if (contents.bytes.size() > largestStateFile) {
        *error = tooLarge(contents.bytes.size());
        return std::nullopt;
    }
    contents.fingerprint.modified = QFileInfo(path).lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    contents.fingerprint.size = contents.bytes.size();
    contents.fingerprint.hash = hashOf(contents.bytes);
    return contents;
}

Replacement replaceStateFile(const QString& path, const QByteArray& before, const QByteArray& after,
                             const std::function<void()>& beforeClose)
{
    Replacement result;
#ifdef Q_OS_UNIX
    const auto target = resolved(path, &result.error);
    if (!target)
        return result;
    struct stat st {};
    if (::stat(native(*target).constData(), &st) != 0) {
        result.error = systemError(errno);
        return result;
    }
    if (const QString kind = kindOf(st.st_mode); !kind.isEmpty()) {
        result.error = kind;
        return result;
    }
    // A file the user may not write stays as it is, although its folder would let
    // a new file take its place.
    if (::access(native(*target).constData(), W_OK) != 0) {
        result.error = systemError(errno);
        return result;
    }
    // A file with other names would lose them if replaced: they would keep the old
    // contents. It is changed where it is instead.
    if (st.st_nlink > 1)
        return patchInPlace(*target, before, after, beforeClose);

    QString newName;
    int code = 0;
    Handle fresh(createBeside(*target, &newName, &code));
    if (fresh && (code = saveStageFault(SaveStage::NewFileCreated)) != 0) {
        fresh.reset();
        ::unlink(native(newName).constData());
    }
    if (!fresh) // the folder takes no new file (read-only, full, no permission)
        return patchInPlace(*target, before, after, beforeClose);

    // The state file's permissions, and its owner and group where the system lets
    // us give them.
    ::fchmod(fresh.get(), st.st_mode & 07777);
    if (::fchown(fresh.get(), st.st_uid, st.st_gid) != 0)
        (void)::fchown(fresh.get(), uid_t(-1), st.st_gid);
    bool ok = writeFully(fresh.get(), after.constData(), after.size(), 0, &code)
        && (code = saveStageFault(SaveStage::NewFileWritten)) == 0;
    if (ok && ::fsync(fresh.get()) != 0) {
        ok = false;
        code = errno;
    }
    ok = ok && (code = saveStageFault(SaveStage::NewFileSynced)) == 0;
    if (!ok) {
        // No room for a second copy, say: the state file has not been touched, and
        // changing it where it is needs no new room when its length stays.
        fresh.reset();
        ::unlink(native(newName).constData());
        Replacement inPlace = patchInPlace(*target, before, after, beforeClose);
        if (inPlace.outcome != WriteOutcome::Written && code != 0)
            inPlace.error = systemError(code);
        return inPlace;
    }
    if (::rename(native(newName).constData(), native(*target).constData()) != 0) {
        result.error = systemError(errno);
        ::unlink(native(newName).constData());
        return result;
    }
    saveStageFault(SaveStage::Renamed); // from here on the new file is the state file
    // The rename is lasting once the folder is synced. Should that fail, the
    // file in place is still whole, the old one or the new one.
    const Handle folder(::open(native(QFileInfo(*target).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.get());
    saveStageFault(SaveStage::FolderSynced);
    if (beforeClose)
        beforeClose();
    fresh.close();
    removeLeftovers(*target);
    result.outcome = WriteOutcome::Written;
    return result;
#else
    Q_UNUSED(before);
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(after) != after.size()) {
        result.error = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    if (beforeClose)
        beforeClose();
    result.outcome = WriteOutcome::Written;
    return result;
#endif
}

}
