#pragma once

#include "core/child_window.h"

#include <QString>
#include <optional>

class QLineEdit;

namespace varnolith {

// The value of a hexadecimal text, computed in double precision from the last
// character to the first: "0".."9" count as digits, any other character as its
// code in the ANSI code page minus 55 ("A".."F" give 10..15, "a" gives 42, "G" 16,
// a space -23). No character is refused; an empty text gives nothing. A text too
// long for double precision gives infinity or not-a-number.
std::optional<double> HexToDecimal(const QString& text);

// A number as the converter shows it: whole numbers of up to 15 digits in plain
// digits, larger ones in exponent form with 15 significant digits
// ("1.84467440737096E+19"); a number beyond double precision shows as "ERROR".
QString showNumber(double value);

// The upper-case hexadecimal digits of a decimal text read as a signed 32-bit whole
// number (negative numbers in two's complement, -1 gives "FFFFFFFF"); "ERROR" when
// the text is not such a number.
QString dec2hex(const QString& text);

// Hex2Dec and Dec2Hex: an input box, an output box and "Convert Address".
class ConverterWindow : public ChildWindow {
    Q_OBJECT
protected:
    ConverterWindow(const QString& name, const QString& caption, const QString& inputCaption,
                    const QString& outputCaption, const QString& picture);
    virtual QString convert(const QString& input) const = 0;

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
