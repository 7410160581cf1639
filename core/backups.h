#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace varnolith {

// Copies of a state file as it was before a run of the program first changed it,
// beside it in its folder, named after it and the time they were made, so that
// they sort by time: "game.state.2026-12-14T21-05-09.bak" (a second one within
// the same second gets "-2", ...).
inline constexpr int keptBackups = 10;

struct Backup {
    QString path;
    QDateTime made; // local time, from its name
    qint64 size = 0;
};

// The backups of the state file at `statePath`, oldest first. Only regular files
// count: a link or a folder of such a name is neither listed nor ever touched.
std::vector<Backup> backupsOf(const QString& statePath);

// Keeps `bytes` (the state file as it is now) as a new backup: a file created
// exclusively, never through a link, with the permissions `mode`, whole and on
// disk before this returns. Then removes the oldest backups beyond keptBackups.
// Gives the backup's path, or nothing with `error` saying why (in the system's
// words where the system failed).
std::optional<QString> keepBackup(const QString& statePath, const QByteArray& bytes, unsigned mode, QString* error);

// Whether this run of the program has kept a backup of that file (or been told to
// go on without one); the first Save that changes a file in a run keeps one.
bool backedUpThisRun(const QString& statePath);
void markBackedUpThisRun(const QString& statePath);
// Forgets what this run has backed up: the next Save behaves as a new run's first
// (tests, and a restore, which keeps the file it replaces).
void forgetBackupsOfThisRun();

// The clock that names backups; tests set one (nullptr restores the real one).
void setBackupClock(std::function<QDateTime()> clock);

}
