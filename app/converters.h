#pragma once

#include "core/child_window.h"

#include <QString>
#include <optional>

class QLineEdit;

namespace varnolith {

// The value of a hexadecimal text, computed in double precision: the digits
// "0".."9", "A".."F" and "a".."f", after an optional "0x" or "0X", with spaces
// around them allowed. Nothing for an empty text (or spaces only) and for a text
// with any other character. A text too long for double precision gives infinity.
std::optional<double> HexToDecimal(const QString& text);

// What Hex2Dec shows for a text: its value as showNumber writes it, nothing for an
// empty text and "ERROR" for a text that is not a hexadecimal number.
QString hex2dec(const QString& text);

// A number as the converter shows it: whole numbers of up to 15 digits in plain
// digits, larger ones in exponent form with 15 significant digits
// ("1.84467440737096E+19"); a number beyond double precision shows as "ERROR".
QString showNumber(double value);

// The upper-case hexadecimal digits of a decimal text read as a signed 32-bit whole
// number (negative numbers in two's complement, -1 gives "FFFFFFFF"); "ERROR" when
// the text is not such a number.
QString dec2hex(const QString& text);

// Hex2Dec and Dec2Hex: an input box, an output box and "Convert Address", which
// Return in the input box also runs. Beside each box a small picture shows the base
// of its number. Escape closes the window like its close box.
class ConverterWindow : public ChildWindow {
    Q_OBJECT
protected:
    ConverterWindow(const QString& name, const QString& caption, const QString& inputCaption,
                    const QString& outputCaption, const QString& inputPicture, const QString& outputPicture);
    virtual QString convert(const QString& input) const = 0;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* input_;
    QLineEdit* output_;
};

class HexToDecWindow final : public ConverterWindow {
    Q_OBJECT
public:
    HexToDecWindow();

protected:
    QString convert(const QString& input) const override;
};

class DecToHexWindow final : public ConverterWindow {
    Q_OBJECT
public:
    DecToHexWindow();

protected:
    QString convert(const QString& input) const override;
};

}
