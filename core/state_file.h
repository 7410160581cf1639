#pragma once

#include <QByteArray>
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

// What a Load keeps of a file to tell at Save whether another program has changed
// it since: its size, when it was last modified, and a hash of its bytes.
struct FileFingerprint {
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds since 1970
    QByteArray hash;

    // Whether the bytes differ (a new modification time alone changes nothing).
    bool sameContents(const FileFingerprint& other) const { return size == other.size && hash == other.hash; }
};

// The fingerprint of bytes about to be written (no modification time yet).
FileFingerprint fingerprintOf(const QByteArray& bytes);

// A state file read whole.
struct FileContents {
    QByteArray bytes;
    FileFingerprint fingerprint;
    unsigned mode = 0644; // its permission bits
};

// Reads an existing regular file whole, never creating it and never waiting on a
// pipe or a device. A file larger than largestStateFile is refused with its size.
// On failure `error` says why, in the system's words where the system failed.
std::optional<FileContents> readStateFile(const QString& path, QString* error);

enum class WriteOutcome {
    Written,   // the new contents are in place and on disk
    Untouched, // nothing changed: the file is as it was
    Damaged,   // the file changed and could not be put back as it was
};

struct Replacement {
    WriteOutcome outcome = WriteOutcome::Untouched;
    QString error;        // why, unless written
    bool inPlace = false; // written byte by byte into the file itself
};

// Puts `after` in place of the state file at `path`, which held `before` when it
// was read:
//  - as a whole: a new file in the same folder (created exclusively, never through
//    a link, with the state file's mode, and its owner and group where the system
//    allows), synced, renamed over the state file, the folder synced. A crash at
//    any moment leaves the old file or the new one, whole. A path that is a link
//    stays a link; the file it points to is replaced.
//  - where that cannot be done (the file has other hard links, or the folder
//    cannot take a new file): in the file itself, only the bytes that differ (and
//    its length), after checking it still holds `before`; on a failure the old
//    bytes and length are put back.
// `beforeClose` runs once the new contents are in place and on disk, while the
// file is still open (a confirmation that holds the file until it is dismissed).
Replacement replaceStateFile(const QString& path, const QByteArray& before, const QByteArray& after,
                             const std::function<void()>& beforeClose = {});

// The moments of a Save's work on files, for tests that make one of them fail or
// end the program there.
enum class SaveStage {
    NewFileCreated,
    NewFileWritten,
    NewFileSynced,
    Renamed,
    FolderSynced,
    InPlaceWritten, // in the file itself, before the sync
    BackupCreated,
    BackupWritten,
};

// Called at each stage; a non-zero system error code makes that stage fail with
// it. Tests only; nullptr removes it.
void setSaveStageHook(std::function<int(SaveStage)> hook);
// The hook's answer for a stage (0 without a hook).
int saveStageFault(SaveStage stage);

// The system's words for an error code ("No space left on device").
QString systemError(int code);

}
