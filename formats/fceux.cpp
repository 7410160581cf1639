#include "formats/deflate_patch.h"
#include "formats/readers.h"
#include "formats/reading.h"
#include "formats/zlib_codec.h"

#include <QObject>
#include <algorithm>

// The states of FCEUX and FCEUmm: one body of chunks behind two headers.

namespace varnolith::formats {

namespace {

// ---- FCEUX and FCEUmm ------------------------------------------------------
//
// A 16-byte header, then a body that is a row of chunks (a type byte and a length);
// those of the CPU (1) and the cartridge board (0x10) hold entries: a four-byte
// tag (padded with zero bytes), a length, the data.
//
// FCEUX's header: "FCSX", the length of the body, the emulator's version, and the
// length of the body compressed with zlib (FFFFFFFF when it is stored as it is).
// FCEUmm's: "FCS" FF, the length of the body, the emulator's version, four zero
// bytes; its body is never compressed. The states of old FCE Ultra and FCEUX
// versions have "FCS" and a version byte other than FF: they are not read.
//
// The emulators load an entry only where its tag and its length both match those
// of a field they know, and skip any other without a word: the CPU's RAM is read
// only from a 0x800-byte "RAM" entry in the CPU chunk.

constexpr qsizetype fceuHeader = 16;
constexpr quint32 fceuxStored = 0xFFFFFFFF;
const QByteArray fceummMark("FCS\xff", 4);

// The emulator's version in the header, a number of the form 20605 for 2.6.5 (and
// 9813 for FCEUmm's 0.98.13).
QString fceuVersion(const QByteArray& data)
{
    const quint32 number = *le32(data, 8);
    return QStringLiteral("%1.%2.%3").arg(number / 10000).arg(number / 100 % 100).arg(number % 100);
}

// The console's memories in the body after a header of either emulator.
std::optional<CoreState> fceuState(const QByteArray& data, const QString& format, QString* error)
{
    Pieces entries;
    for (qsizetype at = fceuHeader; at < data.size();) {
        const int type = quint8(data[at]);
        const auto length = le32(data, at + 1);
        if (!length || !fits(at + 5, *length, data.size()))
            return fail(error, QObject::tr("its chunk %1 is cut short").arg(type));
        const qsizetype end = at + 5 + qsizetype(*length);
        if (type == 1 || type == 0x10) {
            const QString chunk = type == 1 ? QStringLiteral("CPU/") : QStringLiteral("board/");
            for (qsizetype p = at + 5; p < end;) {
                const QString name = chunk + nameOf(data.mid(p, 4));
                const auto size = le32(data, p + 4);
                if (!fits(p, 8, end) || !size || !fits(p + 8, *size, end))
                    return fail(error, QObject::tr("its %1 entry is cut short").arg(name));
                entries.push_back({name, p + 8, qsizetype(*size)});
                p += 8 + qsizetype(*size);
            }
        }
        at = end;
    }

    const QString entry = QObject::tr("entry");
    const auto ram = needed(entries, QStringLiteral("CPU/RAM"), entry, error);
    if (!ram)
        return std::nullopt;
    if (ram->size != 0x800)
        return unexpectedSize(error, *ram, entry);
    CoreState state{format, Console::Nintendo, {{Memory::WorkRam, spanOf(*ram)}}};
    state.version = fceuVersion(data);
    const auto wram = only(entries, QStringLiteral("board/WRAM"), entry, error);
    if (!error->isEmpty())
        return std::nullopt;
    if (wram && wram->size > 0)
        state.memories[Memory::CartridgeRam] = spanOf(*wram);
    return state;
}

// The FCSX header and body; the layer itself hands on the stored form of the file.
class FceuxLayer final : public Layer {
public:
    // `packed`: the body's compressed stream as read, `body` what it unpacked to.
    FceuxLayer(std::optional<int> level, QByteArray packed, QByteArray body)
        : level_(level)
        , packed_(std::move(packed))
        , body_(std::move(body))
    {
    }
    QString name() const override { return QStringLiteral("FCEUX"); }
    bool compresses() const override { return level_.has_value(); }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        if (!inner.startsWith("FCSX") || inner.size() < fceuHeader)
            return fail(error, QObject::tr("its FCEUX header is missing"));
        QByteArray file = inner.left(fceuHeader);
        QByteArray body = inner.mid(fceuHeader);
        putLe32(file, 4, quint32(body.size()));
        putLe32(file, 12, fceuxStored);
        if (level_) {
            body = zlib::repacked(packed_, zlib::Wrapping::Zlib, body_, body, *level_);
            if (body.isEmpty())
                return fail(error, QObject::tr("the data could not be compressed"));
            putLe32(file, 12, quint32(body.size()));
        }
        return file + body;
    }

private:
    std::optional<int> level_; // the body's compression level; nothing when it is stored
    QByteArray packed_;
    QByteArray body_;
};

} // namespace

