#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <algorithm>

// Nestopia's states (the libretro core and its .nst files).

namespace varnolith::formats {

namespace {

// ---- Nestopia --------------------------------------------------------------
//
// "NST\x1a" and the length of what follows, then chunks: a four-letter tag, a
// length, the data; some chunks hold chunks. A chunk of memory starts with a byte
// that tells how the memory follows: 0 as it is, 1 zlib-compressed.

// The chunks from `at` to `end` and those inside the chunks that hold the ones
// Varnolith needs, named by their path ("CPU/RAM").
bool nestopiaChunks(const QByteArray& data, qsizetype at, qsizetype end, const QString& parent, Pieces& chunks,
                    QString* error)
{
    static const QStringList holders{QStringLiteral("CPU"), QStringLiteral("IMG"), QStringLiteral("IMG/MPR")};
    while (at < end) {
        const QString name = parent + nameOf(data.mid(at, 4));
        const auto length = le32(data, at + 4);
        if (!fits(at, 8, end) || !length || !fits(at + 8, *length, end)) {
            *error = QObject::tr("its %1 chunk is cut short").arg(name);
            return false;
        }
        chunks.push_back({name, at + 8, qsizetype(*length)});
        if (holders.contains(name) && !nestopiaChunks(data, at + 8, at + 8 + *length, name + '/', chunks, error))
            return false;
        at += 8 + qsizetype(*length);
    }
    return true;
}

// The memory a chunk holds after its flag byte: `size` bytes, or all it holds when
// `size` is 0.
std::optional<MemorySpan> nestopiaMemory(const QByteArray& data, const Piece& chunk, qsizetype size, QString* error)
{
    const int flag = chunk.size > 1 ? quint8(data[chunk.at]) : -1;
    if (flag == 1)
        return fail(error, QObject::tr("its %1 chunk is compressed, and Varnolith writes back only Nestopia states "
                                       "whose memory is not compressed")
                               .arg(chunk.name));
    if (flag != 0)
        return fail(error, QObject::tr("its %1 chunk is damaged").arg(chunk.name));
    if (size && chunk.size - 1 != size)
        return unexpectedSize(error, chunk, QObject::tr("chunk"));
    return MemorySpan{chunk.at + 1, chunk.size - 1};
}

} // namespace

std::optional<CoreState> readNestopia(const QByteArray& data, QString* error)
{
    if (!data.startsWith("NST\x1a"))
        return std::nullopt;
    const auto length = le32(data, 4);
    if (!length || !fits(8, *length, data.size()))
        return fail(error, QObject::tr("it is cut short"));
    if (8 + qsizetype(*length) != data.size())
        return fail(error, QObject::tr("it holds more after its state data"));
    Pieces chunks;
    if (!nestopiaChunks(data, 8, data.size(), {}, chunks, error))
        return std::nullopt;

    const QString chunk = QObject::tr("chunk");
    const auto ram = needed(chunks, QStringLiteral("CPU/RAM"), chunk, error);
    if (!ram)
        return std::nullopt;
    const auto workRam = nestopiaMemory(data, *ram, 0x800, error);
    if (!workRam)
        return std::nullopt;
    CoreState state{QStringLiteral("Nestopia state"), Console::Nintendo, {{Memory::WorkRam, *workRam}}};
    // The chunk NFO starts with the CRC-32 of the cartridge's program ROM (where
    // there were two, neither is taken).
    QString twice;
    const auto info = only(chunks, QStringLiteral("NFO"), chunk, &twice);
    if (info && info->size >= 4)
        state.checksum = CoreState::Checksum{QStringLiteral("PRG CRC-32"), hexText(*le32(data, info->at), 8)};
    // The board's RAM at $6000, where the cartridge has some.
    const auto wrm = only(chunks, QStringLiteral("IMG/MPR/WRM"), chunk, error);
    if (!error->isEmpty())
        return std::nullopt;
    if (wrm) {
        const auto cartridgeRam = nestopiaMemory(data, *wrm, 0, error);
        if (!cartridgeRam)
            return std::nullopt;
        state.memories[Memory::CartridgeRam] = *cartridgeRam;
    }
    return state;
}

}
