#pragma once

#include <QMainWindow>

namespace varnolith {

// A window opened from the main window: an editor, a converter or the About window.
// While it is shown the main window is hidden. Exit hides it and keeps its contents;
// the close box hides it and then closes it, which destroys its controls.
class ChildWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);

public slots:
    // Shows the main window, then hides this one, keeping everything as it is.
    void returnToMain();

signals:
    void mainWindowWanted();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}
