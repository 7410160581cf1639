#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>

// gpSP's states (the libretro core; the handheld firmwares' .st0 files are the same
// data).

namespace varnolith::formats {

namespace {

// ---- gpSP ------------------------------------------------------------------
//
// One BSON document of a fixed size: its length (LE32, the length included), then
// elements of a type byte, a name ended by a zero byte and a value, then a zero
// byte. gpSP writes the int32 "info-magic" first, then "info-version", then
// documents ("cpu", "memory", ...) and a binary "zpadding" that fills the document
// to its size. A binary value is its length (LE32), a subtype byte, the bytes.
// EWRAM 02000000-0203FFFF is the binary "memory.ewram". gpSP loads only a
// document of exactly this size, magic and version.

constexpr qsizetype gpspStateSize = 416 * 1024;
constexpr quint32 gpspMagic = 0x06BAC0DE;
constexpr quint32 gpspVersion = 0x00010004;
constexpr qsizetype ewramSize = 0x40000;
// Documents inside documents: gpSP nests three deep ("timers.0.count").
constexpr int deepestDocument = 8;

// What starts every gpSP state after the document's length: the int32 element
// "info-magic".
const QByteArray& gpspMark()
{
    static const QByteArray mark("\x10info-magic\0", 12);
    return mark;
}

enum BsonType : quint8 {
    Double = 0x01,
    String = 0x02,
    Document = 0x03,
    Array = 0x04,
    Binary = 0x05,
    Boolean = 0x08,
    Int32 = 0x10,
    Int64 = 0x12,
};

// The elements of the BSON document at `at`, which must end at `end`, added to
// `elements` with their names from the outermost document on ("memory.ewram"):
// where their values start, and how long the values are (a binary's bytes only).
bool bsonElements(const QByteArray& data, qsizetype at, qsizetype end, const QString& prefix, int depth,
                  Pieces& elements, QString* error)
{
    const auto damaged = [&](qsizetype where) {
        *error = QObject::tr("its BSON document is damaged at byte %1").arg(where);
        return false;
    };
    if (depth > deepestDocument)
        return damaged(at);
    const auto length = le32(data, at);
    if (!length || at + qsizetype(*length) != end || *length < 5 || data[end - 1] != '\0')
        return damaged(at);
    qsizetype p = at + 4;
    while (p < end - 1) {
        const quint8 type = quint8(data[p]);
        const qsizetype zero = data.indexOf('\0', p + 1);
        if (zero < 0 || zero >= end - 1)
            return damaged(p);
        const QString name = prefix + nameOf(data.mid(p + 1, zero - p - 1));
        const qsizetype value = zero + 1;
        qsizetype valueAt = value;
        quint64 size = 0;
        switch (type) {
        case Double:
        case Int64: size = 8; break;
        case Boolean: size = 1; break;
        case Int32: size = 4; break;
        case String: {
            const auto count = le32(data, value);
            if (!count || *count == 0)
                return damaged(p);
            valueAt = value + 4;
            size = *count;
            break;
        }
        case Binary: {
            const auto count = le32(data, value);
            if (!count)
                return damaged(p);
            valueAt = value + 5;
            size = *count;
            break;
        }
        case Document:
        case Array: {
            const auto count = le32(data, value);
            if (!count || !fits(value, *count, end - 1)
                || !bsonElements(data, value, value + qsizetype(*count), name + '.', depth + 1, elements, error))
                return error->isEmpty() ? damaged(p) : false;
            size = *count;
            break;
        }
        case 0: // the end of a document, before the end its length gives
            return damaged(p);
        default:
            *error = QObject::tr("its element %1 is of a kind (%2) that gpSP does not write").arg(name).arg(type);
            return false;
        }
        if (!fits(valueAt, size, end - 1))
            return damaged(p);
        elements.push_back({name, valueAt, qsizetype(size)});
        p = valueAt + qsizetype(size);
    }
    return p == end - 1 ? true : damaged(p);
}

} // namespace

std::optional<CoreState> readGpsp(const QByteArray& data, QString* error)
{
    if (data.mid(4, gpspMark().size()) != gpspMark())
        return std::nullopt;
    const auto magic = le32(data, 4 + gpspMark().size());
    if (!magic)
        return fail(error, QObject::tr("it is cut short"));
    if (*magic != gpspMagic)
        return fail(error, QObject::tr("its magic number is not gpSP's"));
    const auto length = le32(data, 0);
    if (*length > quint64(data.size()))
        return fail(error, QObject::tr("it is cut short"));
    if (*length < quint64(data.size()))
        return fail(error, QObject::tr("it holds more after its BSON document"));
    Pieces elements;
    if (!bsonElements(data, 0, data.size(), {}, 0, elements, error))
        return std::nullopt;

    const QString element = QObject::tr("element");
    const auto version = needed(elements, QStringLiteral("info-version"), element, error);
    if (!version)
        return std::nullopt;
    if (version->size != 4)
        return unexpectedSize(error, *version, element);
    if (le32(data, version->at) != gpspVersion)
        return fail(error, QObject::tr("it is of gpSP's state version %1, and Varnolith knows version %2")
                               .arg(*le32(data, version->at), 8, 16, QLatin1Char('0'))
                               .arg(gpspVersion, 8, 16, QLatin1Char('0')));
    if (data.size() != gpspStateSize)
        return fail(error, QObject::tr("it is %1 bytes long, and gpSP loads only states of %2 bytes")
                               .arg(data.size())
                               .arg(gpspStateSize));
    const auto ewram = needed(elements, QStringLiteral("memory.ewram"), element, error);
    if (!ewram)
        return std::nullopt;
    if (ewram->size != ewramSize)
        return unexpectedSize(error, *ewram, element);
    CoreState state{QStringLiteral("gpSP state"), Console::GameBoyAdvance, {{Memory::WorkRam, spanOf(*ewram)}}};
    state.version = QObject::tr("state version %1.%2").arg(gpspVersion >> 16).arg(gpspVersion & 0xFFFF);
    return state;
}

}
