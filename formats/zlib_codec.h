#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace varnolith::zlib {

// The three wrappings of deflate data: a zlib stream (2-byte header, Adler-32),
// bare deflate data, and a gzip member's body (bare, its header and trailer
// handled by the caller).
enum class Wrapping { Zlib, Raw };

// The whole of `input` compressed at `level` (0 to 9) with zlib's default
// settings otherwise, so that the same library gives the same bytes as the
// emulators' own calls (compress2, deflateInit, gzwrite).
QByteArray deflate(QByteArrayView input, int level, Wrapping wrapping);

// `input` as one zlib stream, made the quickest way there is (libdeflate at its
// fastest level, several times zlib's speed): for data no emulator's own bytes
// are to be matched for. Empty when it cannot be made. With `mostlyRuns`, for data
// known to pack to a small part of its size (long runs of zeros, say), at
// libdeflate's next level, which is quicker there than its fastest one (and
// slower on other data).
QByteArray quickDeflate(QByteArrayView input, bool mostlyRuns = false);

// What inflating found: the data, and how many input bytes the stream used.
struct Inflated {
    QByteArray data;
    qsizetype used = 0;
};

// Inflates one complete stream from the start of `input`, giving up with
// `error` set when it is damaged, ends early, or would exceed `limit` bytes.
// Bytes after the stream's end are left alone (see Inflated::used). `sizeHint`,
// the size the data is expected to have, only makes it quicker.
std::optional<Inflated> inflate(QByteArrayView input, Wrapping wrapping, qsizetype limit, QString* error,
                                qsizetype sizeHint = 0);

// Inflates one complete stream from the start of `input` into the `size` bytes at
// `out`, straight: the input bytes the stream used, or nothing when it is damaged
// or does not unpack to exactly that many bytes.
std::optional<qsizetype> inflateInto(QByteArrayView input, Wrapping wrapping, char* out, qsizetype size);

// libdeflate's inflating of one complete stream from the start of `input` into
// up to `room` bytes at `out`, and nothing else (no zlib, no known stream): the
// input bytes used and the bytes made, or nothing where it does not finish.
std::optional<std::pair<qsizetype, qsizetype>> quickInflate(QByteArrayView input, Wrapping wrapping, char* out,
                                                            qsizetype room);

quint32 crc32(QByteArrayView data);

// While one lives, inflate() on this thread answers a stream it has been told of
// with the data it is known to give, without unpacking it again: streams read
// earlier and kept byte for byte in a file made anew, whose reading back need
// only unpack what is new in it.
class KnownStreams {
public:
    KnownStreams();
    ~KnownStreams();
    KnownStreams(const KnownStreams&) = delete;
    KnownStreams& operator=(const KnownStreams&) = delete;

    // `stream` (all of it one stream, of `wrapping`) inflated to `data` when it
    // was read; input that begins with it gives that. Both must outlive this
    // object. Nothing while none lives.
    static void tell(QByteArrayView stream, Wrapping wrapping, QByteArrayView data);
    // The same for a stream made and checked just now, kept here while needed.
    static void tell(QByteArray stream, Wrapping wrapping, QByteArray data);

private:
    struct Known {
        QByteArrayView stream;
        Wrapping wrapping;
        QByteArrayView data;
        QByteArray kept[2];
    };
    // The stream `input` begins with, as told to the one living now; none otherwise.
    static const Known* find(QByteArrayView input, Wrapping wrapping);
    friend std::optional<Inflated> inflate(QByteArrayView, Wrapping, qsizetype, QString*, qsizetype);
    friend std::optional<qsizetype> inflateInto(QByteArrayView, Wrapping, char*, qsizetype);
    std::vector<Known> known_;
    KnownStreams* outer_;
};

}
