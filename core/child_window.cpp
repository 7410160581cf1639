#include "core/child_window.h"

#include "core/prompter.h"

#include <QCloseEvent>
#include <QTemporaryDir>

namespace varnolith {

namespace {

bool userSettings = false;

QString placeKey(const QWidget& window)
{
    return QStringLiteral("windows/%1/geometry").arg(window.objectName());
}

} // namespace

std::unique_ptr<QSettings> openSettings()
{
    if (userSettings)
        return std::make_unique<QSettings>(QSettings::UserScope, applicationName, applicationName);
    static QTemporaryDir own;
    return std::make_unique<QSettings>(own.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
}

void useUserSettings()
{
    userSettings = true;
}

PlacedWindow::PlacedWindow(QWidget* parent)
    : QMainWindow(parent)
{
}

PlacedWindow::~PlacedWindow()
{
    // Still shown at the end of the program (the session ends, say).
    if (isVisible())
        rememberPlace();
}

bool PlacedWindow::hasRememberedPlace() const
{
    return !objectName().isEmpty() && openSettings()->contains(placeKey(*this));
}

void PlacedWindow::showEvent(QShowEvent* event)
{
    // Before the window is mapped, so that it appears in its place. Without a
    // place set, a window shown again may be put elsewhere by the window manager.
    if (!event->spontaneous() && hasRememberedPlace())
        restoreGeometry(openSettings()->value(placeKey(*this)).toByteArray());
    QMainWindow::showEvent(event);
}

void PlacedWindow::hideEvent(QHideEvent* event)
{
    // A window minimised by the user is hidden spontaneously: its place stays.
    if (!event->spontaneous())
        rememberPlace();
    QMainWindow::hideEvent(event);
}

void PlacedWindow::rememberPlace()
{
    if (!objectName().isEmpty())
        openSettings()->setValue(placeKey(*this), saveGeometry());
}

ChildWindow::ChildWindow(QWidget* parent)
    : PlacedWindow(parent)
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
