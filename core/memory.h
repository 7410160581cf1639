#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace varnolith {

// The consoles whose games the editors know.
enum class Console { SuperNintendo, Nintendo, GameBoy, Genesis, GameBoyAdvance };

// "Super Nintendo", "Game Boy Advance", ...
QString consoleName(Console console);

// The parts of a console's memory that editors write and state files hold:
//  - WorkRam: the console's main RAM. Super Nintendo 7E0000-7FFFFF (128 KiB);
//    Nintendo CPU RAM $0000-$07FF; Game Boy C000-DFFF, on a colour Game Boy the
//    32 KiB of all eight banks one after the other (bank n of D000-DFFF at
//    n × 0x1000); Genesis 68000 RAM FF0000-FFFFFF in the console's byte order;
//    Game Boy Advance EWRAM 02000000-0203FFFF.
//  - CartridgeRam: RAM on the cartridge (Nintendo $6000-$7FFF).
enum class Memory { WorkRam, CartridgeRam };

// "work RAM", "cartridge RAM".
QString memoryName(Memory memory);

// A byte of a console's memory: which memory, and how far into it.
struct Location {
    Memory memory;
    quint32 offset;
    friend bool operator==(const Location&, const Location&) = default;
};

// The address of a location as the console's programs and cheat codes name it,
// in upper-case hexadecimal: "7F0053", "005D", "6010", "D384" (Game Boy banks 0
// and 1), "D384 in bank 2", "02000224", "FFFFB0".
QString addressText(Console console, Location location);

// The emulators' state files that the editors' position tables were written for.
// Each editor's positions are positions of one of these (or of two, told apart by
// the file name).
enum class ClassicFormat {
    Zsnes,    // Super Nintendo
    Nesticle, // Nintendo
    Nesten,   // Nintendo, the SNSS layout
    Fwnes,    // Nintendo
    Rew,      // Game Boy
    HelloGb,  // Game Boy
    Genecyst, // Genesis, the GST layout
    Vgba,     // Game Boy Advance
};

Console consoleOf(ClassicFormat format);
// The emulator's name as the editors' dialogs give it ("ZSNES", "helloGB").
QString emulatorName(ClassicFormat format);

// Where a classic format holds the console's memory: blocks of positions (counted
// from 1, as in the editors), each holding one memory from an offset on.
struct MemoryBlock {
    int firstPosition;
    int lastPosition;
    Memory memory;
    quint32 firstOffset;
};

struct MemoryMap {
    Console console;
    std::vector<MemoryBlock> blocks;
    // Why there are no blocks, where none are known for sure.
    QString whyNone;

    // The memory byte a position holds; nothing outside the blocks.
    std::optional<Location> locate(int position) const;
};

// The map of a classic format's positions to its console's memory.
const MemoryMap& memoryMap(ClassicFormat format);

}
