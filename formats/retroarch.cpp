#include "formats/deflate_patch.h"
#include "formats/readers.h"
#include "formats/reading.h"
#include "formats/zlib_codec.h"

#include <QObject>
#include <algorithm>
#include <vector>

// RetroArch's own files around any emulator's state data: its RZIP chunks and
// its RASTATE blocks.

namespace varnolith::formats {

namespace {

// ---------------------------------------------------------------------------
// RetroArch's RZIP: "#RZIPv" 1 "#", LE32 chunk size, LE64 unpacked size, then
// chunks of LE32 compressed length + one complete zlib stream of `chunk size`
// unpacked bytes (the last one shorter). RetroArch compresses each chunk on its
// own at level 6 and reads any zlib stream. A Save keeps the chunks it does not
// change as they are, patches the few bytes it changes into a chunk's own stream
// (zlib::patched) and packs the others the quickest way (zlib::quickDeflate):
// at zlib's level 6 a 128 KiB chunk takes twice as long as writing and syncing
// the whole file; the quick way, a fifth of that, for a few KB more; a patch,
// less than that, for a few hundred bytes to a few KB more.

constexpr qsizetype rzipHeaderSize = 20;

class RzipLayer final : public Layer {
public:
    // The file as read, where each chunk lies in it, and what its chunks unpack to.
    RzipLayer(quint32 chunkSize, QByteArray file, std::vector<std::pair<qsizetype, qsizetype>> chunks,
              QByteArray inner)
        : chunkSize_(chunkSize)
        , file_(std::move(file))
        , chunks_(std::move(chunks))
        , inner_(std::move(inner))
    {
    }
    QString name() const override { return QStringLiteral("RZIP"); }
    QString program() const override { return QStringLiteral("RetroArch"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        // Every chunk that holds what it held is kept as it was read, byte for byte
        // (and is known to unpack to it); the others are packed anew, at once.
        const bool sameSize = inner.size() == inner_.size();
        std::vector<QByteArrayView> pieces;
        std::vector<std::size_t> changed;
        for (qsizetype at = 0; at < inner.size(); at += chunkSize_) {
            pieces.push_back(QByteArrayView(inner).sliced(at, std::min<qsizetype>(chunkSize_, inner.size() - at)));
            if (!sameSize || pieces.back() != QByteArrayView(inner_).sliced(at, pieces.back().size()))
                changed.push_back(pieces.size() - 1);
        }
        // A chunk that was packed to less than a twentieth of its size (mostly runs
        // of zeros, as in a Genesis state) packs quicker at the next level.
        const auto mostlyRuns = [&](std::size_t chunk) {
            return chunk < chunks_.size() && (chunks_[chunk].second - 4) * 20 < pieces[chunk].size();
        };
        std::vector<QByteArray> packed(pieces.size());
        for (const std::size_t chunk : changed) {
            // A few bytes changed: the chunk's own stream with them patched in.
            if (sameSize && chunk < chunks_.size()) {
                const auto [start, length] = chunks_[chunk];
                if (std::optional<QByteArray> patched = zlib::patched(
                        QByteArrayView(file_).sliced(start + 4, length - 4), zlib::Wrapping::Zlib,
                        QByteArrayView(inner_).sliced(qsizetype(chunk) * chunkSize_, pieces[chunk].size()),
                        pieces[chunk].toByteArray())) {
                    packed[chunk] = std::move(*patched);
                    continue;
                }
            }
            packed[chunk] = zlib::quickDeflate(pieces[chunk], mostlyRuns(chunk));
        }

        QByteArray bytes;
        bytes.reserve(file_.size() + 64);
        bytes.append("#RZIPv\x01#", 8);
        bytes += le32Bytes(chunkSize_);
        bytes += QByteArray(8, '\0');
        putLe64(bytes, 12, quint64(inner.size()));
        for (std::size_t chunk = 0; chunk < pieces.size(); ++chunk) {
            if (std::find(changed.begin(), changed.end(), chunk) == changed.end()) {
                const auto [start, length] = chunks_[chunk];
                bytes.append(file_.constData() + start, length);
                zlib::KnownStreams::tell(QByteArrayView(file_).sliced(start + 4, length - 4), zlib::Wrapping::Zlib,
                                         QByteArrayView(inner_).sliced(qsizetype(chunk) * chunkSize_,
                                                                       pieces[chunk].size()));
                continue;
            }
            if (packed[chunk].isEmpty())
                return fail(error, QObject::tr("the data could not be compressed"));
            bytes += le32Bytes(quint32(packed[chunk].size()));
            bytes += packed[chunk];
        }
        return bytes;
    }

private:
    quint32 chunkSize_;
    QByteArray file_;
    std::vector<std::pair<qsizetype, qsizetype>> chunks_; // each with its length before it
    QByteArray inner_;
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
        const qsizetype padding = (8 - inner.size() % 8) % 8;
        QByteArray bytes;
        bytes.reserve(before_.size() + 8 + inner.size() + padding + after_.size());
        bytes += before_;
        bytes += "MEM ";
        bytes += le32Bytes(quint32(inner.size()));
        bytes += inner;
        bytes.append(padding, '\0');
        bytes += after_;
        return bytes;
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

    // Room for the data at once (no more than deflate can pack into the file).
    QByteArray inner;
    inner.reserve(qsizetype(std::min<quint64>(total, quint64(bytes.size()) * 1032)));
    std::vector<std::pair<qsizetype, qsizetype>> chunks;
    qsizetype at = rzipHeaderSize;
    for (int chunk = 1; quint64(inner.size()) < total; ++chunk) {
        const auto length = le32(bytes, at);
        if (!length || *length > quint64(bytes.size() - at - 4))
            return fail(error, QObject::tr("its RZIP chunk %1 is cut short").arg(chunk));
        // Every chunk but the last unpacks to the chunk size; the last to the rest.
        const qsizetype expected = qsizetype(std::min<quint64>(chunkSize, total - quint64(inner.size())));
        const qsizetype start = inner.size();
        inner.resize(start + expected);
        const std::optional<qsizetype> used = zlib::inflateInto(QByteArrayView(bytes).sliced(at + 4, *length),
                                                                zlib::Wrapping::Zlib, inner.data() + start, expected);
        if (!used || *used != qsizetype(*length))
            return fail(error, QObject::tr("its RZIP chunk %1 is damaged").arg(chunk));
        chunks.emplace_back(at, 4 + qsizetype(*length));
        at += 4 + *length;
    }
    if (at != bytes.size())
        return fail(error, QObject::tr("it holds more after its RZIP data than its header gives"));
    auto layer = std::make_unique<RzipLayer>(chunkSize, bytes, std::move(chunks), inner);
    return Peeled{std::move(layer), std::move(inner)};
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
