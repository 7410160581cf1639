#include "support/state_bytes.h"

#include <QtEndian>
#include <zlib.h>

namespace varnolith::testing {

namespace {

// A whole zlib stream (or, with 16 + MAX_WBITS, a gzip member, its checksum and
// length checked by zlib): nothing unless it ends exactly at the end of `packed`.
std::optional<QByteArray> inflated(const QByteArray& packed, int windowBits)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    QByteArray data;
    int status = Z_OK;
    while (status == Z_OK) {
        char buffer[65536];
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        data.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? std::optional(data) : std::nullopt;
}

} // namespace

QByteArray le16Bytes(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray be32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

quint32 le32At(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 4 > bytes.size())
        qFatal("no LE32 number at %lld of %lld bytes", qlonglong(at), qlonglong(bytes.size()));
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QByteArray withBytes(QByteArray bytes, qsizetype at, const QByteArray& replacement)
{
    return bytes.replace(at, replacement.size(), replacement);
}

QByteArray withLe32(QByteArray bytes, qsizetype at, quint32 value)
{
    return withBytes(std::move(bytes), at, le32Bytes(value));
}

QByteArray inserted(QByteArray bytes, qsizetype at, const QByteArray& insertion)
{
    return bytes.insert(at, insertion);
}

QByteArray noiseBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7919 + (i >> 8) * 31) ^ (i >> 3));
    return bytes;
}

QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    const qsizetype common = qMin(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i)
        if (actual[i] != expected[i])
            return QStringLiteral("first difference at 0x%1: %2 instead of %3")
                .arg(i, 0, 16)
                .arg(quint8(actual[i]), 2, 16, QLatin1Char('0'))
                .arg(quint8(expected[i]), 2, 16, QLatin1Char('0'));
    if (actual.size() != expected.size())
        return QStringLiteral("%1 bytes instead of %2").arg(actual.size()).arg(expected.size());
    return QStringLiteral("equal");
}

QByteArray zlibPacked(const QByteArray& data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), level)
        != Z_OK)
        qFatal("zlib did not pack %lld bytes", qlonglong(data.size()));
    packed.resize(qsizetype(size));
    return packed;
}

QByteArray gzipped(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("zlib did not start a gzip member");
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        qFatal("zlib did not pack %lld bytes as gzip", qlonglong(data.size()));
    return packed;
}

std::optional<QByteArray> zlibUnpacked(const QByteArray& packed)
{
    return inflated(packed, MAX_WBITS);
}

std::optional<QByteArray> gunzipped(const QByteArray& member)
{
    return inflated(member, 16 + MAX_WBITS);
}

QByteArray rastateBlock(const char* tag, const QByteArray& data)
{
    return QByteArray(tag, 4) + le32Bytes(quint32(data.size())) + data + QByteArray((8 - data.size() % 8) % 8, '\0');
}

QByteArray inRastate(const QByteArray& core)
{
    return QByteArray("RASTATE\x01", 8) + rastateBlock("MEM ", core) + rastateBlock("END ", {});
}

QByteArray inRzip(const QByteArray& data)
{
    constexpr qsizetype chunkSize = 0x20000;
    QByteArray file = QByteArray("#RZIPv\x01#", 8) + le32Bytes(quint32(chunkSize))
        + le32Bytes(quint32(data.size())) + le32Bytes(quint32(quint64(data.size()) >> 32));
    for (qsizetype at = 0; at < data.size(); at += chunkSize) {
        const QByteArray chunk = zlibPacked(data.mid(at, chunkSize), 6);
        file += le32Bytes(quint32(chunk.size())) + chunk;
    }
    return file;
}

}
