#include "app/about_window.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>

namespace varnolith {

AboutWindow::AboutWindow()
{
    setObjectName("Form2");
    setWindowTitle("About");

    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(":/about.png"));
    picture->setFixedSize(400, 218);
    setCentralWidget(picture);

    // Lies over the word "close" in the picture.
    auto* close = new QLabel(picture);
    close->setObjectName("Label1");
    close->setGeometry(16, 192, 49, 25);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tr("Close"));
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

}
