// The pictures on a high-density screen (a scale factor of 2), and the icon.

#include "app/about_window.h"
#include "app/converters.h"
#include "app/main_window.h"
#include "app/pictures.h"
#include "support/harness.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

using namespace varnolith;
using namespace varnolith::testing;

class PicturesTest : public QObject {
    Q_OBJECT

    static void sharp(QLabel* label, QSize size)
    {
        QVERIFY(label);
        const QPixmap pixmap = label->pixmap();
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), size * 2);
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
    }

    // Compares colours only (a picture painted on and one read from a file differ in
    // their recorded colour space).
    static bool samePixels(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    }

private slots:
    void everyPictureAlsoAtTwiceItsSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("banner") << "banner" << QSize(400, 97);
        QTest::newRow("about") << "about" << QSize(400, 218);
        QTest::newRow("hex") << "hex" << QSize(32, 32);
        QTest::newRow("dec") << "dec" << QSize(32, 32);
    }
    void everyPictureAlsoAtTwiceItsSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QCOMPARE(QImage(":/" + name + ".png").size(), size);
        QCOMPARE(QImage(":/" + name + "@2x.png").size(), size * 2);
        // The 2x drawing is taken, not the 1x one enlarged.
        const auto format = QImage::Format_ARGB32_Premultiplied;
        QCOMPARE(picture(name, size).toImage().convertToFormat(format),
                 QImage(":/" + name + "@2x.png").convertToFormat(format));
    }

    void windowsShowThe2xPictures()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        MainWindow main;
        sharp(control<QLabel>(&main, "Picture2"), {400, 97});
        AboutWindow about;
        sharp(qobject_cast<QLabel*>(about.centralWidget()), {400, 218});
        HexToDecWindow hex;
        sharp(control<QGroupBox>(&hex, "Frame1")->findChild<QLabel*>(), {32, 32});
        sharp(control<QGroupBox>(&hex, "Frame2")->findChild<QLabel*>(), {32, 32});
    }

    // The About picture has the version written in at run time: the line under the
    // name differs from the drawing without it.
    void aboutShowsTheVersion()
    {
        AboutWindow about;
        const QImage shown = qobject_cast<QLabel*>(about.centralWidget())->pixmap().toImage();
        const QImage drawn = QImage(":/about@2x.png").convertToFormat(shown.format());
        const QRect versionLine(0, 2 * 84, 800, 2 * 24);
        QVERIFY(!samePixels(shown.copy(versionLine), drawn.copy(versionLine)));
        const QRect rest(0, 2 * 110, 800, 2 * 108);
        QVERIFY(samePixels(shown.copy(rest), drawn.copy(rest)));
    }

    void iconAtEverySize()
    {
        const QList<QSize> sizes = applicationIcon().availableSizes();
        for (int n : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(sizes.contains(QSize(n, n)), qPrintable(QString::number(n)));
            // Drawn from its own file, pixel for pixel, also where one point is
            // two pixels.
            const auto format = QImage::Format_ARGB32_Premultiplied;
            const QImage drawn = QImage(QStringLiteral(":/icon-%1.png").arg(n)).convertToFormat(format);
            QVERIFY(samePixels(applicationIcon().pixmap(QSize(n, n), 1.0).toImage().convertToFormat(format), drawn));
            if (n > 16)
                QVERIFY(samePixels(applicationIcon().pixmap(QSize(n / 2, n / 2), 2.0).toImage().convertToFormat(format),
                                   drawn));
        }
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    PicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pictures_test.moc"
