#include "formats/readers.h"
#include "formats/reading.h"
#include "formats/zlib_codec.h"

#include <QObject>
#include <algorithm>

// RetroArch's own files around any emulator's state data: its RZIP chunks and
// its RASTATE blocks.

namespace varnolith::formats {

namespace {

// ---------------------------------------------------------------------------
// RetroArch's RZIP: "#RZIPv" 1 "#", LE32 chunk size, LE64 unpacked size, then
// chunks of LE32 compressed length + one complete zlib stream of `chunk size`
// unpacked bytes (the last one shorter). RetroArch compresses each chunk on its
// own at level 6; the same zlib makes the same bytes.

constexpr qsizetype rzipHeaderSize = 20;
constexpr int rzipLevel = 6;

class RzipLayer final : public Layer {
public:
    explicit RzipLayer(quint32 chunkSize) : chunkSize_(chunkSize) {}
    QString name() const override { return QStringLiteral("RZIP"); }
    QString program() const override { return QStringLiteral("RetroArch"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        QByteArray bytes("#RZIPv\x01#", 8);
        bytes += le32Bytes(chunkSize_);
        bytes += QByteArray(8, '\0');
        putLe64(bytes, 12, quint64(inner.size()));
        for (qsizetype at = 0; at < inner.size(); at += chunkSize_) {
            const QByteArray chunk = zlib::deflate(inner.mid(at, chunkSize_), rzipLevel, zlib::Wrapping::Zlib);
            if (chunk.isEmpty())
                return fail(error, QObject::tr("the data could not be compressed"));
            bytes += le32Bytes(quint32(chunk.size()));
            bytes += chunk;
        }
        return bytes;
    }

private:
    quint32 chunkSize_;
};

// ---------------------------------------------------------------------------
// RetroArch's RASTATE: "RASTATE" 1, then blocks of a 4-character tag, LE32 size
// and the data padded with zeros to a multiple of 8, up to an "END " block. The
// "MEM " block holds the emulator's state; the others (a replay before it,
// achievements after it, tags of other writers) and whatever follows the end
// are kept as they were read.

class RastateLayer final : public Layer {
public:
    RastateLayer(QByteArray before, QByteArray after) : before_(std::move(before)), after_(std::move(after)) {}
    QString name() const override { return QStringLiteral("RASTATE"); }
    QString program() const override { return QStringLiteral("RetroArch"); }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString*) const override
    {
        return before_ + "MEM " + le32Bytes(quint32(inner.size())) + inner
            + QByteArray((8 - inner.size() % 8) % 8, '\0') + after_;
    }

private:
    QByteArray before_; // the header and the blocks before "MEM "
    QByteArray after_;  // the blocks after it, the end block and what follows
};

} // namespace

std::optional<Peeled> readRzip(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("#RZIPv"))
        return std::nullopt;
    if (bytes.size() < rzipHeaderSize)
        return fail(error, QObject::tr("its RZIP header is cut short"));
    const quint32 chunkSize = *le32(bytes, 8);
    const quint64 total = *le64(bytes, 12);
    if (bytes[7] != '#' || chunkSize == 0)
        return fail(error, QObject::tr("its RZIP header is damaged"));
    if (bytes[6] != 1)
        return fail(error, QObject::tr("its RZIP version is %1; Varnolith reads version 1").arg(quint8(bytes[6])));
    if (total > quint64(largestStateFile))
        return fail(error, QObject::tr("its RZIP data would unpack to more than %1 bytes").arg(largestStateFile));

    QByteArray inner;
    qsizetype at = rzipHeaderSize;
    for (int chunk = 1; quint64(inner.size()) < total; ++chunk) {
        const auto length = le32(bytes, at);
        if (!length || *length > quint64(bytes.size() - at - 4))
            return fail(error, QObject::tr("its RZIP chunk %1 is cut short").arg(chunk));
        // Every chunk but the last unpacks to the chunk size; the last to the rest.
        const qsizetype expected = qsizetype(std::min<quint64>(chunkSize, total - quint64(inner.size())));
        QString why;
        const auto inflated = zlib::inflate(bytes.mid(at + 4, *length), zlib::Wrapping::Zlib, expected, &why);
        if (!inflated || inflated->used != *length || inflated->data.size() != expected)
            return fail(error, QObject::tr("its RZIP chunk %1 is damaged").arg(chunk));
        inner += inflated->data;
        at += 4 + *length;
    }
    if (at != bytes.size())
        return fail(error, QObject::tr("it holds more after its RZIP data than its header gives"));
    return Peeled{std::make_unique<RzipLayer>(chunkSize), std::move(inner)};
}

std::optional<Peeled> readRastate(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("RASTATE"))
        return std::nullopt;
    if (bytes.size() < 8)
        return fail(error, QObject::tr("its RASTATE header is cut short"));
    if (bytes[7] != 1)
        return fail(error,
                      QObject::tr("its RASTATE version is %1; Varnolith reads version 1").arg(quint8(bytes[7])));

    std::optional<qsizetype> mem; // where the "MEM " block starts
    qsizetype at = 8;
    for (;;) {
        if (at + 8 > bytes.size())
            return fail(error, QObject::tr("its RASTATE blocks end without their end block: the file is cut short"));
        const QByteArray tag = bytes.mid(at, 4);
        const qint64 size = *le32(bytes, at + 4);
        if (tag == "END ")
            break;
        if (size > bytes.size() - at - 8)
            return fail(error, QObject::tr("its RASTATE block \"%1\" is longer than the rest of the file")
                                     .arg(shown(tag)));
        if (tag == "MEM ") {
            if (mem)
                return fail(error, QObject::tr("it holds two RASTATE MEM blocks, two states"));
            mem = at;
        }
        at += 8 + (size + 7) / 8 * 8;
    }
    if (!mem)
        return fail(error, QObject::tr("it holds no RASTATE MEM block, no state"));

    const qsizetype size = *le32(bytes, *mem + 4);
    const qsizetype after = *mem + 8 + (size + 7) / 8 * 8;
    return Peeled{std::make_unique<RastateLayer>(bytes.left(*mem), bytes.mid(after)), bytes.mid(*mem + 8, size)};
}

}
