/*
 * Bounds-checked reads and writes of little- and big-endian integers, text cleaning for names and
 * titles, lookups of named pieces and a guess at a zlib stream's compression level, shared by the
 * format readers. Every integer read goes through the private helper `at`, which gives a null
 * pointer for any range outside the array, so each reader returns nothing instead of reading past
 * the end. le64 is built from two le32 reads, and the 32-bit writers fill bytes the caller has
 * already allocated. `only` and `needed` tell a missing piece from a duplicate by whether they set
 * `error`.
 */
#include "formats/reading.h"

#include "formats/zlib_codec.h"

#include <QObject>
#include <QtEndian>
#include <algorithm>

namespace varnolith::formats {

namespace {

// A pointer to `count` bytes from `at`, or null when they leave the array; the test is written as
// `count > size - at`, so no `at + count` sum can overflow. Example: size 10, at 8, count 4 gives
// 4 > 2, null.
const uchar* at(const QByteArray& bytes, qsizetype at, qsizetype count)
{
    if (at < 0 || count > bytes.size() - at)
        return nullptr;
    return reinterpret_cast<const uchar*>(bytes.constData()) + at;
}

} // namespace

std::optional<quint16> le16(const QByteArray& bytes, qsizetype i)
{
    const uchar* b = at(bytes, i, 2);
    if (!b)
        return std::nullopt;
    // `b[1] << 8` is done in int; the cast keeps the low 16 bits.
    return quint16(b[0] | b[1] << 8);
}

std::optional<quint32> le32(const QByteArray& bytes, qsizetype i)
{
    const uchar* b = at(bytes, i, 4);
    if (!b)
        return std::nullopt;
    // Each byte is widened to quint32 before shifting, so `b[3] << 24` cannot reach the sign bit
    // of an int.
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

std::optional<quint64> le64(const QByteArray& bytes, qsizetype i)
{
    const auto low = le32(bytes, i);
    const auto high = le32(bytes, i + 4);
    if (!low || !high)
        return std::nullopt;
    // Both halves must be present; a value with only its low half inside the array gives nothing.
    return quint64(*low) | quint64(*high) << 32;
}

std::optional<quint16> be16(const QByteArray& bytes, qsizetype i)
{
    const uchar* b = at(bytes, i, 2);
    if (!b)
        return std::nullopt;
    return quint16(b[0] << 8 | b[1]);
}

std::optional<quint32> be24(const QByteArray& bytes, qsizetype i)
{
    const uchar* b = at(bytes, i, 3);
    if (!b)
        return std::nullopt;
    return quint32(b[0]) << 16 | quint32(b[1]) << 8 | quint32(b[2]);
}

std::optional<quint32> be32(const QByteArray& bytes, qsizetype i)
{
    const uchar* b = at(bytes, i, 4);
    if (!b)
        return std::nullopt;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    // The four bytes from `at` must already exist; le32Bytes sizes its array first for this
    // reason.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

void putLe64(QByteArray& bytes, qsizetype at, quint64 value)
{
    putLe32(bytes, at, quint32(value));
    putLe32(bytes, at + 4, quint32(value >> 32));
}

void putBe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    // Most significant byte first: 0x12345678 becomes 12 34 56 78.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * (3 - i)));
}

QByteArray le32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    putLe32(bytes, 0, value);
    return bytes;
}

QByteArray be32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    putBe32(bytes, 0, value);
    return bytes;
}

std::nullopt_t fail(QString* error, const QString& why)
{
    *error = why;
    return std::nullopt;
}

bool fits(qsizetype at, quint64 length, qsizetype end)
{
    // `at <= end` is checked first, so `end - at` is never negative, and the length is compared as
    // quint64, so a 32-bit length read from a file cannot overflow. Example: at 8, length
    // 0xFFFFFFFF, end 100 gives false.
    return at >= 0 && at <= end && length <= quint64(end - at);
}

QString nameOf(QByteArray raw)
{
    // Only trailing zeros are dropped; a zero inside becomes '?', as do bytes at or above 0x80:
    // "A\0B" gives "A?B".
    while (raw.endsWith('\0'))
        raw.chop(1);
    for (char& c : raw)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    return QString::fromLatin1(raw);
}

