#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace varnolith {

// Copies of a state file as it was before a run of the program first changed it
// (and before a Restore, or a Save over changes another program made), beside it
// in its folder, named after it and the time they were made, in UTC so that they
// sort by time: "game.state.2026-12-14T21-05-09Z.bak" (a second one within the
// same second gets "-2", ...). Earlier versions named them in local time, without
// the "Z"; they are listed too.
inline constexpr int keptBackups = 10;

struct Backup {
    QString path;
    QDateTime made; // from its name
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since 1970: its real age
    // The file that was listed: a Restore reads it and no other put in its place.
    quint64 device = 0;
    quint64 inode = 0;
};

// The user's own backups of the state file at `statePath`, oldest first by when
// they were written. Only regular files of the user's with exactly such a name
// count: a link, a folder or another user's file of such a name is neither listed
// nor ever touched.
std::vector<Backup> backupsOf(const QString& statePath);

// Keeps `bytes` (the state file as it is now) as a new backup with the
// permissions `mode` and, where they can be given, the state file's access list
// and extended attributes: written whole under a temporary name, synced, then
// given its name, never through a link and never over anything that is there.
// Gives the backup's path, or nothing with `error` saying why (in the system's
// words where the system failed). Removes no backup: see pruneBackups.
std::optional<QString> keepBackup(const QString& statePath, const QByteArray& bytes, unsigned mode, QString* error);

// Removes the oldest of the user's backups of that file beyond keptBackups, never
// `kept` (the one just made), and what crashed Saves left beside it
// (removeLeftovers).
void pruneBackups(const QString& statePath, const QString& kept);

// The contents of a backup as listed, read never through a link, and only from
// the very file that was listed. Nothing, with `error`, otherwise.
std::optional<QByteArray> readBackup(const Backup& backup, QString* error);

// Whether this run of the program has kept a backup of that file (or been told to
// go on without one); the first Save that changes a file in a run keeps one.
bool backedUpThisRun(const QString& statePath);
void markBackedUpThisRun(const QString& statePath);
// The next changing Save of that file keeps a backup again (after a Restore, whose
// state may be in no backup once the one it came from is pruned).
void forgetBackupOfThisRun(const QString& statePath);
// Forgets what this run has backed up: the next Save of any file behaves as a new
// run's first (tests).
void forgetBackupsOfThisRun();

// The clock that names backups; tests set one (nullptr restores the real one).
void setBackupClock(std::function<QDateTime()> clock);

}
