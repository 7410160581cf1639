/*
 * Reads and writes the fixed-width integers the state formats use, and turns a file into a
 * LayeredState. recognise peels container layers from the outside in until none applies or one
 * names the core reader to use, then tries the core readers on what is left. Each peeled layer
 * keeps what it needs to rebuild its wrapping, so LayeredState::encode can wrap edited data back,
 * innermost layer first. A reader answers nothing with an empty error when the bytes are not its
 * kind, and sets the error when they are its kind but cannot be used; a set error ends the search
 * with a refusal.
 */
#include "core/formats.h"

#include "core/format_readers.h"
#include "core/zlib_codec.h"

#include <QObject>
#include <QStringList>

namespace varnolith {

std::optional<quint32> le32(const QByteArray& bytes, qsizetype at)
{
    // A negative `at`, or four bytes running past the end, gives nothing rather than a read beyond
    // the buffer; a 6-byte array takes `at` from 0 to 2.
    if (at < 0 || at + 4 > bytes.size())
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    // Least significant byte first: bytes 01 02 03 04 give 0x04030201.
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

std::optional<quint64> le64(const QByteArray& bytes, qsizetype at)
{
    const auto low = le32(bytes, at);
    // Both halves go through le32, so a value short of its end by even one byte gives nothing; the
    // low word comes first.
    const auto high = le32(bytes, at + 4);
    if (!low || !high)
        return std::nullopt;
    return quint64(*low) | quint64(*high) << 32;
}

std::optional<quint32> be32(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 4 > bytes.size())
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

std::optional<quint32> be24(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 3 > bytes.size())
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint32(b[0]) << 16 | quint32(b[1]) << 8 | quint32(b[2]);
}

// There is no bounds check, so the caller must already hold at least at + 4 bytes.
void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

void putLe64(QByteArray& bytes, qsizetype at, quint64 value)
{
    putLe32(bytes, at, quint32(value));
    putLe32(bytes, at + 4, quint32(value >> 32));
}

// Most significant byte first, the order of PNG chunk lengths and checksums.
void putBe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * (3 - i)));
}

QByteArray le32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    putLe32(bytes, 0, value);
    return bytes;
}

QString LayeredState::description() const
{
    // The first layer that names a program is the only one mentioned, and ", compressed" appears
    // once however many layers compress.
    QString text = core.format;
    for (const auto& layer : layers)
        if (!layer->program().isEmpty()) {
            text += QObject::tr(" in a %1 file").arg(layer->program());
            break;
        }
    for (const auto& layer : layers)
        if (layer->compresses()) {
            text += QObject::tr(", compressed");
            break;
        }
    return text;
}

QString LayeredState::structure() const
{
    QStringList parts;
    for (const auto& layer : layers)
        parts << layer->name();
    parts << core.format;
    return parts.join(QStringLiteral(" / "));
}

std::optional<QByteArray> LayeredState::encode(const QByteArray& newData, QString* error) const
{
    QByteArray bytes = newData;
    // Layers are stored outermost first, so wrapping runs from the innermost outward; a failing
    // layer sets `error` and the whole encode gives nothing.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        auto wrapped = (*it)->wrap(bytes, error);
        if (!wrapped)
            return std::nullopt;
        bytes = std::move(*wrapped);
    }
    return bytes;
}

