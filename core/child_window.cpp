#include "core/child_window.h"

#include <QCloseEvent>

namespace varnolith {

ChildWindow::ChildWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void ChildWindow::returnToMain()
{
    emit mainWindowWanted();
    hide();
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    // A close is never refused.
    returnToMain();
    event->accept();
}

}
