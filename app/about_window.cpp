/*
 * Shows a fixed-size About window: a picture with the build's version painted in, which also
 * carries the accessible text, and a small transparent label over the picture's drawn "close"
 * word. The window filters that label's mouse events and reads keys itself, and both paths end in
 * returnToMain.
 */
#include "app/about_window.h"

#include "app/pictures.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>

namespace varnolith {

namespace {

// The build's version macro is pasted in at compile time, so it has to be a string literal. The
// picture and the accessible description both use this one text.
const QString versionLine = QStringLiteral("Version " VARNOLITH_VERSION);

// The About picture with the program's version written in, so that the version
// has one source: the build.
QPixmap aboutPicture()
{
    QPixmap pixmap = picture("about", {400, 218});
    QPainter painter(&pixmap); // draws in the picture's 400 x 218 points at any density
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(QColor(0xf1, 0xfa, 0xee));
    // The line is centred in a band 24 high that starts 84 down and is as wide as the picture.
    painter.drawText(QRect(0, 84, 400, 24), Qt::AlignHCenter | Qt::AlignTop, versionLine);
    return pixmap;
}

} // namespace

AboutWindow::AboutWindow()
{
    setObjectName("Form2");
    setWindowTitle("About");

    auto* picture = new QLabel;
    picture->setPixmap(aboutPicture());
    picture->setFixedSize(400, 218);
    picture->setAccessibleName(tr("About Varnolith"));
    picture->setAccessibleDescription(QStringLiteral("Varnolith. %1. A save-state editor for emulator players, "
                                                     "by the Varnolith developers.")
                                          .arg(versionLine));
    setCentralWidget(picture);

    // Lies over the word "close" in the picture.
    auto* close = new QLabel(picture);
    close->setObjectName("Label1");
    close->setGeometry(16, 192, 49, 25);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close"));
    // Sends the label's events to eventFilter, which tells it apart from other watched objects by
    // the name Label1 set above.
    close->installEventFilter(this);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("Label1")) {
        returnToMain();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Keypad Enter reports KeypadModifier, so it counts as unmodified. These keys with Shift,
        // Ctrl or any other modifier go on to ChildWindow.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            returnToMain();
            return;
        }
        break;
    default:
        break;
    }
    ChildWindow::keyPressEvent(event);
}

}
