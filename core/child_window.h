#pragma once

#include <QMainWindow>
#include <QSettings>
#include <memory>

namespace varnolith {

// The settings Varnolith keeps across runs: window places, recent files. The
// program keeps them with the user's settings once main() has called
// useUserSettings(); until then (in tests, tools) they go to a file of the
// process's own that is removed when it ends, so nothing else ever touches the
// user's.
std::unique_ptr<QSettings> openSettings();
void useUserSettings();

// A top-level window that comes back where it was: each time it is shown it takes
// the place (and, where it can be resized, the size) it had when it was last
// hidden, also in an earlier run, under its objectName. Nothing is remembered
// for a window without a name.
class PlacedWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PlacedWindow(QWidget* parent = nullptr);
    ~PlacedWindow() override;

    bool hasRememberedPlace() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rememberPlace();
    // Keeps the window within the screen's available room: a window larger than
    // it is made smaller where it can be, and a remembered place (`placed`)
    // moved in.
    void keepOnScreen(bool placed);
};

// A window opened from the main window: an editor, a converter or the About window.
// While it is shown the main window is hidden. Exit hides it and keeps its contents;
// the close box hides it and then closes it, which destroys its controls.
class ChildWindow : public PlacedWindow {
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
