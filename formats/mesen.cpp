#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>

// Mesen's states of the Nintendo, as its libretro core writes them.

namespace varnolith::formats {

namespace {

// ---- Mesen -----------------------------------------------------------------
//
// A header: "MST", the emulator's version (LE32: major << 16 | minor << 8 | patch),
// the version of the file format (LE32, 13), the board's mapper number (LE16) and
// submapper (1 byte), the SHA-1 of the ROM's file in 40 hexadecimal digits, then
// the ROM's file name (LE32 length, the name). Mesen's own program puts a compressed screenshot between the SHA-1 and
// the name; its libretro core does not.
//
// Then one snapshot per part of the console, each an LE32 length and its data, in
// this order: CPU, PPU, memory manager, APU, controllers, the cartridge board, and
// the HD audio's (an empty one without it). The libretro core pads the rest with
// zero bytes up to the size it gives for every state.
//
// A snapshot is a row of blocks: an LE32 length, the same length again (the block
// is stored as an array of bytes), and the fields, positional and without names;
// an array among them is an LE32 count and its elements.
//  - The memory manager's one block holds the CPU's RAM as an array of 0x800.
//  - The board's snapshot starts with the fields that every board shares: a block
//    with the number of nametables (1 byte), then a block with the mirroring (4
//    bytes), the arrays of CHR RAM, work RAM, save RAM and nametable RAM (0x400
//    bytes a nametable), and six arrays of 4-byte memory mappings (0x100, 0x40,
//    0x100, 0x40, 0x100 and 0x40 of them). The board's own fields follow in blocks
//    of their own.
// A cartridge's RAM at $6000-$7FFF is its save RAM when it has a battery, else its
// work RAM.

constexpr quint32 mesenFormatVersion = 13;
constexpr qsizetype mesenHashAt = 14;
constexpr qsizetype mesenNameAt = 54;
// No file name is longer than this; a number above it where the name's length
// belongs is no name.
constexpr quint32 longestName = 1024;
constexpr qsizetype cpuRamSize = 0x800;
constexpr qsizetype nametableSize = 0x400;
constexpr qsizetype cartridgeRamSize = 0x2000;

// Whether the 40 bytes from `at` on are a SHA-1 in hexadecimal digits.
bool isHash(const QByteArray& data, qsizetype at)
{
    if (at + 40 > data.size())
        return false;
    for (qsizetype i = at; i < at + 40; ++i) {
        const char c = data[i];
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'F') && !(c >= 'a' && c <= 'f'))
            return false;
    }
    return true;
}

// The block that starts at `at` and ends at `end` or before: where its fields
// start, and how long they are.
std::optional<Piece> blockAt(const QByteArray& data, qsizetype at, qsizetype end)
{
    const auto size = le32(data, at);
    if (!size || le32(data, at + 4) != size || !fits(at + 8, *size, end))
        return std::nullopt;
    return Piece{{}, at + 8, qsizetype(*size)};
}

// Where the cartridge's RAM at $6000-$7FFF lies in the board's snapshot, which
// starts at `at` and ends at `end`: nothing when the fields every board shares
// are not found there as they should be, or the board does not hold exactly one
// array of RAM of 0x2000 bytes (a board with both work RAM and save RAM, or with
// another amount of them, is not known to show them at $6000-$7FFF as they are).
std::optional<MemorySpan> cartridgeRamOf(const QByteArray& data, qsizetype at, qsizetype end)
{
    const auto count = blockAt(data, at, end);
    if (!count || count->size != 1)
        return std::nullopt;
    const auto fields = blockAt(data, count->at + count->size, end);
    if (!fields)
        return std::nullopt;
    const qsizetype fieldsEnd = fields->at + fields->size;

    // The arrays after the mirroring: the count each must have (none where any
    // will do) and the size of their elements.
    struct Array {
        std::optional<quint32> count;
        quint32 elementSize;
    };
    const Array arrays[] = {
        {std::nullopt, 1},                                       // CHR RAM
        {std::nullopt, 1},                                       // work RAM
        {std::nullopt, 1},                                       // save RAM
        {quint32(quint8(data[count->at]) * nametableSize), 1},  // nametable RAM
        {0x100, 4}, {0x40, 4}, {0x100, 4}, {0x40, 4}, {0x100, 4}, {0x40, 4}, // mappings
    };
    std::vector<MemorySpan> found;
    qsizetype p = fields->at + 4;
    for (const Array& array : arrays) {
        const auto n = le32(data, p);
        if (!n || (array.count && *n != *array.count) || !fits(p + 4, quint64(*n) * array.elementSize, fieldsEnd))
            return std::nullopt;
        found.push_back({p + 4, qsizetype(*n) * array.elementSize});
        p += 4 + found.back().size;
    }
    if (p != fieldsEnd)
        return std::nullopt;

    const MemorySpan& workRam = found[1];
    const MemorySpan& saveRam = found[2];
    if (workRam.size == cartridgeRamSize && saveRam.size == 0)
        return workRam;
    if (saveRam.size == cartridgeRamSize && workRam.size == 0)
        return saveRam;
    return std::nullopt;
}

} // namespace

