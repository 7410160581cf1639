#include "app/navigator.h"

#include <QApplication>

namespace varnolith {

Navigator::Navigator(QWidget* mainWindow)
    : QObject(mainWindow)
    , main_(mainWindow)
{
}

Navigator::~Navigator()
{
    closeAll();
}

void Navigator::add(const QString& key, std::function<ChildWindow*()> make)
{
    entries_[key].make = std::move(make);
}

void Navigator::open(const QString& key)
{
    auto it = entries_.find(key);
    if (it == entries_.end())
        return;
    Entry& entry = it->second;
    if (!entry.window) {
        entry.window = entry.make();
        connect(entry.window, &ChildWindow::mainWindowWanted, this,
                [this, window = entry.window.data()] { returnFrom(window); });
        emit built(key, entry.window);
    }
    entry.window->show();
    entry.window->raise();
    entry.window->activateWindow();
    main_->hide();
}

void Navigator::returnFrom(ChildWindow* leaving)
{
    // The help opened from an editor (F1) returns to the editor: the main window
    // comes back with the last window that leaves.
    for (const auto& [key, entry] : entries_)
        if (entry.window && entry.window != leaving && entry.window->isVisible())
            return;
    main_->show();
}

ChildWindow* Navigator::window(const QString& key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.window.data();
}

void Navigator::closeAll()
{
    for (auto& [key, entry] : entries_) {
        if (entry.window) {
            // Closing at the end must not bring the main window back.
            entry.window->disconnect(this);
            delete entry.window.data();
        }
    }
}

void Navigator::quit()
{
    closeAll();
    main_->hide();
    QApplication::quit();
}

}
