#pragma once

#include <QFile>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace varnolith {

// One byte to put into a state file: a position counted from 1 and its value.
struct PlannedWrite {
    int position;
    quint8 value;
    friend bool operator==(const PlannedWrite&, const PlannedWrite&) = default;
};

// Why `path` cannot be a state file: it does not exist (or is a link to nothing),
// or it is a folder, a pipe, a device or a socket. Empty for an existing regular
// file. Looks without opening, so a pipe never blocks.
QString notAStateFile(const QString& path);

// A save-state file opened for one routine: single-byte reads and writes at
// positions counted from 1. Nothing but the bytes written changes; writing past
// the end extends the file, and the bytes in between read as 0.
class StateFile {
public:
    enum class Access { Read, ReadWrite };

    explicit StateFile(const QString& path);
    ~StateFile();
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    // Opens an existing regular file, never creating, truncating or blocking: a
    // missing file, a folder, a pipe, a device or a socket is refused. On failure
    // error() says why.
    bool open(Access access);
    // Makes the writes so far durable. False (with error()) when the system fails.
    bool sync();
    // False (with error()) when the system reports a failure at closing.
    bool close();

    qint64 size() const;

    // The byte at a position; nothing when the position lies past the end of the
    // file, or when the read fails (then error() is set).
    std::optional<quint8> read(int position);
    // The whole file; nothing when the read fails (then error() is set).
    std::optional<QByteArray> readAll();
    bool write(int position, quint8 value);
    bool truncate(qint64 size);

    QString error() const { return error_; }

private:
    bool fail(const QString& what);

    QFile file_;
    int handle_ = -1; // the system's handle where we opened it ourselves
    QString error_;
};

enum class WriteOutcome {
    Written,   // every write performed and on disk
    Untouched, // nothing performed, or everything performed put back as it was
    Damaged,   // the file changed and could not be put back as it was
};

// Performs a list of writes in order on the file at `path`, all or nothing, and
// makes them durable: when a write, the sync or the close fails, the bytes already
// written get their old values back and an extended file its old length. Unless
// everything was written, `error` receives the reason (never empty).
WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error);
// The same; when every write has been performed, `beforeClose` runs while the file
// is still open (a confirmation that holds the file until the user dismisses it),
// then the file is closed.
WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error,
                      const std::function<void()>& beforeClose);

// Before the first change of a file in a run of the program: copies it, as it is,
// to "<name>.bak" beside it, on disk before this returns (a later run's first copy
// replaces it). Later calls for the same file in the same run do nothing. On
// failure `error` says why and no copy is remembered.
bool backUpOnce(const QString& path, QString* error);
// The user chose to go on without a copy: later changes in this run ask no more.
void goOnWithoutBackUp(const QString& path);
// The name of the copy backUpOnce makes.
QString backupPath(const QString& path);

}
