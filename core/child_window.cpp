#include "core/child_window.h"

#include "core/prompter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace varnolith {

namespace {

bool userSettings = false;

QString placeKey(const QWidget& window)
{
    return QStringLiteral("windows/%1/geometry").arg(window.objectName());
}

// The places of windows hidden lately, not written yet: the settings file is
// written (and synced to disk) once the windows have settled, never while one
// of them opens or closes, and at the latest when the program ends.
QHash<QString, QByteArray>& unwrittenPlaces()
{
    static QHash<QString, QByteArray> places;
    return places;
}

void writePlaces()
{
    QHash<QString, QByteArray>& places = unwrittenPlaces();
    if (places.isEmpty())
        return;
    const std::unique_ptr<QSettings> settings = openSettings();
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        settings->setValue(it.key(), it.value());
    places.clear();
}

void writePlacesSoon()
{
    static bool scheduled = false;
    if (!qApp) {
        writePlaces();
        return;
    }
    if (scheduled)
        return;
    scheduled = true;
    static const bool atTheEnd = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &writePlaces);
        return true;
    }();
    Q_UNUSED(atTheEnd);
    QTimer::singleShot(1000, qApp, [] {
        scheduled = false;
        writePlaces();
    });
}

// The place remembered for `window`: waiting to be written, or in the settings.
std::optional<QByteArray> rememberedPlace(const QWidget& window)
{
    if (window.objectName().isEmpty())
        return std::nullopt;
    const QString key = placeKey(window);
    if (const auto unwritten = unwrittenPlaces().constFind(key); unwritten != unwrittenPlaces().cend())
        return *unwritten;
    if (const std::unique_ptr<QSettings> settings = openSettings(); settings->contains(key))
        return settings->value(key).toByteArray();
    return std::nullopt;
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
    // Still shown at the end of the program (the session ends, say). Whatever
    // waits is written now: this may be the end.
    if (isVisible())
        rememberPlace();
    writePlaces();
}

bool PlacedWindow::hasRememberedPlace() const
{
    return rememberedPlace(*this).has_value();
}

void PlacedWindow::showEvent(QShowEvent* event)
{
    // Before the window is mapped, so that it appears in its place. Without a
    // place set, a window shown again may be put elsewhere by the window manager.
    if (!event->spontaneous()) {
        const std::optional<QByteArray> place = rememberedPlace(*this);
        if (place)
            restoreGeometry(*place);
        keepOnScreen(place.has_value());
    }
    QMainWindow::showEvent(event);
}

void PlacedWindow::keepOnScreen(bool placed)
{
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    // The frame the window system adds is known once the window has been shown;
    // before, room is left for a generous one.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame = outer != inner ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                     outer.right() - inner.right(), outer.bottom() - inner.bottom())
                                          : QMargins(8, 40, 8, 8);
    // A window that can be resized (the help) is made to fit; the others fit by
    // their own means (EditorWindow::fitToScreen).
    const QSize most = room.size().shrunkBy(frame);
    if (width() > most.width() || height() > most.height())
        resize(size().boundedTo(most));
    // A place remembered on another screen, or with a smaller font, is moved in
    // as far as needed; a new window is placed by the window system.
    if (!placed)
        return;
    // The title bar stays on the screen before all else.
    const QRect wanted = inner.marginsAdded(frame);
    const QPoint shift(std::max(std::min(0, room.right() - wanted.right()), room.left() - wanted.left()),
                       std::max(std::min(0, room.bottom() - wanted.bottom()), room.top() - wanted.top()));
    if (!shift.isNull())
        move(pos() + shift);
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
    if (objectName().isEmpty())
        return;
    unwrittenPlaces().insert(placeKey(*this), saveGeometry());
    writePlacesSoon();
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
