#pragma once

// The calls of the system that a Save and its backups are made of (Unix), shared
// by state_file.cpp and backups.cpp. Not for the rest of the program.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>

namespace varnolith::files {

QByteArray native(const QString& path);

// A handle that closes itself.
class Handle {
public:
    explicit Handle(int fd = -1) : fd_(fd) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset();
    // Closes, telling whether the system reported a failure (errno set).
    bool close();

private:
    int fd_;
};

// Why a file of that mode is no state file (a folder, a pipe, ...); empty for a
// regular file.
QString kindOf(mode_t mode);
// When a file was last modified, in nanoseconds since 1970.
inline qint64 modifiedAt(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}
// "The file does not exist", or that it is a link to nothing.
QString missing(const QString& path);

// Opens an existing regular file without blocking on a pipe, without making it the
// program's terminal and, with `noFollow`, not through a link; checks the kind on
// the open handle. -1 with `error` set on failure.
int openExisting(const QString& path, int access, bool noFollow, QString* error, struct stat* st);

// Reads the whole of an open file from its start, up to `limit` bytes (EFBIG
// beyond); `sizeHint` reserves room. Nothing, with an errno-style `code`, on failure.
std::optional<QByteArray> readFully(int fd, qsizetype limit, qsizetype sizeHint, int* code);
// Whether an open file holds exactly `expected`, read in pieces from its start.
// Nothing, with `code`, when it cannot be read.
std::optional<bool> holds(int fd, const QByteArray& expected, int* code);
// Writes all of `size` bytes at `at`; false with `code` on failure.
bool writeFully(int fd, const char* data, qsizetype size, qint64 at, int* code);

// A new file beside `path` for Varnolith's own use, ".NAME.varnolith-" and eight
// hexadecimal digits, created exclusively, never through a link, readable by the
// user only. -1 with `code` when the folder takes none.
int createBeside(const QString& path, QString* name, int* code);
// Whether `name` is one createBeside gives for a state file named `stateName`.
bool isOwnNewFileName(const QString& name, const QString& stateName);

// Gives the file `to` every extended attribute of `from`, its access list among
// them (Linux; elsewhere nothing to do). False, with `why`, for one that cannot be
// given.
bool copyAttributes(int from, int to, QString* why);

// The names in a folder but "." and "..", unsorted, read in one pass; none when
// it cannot be read.
QStringList namesIn(const QString& folder);

// Syncs the folder of `path`, so that a rename or a new name in it lasts.
void syncFolderOf(const QString& path);

}

#endif
