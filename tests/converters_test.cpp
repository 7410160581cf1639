// The two address converters, through their windows.

#include "app/converters.h"
#include "support/harness.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

// Drives HexToDecWindow and DecToHexWindow through their controls and checks that hex2dec, dec2hex
// and HexToDecimal agree with what the windows show.
class ConvertersTest : public QObject {
    Q_OBJECT

    static QString run(ChildWindow& window, const QString& input)
    {
        // Types into Text1, presses Command1 and returns what Text2 shows.
        control<QLineEdit>(&window, "Text1")->setText(input);
        invoke(&window, "Command1");
        return textOf(&window, "Text2");
    }

private slots:
    // Up to twelve hex digits are shown as a whole number. From thirteen digits on, the result is
    // shown in exponent form with at most 15 significant digits: 16^13 − 1 = 4503599627370495 is
    // shown as 4.5035996273705E+15. Empty input or spaces alone show nothing, and any other
    // rejected input shows ERROR. That includes a value too large for a double and a very long
    // input whose value is just 1.
    void hexToDecimal_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("FF") << "FF" << "255";
        QTest::newRow("10") << "10" << "16";
        QTest::newRow("7FFF") << "7FFF" << "32767";
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("lower case") << "ff" << "255";
        QTest::newRow("mixed case") << "aA" << "170";
        QTest::newRow("0x prefix") << "0x1F" << "31";
        QTest::newRow("0X prefix") << "0XaB" << "171";
        QTest::newRow("spaces around") << "  1f " << "31";
        QTest::newRow("prefix and spaces") << " 0x10 " << "16";
        QTest::newRow("leading zeros") << "00FF" << "255";
        QTest::newRow("G") << "G" << "ERROR";
        QTest::newRow("letter after digits") << "1G" << "ERROR";
        QTest::newRow("space inside") << "F F" << "ERROR";
        QTest::newRow("prefix only") << "0x" << "ERROR";
        QTest::newRow("prefix twice") << "0x0x1" << "ERROR";
        QTest::newRow("sign") << "-1" << "ERROR";
        QTest::newRow("non-Latin digit") << QString::fromUtf8("\u0661") << "ERROR"; // Arabic-Indic one
        QTest::newRow("empty") << "" << "";
        QTest::newRow("spaces only") << "   " << "";
        QTest::newRow("twelve F") << QString(12, 'F') << "281474976710655";
        QTest::newRow("twelve f") << QString(12, 'f') << "281474976710655";
        QTest::newRow("thirteen F") << QString(13, 'F') << "4.5035996273705E+15";
        QTest::newRow("sixteen F") << QString(16, 'F') << "1.84467440737096E+19";
        QTest::newRow("beyond double precision") << QString(300, 'F') << "ERROR";
        QTest::newRow("very long") << QString(30000, '0') + "1" << "ERROR";
    }
    // Besides the window's output, checks that Text1 still holds the input and that hex2dec
    // returns the same text without a window.
    void hexToDecimal()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        HexToDecWindow window;
        QCOMPARE(window.objectName(), QString("Form76"));
        QCOMPARE(window.windowTitle(), QString("Hex2Dec"));
        QCOMPARE(run(window, input), shown);
        QCOMPARE(textOf(&window, "Text1"), input); // the input stays
        QCOMPARE(hex2dec(input), shown);
    }

    // HexToDecimal returns the value as a double, and std::nullopt for both empty and invalid
    // text.
    void hexToDecimalFunction()
    {
        QCOMPARE(HexToDecimal(""), std::nullopt);
        QCOMPARE(HexToDecimal("FF"), std::optional(255.0));
        QCOMPARE(HexToDecimal("a"), std::optional(10.0));
        QCOMPARE(HexToDecimal("G"), std::nullopt);
    }

    // Return in the input box converts; Escape closes the window like its close box.
    void keyboard_data()
    {
        QTest::addColumn<bool>("hexToDec");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Hex2Dec") << true << "ff" << "255";
        QTest::newRow("Dec2Hex") << false << "255" << "FF";
    }
    // Types the input key by key, and Return must convert it. Escape must then hide the window and
    // emit mainWindowWanted exactly once.
    void keyboard()
    {
        QFETCH(bool, hexToDec);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        // The cast gives both branches of the conditional the common type ChildWindow*.
        std::unique_ptr<ChildWindow> window(hexToDec ? static_cast<ChildWindow*>(new HexToDecWindow)
                                                     : new DecToHexWindow);
        // The spy must be attached before Escape is pressed to count the signal.
        QSignalSpy returned(window.get(), &ChildWindow::mainWindowWanted);
        window->show();
        auto* box = control<QLineEdit>(window.get(), "Text1");
        box->setFocus();
        QTest::keyClicks(box, input);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(textOf(window.get(), "Text2"), shown);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCOMPARE(returned.count(), 1);
    }

    // Beside each box, the picture of its base: the output's base beside the output.
    void picturesShowTheBase_data()
    {
        QTest::addColumn<bool>("hexToDec");
        QTest::addColumn<QString>("inputPicture");
        QTest::addColumn<QString>("outputPicture");
        QTest::newRow("Hex2Dec") << true << "hex" << "dec";
        QTest::newRow("Dec2Hex") << false << "dec" << "hex";
    }
    // Compares the picture in each frame's first QLabel with the resource image of the expected
    // base. Both are converted to the same pixel format so that the comparison depends only on the
    // pixels.
    void picturesShowTheBase()
    {
        QFETCH(bool, hexToDec);
        QFETCH(QString, inputPicture);
        QFETCH(QString, outputPicture);
        std::unique_ptr<ChildWindow> window(hexToDec ? static_cast<ChildWindow*>(new HexToDecWindow)
                                                     : new DecToHexWindow);
        auto pictureIn = [&](const char* frame) {
            return control<QGroupBox>(window.get(), frame)->findChild<QLabel*>()->pixmap().toImage();
        };
        auto expected = [](const QString& name) {
            return QImage(QStringLiteral(":/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QCOMPARE(pictureIn("Frame1").convertToFormat(QImage::Format_ARGB32_Premultiplied), expected(inputPicture));
        QCOMPARE(pictureIn("Frame2").convertToFormat(QImage::Format_ARGB32_Premultiplied), expected(outputPicture));
    }

    // Rounds halves to even and accepts the full signed 32-bit range. Negative numbers are shown
    // in two's complement, so -1 gives FFFFFFFF. Empty input shows ERROR here, unlike hex2dec,
    // which shows nothing.
    void decimalToHex_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("255") << "255" << "FF";
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("largest") << "2147483647" << "7FFFFFFF";
        QTest::newRow("half to even down") << "2.5" << "2";
        QTest::newRow("half to even up") << "3.5" << "4";
        QTest::newRow("spaces") << " 16 " << "10";
        QTest::newRow("negative") << "-1" << "FFFFFFFF";
        QTest::newRow("smallest") << "-2147483648" << "80000000";
        QTest::newRow("empty") << "" << "ERROR";
        QTest::newRow("letters") << "abc" << "ERROR";
        QTest::newRow("too large") << "2147483648" << "ERROR";
    }
    // The window's output and dec2hex on its own must give the same text.
    void decimalToHex()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        DecToHexWindow window;
        QCOMPARE(window.objectName(), QString("Form78"));
        QCOMPARE(window.windowTitle(), QString("Dec2Hex"));
        QCOMPARE(run(window, input), shown);
        QCOMPARE(dec2hex(input), shown);
    }
};

QTEST_MAIN(ConvertersTest)
#include "converters_test.moc"