std::optional<Peeled> readFceuxFile(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("FCS") || bytes.startsWith(fceummMark))
        return std::nullopt;
    if (!bytes.startsWith("FCSX"))
        return fail(error,
                    QObject::tr("it is a state of an old FCEUX or FCE Ultra version, which Varnolith does not read"));
    const auto bodySize = le32(bytes, 4);
    const auto packedSize = le32(bytes, 12);
    if (!packedSize)
        return fail(error, QObject::tr("its FCEUX header is cut short"));
    if (*bodySize > quint32(largestStateFile))
        return fail(error, QObject::tr("its state data is larger than any Varnolith opens"));
    const quint32 stored = *packedSize == fceuxStored ? *bodySize : *packedSize;
    if (!fits(fceuHeader, stored, bytes.size()))
        return fail(error, QObject::tr("it is cut short"));
    if (fceuHeader + qsizetype(stored) != bytes.size())
        return fail(error, QObject::tr("it holds more after its state data"));

    QByteArray inner = bytes;
    std::optional<int> level;
    QByteArray packed;
    QByteArray unpacked;
    if (*packedSize != fceuxStored) {
        packed = bytes.mid(fceuHeader);
        QString why;
        auto body = zlib::inflate(packed, zlib::Wrapping::Zlib, largestStateFile, &why);
        if (!body)
            return fail(error, QObject::tr("its compressed body cannot be unpacked: %1").arg(why));
        if (body->used != packed.size() || body->data.size() != qsizetype(*bodySize))
            return fail(error, QObject::tr("its compressed body does not match its header"));
        level = zlibLevel(packed, body->data);
        unpacked = body->data;
        inner = bytes.left(fceuHeader) + body->data;
        putLe32(inner, 12, fceuxStored);
    }
    return Peeled{std::make_unique<FceuxLayer>(level, std::move(packed), std::move(unpacked)), std::move(inner),
                  readFceux};
}

std::optional<CoreState> readFceux(const QByteArray& data, QString* error)
{
    if (!data.startsWith("FCSX"))
        return std::nullopt;
    if (data.size() < fceuHeader || le32(data, 4) != quint32(data.size() - fceuHeader)
        || le32(data, 12) != fceuxStored)
        return fail(error, QObject::tr("its FCEUX header does not match its body"));
    return fceuState(data, QStringLiteral("FCEUX state"), error);
}

std::optional<CoreState> readFceumm(const QByteArray& data, QString* error)
{
    if (!data.startsWith(fceummMark))
        return std::nullopt;
    const auto bodySize = le32(data, 4);
    if (data.size() < fceuHeader || !bodySize)
        return fail(error, QObject::tr("its header is cut short"));
    if (*bodySize > quint64(data.size() - fceuHeader))
        return fail(error, QObject::tr("it is cut short"));
    if (*bodySize < quint64(data.size() - fceuHeader))
        return fail(error, QObject::tr("it holds more after its state data"));
    return fceuState(data, QStringLiteral("FCEUmm state"), error);
}

}
