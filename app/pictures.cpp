#include "app/pictures.h"

#include <QGuiApplication>
#include <QIconEngine>

namespace varnolith {

namespace {

constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The program's icon, its files read when it is first drawn. Many window systems
// never draw it (they show the icon the desktop entry names): there the program
// starts without reading them.
class IconFiles final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        read().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // `size` in the screen's pixels: the icon read is asked for that many.
        return read().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return read().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : iconSizes)
                sizes << QSize(size, size);
        return sizes;
    }
    QIconEngine* clone() const override { return new IconFiles; }

private:
    const QIcon& read()
    {
        if (read_.isNull())
            for (int size : iconSizes)
                read_.addFile(QStringLiteral(":/icon-%1.png").arg(size), QSize(size, size));
        return read_;
    }

    QIcon read_;
};

} // namespace

QPixmap picture(const QString& name, const QSize& size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // On a screen of one pixel per point the picture itself is drawn: the larger
    // one is not read.
    if (ratio == 1.0) {
        const QPixmap pixmap(QStringLiteral(":/%1.png").arg(name));
        if (pixmap.size() == size)
            return pixmap;
    }
    QIcon icon;
    icon.addFile(QStringLiteral(":/%1.png").arg(name), size);
    icon.addFile(QStringLiteral(":/%1@2x.png").arg(name), size * 2);
    return icon.pixmap(size, ratio);
}

QIcon applicationIcon()
{
    // Made once: the program and its main window show the same, read once. Kept
    // to the end, never destroyed after the application that its pixmaps belong to.
    static const QIcon* const icon = new QIcon(new IconFiles);
    return *icon;
}

}
