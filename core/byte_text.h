#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace varnolith {

// How the program turns the text of a box into a number and back.
//
// A text is a whole number when, without the spaces around it, it is an optional
// sign, digits, and optionally the decimal separator (the user's, or a dot)
// followed by digits. A fraction is rounded to the nearest whole number, an exact
// half to the even neighbour (2.5 gives 2, 3.5 gives 4). `offset` is added before
// rounding, for boxes that show a value one less than the one stored.
// Anything else, or a result outside [min, max], gives nothing.
std::optional<qint64> textToWholeNumber(const QString& text, qint64 min, qint64 max, int offset = 0);

// The same rule with the range of a byte, 0 to 255.
std::optional<quint8> textToByte(const QString& text, int offset = 0);

// The decimal digits of a byte, without sign, spaces or leading zeros.
QString byteToText(quint8 value);

}
