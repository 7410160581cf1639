#include "app/converters.h"

#include "core/ansi.h"
#include "core/byte_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace varnolith {

std::optional<double> HexToDecimal(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    double sum = 0;
    double power = 1; // 16^k
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        const int digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0'
                                                                           : charToAnsi(c) - 55;
        sum += digit * power;
        power *= 16;
    }
    return sum;
}

QString showNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("ERROR");
    QString text = QString::number(value, 'g', 15);
    // The exponent form is written "E+19", not "e+19".
    return text.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString dec2hex(const QString& text)
{
    const auto n = textToWholeNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!n)
        return QStringLiteral("ERROR");
    return QString::number(static_cast<quint32>(static_cast<qint32>(*n)), 16).toUpper();
}

ConverterWindow::ConverterWindow(const QString& name, const QString& caption, const QString& inputCaption,
                                 const QString& outputCaption, const QString& picture)
{
    setObjectName(name);
    setWindowTitle(caption);

    auto frame = [&](const QString& frameName, const QString& frameCaption, const QString& boxName) {
        auto* box = new QGroupBox(frameCaption);
        box->setObjectName(frameName);
        auto* row = new QHBoxLayout(box);
        auto* icon = new QLabel;
        icon->setPixmap(QPixmap(picture));
        row->addWidget(icon);
        auto* edit = new QLineEdit;
        edit->setObjectName(boxName);
        edit->setMinimumWidth(180);
        row->addWidget(edit);
        return std::pair{box, edit};
    };
    auto [inputFrame, input] = frame("Frame1", inputCaption, "Text1");
    auto [outputFrame, output] = frame("Frame2", outputCaption, "Text2");
    input_ = input;
    output_ = output;

    auto* button = new QPushButton("Convert Address");
    button->setObjectName("Command1");
    connect(button, &QPushButton::clicked, this, [this] { output_->setText(convert(input_->text())); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(inputFrame);
    column->addWidget(outputFrame);
    column->addWidget(button);
    setCentralWidget(body);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

HexToDecWindow::HexToDecWindow()
    : ConverterWindow("Form76", "Hex2Dec", "Type in Hex Address:", "Dec Address will show up:", ":/hex.png")
{
}

QString HexToDecWindow::convert(const QString& input) const
{
    const auto value = HexToDecimal(input);
    return value ? showNumber(*value) : QString();
}

DecToHexWindow::DecToHexWindow()
    : ConverterWindow("Form78", "Dec2Hex", "Type in Dec Address:", "Hex Address will show up:", ":/dec.png")
{
}

QString DecToHexWindow::convert(const QString& input) const
{
    return dec2hex(input);
}

}
