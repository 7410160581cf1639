#pragma once

#include <QChar>
#include <QtGlobal>

namespace varnolith {

// The single-byte "ANSI" code page of the desktop the program was first written
// for (Windows-1252): codes 128 to 159 hold typographic characters, the rest match
// Latin-1. The five codes without a character map to the control characters of the
// same number, so every byte has a character and back.
QChar ansiToChar(quint8 code);

// The code of a character in that code page; a character it cannot show becomes
// '?' (63), as the desktop does.
quint8 charToAnsi(QChar c);

}
