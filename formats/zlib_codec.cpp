#include "formats/zlib_codec.h"

#include <QObject>
#include <algorithm>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <zlib.h>

namespace varnolith::zlib {

namespace {

int windowBits(Wrapping wrapping)
{
    return wrapping == Wrapping::Zlib ? MAX_WBITS : -MAX_WBITS;
}

thread_local KnownStreams* knownStreams = nullptr;

} // namespace

KnownStreams::KnownStreams()
    : outer_(knownStreams)
{
    knownStreams = this;
}

KnownStreams::~KnownStreams()
{
    knownStreams = outer_;
}

void KnownStreams::tell(QByteArrayView stream, Wrapping wrapping, QByteArrayView data)
{
    if (knownStreams)
        knownStreams->known_.push_back({stream, wrapping, data, {}});
}

void KnownStreams::tell(QByteArray stream, Wrapping wrapping, QByteArray data)
{
    if (!knownStreams)
        return;
    // The arrays' bytes stay where they are when the arrays are moved.
    Known known{stream, wrapping, data, {std::move(stream), std::move(data)}};
    known.stream = known.kept[0];
    known.data = known.kept[1];
    knownStreams->known_.push_back(std::move(known));
}

const KnownStreams::Known* KnownStreams::find(QByteArrayView input, Wrapping wrapping)
{
    if (knownStreams)
        for (const Known& known : knownStreams->known_)
            // A whole stream ends where it ends, whatever follows it (a gzip trailer).
            if (known.wrapping == wrapping && input.startsWith(known.stream))
                return &known;
    return nullptr;
}

QByteArray deflate(QByteArrayView input, int level, Wrapping wrapping)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits(wrapping), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray output(qsizetype(deflateBound(&stream, uLong(input.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    const int result = ::deflate(&stream, Z_FINISH);
    output.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? output : QByteArray();
}

QByteArray quickDeflate(QByteArrayView input, bool mostlyRuns)
{
    // One compressor of each level a thread, made at its first use (it holds its tables).
    using Compressor = std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>;
    thread_local Compressor made[2] = {{nullptr, libdeflate_free_compressor}, {nullptr, libdeflate_free_compressor}};
    const int level = mostlyRuns ? 2 : 1;
    Compressor& compressor = made[level - 1];
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor)
        return {};
    QByteArray output(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size_t(input.size()))),
                      Qt::Uninitialized);
    const size_t size = libdeflate_zlib_compress(compressor.get(), input.constData(), size_t(input.size()),
                                                 output.data(), size_t(output.size()));
    output.resize(qsizetype(size));
    return output;
}

std::optional<std::pair<qsizetype, qsizetype>> quickInflate(QByteArrayView input, Wrapping wrapping, char* out,
                                                            qsizetype room)
{
    thread_local const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        return std::nullopt;
    size_t used = 0;
    size_t produced = 0;
    const auto unpack = wrapping == Wrapping::Zlib ? libdeflate_zlib_decompress_ex : libdeflate_deflate_decompress_ex;
    if (unpack(decompressor.get(), input.data(), size_t(input.size()), out, size_t(room), &used, &produced)
        != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    return std::pair{qsizetype(used), qsizetype(produced)};
}

std::optional<Inflated> inflate(QByteArrayView input, Wrapping wrapping, qsizetype limit, QString* error,
                                qsizetype sizeHint)
{
    if (const KnownStreams::Known* known = KnownStreams::find(input, wrapping); known && known->data.size() <= limit)
        return Inflated{known->kept[1].isNull() ? known->data.toByteArray() : known->kept[1], known->stream.size()};
    // Where the size is known beforehand (RetroArch's chunks, a gzip member's
    // trailer), libdeflate unpacks several times quicker. What it does not finish
    // (more data than that, a damaged stream) zlib unpacks again and says.
    if (sizeHint > 0 && sizeHint <= limit) {
        Inflated result;
        result.data.resize(sizeHint);
        if (const auto done = quickInflate(input, wrapping, result.data.data(), sizeHint)) {
            result.data.truncate(done->second);
            result.used = done->first;
            return result;
        }
    }
    z_stream stream{};
    if (inflateInit2(&stream, windowBits(wrapping)) != Z_OK) {
        *error = QObject::tr("the decompressor could not start");
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    // Straight into the data, one byte beyond the limit at most: a stream that
    // fills it unpacks to more than the limit.
    Inflated result;
    result.data.resize(std::min(std::max<qsizetype>(sizeHint, 64 * 1024), limit) + 1);
    qsizetype produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == result.data.size()) {
            if (produced > limit)
                break;
            result.data.resize(std::min(result.data.size() * 2, limit + 1));
        }
        const uInt room = uInt(std::min<qsizetype>(result.data.size() - produced, 1 << 30));
        stream.next_out = reinterpret_cast<Bytef*>(result.data.data() + produced);
        stream.avail_out = room;
        status = ::inflate(&stream, Z_NO_FLUSH);
        produced += qsizetype(room - stream.avail_out);
    }
    result.used = qsizetype(stream.total_in);
    inflateEnd(&stream);
    if (produced > limit) {
        *error = QObject::tr("the compressed data unpacks to more than %1 bytes").arg(limit);
        return std::nullopt;
    }
    if (status != Z_STREAM_END) {
        *error = status == Z_BUF_ERROR || status == Z_OK ? QObject::tr("the compressed data ends too early")
                                                         : QObject::tr("the compressed data is damaged");
        return std::nullopt;
    }
    result.data.truncate(produced);
    return result;
}

std::optional<qsizetype> inflateInto(QByteArrayView input, Wrapping wrapping, char* out, qsizetype size)
{
    if (const KnownStreams::Known* known = KnownStreams::find(input, wrapping); known && known->data.size() == size) {
        std::memcpy(out, known->data.data(), std::size_t(size));
        return known->stream.size();
    }
    if (const auto done = quickInflate(input, wrapping, out, size))
        return done->second == size ? std::optional(done->first) : std::nullopt;
    // What libdeflate does not finish, zlib unpacks again, as inflate() does.
    QString ignored;
    const std::optional<Inflated> inflated = inflate(input, wrapping, size, &ignored);
    if (!inflated || inflated->data.size() != size)
        return std::nullopt;
    std::memcpy(out, inflated->data.constData(), std::size_t(size));
    return inflated->used;
}

quint32 crc32(QByteArrayView data)
{
    // libdeflate's is the same CRC-32, two to three times quicker.
    return quint32(libdeflate_crc32(0, data.data(), std::size_t(data.size())));
}

}
