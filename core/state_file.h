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

// A save-state file opened for one routine: single-byte reads and writes at
// positions counted from 1. Nothing but the bytes written changes; writing past
// the end extends the file, and the bytes in between read as 0.
class StateFile {
public:
    enum class Access { Read, ReadWrite };

    explicit StateFile(const QString& path);

    // Read access needs an existing file; read-write access creates a missing file
    // empty and never truncates an existing one. On failure error() says why.
    bool open(Access access);
    void close();

    qint64 size() const;

    // The byte at a position; nothing when the position lies past the end of the
    // file, or when the read fails (then error() is set).
    std::optional<quint8> read(int position);
    bool write(int position, quint8 value);
    bool truncate(qint64 size);

    QString error() const { return error_; }

private:
    bool fail(const QString& what);

    QFile file_;
    QString error_;
};

enum class WriteOutcome {
    Written,   // every write performed
    Untouched, // nothing performed, or everything performed put back as it was
    Damaged,   // a write failed part-way and not every byte could be put back
};

// Performs a list of writes in order on the file at `path`, all or nothing: when a
// write fails part-way, the bytes already written get their old values back and an
// extended file its old length. Unless everything was written, `error` receives
// the system's reason.
WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error);
// The same; when every write has been performed, `beforeClose` runs while the file
// is still open (a confirmation that holds the file until the user dismisses it),
// then the file is closed.
WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error,
                      const std::function<void()>& beforeClose);

}