namespace formats {

namespace {

// A gzip member (RFC 1952), as standalone snes9x and Mednafen write their states.
// Written back with the header read, byte for byte, and the data compressed at
// the level the header's XFL field names, with a new CRC-32 and length.
class GzipLayer final : public Layer {
public:
    GzipLayer(QByteArray header, int level) : header_(std::move(header)), level_(level) {}
    QString name() const override { return QStringLiteral("gzip"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        // Raw deflate, because the kept header and the trailer built below supply the gzip
        // framing.
        const QByteArray body = zlib::deflate(inner, level_, zlib::Wrapping::Raw);
        if (body.isEmpty()) {
            *error = QObject::tr("the data could not be compressed");
            return std::nullopt;
        }
        // The gzip trailer is the CRC-32 of the uncompressed data, then its size modulo 2^32, both
        // little-endian. FHCRC, if set, stays valid because the header bytes are unchanged.
        return header_ + body + le32Bytes(zlib::crc32(inner)) + le32Bytes(quint32(inner.size()));
    }

private:
    QByteArray header_;
    int level_;
};

} // namespace

std::optional<Peeled> readGzip(const QByteArray& bytes, QString* error)
{
    // Without the gzip magic the bytes are not this reader's, so no error is set and recognise
    // tries the next reader.
    if (!bytes.startsWith("\x1f\x8b"))
        return std::nullopt;
    const auto damaged = [error](const QString& why) {
        *error = why;
        return std::nullopt;
    };
    // Eighteen bytes are the fixed 10-byte header plus the 8-byte trailer; compression method 8 is
    // deflate.
    if (bytes.size() < 18 || bytes[2] != 8)
        return damaged(QObject::tr("its gzip header is damaged"));
    const int flags = quint8(bytes[3]);
    qsizetype at = 10;
    if (flags & 0x04) { // FEXTRA
        if (at + 2 > bytes.size())
            return damaged(QObject::tr("its gzip header is damaged"));
        // XLEN is little-endian; a length past the end is caught by the FNAME search or by the
        // check before inflating.
        at += 2 + (quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
    }
    for (int flag : {0x08, 0x10}) { // FNAME, FCOMMENT: text ended by a zero byte
        if (!(flags & flag))
            continue;
        // FNAME and FCOMMENT are handled in that order, as they lie in the header.
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0)
            return damaged(QObject::tr("its gzip header is damaged"));
        at = end + 1;
    }
    if (flags & 0x02) // FHCRC
        at += 2;
    if (at + 8 > bytes.size())
        return damaged(QObject::tr("its gzip data ends too early"));

    QString why;
    // `used` reports how many compressed bytes the stream took, which is how the trailer is found.
    auto inflated = zlib::inflate(bytes.mid(at), zlib::Wrapping::Raw, largestStateFile, &why);
    if (!inflated)
        return damaged(QObject::tr("its gzip data cannot be unpacked: %1").arg(why));
    const qsizetype trailer = at + inflated->used;
    if (trailer + 8 > bytes.size())
        return damaged(QObject::tr("its gzip data ends too early"));
    if (le32(bytes, trailer) != zlib::crc32(inflated->data)
        || le32(bytes, trailer + 4) != quint32(inflated->data.size()))
        return damaged(QObject::tr("its gzip checksum does not match its data: the file is damaged"));
    // Only a single gzip member is accepted, so bytes after the first trailer are refused instead
    // of being lost on writing.
    if (trailer + 8 != bytes.size())
        return damaged(QObject::tr("it holds more after its gzip data"));

    // XFL: 2 for the best compression, 4 for the fastest, else the default.
    const int xfl = quint8(bytes[8]);
    // XFL 2 maps to level 9, 4 to level 1, and any other value to level 6.
    const int level = xfl == 2 ? 9 : xfl == 4 ? 1 : 6;
    return Peeled{std::make_unique<GzipLayer>(bytes.left(at), level), std::move(inflated->data)};
}

std::optional<Peeled> readUnsupported(const QByteArray& bytes, QString* error)
{
    // Archives are recognised only to refuse them with advice. Any other input gives nothing with
    // no error, so the search goes on.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06")) {
        *error = QObject::tr("it is a ZIP archive; take the state file out of the archive and open that");
        return std::nullopt;
    }
    if (bytes.startsWith("7z\xbc\xaf\x27\x1c")) {
        *error = QObject::tr("it is a 7-Zip archive; take the state file out of the archive and open that");
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace formats

const std::vector<NamedReader<LayerReader>>& layerReaders()
{
    using namespace formats;
    // Readers are tried in this order and the first that peels wins. readUnsupported has no name,
    // so a refusal it makes names only the layers already peeled.
    static const std::vector<NamedReader<LayerReader>> readers{
        {readUnsupported, QString()},
        {readGzip, QStringLiteral("gzip")},
        {readRzip, QStringLiteral("RZIP")},
        {readRastate, QStringLiteral("RASTATE")},
        {readBst, QStringLiteral("bsnes .bst")},
        {readFceuxFile, QStringLiteral("FCEUX")},
        {readMgbaPicture, QStringLiteral("mGBA picture")},
    };
    return readers;
}

const std::vector<NamedReader<CoreReader>>& coreReaders()
{
    using namespace formats;
    static const std::vector<NamedReader<CoreReader>> readers{
        {readSnes9x, QStringLiteral("snes9x state")},     {readBsnesMercury, QStringLiteral("bsnes-mercury state")},
        {readBsnes115, QStringLiteral("bsnes state")},    {readNestopia, QStringLiteral("Nestopia state")},
        {readFceux, QStringLiteral("FCEUX state")},       {readGambatte, QStringLiteral("Gambatte state")},
        {readMgba, QStringLiteral("mGBA state")},         {readMednafen, QStringLiteral("Mednafen state")},
    };
    return readers;
}

namespace {

// The old emulators' files whose content shows whose they are. The others have
// no mark of their own.
std::optional<ClassicFormat> classicFormatOf(const QByteArray& file)
{
    if (file.startsWith("ZSNES Save State File"))
        return ClassicFormat::Zsnes;
    if (file.startsWith("SNSS"))
        return ClassicFormat::Nesten;
    if (file.startsWith("GST"))
        return ClassicFormat::Genecyst;
    return std::nullopt;
}

// The layers peeled so far and the one that refused, outermost first.
QString layerNames(const std::vector<std::unique_ptr<Layer>>& layers, const QString& refusing = {})
{
    QStringList names;
    for (const auto& layer : layers)
        names << layer->name();
    if (!refusing.isEmpty())
        names << refusing;
    return names.join(QStringLiteral(" / "));
}

} // namespace

Recognition recognise(const QByteArray& file)
{
    Recognition result;
    auto state = std::make_shared<LayeredState>();
    QByteArray bytes = file;
    CoreReader only = nullptr;
    // The lambda returns a copy of `result` with the refusal filled in, for an immediate return.
    const auto refuse = [&](const QString& found, const QString& reason) {
        result.kind = Recognition::Kind::Refused;
        result.found = found;
        result.reason = reason;
        return result;
    };

    // Containers, from the outside in. A layer that names its emulator's reader
    // ends the search for further layers.
    for (bool peeled = true; peeled && !only;) {
        peeled = false;
        for (const auto& reader : layerReaders()) {
            QString error;
            std::optional<Peeled> layer = reader.read(bytes, &error);
            // An error set without a layer still counts: the bytes were this reader's kind and
            // cannot be used.
            if (!error.isEmpty())
                return refuse(layerNames(state->layers, reader.name), error);
            if (!layer)
                continue;
            bytes = std::move(layer->inner);
            // A layer that names a reader restricts the core stage to that reader alone.
            only = layer->reader;
            state->layers.push_back(std::move(layer->layer));
            peeled = true;
            break;
        }
    }

    for (const auto& reader : coreReaders()) {
        // Readers are compared by function pointer, so only the one the layer named is run.
        if (only && reader.read != only)
            continue;
        QString error;
        std::optional<CoreState> core = reader.read(bytes, &error);
        if (!error.isEmpty())
            return refuse(layerNames(state->layers, reader.name), error);
        if (!core)
            continue;
        state->core = std::move(*core);
        // The core's memory spans are offsets into these innermost bytes, which is why they are
        // stored together.
        state->data = std::move(bytes);
        result.kind = Recognition::Kind::Today;
        result.state = std::move(state);
        return result;
    }

    // Layers came off but nothing inside is a known state: this is refused rather than treated as
    // unknown.
    if (!state->layers.empty())
        return refuse(layerNames(state->layers),
                      QObject::tr("what it holds is not a state of an emulator Varnolith knows"));
    // The classic marks are looked for in the original file, since no layer was peeled; `kind`
    // keeps its default.
    result.classic = classicFormatOf(file);
    return result;
}

}
