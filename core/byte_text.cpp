/*
 * Turns a box's text into a whole number without floating point. The sign, the whole digits and
 * the fraction digits are read apart, and the fraction is judged only as below, at or above one
 * half. The offset is added to the whole part, and the result is rounded to the even neighbour and
 * then checked against the range.
 */
#include "core/byte_text.h"

#include <QLocale>

namespace varnolith {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Where a fraction stands against one half, decided on its digits exactly.
enum class Fraction { None, BelowHalf, Half, AboveHalf };

// Judges on the first digit and on whether the rest are all zeros: "50" is Half, "51" and "6" are
// AboveHalf, "05" is BelowHalf and "00" is None.
Fraction classify(QStringView digits)
{
    if (digits.isEmpty())
        return Fraction::None;
    const bool restIsZero = [&] {
        for (QChar c : digits.mid(1))
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }();
    if (digits[0] > QLatin1Char('5') || (digits[0] == QLatin1Char('5') && !restIsZero))
        return Fraction::AboveHalf;
    if (digits[0] == QLatin1Char('5'))
        return Fraction::Half;
    return (digits[0] == QLatin1Char('0') && restIsZero) ? Fraction::None : Fraction::BelowHalf;
}

// For a negative number the floor moves one lower, so the part above the floor is one minus the
// fraction: below a half becomes above it, and a half stays a half.
Fraction mirror(Fraction f)
{
    switch (f) {
    case Fraction::BelowHalf: return Fraction::AboveHalf;
    case Fraction::AboveHalf: return Fraction::BelowHalf;
    default: return f;
    }
}

} // namespace

std::optional<qint64> textToWholeNumber(const QString& text, qint64 min, qint64 max, int offset)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < t.size() && isAsciiDigit(t[i]))
        ++i;
    const QStringView wholeDigits = QStringView(t).mid(wholeStart, i - wholeStart);
    if (wholeDigits.isEmpty())
        return std::nullopt;

    QStringView fractionDigits;
    if (i < t.size()) {
        const QString separator = QLocale().decimalPoint();
        qsizetype skip = 0;
        // The user's separator is tried before the dot, so "3,5" is read where the separator is a
        // comma, and "3.5" is read in any locale.
        if (QStringView(t).mid(i).startsWith(separator))
            skip = separator.size();
        else if (t[i] == QLatin1Char('.'))
            skip = 1;
        if (skip == 0)
            return std::nullopt;
        i += skip;
        const qsizetype fractionStart = i;
        while (i < t.size() && isAsciiDigit(t[i]))
            ++i;
        fractionDigits = QStringView(t).mid(fractionStart, i - fractionStart);
        // Digits must follow the separator and nothing may follow them: "3." and "3.5x" give
        // nothing, as does "3x", which has no separator.
        if (fractionDigits.isEmpty() || i != t.size())
            return std::nullopt;
    }

    // Beyond 15 digits no range the program uses can be met; keep the number small
    // enough that the arithmetic below cannot overflow.
    constexpr qint64 tooLarge = 1'000'000'000'000'000LL;
    qint64 whole = 0;
    for (QChar c : wholeDigits) {
        whole = whole * 10 + (c.unicode() - '0');
        // Clamped to 10^15, so whole + offset and the extra -1 below stay far inside qint64.
        if (whole >= tooLarge) {
            whole = tooLarge;
            break;
        }
    }

    // value = ±(whole + fraction) + offset = floor + part, with 0 <= part < 1.
    Fraction fraction = classify(fractionDigits);
    // Example: "-2.5" gives whole 2 and Half, so floor is 0 - 2 - 1 = -3 with the half kept;
    // "-2.3" also gives floor -3, with BelowHalf mirrored to AboveHalf.
    qint64 floor = 0;
    if (!negative) {
        floor = whole + offset;
    } else if (fraction == Fraction::None) {
        floor = offset - whole;
    } else {
        floor = offset - whole - 1;
        fraction = mirror(fraction);
    }
    qint64 result = floor;
    // Ties go to even: floor 2 with Half stays 2, and floor 3 becomes 4. The % test also holds for
    // negative floors, because -3 % 2 is -1, so "-2.5" ends at -2.
    if (fraction == Fraction::AboveHalf || (fraction == Fraction::Half && floor % 2 != 0))
        result = floor + 1;

    if (result < min || result > max)
        return std::nullopt;
    return result;
}

std::optional<quint8> textToByte(const QString& text, int offset)
{
    // The range 0 to 255 is checked before the cast, so the cast never wraps.
    const auto n = textToWholeNumber(text, 0, 255, offset);
    if (!n)
        return std::nullopt;
    return static_cast<quint8>(*n);
}

QString byteToText(quint8 value)
{
    return QString::number(value);
}

}