std::optional<CoreState> readMesen(const QByteArray& data, QString* error)
{
    if (!data.startsWith("MST"))
        return std::nullopt;
    const auto version = le32(data, 7);
    if (!version)
        return fail(error, QObject::tr("it is cut short"));
    if (*version != mesenFormatVersion)
        return fail(error, QObject::tr("its file format version is %1; Varnolith reads version %2")
                               .arg(*version)
                               .arg(mesenFormatVersion));
    const auto nameLength = le32(data, mesenNameAt);
    if (!nameLength)
        return fail(error, QObject::tr("it is cut short"));
    if (!isHash(data, mesenHashAt))
        return fail(error, QObject::tr("its header is damaged"));
    if (*nameLength > longestName)
        return fail(error, QObject::tr("it holds no ROM name where Mesen's libretro core writes it: a state of "
                                       "Mesen's own program holds a compressed screenshot there, which Varnolith "
                                       "does not read"));

    const QString parts[] = {
        QObject::tr("CPU"),         QObject::tr("PPU"),   QObject::tr("memory manager"), QObject::tr("APU"),
        QObject::tr("controllers"), QObject::tr("board"), QObject::tr("HD audio"),
    };
    std::vector<Piece> snapshots;
    qsizetype at = mesenNameAt + 4 + qsizetype(*nameLength);
    for (const QString& part : parts) {
        const auto size = le32(data, at);
        if (!size || !fits(at + 4, *size, data.size()))
            return fail(error, QObject::tr("its %1 snapshot is cut short").arg(part));
        snapshots.push_back({part, at + 4, qsizetype(*size)});
        at += 4 + qsizetype(*size);
    }
    for (qsizetype i = at; i < data.size(); ++i)
        if (data[i] != '\0')
            return fail(error, QObject::tr("it holds more after its state data"));

    // The memory manager holds one block, of the RAM array alone.
    const Piece& memoryManager = snapshots[2];
    const auto ram = blockAt(data, memoryManager.at, memoryManager.at + memoryManager.size);
    if (!ram || ram->size != 4 + cpuRamSize || memoryManager.size != 8 + ram->size
        || le32(data, ram->at) != quint32(cpuRamSize))
        return fail(error, QObject::tr("its memory manager snapshot does not hold the CPU's RAM as Mesen's "
                                       "version 13 does"));

    CoreState state{QStringLiteral("Mesen state"), Console::Nintendo, {{Memory::WorkRam, {ram->at + 4, cpuRamSize}}}};
    const quint32 emulator = *le32(data, 3); // major << 16 | minor << 8 | patch
    state.version = QStringLiteral("%1.%2.%3").arg(emulator >> 16).arg(emulator >> 8 & 0xFF).arg(emulator & 0xFF);
    state.checksum =
        CoreState::Checksum{QStringLiteral("SHA-1"), QString::fromLatin1(data.mid(mesenHashAt, 40)).toUpper()};
    state.romFile = nameOf(data.mid(mesenNameAt + 4, *nameLength));
    const Piece& board = snapshots[5];
    if (const auto cartridgeRam = cartridgeRamOf(data, board.at, board.at + board.size))
        state.memories[Memory::CartridgeRam] = *cartridgeRam;
    return state;
}

}
