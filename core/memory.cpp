#include "core/memory.h"

#include <QObject>

namespace varnolith {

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
