#pragma once

#include "core/child_window.h"

namespace varnolith {

// The About window: one picture with the version and credits, and over the word
// "close" at its lower left the label `Label1`; a click on it, Escape, Return or
// Space returns to the main window like an Exit. The picture's text is also its
// accessible description, for screen readers.
class AboutWindow : public ChildWindow {
    Q_OBJECT
public:
    AboutWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}
