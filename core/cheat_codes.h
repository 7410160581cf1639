#pragma once

#include "formats/console.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnolith {

// A byte a cheat writes into the console's memory, once. `compare`, where set,
// is the value the memory must hold there for the write to be made (a compare
// code: checked against the state it is applied to).
struct MemoryWrite {
    Location location;
    quint8 value;
    std::optional<quint8> compare;
    friend bool operator==(const MemoryWrite&, const MemoryWrite&) = default;
};

// What a cheat writes, or why it cannot be applied to a state (`whyNot`, naming
// the code at fault): codes that patch the cartridge or are encrypted, forms not
// known, addresses in none of the memories states hold. A cheat is applied whole
// or not at all.
struct MemoryWrites {
    std::vector<MemoryWrite> writes;
    QString whyNot;
};

// The writes of a cheat's code: raw memory codes of the console, several of them
// joined by "+" (and, for the Game Boy, by ";" as well), blanks around them
// ignored, letters in either case:
//  - Super Nintendo: Pro Action Replay "7E0DBE03" or "7E0DBE:03": work RAM
//    7E0000-7FFFFF, and its first 8 KiB at 0000-1FFF of banks 00-3F and 80-BF;
//  - Nintendo: "AAAA:VV", and "AAAA?CC:VV" written only where the state holds
//    CC: work RAM 0000-07FF (mirrored up to 1FFF), cartridge RAM 6000-7FFF;
//  - Game Boy: GameShark "0BVVLLHH" (B the bank, value, address low and high
//    byte): work RAM C000-CFFF; D000-DFFF in bank B of a colour Game Boy's work
//    RAM (00 and 01 name bank 1, which the first Game Boy has alone); cartridge
//    RAM A000-BFFF in its bank B;
//  - Game Boy Advance: Code Breaker "3AAAAAAA 00VV" (a byte) and "8AAAAAAA VVVV"
//    (16 bits, low byte first), and "AAAAAAAA:VV" (also ":VVVV" and
//    ":VVVVVVVV", low byte first): work RAM 02000000-0203FFFF. Code Breaker
//    master codes (types 0 and 1) write nothing and are passed over;
//  - Genesis: Pro Action Replay "FFXXXX:YYYY" (a word, high byte first, at an
//    even address) or "FFXXXX:YY" (a byte), with or without ":": work RAM
//    FF0000-FFFFFF.
// Game Genie codes of every console, codes at addresses of the cartridge's ROM
// and encrypted codes patch or hide what they do and are refused with that
// reason, as are addresses of memories no state is read for.
MemoryWrites readCheatCode(Console console, const QString& code);

// The writes of a value of 1 to 4 `bytes` from `first` on, lowest byte first or
// highest first.
std::vector<MemoryWrite> valueWrites(Location first, quint32 value, int bytes, bool highFirst);

}
