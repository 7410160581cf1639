#pragma once

// What the readers of formats/ share: numbers in byte arrays, bounds, and the
// named parts (chunks, blocks, fields, entries) most state formats are made of.

#include "formats/state.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace varnolith::formats {

// Little- and big-endian numbers in byte arrays. Reading past the end gives
// nothing.
std::optional<quint16> le16(const QByteArray& bytes, qsizetype at);
std::optional<quint32> le32(const QByteArray& bytes, qsizetype at);
std::optional<quint64> le64(const QByteArray& bytes, qsizetype at);
std::optional<quint16> be16(const QByteArray& bytes, qsizetype at);
std::optional<quint32> be24(const QByteArray& bytes, qsizetype at);
std::optional<quint32> be32(const QByteArray& bytes, qsizetype at);
void putLe32(QByteArray& bytes, qsizetype at, quint32 value);
void putLe64(QByteArray& bytes, qsizetype at, quint64 value);
void putBe32(QByteArray& bytes, qsizetype at, quint32 value);
QByteArray le32Bytes(quint32 value);
QByteArray be32Bytes(quint32 value);

// What a reader answers when the data is of its kind but cannot be used: sets
// `error` and converts to any empty optional.
std::nullopt_t fail(QString* error, const QString& why);

// Whether `length` bytes from `at` on end at `end` or before.
bool fits(qsizetype at, quint64 length, qsizetype end);

// A name read from a state, for comparing and for messages: without the zero
// bytes that pad it, anything unprintable shown as "?".
QString nameOf(QByteArray raw);
// Bytes of a file as a message shows them: printable ASCII as it is, else '?'.
QString shown(const QByteArray& bytes);
// A title that a state copies from a cartridge's header: the `size` bytes from
// `at` up to the first zero byte, anything unprintable shown as "?", without the
// spaces that pad it. Empty where the data ends before them.
QString headerTitle(const QByteArray& bytes, qsizetype at, qsizetype size);
// The title and game code that a state copies from a Game Boy Advance cartridge's
// header (00A0-00AF) to `at`: "VARNOLITHGBA (AVRE)".
QString advanceTitle(const QByteArray& bytes, qsizetype at);
// A number in upper-case hexadecimal of `digits` digits ("0C7336E5").
QString hexText(quint64 value, int digits);
// Whether `count` bytes from `at` are decimal digits.
bool isDigits(const QByteArray& bytes, qsizetype at, qsizetype count);
// The size of `bytes` without the zero bytes at its end (the padding some cores
// add), found a word at a time: states of a megabyte end in long runs of zeros.
qsizetype sizeWithoutZerosAtEnd(const QByteArray& bytes);
// The text of a fixed-size field padded with zero bytes: up to the first zero.
QByteArray paddedText(const QByteArray& bytes, qsizetype at, qsizetype size);

// A named part of a state (a chunk, field or entry): where its data starts, and
// how long it is.
struct Piece {
    QString name;
    qsizetype at;
    qsizetype size;
};
using Pieces = std::vector<Piece>;

// The part called `name` (`what` says what kind of part it is, for messages), if
// there is one. Two of them leave it open which one the emulator loads: nothing,
// with `error` set.
std::optional<Piece> only(const Pieces& pieces, const QString& name, const QString& what, QString* error);
// The same, for a part that the state must hold.
std::optional<Piece> needed(const Pieces& pieces, const QString& name, const QString& what, QString* error);
bool holds(const Pieces& pieces, const QString& name);
std::nullopt_t unexpectedSize(QString* error, const Piece& piece, const QString& what);
MemorySpan spanOf(const Piece& piece);

// The level a zlib stream of `data` was made at: of the levels its header's class
// names, the one that makes the same bytes, else the class's usual level (last).
// Written back at it, unchanged data comes out as the emulator wrote it.
int zlibLevel(const QByteArray& stream, const QByteArray& data);

}
