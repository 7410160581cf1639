#include "support/independent_state.h"

#include <QtEndian>
#include <zlib.h>

namespace varnolith::testing {

namespace {

bool inside(const QByteArray& bytes, qsizetype at, qint64 count)
{
    return at >= 0 && count >= 0 && at + count <= bytes.size();
}

std::optional<quint32> le32(const QByteArray& bytes, qsizetype at)
{
    if (!inside(bytes, at, 4))
        return std::nullopt;
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

std::optional<quint32> be32(const QByteArray& bytes, qsizetype at)
{
    if (!inside(bytes, at, 4))
        return std::nullopt;
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

std::optional<quint32> be24(const QByteArray& bytes, qsizetype at)
{
    if (!inside(bytes, at, 3))
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint32(b[0]) << 16 | quint32(b[1]) << 8 | b[2];
}

QString layer(const char* name, const QByteArray& kept)
{
    return QString::fromLatin1(name) + QLatin1Char(' ') + QString::fromLatin1(kept.toHex());
}

// One container taken off `bytes`: its entry for IndependentState::layers and what
// it holds. Nothing when `bytes` is not in a container; `damaged` when it is in
// one that does not hold together.
struct Peeled {
    QString layer;
    QByteArray inner;
};

std::optional<Peeled> peel(const QByteArray& bytes, bool* damaged)
{
    const auto fail = [damaged] {
        *damaged = true;
        return std::nullopt;
    };

    // gzip (RFC 1952): a 10-byte header, optional fields that FLG announces, the
    // deflated data, CRC-32 and length.
    if (bytes.startsWith("\x1f\x8b")) {
        if (!inside(bytes, 0, 10) || bytes[2] != 8)
            return fail();
        const int flags = quint8(bytes[3]);
        qsizetype at = 10;
        if (flags & 0x04) {
            if (!inside(bytes, at, 2))
                return fail();
            at += 2 + qFromLittleEndian<quint16>(bytes.constData() + at);
        }
        for (int text : {0x08, 0x10})
            if (flags & text) {
                const qsizetype end = bytes.indexOf('\0', at);
                if (end < 0)
                    return fail();
                at = end + 1;
            }
        if (flags & 0x02)
            at += 2;
        const auto data = gunzipped(bytes);
        if (!data || !inside(bytes, 0, at))
            return fail();
        return Peeled{layer("gzip", bytes.left(at)), *data};
    }

    // RetroArch's RZIP: "#RZIPv\1#", LE32 chunk size, LE64 total, then chunks of an
    // LE32 length and a zlib stream each of the chunk size (the last of the rest).
    if (bytes.startsWith("#RZIPv")) {
        if (!bytes.startsWith(QByteArray("#RZIPv\x01#", 8)) || !inside(bytes, 0, 20))
            return fail();
        const quint32 chunkSize = *le32(bytes, 8);
        const quint64 total = qFromLittleEndian<quint64>(bytes.constData() + 12);
        QByteArray kept = bytes.left(12);
        QByteArray data;
        qsizetype at = 20;
        while (quint64(data.size()) < total) {
            const auto length = le32(bytes, at);
            if (!length || !inside(bytes, at + 4, *length) || *length < 2)
                return fail();
            const auto chunk = zlibUnpacked(bytes.mid(at + 4, *length));
            if (!chunk || quint64(chunk->size()) != qMin<quint64>(chunkSize, total - quint64(data.size())))
                return fail();
            // The zlib header's first byte, method and window (its second, the
            // packing level's class, only informs: a chunk repacked may change it).
            kept += bytes.mid(at + 4, 1);
            data += *chunk;
            at += 4 + *length;
        }
        if (at != bytes.size())
            return fail();
        return Peeled{layer("RZIP", kept), data};
    }

    // RetroArch's RASTATE: "RASTATE\1", blocks of a tag, an LE32 size and the data
    // padded to 8 bytes, up to "END ". The state is the "MEM " block's data; its
    // padding is kept with the other blocks.
    if (bytes.startsWith("RASTATE")) {
        if (bytes.size() < 8 || bytes[7] != 1)
            return fail();
        qsizetype mem = -1;
        for (qsizetype at = 8;;) {
            const auto size = le32(bytes, at + 4);
            if (!size)
                return fail();
            const QByteArray tag = bytes.mid(at, 4);
            if (tag == "END ")
                break;
            const qsizetype next = at + 8 + (qsizetype(*size) + 7) / 8 * 8;
            if (!inside(bytes, 0, next))
                return fail();
            if (tag == "MEM ") {
                if (mem >= 0)
                    return fail();
                mem = at;
            }
            at = next;
        }
        if (mem < 0)
            return fail();
        const qsizetype memSize = *le32(bytes, mem + 4);
        return Peeled{layer("RASTATE", bytes.left(mem) + bytes.mid(mem + 8 + memSize)), bytes.mid(mem + 8, memSize)};
    }

    // bsnes's .bst: LE32 0x5A220000, the lengths of the coded data and of the
    // preview, the data run-length coded (LE64 size; a packet byte n < 128 and n + 1
    // bytes as they are, or n >= 128 and one byte standing n - 124 times), the preview.
    if (le32(bytes, 0) == 0x5A220000u) {
        const auto coded = le32(bytes, 4);
        const auto preview = le32(bytes, 8);
        if (!coded || !preview || 12 + qint64(*coded) + qint64(*preview) != bytes.size() || *coded < 8)
            return fail();
        const qsizetype end = 12 + qsizetype(*coded);
        const quint64 size = qFromLittleEndian<quint64>(bytes.constData() + 12);
        QByteArray data;
        qsizetype at = 20;
        while (quint64(data.size()) < size) {
            if (at >= end)
                return fail();
            const int packet = quint8(bytes[at++]);
            if (packet < 128) {
                if (at + packet + 1 > end)
                    return fail();
                data += bytes.mid(at, packet + 1);
                at += packet + 1;
            } else {
                if (at >= end)
                    return fail();
                data += QByteArray(packet - 124, bytes[at++]);
            }
        }
        if (at != end || quint64(data.size()) != size)
            return fail();
        return Peeled{layer("bst", bytes.left(4) + bytes.mid(end)), data};
    }

    // FCEUX: "FCSX", LE32 body size, LE32 version, LE32 compressed size (FFFFFFFF:
    // stored), the body. What lies inside is the header as if stored, then the body.
    if (bytes.startsWith("FCSX") && inside(bytes, 0, 16)) {
        const quint32 size = *le32(bytes, 4);
        const quint32 packed = *le32(bytes, 12);
        const QByteArray kept = bytes.left(4) + bytes.mid(8, 4);
        if (packed == 0xFFFFFFFFu) {
            if (bytes.size() != 16 + qint64(size))
                return fail();
            return Peeled{layer("FCEUX stored", kept), bytes};
        }
        const auto body = zlibUnpacked(bytes.mid(16));
        if (bytes.size() != 16 + qint64(packed) || !body || body->size() != qint64(size))
            return fail();
        const QByteArray header = withLe32(bytes.left(16), 12, 0xFFFFFFFFu);
        return Peeled{layer("FCEUX zlib", kept + bytes.mid(16, 2)), header + *body};
    }

    // mGBA's slot picture, a PNG: the signature, then chunks of a BE32 length, a
    // type, the data and a CRC-32 of type and data. The state is the data of the
    // one chunk gbAs, a zlib stream.
    if (bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) {
        QByteArray kept = bytes.left(8);
        std::optional<QByteArray> state;
        for (qsizetype at = 8; at < bytes.size();) {
            const auto length = be32(bytes, at);
            if (!length || !inside(bytes, at, 12 + qint64(*length)))
                return fail();
            const QByteArray typeAndData = bytes.mid(at + 4, 4 + *length);
            const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                                           uInt(typeAndData.size())));
            if (be32(bytes, at + 8 + *length) != crc)
                return fail();
            if (typeAndData.startsWith("gbAs")) {
                if (state)
                    return fail();
                state = zlibUnpacked(typeAndData.mid(4));
                if (!state)
                    return fail();
                kept += typeAndData.mid(4, 2); // the zlib header: the level's class
            } else {
                kept += bytes.mid(at, 12 + *length);
            }
            at += 12 + *length;
        }
        if (!state)
            return fail();
        return Peeled{layer("PNG", kept), *state};
    }
    return std::nullopt;
}

struct Span {
    qsizetype at = -1;
    qsizetype size = 0;
};

// Nestopia: "NST\x1a", LE32 length, then chunks of a tag, an LE32 length and the
// data; work RAM is the chunk RAM inside the chunk CPU, after a byte that says it
// is stored (0).
Span nestopiaWorkRam(const QByteArray& data)
{
    const auto find = [&](qsizetype from, qsizetype end, const QByteArray& tag) -> Span {
        for (qsizetype at = from; at + 8 <= end && inside(data, at, 8);) {
            const qsizetype length = *le32(data, at + 4);
            if (data.mid(at, 4) == tag)
                return {at + 8, length};
            at += 8 + length;
        }
        return {};
    };
    const Span cpu = find(8, data.size(), QByteArray("CPU\0", 4));
    if (cpu.at < 0)
        return {};
    const Span ram = find(cpu.at, cpu.at + cpu.size, QByteArray("RAM\0", 4));
    if (ram.at < 0 || ram.size != 1 + 0x800 || data[ram.at] != 0)
        return {};
    return {ram.at + 1, 0x800};
}

// FCEUX (header and body): chunks of a type byte and an LE32 length; chunk 1 (the
// CPU) holds entries of a four-byte name, an LE32 length and the data.
Span fceuxWorkRam(const QByteArray& data)
{
    for (qsizetype at = 16; inside(data, at, 5);) {
        const qsizetype end = at + 5 + *le32(data, at + 1);
        if (data[at] == 1)
            for (qsizetype p = at + 5; p + 8 <= end && inside(data, p, 8); p += 8 + *le32(data, p + 4))
                if (data.mid(p, 4) == QByteArray("RAM\0", 4))
                    return {p + 8, *le32(data, p + 4)};
        at = end;
    }
    return {};
}

// Gambatte: 00 01, a picture (BE24 length, pixels), then fields of a name ended by
// a zero byte, a BE24 length and the data; work RAM is the field wram.
Span gambatteWorkRam(const QByteArray& data)
{
    for (qsizetype at = 5 + *be24(data, 2); at < data.size();) {
        const qsizetype end = data.indexOf('\0', at);
        const auto length = be24(data, end + 1);
        if (end < 0 || !length)
            return {};
        if (data.mid(at, end - at) == "wram")
            return {end + 4, *length};
        at = end + 4 + *length;
    }
    return {};
}

// Mednafen: a 32-byte header (the preview's width and height at 24 and 28, three
// bytes a pixel after the header), sections of a 32-byte name and an LE32 length,
// holding entries of a length byte, the name, an LE32 length and the data.
Span mednafenWorkRam(const QByteArray& data)
{
    static const char* const workRams[] = {"CPU/RAM", "RAM/WRAM", "RAM/workRAM", "MAIN/work_ram"};
    const auto width = le32(data, 24);
    const auto height = le32(data, 28);
    if (!width || !height)
        return {};
    for (qsizetype at = 32 + 3 * qsizetype(*width) * *height; inside(data, at, 36);) {
        const QByteArray section = data.mid(at, 32).split('\0').front();
        const qsizetype end = at + 36 + *le32(data, at + 32);
        for (qsizetype p = at + 36; p < end && inside(data, p, 1);) {
            const int n = quint8(data[p]);
            const auto length = le32(data, p + 1 + n);
            if (!length)
                return {};
            const QByteArray name = section + '/' + data.mid(p + 1, n);
            for (const char* workRam : workRams)
                if (name == workRam)
                    return {p + 5 + n, *length};
            p += 5 + n + *length;
        }
        at = end;
    }
    return {};
}

// snes9x: "#!s9xsnp:" and a four-digit version, then blocks of a three-letter name,
// ':', the length (six digits, or "--" and BE32), ':' and the data; work RAM is RAM.
Span snes9xWorkRam(const QByteArray& data)
{
    for (qsizetype at = 14; inside(data, at, 11);) {
        const qsizetype length = data[at + 4] == '-' ? qFromBigEndian<quint32>(data.constData() + at + 6)
                                                     : data.mid(at + 4, 6).toLongLong();
        if (data.mid(at, 3) == "RAM")
            return {at + 11, length};
        at += 11 + length;
    }
    return {};
}

// bsnes 115.1 keeps work RAM at 644 after the cartridge RAM, bsnes-mercury at
// 600 + 10315 after it; the cartridge RAM is what the state holds beyond the size
// of a state without any (per bsnes-mercury profile).
Span bsnesWorkRam(const QByteArray& data)
{
    if (data.mid(8, 6) == QByteArray("115.1\0", 6))
        return {644 + data.size() - 282231, 0x20000};
    const QByteArray profile = data.mid(584, 16).split('\0').front();
    const qsizetype withoutCartridgeRam = profile == "Accuracy" ? 289684
        : profile == "Balanced"                                 ? 375848
        : profile == "Performance"                              ? 320941
                                                                : -1;
    if (withoutCartridgeRam < 0)
        return {};
    return {600 + data.size() - withoutCartridgeRam + 10315, 0x20000};
}

Span workRamOf(const QByteArray& data)
{
    if (data.startsWith("GST")) // Genecyst: 68000 RAM at 0x2478, in the console's byte order
        return {0x2478, 0x10000};
    if (data.startsWith("#!s9xsnp:"))
        return snes9xWorkRam(data);
    if (data.startsWith("BST1"))
        return bsnesWorkRam(data);
    if (data.startsWith("NST\x1a"))
        return nestopiaWorkRam(data);
    if (data.startsWith("FCSX"))
        return fceuxWorkRam(data);
    if (data.startsWith("MDFNSVST"))
        return mednafenWorkRam(data);
    if (data.startsWith(QByteArray("\0\1", 2)) && be24(data, 2))
        return gambatteWorkRam(data);
    if (le32(data, 0).value_or(0) >> 8 == 0x010000 && data.size() >= 0x61000) // mGBA: EWRAM at 0x21000
        return {0x21000, 0x40000};
    return {};
}

} // namespace

std::optional<IndependentState> unwrapState(const QByteArray& file)
{
    IndependentState state;
    state.data = file;
    for (;;) {
        bool damaged = false;
        auto peeled = peel(state.data, &damaged);
        if (damaged)
            return std::nullopt;
        if (!peeled)
            return state;
        state.layers << peeled->layer;
        const bool fceux = state.data.startsWith("FCSX");
        state.data = std::move(peeled->inner);
        if (fceux) // its inside starts as it does
            return state;
    }
}

std::optional<IndependentState> decodeState(const QByteArray& file)
{
    std::optional<IndependentState> state = unwrapState(file);
    if (!state)
        return std::nullopt;
    const Span ram = workRamOf(state->data);
    if (ram.at < 0 || !inside(state->data, ram.at, ram.size))
        return std::nullopt;
    state->workRam = ram.at;
    state->workRamSize = ram.size;
    return state;
}

QByteArray coreData(const QByteArray& file)
{
    const std::optional<IndependentState> state = unwrapState(file);
    return state ? state->data : QByteArray();
}

}
