// The two address converters, through their windows.

#include "app/converters.h"
#include "support/harness.h"

#include <QLineEdit>

using namespace varnolith;
using namespace varnolith::testing;

class ConvertersTest : public QObject {
    Q_OBJECT

    static QString run(ChildWindow& window, const QString& input)
    {
        control<QLineEdit>(&window, "Text1")->setText(input);
        invoke(&window, "Command1");
        return textOf(&window, "Text2");
    }

private slots:
    void hexToDecimal_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("FF") << "FF" << "255";
        QTest::newRow("10") << "10" << "16";
        QTest::newRow("7FFF") << "7FFF" << "32767";
        QTest::newRow("lower case a") << "aa" << "714"; // 42 x 16 + 42
        QTest::newRow("lower case f") << "ff" << "799"; // 47 x 16 + 47
        QTest::newRow("G") << "G" << "16";
        QTest::newRow("space") << " " << "-23";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("twelve F") << QString(12, 'F') << "281474976710655";
        QTest::newRow("thirteen F") << QString(13, 'F') << "4.5035996273705E+15";
        QTest::newRow("sixteen F") << QString(16, 'F') << "1.84467440737096E+19";
        QTest::newRow("beyond double precision") << QString(300, 'F') << "ERROR";
        QTest::newRow("very long") << QString(30000, '0') + "1" << "ERROR";
    }
    void hexToDecimal()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        HexToDecWindow window;
        QCOMPARE(window.objectName(), QString("Form76"));
        QCOMPARE(window.windowTitle(), QString("Hex2Dec"));
        QCOMPARE(run(window, input), shown);
        QCOMPARE(textOf(&window, "Text1"), input); // the input stays
    }

    void hexToDecimalFunction()
    {
        QCOMPARE(HexToDecimal(""), std::nullopt);
        QCOMPARE(HexToDecimal("FF"), std::optional(255.0));
        QCOMPARE(HexToDecimal("a"), std::optional(42.0));
    }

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
