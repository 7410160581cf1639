#pragma once

#include <QString>

namespace varnolith {

// The consoles whose state files Varnolith reads.
enum class Console { SuperNintendo, Nintendo, GameBoy, Genesis, GameBoyAdvance };

// "Super Nintendo", "Game Boy Advance", ...
QString consoleName(Console console);

// The parts of a console's memory that editors write and state files hold:
//  - WorkRam: the console's main RAM. Super Nintendo 7E0000-7FFFFF (128 KiB);
//    Nintendo CPU RAM $0000-$07FF; Game Boy C000-DFFF, on a colour Game Boy the
//    32 KiB of all eight banks one after the other (bank n of D000-DFFF at
//    n × 0x1000); Genesis 68000 RAM FF0000-FFFFFF in the console's byte order;
//    Game Boy Advance EWRAM 02000000-0203FFFF.
//  - CartridgeRam: RAM on the cartridge (Nintendo $6000-$7FFF, Game Boy A000-BFFF
//    with its banks one after the other), the battery save of most games.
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
// and 1), "D384 in bank 2", "A010 in bank 1" (cartridge RAM), "02000224", "FFFFB0".
QString addressText(Console console, Location location);

}
