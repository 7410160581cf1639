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
        connect(entry.window, &ChildWindow::mainWindowWanted, main_, &QWidget::show);
        emit built(key, entry.window);
    }
    entry.window->show();
    entry.window->raise();
    entry.window->activateWindow();
    main_->hide();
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
            entry.window->disconnect(main_);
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
