#include "core/memory.h"

#include <QObject>

namespace varnolith {

QString consoleName(Console console)
{
    switch (console) {
    case Console::SuperNintendo: return QStringLiteral("Super Nintendo");
    case Console::Nintendo: return QStringLiteral("Nintendo");
    case Console::GameBoy: return QStringLiteral("Game Boy");
    case Console::Genesis: return QStringLiteral("Genesis");
    case Console::GameBoyAdvance: return QStringLiteral("Game Boy Advance");
    }
    return {};
}

QString memoryName(Memory memory)
{
    switch (memory) {
    case Memory::WorkRam: return QObject::tr("work RAM");
    case Memory::CartridgeRam: return QObject::tr("cartridge RAM");
    }
    return {};
}

namespace {

QString hex(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString addressText(Console console, Location location)
{
    const quint32 k = location.offset;
    switch (console) {
    case Console::SuperNintendo: return hex(0x7E0000 + k, 6);
    case Console::Nintendo: return hex(location.memory == Memory::CartridgeRam ? 0x6000 + k : k, 4);
    case Console::GameBoy:
        if (location.memory == Memory::CartridgeRam)
            return hex(0xA000 + k, 4);
        // Bank 0 at C000; banks from 1 on take turns at D000.
        if (k < 0x2000)
            return hex(0xC000 + k, 4);
        return QObject::tr("%1 in bank %2").arg(hex(0xD000 + (k & 0xFFF), 4)).arg(k >> 12);
    case Console::Genesis: return hex(0xFF0000 + k, 6);
    case Console::GameBoyAdvance: return hex(0x02000000 + k, 8);
    }
    return {};
}

Console consoleOf(ClassicFormat format)
{
    switch (format) {
    case ClassicFormat::Zsnes: return Console::SuperNintendo;
    case ClassicFormat::Nesticle:
    case ClassicFormat::Nesten:
    case ClassicFormat::Fwnes: return Console::Nintendo;
    case ClassicFormat::Rew:
    case ClassicFormat::HelloGb: return Console::GameBoy;
    case ClassicFormat::Genecyst: return Console::Genesis;
    case ClassicFormat::Vgba: return Console::GameBoyAdvance;
    }
    return Console::SuperNintendo;
}

QString emulatorName(ClassicFormat format)
{
    switch (format) {
    case ClassicFormat::Zsnes: return QStringLiteral("ZSNES");
    case ClassicFormat::Nesticle: return QStringLiteral("Nesticle");
    case ClassicFormat::Nesten: return QStringLiteral("NESten");
    case ClassicFormat::Fwnes: return QStringLiteral("FWNES");
    case ClassicFormat::Rew: return QStringLiteral("REW");
    case ClassicFormat::HelloGb: return QStringLiteral("helloGB");
    case ClassicFormat::Genecyst: return QStringLiteral("Genecyst");
    case ClassicFormat::Vgba: return QStringLiteral("VGBA");
    }
    return {};
}

std::optional<Location> MemoryMap::locate(int position) const
{
    for (const MemoryBlock& block : blocks)
        if (position >= block.firstPosition && position <= block.lastPosition)
            return Location{block.memory, block.firstOffset + quint32(position - block.firstPosition)};
    return std::nullopt;
}

namespace {

// A block of `size` bytes of one memory from its start, from position `first` on.
MemoryBlock block(int first, quint32 size, Memory memory = Memory::WorkRam)
{
    return {first, first + int(size) - 1, memory, 0};
}

// The Game Boy tables hold work RAM as one block: 8 KiB for games of the first
// Game Boy, and for colour games, 0x2000 positions further on, all eight 4 KiB
// banks of the colour console. The two ranges do not overlap, so a position
// tells which of them it belongs to.
std::vector<MemoryBlock> gameBoyBlocks(int first)
{
    return {block(first, 0x2000), block(first + 0x2000, 0x8000)};
}

} // namespace

const MemoryMap& memoryMap(ClassicFormat format)
{
    // Work RAM from position 3092: bank 7E, then bank 7F without a gap.
    static const MemoryMap zsnes{Console::SuperNintendo, {block(3092, 0x20000)}, {}};
    // The file starts with the 8 KiB of cartridge RAM; CPU RAM follows.
    static const MemoryMap nesticle{
        Console::Nintendo, {block(1, 0x2000, Memory::CartridgeRam), block(8193, 0x800)}, {}};
    // CPU RAM after the SNSS header and the registers of its first block.
    static const MemoryMap nesten{Console::Nintendo, {block(30, 0x800)}, {}};
    static const MemoryMap fwnes{
        Console::Nintendo,
        {},
        QObject::tr("where these files keep the console's RAM is not known for sure (the Dragon Ball Z tables "
                    "disagree by one byte)")};
    static const MemoryMap rew{Console::GameBoy, gameBoyBlocks(0x274), {}};
    // helloGB files keep everything 339 bytes nearer the start than REW files.
    static const MemoryMap helloGb{Console::GameBoy, gameBoyBlocks(0x274 - 339), {}};
    // 68000 RAM in the console's byte order.
    static const MemoryMap genecyst{Console::Genesis, {block(9337, 0x10000)}, {}};
    static const MemoryMap vgba{Console::GameBoyAdvance, {block(34009, 0x40000)}, {}};

    switch (format) {
    case ClassicFormat::Zsnes: return zsnes;
    case ClassicFormat::Nesticle: return nesticle;
    case ClassicFormat::Nesten: return nesten;
    case ClassicFormat::Fwnes: return fwnes;
    case ClassicFormat::Rew: return rew;
    case ClassicFormat::HelloGb: return helloGb;
    case ClassicFormat::Genecyst: return genecyst;
    case ClassicFormat::Vgba: return vgba;
    }
    return zsnes;
}

}
