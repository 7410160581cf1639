#include "core/state_file.h"

#include "core/file_calls.h"
#include "formats/state.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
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

QString tooLarge(qint64 size)
{
    return QObject::tr("It is %1 MiB large; Varnolith opens state files of up to %2 MiB, and no state of "
                       "these consoles comes near that.")
        .arg(double(size) / (1024 * 1024), 0, 'f', 1)
        .arg(largestStateFile / (1024 * 1024));
}

Replacement untouched(const QString& error)
{
    return {WriteOutcome::Untouched, error, false};
}

#ifdef Q_OS_UNIX
using namespace files;

// Why a new file cannot be made or written beside the state file where the
// failure means that the folder takes none (then only a change in place can be
// made); empty for a failure that ends the Save (an I/O error, say).
QString noNewFile(int code)
{
    switch (code) {
    case EROFS:
    case EACCES:
    case EPERM: return QObject::tr("its folder takes no new file (%1)").arg(systemError(code));
    case ENOSPC:
    case EDQUOT: return QObject::tr("there is no room for a new copy of it (%1)").arg(systemError(code));
    case ENAMETOOLONG: return QObject::tr("its name is too long for the new copy Varnolith writes beside it");
    default: return {};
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

// Puts back `before` from `first` on and the old length; whether the file, read
// again, holds it and it is on disk.
bool putBack(int fd, const QByteArray& before, qsizetype first)
{
    int code = 0;
    bool ok = writeFully(fd, before.constData() + first, before.size() - first, first, &code);
    ok = ::ftruncate(fd, off_t(before.size())) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    return ok && holds(fd, before, &code).value_or(false);
}

Replacement writeInPlace(const QString& target, const QByteArray& before, const QByteArray& after,
                         const std::function<void()>& beforeClose)
{
    Replacement result;
    result.inPlace = true;
    if (after.size() < before.size()) {
        result.error = QObject::tr("a file is never shortened where it is");
        return result;
    }
    struct stat st {};
    Handle file(openExisting(target, O_RDWR, true, &result.error, &st));
    if (!file)
        return result;
    // Another program may have written the file meanwhile: its write is not
    // written over unasked.
    int code = 0;
    const std::optional<bool> same = holds(file.get(), before, &code);
    if (same && !*same) {
        result.outcome = WriteOutcome::ChangedMeanwhile;
        return result;
    }
    if (!same || (code = saveStageFault(SaveStage::InPlaceOpened)) != 0) {
        result.error = systemError(code);
        return result;
    }
    // One write from the first byte that differs to the end: a crash before it
    // leaves the old file, after it the new one.
    qsizetype first = 0;
    while (first < before.size() && before[first] == after[first])
        ++first;
    bool ok = writeFully(file.get(), after.constData() + first, after.size() - first, first, &code)
        && (code = saveStageFault(SaveStage::InPlaceWritten)) == 0;
    if (ok && ::fsync(file.get()) != 0) {
        ok = false;
        code = errno;
    }
    ok = ok && (code = saveStageFault(SaveStage::InPlaceSynced)) == 0;
    if (!ok) {
        result.error = systemError(code);
        result.outcome = putBack(file.get(), before, first) ? WriteOutcome::Untouched : WriteOutcome::Damaged;
        return result;
    }
    if (beforeClose)
        beforeClose();
    if (!file.close())
        code = errno;
    if (code != 0 || (code = saveStageFault(SaveStage::InPlaceClosed)) != 0) {
        // The system may not have kept what was written: the old bytes go back.
        result.error = systemError(code);
        QString ignored;
        const Handle again(openExisting(target, O_RDWR, true, &ignored, &st));
        result.outcome = again && putBack(again.get(), before, first) ? WriteOutcome::Untouched : WriteOutcome::Damaged;
        return result;
    }
    result.outcome = WriteOutcome::Written;
    return result;
}

Replacement replaceWhole(const QString& target, const QByteArray& before, const QByteArray& after,
                         const std::function<void()>& beforeClose)
{
    Replacement result;
    const auto onlyInPlace = [&result](const QString& why) {
        result.outcome = WriteOutcome::OnlyInPlace;
        result.error = why;
        return result;
    };
    // The state file stays open: its attributes are copied from it, and it is read
    // again just before the rename.
    struct stat st {};
    const Handle state(openExisting(target, O_RDONLY, true, &result.error, &st));
    if (!state)
        return result;
    // A file the user may not write stays as it is, although its folder would let
    // a new file take its place.
    if (::access(native(target).constData(), W_OK) != 0)
        return untouched(systemError(errno));
    if (st.st_nlink > 1)
        return onlyInPlace(QObject::tr("it has other names (hard links), which would keep the old contents"));

    QString newName;
    int code = 0;
    Handle fresh(createBeside(target, &newName, &code));
    // From here on the new file goes again unless it takes the state file's place.
    const auto discard = [&] {
        if (fresh) {
            fresh.reset();
            ::unlink(native(newName).constData());
        }
    };
    const auto giveUp = [&](int why) {
        discard();
        const QString noRoom = noNewFile(why);
        return noRoom.isEmpty() ? untouched(systemError(why)) : onlyInPlace(noRoom);
    };
    if (!fresh)
        return giveUp(code);
    if ((code = saveStageFault(SaveStage::NewFileCreated)) != 0)
        return giveUp(code);

    // The state file's owner and group, where the system lets us give them; a
    // copy that would belong to someone else is not made.
    if (::fchown(fresh.get(), st.st_uid, st.st_gid) != 0)
        (void)::fchown(fresh.get(), uid_t(-1), st.st_gid);
    struct stat made {};
    if (::fstat(fresh.get(), &made) != 0)
        return giveUp(errno);
    if (made.st_uid != st.st_uid || made.st_gid != st.st_gid) {
        discard();
        return onlyInPlace(made.st_uid != st.st_uid
                               ? QObject::tr("it belongs to another user, and a new copy of it would belong to you")
                               : QObject::tr("it belongs to a group you are not in, and a new copy of it would not"));
    }
    if ((code = saveStageFault(SaveStage::NewFileOwned)) != 0)
        return giveUp(code);
    // The permissions (the mode asked for at creation is narrowed by the umask),
    // then the access list and the extended attributes.
    if (::fchmod(fresh.get(), st.st_mode & 07777) != 0)
        return giveUp(errno);
    if ((code = saveStageFault(SaveStage::NewFileModeSet)) != 0)
        return giveUp(code);
    QString why;
    if (copyAttributes(state.get(), fresh.get(), &why) && (code = saveStageFault(SaveStage::NewFileAttributesCopied)) != 0)
        why = QObject::tr("its extended attributes cannot be given to a new copy (%1)").arg(systemError(code));
    if (!why.isEmpty()) {
        discard();
        return onlyInPlace(why);
    }

    if ((code = writeAndSync(fresh.get(), after, SaveStage::NewFileWritten, SaveStage::NewFileSynced)) != 0)
        return giveUp(code);

    // Another program may have written the file meanwhile: its write is not
    // replaced unasked.
    struct stat now {};
    const std::optional<bool> same = holds(state.get(), before, &code);
    if (!same)
        return giveUp(code);
    if (!*same || ::stat(native(target).constData(), &now) != 0 || now.st_dev != st.st_dev
        || now.st_ino != st.st_ino) {
        discard();
        result.outcome = WriteOutcome::ChangedMeanwhile;
        return result;
    }
    if ((code = saveStageFault(SaveStage::StateRechecked)) != 0)
        return giveUp(code);

    if (::rename(native(newName).constData(), native(target).constData()) != 0)
        return giveUp(errno);
    // From here on the new file is the state file. The rename is lasting once the
    // folder is synced; should that fail, the file in place is still whole.
    saveStageFault(SaveStage::Renamed);
    syncFolderOf(target);
    saveStageFault(SaveStage::FolderSynced);
    if (beforeClose)
        beforeClose();
    fresh.close();
    saveStageFault(SaveStage::NewFileClosed);
    result.outcome = WriteOutcome::Written;
    return result;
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

#ifdef Q_OS_UNIX
int writeAndSync(int fd, const QByteArray& bytes, SaveStage written, SaveStage synced)
{
    int code = 0;
    if (!files::writeFully(fd, bytes.constData(), bytes.size(), 0, &code) || (code = saveStageFault(written)) != 0)
        return code;
    if (::fsync(fd) != 0)
        return errno;
    return saveStageFault(synced);
}
#endif

void keepFreedBuffers()
{
#ifdef __GLIBC__
    // Buffers below 16 MiB (every state these consoles' emulators write) come from
    // the heap and go back to it; up to 32 MiB free at its top stays there.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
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
        return QObject::tr("The file does not exist (it may have been removed or renamed).");
    if (info.isDir())
        return QObject::tr("It is a folder, not a file.");
    if (!info.isFile())
        return QObject::tr("It is not a regular file.");
    return {};
#endif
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
    const Handle file(openExisting(path, O_RDONLY, false, error, &st));
    if (!file)
        return std::nullopt;
    if (st.st_size > largestStateFile) {
        *error = tooLarge(st.st_size);
        return std::nullopt;
    }
    int code = 0;
    auto bytes = readFully(file.get(), largestStateFile, qsizetype(st.st_size), &code);
    if (!bytes) {
        *error = code == EFBIG ? tooLarge(largestStateFile + 1) : systemError(code);
        return std::nullopt;
    }
    contents.bytes = std::move(*bytes);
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
#endif
    return contents;
}

Replacement replaceStateFile(const QString& path, const QByteArray& before, const QByteArray& after,
                             const std::function<void()>& beforeClose, bool inPlace)
{
#ifdef Q_OS_UNIX
    QString error;
    const auto target = resolved(path, &error);
    if (!target)
        return untouched(error);
    const Replacement result
        = inPlace ? writeInPlace(*target, before, after, beforeClose) : replaceWhole(*target, before, after, beforeClose);
    // Beside the path the backups' pruning cleans up (removeLeftovers); beside the
    // file a link names, this.
    const QString folder = QFileInfo(*target).path();
    if (result.outcome == WriteOutcome::Written && folder != QFileInfo(path).absolutePath())
        removeLeftovers(*target, namesIn(folder));
    return result;
#else
    if (inPlace)
        return untouched(QObject::tr("files are not changed in place on this system"));
    {
        QFile now(path);
        if (!now.open(QIODevice::ReadOnly) || now.read(largestStateFile + 1) != before)
            return {WriteOutcome::ChangedMeanwhile, {}, false};
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(after) != after.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return untouched(error);
    }
    if (!file.commit())
        return untouched(file.errorString());
    if (beforeClose)
        beforeClose();
    return {WriteOutcome::Written, {}, false};
#endif
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    mode_t mode = 0;
    if (::lstat(native(path).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            *error = QObject::tr("It is a link; Varnolith writes through no link it has not made.");
            return false;
        }
        if (const QString kind = kindOf(st.st_mode); !kind.isEmpty()) {
            *error = kind;
            return false;
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        *error = systemError(errno);
        return false;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    QString newName;
    int code = 0;
    Handle fresh(createBeside(path, &newName, &code));
    bool ok = bool(fresh);
    if (ok && ::fchmod(fresh.get(), mode) != 0) {
        ok = false;
        code = errno;
    }
    ok = ok && writeFully(fresh.get(), bytes.constData(), bytes.size(), 0, &code);
    if (ok && ::fsync(fresh.get()) != 0) {
        ok = false;
        code = errno;
    }
    // A link planted meanwhile is replaced by the rename, never followed.
    if (ok && ::rename(native(newName).constData(), native(path).constData()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        if (fresh)
            ::unlink(native(newName).constData());
        *error = systemError(code);
        return false;
    }
    syncFolderOf(path);
    return true;
#else
    if (QFileInfo(path).isSymLink()) {
        *error = QObject::tr("It is a link; Varnolith writes through no link it has not made.");
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
#endif
}

void removeLeftovers(const QString& path, const QStringList& names)
{
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const time_t before = std::time(nullptr) - 600;
    for (const QString& name : names) {
        if (!isOwnNewFileName(name, info.fileName()))
            continue;
        const QByteArray left = native(folder.filePath(name));
        struct stat st {};
        if (::lstat(left.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && st.st_mtime < before && ::unlink(left.constData()) == 0)
            saveStageFault(SaveStage::LeftoverRemoved);
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(names);
#endif
}

}
