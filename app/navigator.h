#pragma once

#include "core/child_window.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <map>

namespace varnolith {

// Which window exists and which one is shown. Every window opened from the main
// window is built on first use and after a close box, shown, and the main window
// hidden; Exit and the close box bring the main window back once no other of
// these windows is shown (the help, opened with F1 from an editor, returns to it).
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(QWidget* mainWindow);
    ~Navigator() override;

    // `make` builds the window's controls; for an editor it carries the editor's
    // document, which outlives every window built from it.
    void add(const QString& key, std::function<ChildWindow*()> make);
    bool has(const QString& key) const { return entries_.contains(key); }

    void open(const QString& key);
    // The window of an entry while its controls exist (shown or hidden), else null.
    ChildWindow* window(const QString& key) const;

    // Closes every window, shown, hidden or never opened, and ends the program.
    void quit();

signals:
    // The controls of an entry's window have just been built (at its first opening
    // and after a close box), before it is shown.
    void built(const QString& key, ChildWindow* window);

private:
    struct Entry {
        std::function<ChildWindow*()> make;
        QPointer<ChildWindow> window;
    };

    void closeAll();
    void returnFrom(ChildWindow* leaving);

    QWidget* main_;
    std::map<QString, Entry> entries_;
};

}
