#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace varnolith::zlib {

// The three wrappings of deflate data: a zlib stream (2-byte header, Adler-32),
// bare deflate data, and a gzip member's body (bare, its header and trailer
// handled by the caller).
enum class Wrapping { Zlib, Raw };

// The whole of `input` compressed at `level` (0 to 9) with zlib's default
// settings otherwise, so that the same library gives the same bytes as the
// emulators' own calls (compress2, deflateInit, gzwrite).
QByteArray deflate(const QByteArray& input, int level, Wrapping wrapping);

// What inflating found: the data, and how many input bytes the stream used.
struct Inflated {
    QByteArray data;
    qsizetype used = 0;
};

// Inflates one complete stream from the start of `input`, giving up with
// `error` set when it is damaged, ends early, or would exceed `limit` bytes.
// Bytes after the stream's end are left alone (see Inflated::used).
std::optional<Inflated> inflate(const QByteArray& input, Wrapping wrapping, qsizetype limit, QString* error);

quint32 crc32(const QByteArray& data);

}
