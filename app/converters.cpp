/*
 * Holds the two number converters. Free functions turn hexadecimal text into a double and decimal
 * text into 32-bit hexadecimal. A shared window wires an input box, an output box and a Convert
 * button to a virtual convert. Hex2Dec and Dec2Hex differ only in their names, captions and
 * pictures, and in which free function convert calls.
 */
#include "app/converters.h"

#include "app/pictures.h"
#include "core/byte_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace varnolith {

namespace {

// The text without the spaces around it.
QStringView withoutSpaces(const QString& text)
{
    QStringView view(text);
    // Only the space character is stripped. A tab or other white space stays and later fails as a
    // digit.
    while (!view.isEmpty() && view.front() == QLatin1Char(' '))
        view = view.mid(1);
    while (!view.isEmpty() && view.back() == QLatin1Char(' '))
        view.chop(1);
    return view;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

std::optional<double> HexToDecimal(const QString& text)
{
    QStringView digits = withoutSpaces(text);
    if (digits.isEmpty())
        return std::nullopt;
    // The prefix is checked after trimming, and a bare "0x" leaves no digits and gives nothing.
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    if (digits.isEmpty())
        return std::nullopt;
    // Summed from the last digit to the first, as the converter always has, so that
    // long numbers round as before.
    double sum = 0;
    double power = 1; // 16^k
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int digit = hexDigit(digits[i]);
        if (digit < 0)
            return std::nullopt;
        // For "1F", 'F' adds 15 x 1 and then '1' adds 1 x 16, giving 31.
        sum += digit * power;
        power *= 16;
    }
    return sum;
}

QString hex2dec(const QString& text)
{
    // Blank input shows blank output rather than ERROR.
    if (withoutSpaces(text).isEmpty())
        return QString();
    const auto value = HexToDecimal(text);
    return value ? showNumber(*value) : QStringLiteral("ERROR");
}

QString showNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("ERROR");
    // Fifteen significant digits in fixed or exponent form, whichever 'g' picks: 255 gives "255",
    // and 2^64 gives "1.84467440737096e+19" before the upper-casing.
    QString text = QString::number(value, 'g', 15);
    // The exponent form is written "E+19", not "e+19".
    return text.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString dec2hex(const QString& text)
{
    const auto n = textToWholeNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!n)
        return QStringLiteral("ERROR");
    // The number is bounded to the signed 32-bit range and then reread as unsigned. -1 becomes
    // 4294967295, written "FFFFFFFF", and 255 gives "FF".
    return QString::number(static_cast<quint32>(static_cast<qint32>(*n)), 16).toUpper();
}

ConverterWindow::ConverterWindow(const QString& name, const QString& caption, const QString& inputCaption,
                                 const QString& outputCaption, const QString& inputPicture,
                                 const QString& outputPicture)
{
    setObjectName(name);
    setWindowTitle(caption);

    auto frame = [&](const QString& frameName, const QString& frameCaption, const QString& boxName,
                     const QString& base) {
        auto* box = new QGroupBox(frameCaption);
        box->setObjectName(frameName);
        auto* row = new QHBoxLayout(box);
        auto* icon = new QLabel;
        icon->setPixmap(picture(base, {32, 32}));
        row->addWidget(icon);
        auto* edit = new QLineEdit;
        edit->setObjectName(boxName);
        // Screen readers get the caption without its colon, such as "Type in Hex Address" for the
        // Hex2Dec input.
        edit->setAccessibleName(QString(frameCaption).remove(QLatin1Char(':')));
        edit->setMinimumWidth(180);
        row->addWidget(edit);
        return std::pair{box, edit};
    };
    auto [inputFrame, input] = frame("Frame1", inputCaption, "Text1", inputPicture);
    auto [outputFrame, output] = frame("Frame2", outputCaption, "Text2", outputPicture);
    input_ = input;
    output_ = output;

    auto* button = new QPushButton("Convert Address");
    button->setObjectName("Command1");
    // convert is virtual and runs only on a click, after construction has finished, so the
    // subclass's override is the one called.
    connect(button, &QPushButton::clicked, this, [this] { output_->setText(convert(input_->text())); });
    // Return in the input box clicks the button, so both paths run the same conversion.
    connect(input_, &QLineEdit::returnPressed, button, &QPushButton::click);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(inputFrame);
    column->addWidget(outputFrame);
    column->addWidget(button);
    setCentralWidget(body);
    // The window takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ConverterWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape with any modifier goes on to ChildWindow.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

HexToDecWindow::HexToDecWindow()
    : ConverterWindow("Form76", "Hex2Dec", "Type in Hex Address:", "Dec Address will show up:", "hex", "dec")
{
}

QString HexToDecWindow::convert(const QString& input) const
{
    return hex2dec(input);
}

DecToHexWindow::DecToHexWindow()
    : ConverterWindow("Form78", "Dec2Hex", "Type in Dec Address:", "Hex Address will show up:", "dec", "hex")
{
}

QString DecToHexWindow::convert(const QString& input) const
{
    return dec2hex(input);
}

}
