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

// Has the memory of the large buffers a Load or a Save frees (a whole file, an
// unpacked state) kept for the next ones rather than given back to the system at
// once: otherwise each new buffer of a few hundred KB is mapped afresh, and the
// first touch of every page of it costs more than unpacking and checking the
// state. Called once, at the start of the program.
void keepFreedBuffers();

// A state file read whole.
struct FileContents {
    QByteArray bytes;
    unsigned mode = 0644; // its permission bits
};

// Reads an existing regular file whole, never creating it and never waiting on a
// pipe or a device. A file larger than largestStateFile is refused with its size.
// On failure `error` says why, in the system's words where the system failed.
std::optional<FileContents> readStateFile(const QString& path, QString* error);

enum class WriteOutcome {
    Written,   // the new contents are in place and on disk
    Untouched, // nothing changed: the file is as it was (`error` says why)
    Damaged,   // the file changed and could not be put back as it was
    // Nothing was written: the file no longer holds what was read (another
    // program has written it).
    ChangedMeanwhile,
    // Nothing was written: a new file cannot take the state file's place, only a
    // change in the file itself can be made (`error` says why).
    OnlyInPlace,
};

struct Replacement {
    WriteOutcome outcome = WriteOutcome::Untouched;
    QString error;        // why, unless written
    bool inPlace = false; // written into the file itself
};

// Puts `after` in place of the state file at `path`, which held `before` when it
// was read. A path that is a link stays a link; the file it points to is changed.
//  - As a whole: a new file in the same folder (created exclusively, never through
//    a link), given the state file's owner, group, permissions, access list and
//    extended attributes, written, synced, then checked to be still the file read
//    and to hold `before`, renamed over the state file, the folder synced. A crash
//    at any moment leaves the old file or the new one, whole. Where the new file
//    cannot be made just like the old one (other hard links, another owner,
//    attributes that cannot be given, a folder that takes no new file or has no
//    room, a name too long) nothing is written and the outcome is OnlyInPlace.
//    An I/O error ends it, the state file untouched.
//  - With `inPlace`: in the file itself, checked to hold `before`, in one write
//    from the first byte that differs on, never shortening the file (a crash
//    between the write and the shortening would leave neither). A failure puts
//    back every old byte and the old length, checked by reading the file again.
// `beforeClose` runs once the new contents are in place and on disk, while the
// file is still open (a confirmation that holds the file until it is dismissed).
Replacement replaceStateFile(const QString& path, const QByteArray& before, const QByteArray& after,
                             const std::function<void()>& beforeClose = {}, bool inPlace = false);

// Writes a file whole that may not exist yet (an exported cheat file): a new file
// beside it, synced and renamed to its name. A name that is a link is refused,
// never written through; a regular file there is replaced and keeps its
// permissions. False with `error` saying why.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error);

// Removes the new files that crashed Saves of the state file at `path` left
// beside it: regular files of the user's own, named exactly as Varnolith names
// them for this file, untouched for ten minutes (never one a Save is writing now).
// `names`: what its folder holds, listed once for this and the backups' pruning.
void removeLeftovers(const QString& path, const QStringList& names);

// The moments of a Save's work on files, each right after one call of the
// system, for tests that make that call fail or end the program there.
enum class SaveStage {
    // A new file for the state
    NewFileCreated,
    NewFileOwned,
    NewFileModeSet,
    NewFileAttributesCopied,
    NewFileWritten,
    NewFileSynced,
    StateRechecked, // the state file read again, just before the rename
    Renamed,
    FolderSynced,
    NewFileClosed,
    // In the state file itself
    InPlaceOpened, // opened and read again, just before the write
    InPlaceWritten,
    InPlaceSynced,
    InPlaceClosed,
    // A backup
    BackupCreated,
    BackupModeSet,
    BackupWritten,
    BackupSynced,
    BackupNamed, // its final name given
    BackupTemporaryRemoved,
    BackupFolderSynced,
    // Clean-ups
    LeftoverRemoved,
    BackupPruned,
};
inline constexpr int saveStages = int(SaveStage::BackupPruned) + 1;

// Called at each stage; a non-zero system error code makes the call of that stage
// fail with it, where it can still fail (not after a rename, say). Tests only;
// nullptr removes it.
void setSaveStageHook(std::function<int(SaveStage)> hook);
// The hook's answer for a stage (0 without a hook).
int saveStageFault(SaveStage stage);
#ifdef Q_OS_UNIX
// Writes `bytes` whole into the open file from its start and syncs it, each step
// a stage: 0, or the system error code that stopped it.
int writeAndSync(int fd, const QByteArray& bytes, SaveStage written, SaveStage synced);
#endif

// The system's words for an error code ("No space left on device").
QString systemError(int code);

}
