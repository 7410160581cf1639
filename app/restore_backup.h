#pragma once

#include "core/backups.h"

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace varnolith {

// "Restore a Backup...": asks for a state file, shows its backups (date, time,
// size, newest first) and puts the one chosen back in its place. The file as it
// is then is kept as a backup first, so a restore can itself be undone.
void restoreBackup(QWidget* parent);

// Puts a listed backup of the state file at `statePath` back in its place, as one
// Save (SaveTransaction), and tells the player how it went. No widget of its own.
void restoreFrom(QWidget* parent, const QString& statePath, const Backup& backup);

// Which of a file's backups to restore: an index into `backups` (oldest first),
// or nothing for Cancel. The program shows a list; tests put a script in place.
using BackupChooser = std::function<std::optional<std::size_t>(QWidget* parent, const QString& statePath,
                                                                const std::vector<Backup>& backups)>;
// nullptr restores the list.
void setBackupChooser(BackupChooser chooser);

}
