/*
 * Converts between one-byte codes and characters: only codes 128 to 159 go through the table, and
 * every other code stands for the character of the same number, both ways.
 */
#include "core/ansi.h"

#include <array>

namespace varnolith {

namespace {

// Codes 128 to 159.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 128-135
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 136-143
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 144-151
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 152-159
};

} // namespace

QChar ansiToChar(quint8 code)
{
    if (code >= 128 && code < 160)
        return QChar(high[code - 128]);
    return QChar(static_cast<char16_t>(code));
}

quint8 charToAnsi(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128 || (u >= 160 && u < 256))
        return static_cast<quint8>(u);
    // A character outside those ranges is looked for in the table; its index plus 128 is its code,
    // so an entry found at index 0 gives 128.
    for (std::size_t i = 0; i < high.size(); ++i)
        if (high[i] == u)
            return static_cast<quint8>(128 + i);
    return '?';
}

}
