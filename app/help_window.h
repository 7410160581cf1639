#pragma once

#include "core/child_window.h"

namespace varnolith {

// The short help that F1 opens from the main window: how to open, load, save and
// restore state files, the cheat export, which emulators' states each console's
// editors read, the licence and the project's address. Escape returns to the
// main window like an Exit.
class HelpWindow : public ChildWindow {
    Q_OBJECT
public:
    HelpWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The help's text (HTML).
QString helpText();

}
