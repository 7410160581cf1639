#pragma once

class QWidget;

namespace varnolith {

// "Restore a Backup...": asks for a state file, shows its backups and puts the
// one chosen back in its place.
void restoreBackup(QWidget* parent);

}
