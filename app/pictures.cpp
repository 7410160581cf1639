#include "app/pictures.h"

#include <QGuiApplication>

namespace varnolith {

QPixmap picture(const QString& name, const QSize& size)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/%1.png").arg(name), size);
    icon.addFile(QStringLiteral(":/%1@2x.png").arg(name), size * 2);
    return icon.pixmap(size, qApp ? qApp->devicePixelRatio() : 1.0);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int n : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon-%1.png").arg(n), QSize(n, n));
    return icon;
}

}