QString shown(const QByteArray& bytes)
{
    QString text;
    for (char c : bytes)
        text += c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QChar(u'?');
    return text;
}

QString headerTitle(const QByteArray& bytes, qsizetype at, qsizetype size)
{
    // The field is cut at its first zero byte before unprintable bytes are replaced, then
    // `trimmed` removes the padding spaces.
    if (at < 0 || at + size > bytes.size())
        return {};
    return nameOf(paddedText(bytes, at, size)).trimmed();
}

QString advanceTitle(const QByteArray& bytes, qsizetype at)
{
    const QString title = headerTitle(bytes, at, 12);
    const QString code = headerTitle(bytes, at + 12, 4);
    // Twelve bytes of title, then four of code; with no code, the title stands alone.
    return code.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, code);
}

QString hexText(quint64 value, int digits)
{
    // The zeros pad to `digits`, and a wider value prints in full: hexText(0xABC, 8) gives
    // "00000ABC".
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

qsizetype sizeWithoutZerosAtEnd(const QByteArray& bytes)
{
    const char* const begin = bytes.constData();
    const char* end = begin + bytes.size();
    // Whole zero words are dropped first, then single bytes. Example: 20 bytes whose last 11 are
    // zero drop bytes 12-19 as a word, stop at the word 4-11, then drop bytes 11, 10 and 9 and
    // return 9.
    while (end - begin >= 8 && qFromUnaligned<quint64>(end - 8) == 0)
        end -= 8;
    while (end > begin && end[-1] == '\0')
        --end;
    return end - begin;
}

bool isDigits(const QByteArray& bytes, qsizetype at, qsizetype count)
{
    // A range outside the array is false; an empty range inside it is true.
    if (at < 0 || at + count > bytes.size())
        return false;
    return std::all_of(bytes.begin() + at, bytes.begin() + at + count, [](char c) { return c >= '0' && c <= '9'; });
}

QByteArray paddedText(const QByteArray& bytes, qsizetype at, qsizetype size)
{
    const QByteArray field = bytes.mid(at, size);
    const qsizetype end = field.indexOf('\0');
    // `mid` clips at the end of the array, so a field that runs past it gives the part that is
    // present.
    return end < 0 ? field : field.left(end);
}

std::optional<Piece> only(const Pieces& pieces, const QString& name, const QString& what, QString* error)
{
    std::optional<Piece> found;
    for (const Piece& piece : pieces) {
        if (piece.name != name)
            continue;
        // The scan goes on after a match so that a second piece of the same name is caught; with
        // no match, `error` is left untouched.
        if (found)
            return fail(error, QObject::tr("its %1 %2 appears twice").arg(name, what));
        found = piece;
    }
    return found;
}

std::optional<Piece> needed(const Pieces& pieces, const QString& name, const QString& what, QString* error)
{
    auto piece = only(pieces, name, what, error);
    // The message is added only when `only` set none, so a duplicate keeps its own message.
    if (!piece && error->isEmpty())
        *error = QObject::tr("it holds no %1 %2").arg(name, what);
    return piece;
}

bool holds(const Pieces& pieces, const QString& name)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) { return piece.name == name; });
}

std::nullopt_t unexpectedSize(QString* error, const Piece& piece, const QString& what)
{
    return fail(error, QObject::tr("its %1 %2 has an unexpected size").arg(piece.name, what));
}

MemorySpan spanOf(const Piece& piece)
{
    return {piece.at, piece.size};
}

int zlibLevel(const QByteArray& stream, const QByteArray& data)
{
    static const std::vector<int> classes[4] = {{0, 1}, {2, 3, 4, 5}, {6}, {7, 8, 9}};
    // The top two bits of the header's second byte are its level class: 0x9C gives class 2, so 6
    // is returned without compressing; 0xDA gives class 3, trying 7 and 8 before answering 9.
    const std::vector<int>& levels = classes[quint8(stream[1]) >> 6];
    for (int level : levels)
        if (level == levels.back() || zlib::deflate(data, level, zlib::Wrapping::Zlib) == stream)
            return level;
    return levels.back();
}

}
