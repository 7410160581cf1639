#pragma once

#include "core/child_window.h"

namespace varnolith {

// The short help that F1 opens from every window: how to open, load, save and
// restore state files, what a Save and its backups do, the legend of the
// editors' mark, the cheat export, which emulators' states each console's
// editors read, the licence and the project's address. Its facts are the
// README's (help_facts_test). Escape returns to the window it was opened from.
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
