#include "formats/zlib_codec.h"

#include <QObject>
#include <zlib.h>

namespace varnolith::zlib {

namespace {

int windowBits(Wrapping wrapping)
{
    return wrapping == Wrapping::Zlib ? MAX_WBITS : -MAX_WBITS;
}

} // namespace

QByteArray deflate(const QByteArray& input, int level, Wrapping wrapping)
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

std::optional<Inflated> inflate(const QByteArray& input, Wrapping wrapping, qsizetype limit, QString* error)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits(wrapping)) != Z_OK) {
        *error = QObject::tr("the decompressor could not start");
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    Inflated result;
    int status = Z_OK;
    char buffer[64 * 1024];
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = ::inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - stream.avail_out);
        if (result.data.size() + produced > limit) {
            inflateEnd(&stream);
            *error = QObject::tr("the compressed data unpacks to more than %1 bytes").arg(limit);
            return std::nullopt;
        }
        result.data.append(buffer, produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    result.used = qsizetype(stream.total_in);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        *error = status == Z_BUF_ERROR || status == Z_OK ? QObject::tr("the compressed data ends too early")
                                                         : QObject::tr("the compressed data is damaged");
        return std::nullopt;
    }
    return result;
}

quint32 crc32(const QByteArray& data)
{
    return quint32(::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.constData()),
                           uInt(data.size())));
}

}
