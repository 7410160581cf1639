#include "formats/deflate_patch.h"
#include "formats/readers.h"
#include "formats/reading.h"
#include "formats/zlib_codec.h"

#include <QObject>

// A gzip member (RFC 1952) around any emulator's data, as standalone snes9x,
// Mednafen and others write their states.

namespace varnolith::formats {

namespace {

// Written back with the header read, byte for byte, a new CRC-32 and length, and
// the data as it was compressed with the few bytes a Save changes patched in
// (zlib::repacked); where too many change, compressed anew at the level the
// header's XFL field names.
class GzipLayer final : public Layer {
public:
    GzipLayer(QByteArray header, QByteArray body, QByteArray inner, int level)
        : header_(std::move(header))
        , body_(std::move(body))
        , inner_(std::move(inner))
        , level_(level)
    {
    }
    QString name() const override { return QStringLiteral("gzip"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        const QByteArray body = zlib::repacked(body_, zlib::Wrapping::Raw, inner_, inner, level_);
        if (body.isEmpty()) {
            *error = QObject::tr("the data could not be compressed");
            return std::nullopt;
        }
        QByteArray bytes;
        bytes.reserve(header_.size() + body.size() + 8);
        bytes += header_;
        bytes += body;
        bytes += le32Bytes(zlib::crc32(inner));
        bytes += le32Bytes(quint32(inner.size()));
        return bytes;
    }

private:
    QByteArray header_;
    QByteArray body_;  // the deflate data as read
    QByteArray inner_; // what it unpacked to
    int level_;
};

} // namespace

std::optional<Peeled> readGzip(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("\x1f\x8b"))
        return std::nullopt;
    const auto damaged = [error](const QString& why) {
        *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 18 || bytes[2] != 8)
        return damaged(QObject::tr("its gzip header is damaged"));
    const int flags = quint8(bytes[3]);
    qsizetype at = 10;
    if (flags & 0x04) { // FEXTRA
        if (at + 2 > bytes.size())
            return damaged(QObject::tr("its gzip header is damaged"));
        at += 2 + (quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
    }
    for (int flag : {0x08, 0x10}) { // FNAME, FCOMMENT: text ended by a zero byte
        if (!(flags & flag))
            continue;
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
    // The trailer's length (the last four bytes) is only a hint until checked.
    auto inflated = zlib::inflate(QByteArrayView(bytes).sliced(at), zlib::Wrapping::Raw, largestStateFile, &why,
                                  qsizetype(*le32(bytes, bytes.size() - 4)));
    if (!inflated)
        return damaged(QObject::tr("its gzip data cannot be unpacked: %1").arg(why));
    const qsizetype trailer = at + inflated->used;
    if (trailer + 8 > bytes.size())
        return damaged(QObject::tr("its gzip data ends too early"));
    if (le32(bytes, trailer) != zlib::crc32(inflated->data)
        || le32(bytes, trailer + 4) != quint32(inflated->data.size()))
        return damaged(QObject::tr("its gzip checksum does not match its data: the file is damaged"));
    if (trailer + 8 != bytes.size())
        return damaged(QObject::tr("it holds more after its gzip data"));

    // XFL: 2 for the best compression, 4 for the fastest, else the default.
    const int xfl = quint8(bytes[8]);
    const int level = xfl == 2 ? 9 : xfl == 4 ? 1 : 6;
    return Peeled{std::make_unique<GzipLayer>(bytes.left(at), bytes.mid(at, inflated->used), inflated->data, level),
                  std::move(inflated->data)};
}


}
