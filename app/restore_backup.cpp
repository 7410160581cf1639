#include "app/restore_backup.h"

namespace varnolith {

void restoreBackup(QWidget*) {}

}
