#pragma once

// For the benchmark's start-up runs (a developer's build, never the program as
// shipped): once a window has been painted for the first time, the program
// writes "shown" on its standard output and ends at once.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace varnolith {

inline void reportWhenShown(QWidget* window)
{
    class Watch final : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !seen_) {
                seen_ = true;
                // After the paint, and that of every control painted with it.
                QTimer::singleShot(0, [] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
            return false;
        }

    private:
        bool seen_ = false;
    };
    window->installEventFilter(new Watch(window));
}

}
