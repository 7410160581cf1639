#pragma once

#include "core/state_layout.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnolith {

class EditorWindow;

// The consoles whose games the editors know.
enum class Console { SuperNintendo, Nintendo, GameBoy, Genesis, GameBoyAdvance };

// Where a state file holds the console's memory, as the addresses that memory
// cheats name: blocks of positions (counted from 1, as in the editors), each
// holding the bytes from its first address on.
struct MemoryBlock {
    int firstPosition;
    int lastPosition;
    quint32 firstAddress;
};

struct MemoryMap {
    QString memory;  // what the blocks hold, for messages ("work RAM")
    std::vector<MemoryBlock> blocks;
    int addressDigits; // hexadecimal digits of an address in a code

    // The address a position holds; nothing outside the blocks.
    std::optional<quint32> address(int position) const;
    // The code of one write: the address, then the value in two digits, in
    // upper-case hexadecimal ("7F0053FF").
    QString code(quint32 address, int value) const;
};

// The memory map of the files of one layout of a family of emulators on a
// console; nothing where none is known.
std::optional<MemoryMap> memoryMap(Console console, LayoutFamily family, StateLayout layout);

// An option of an editor as a memory cheat: its description and its code, the
// codes of its writes in order joined by "+".
struct Cheat {
    QString description;
    QString code;
};

// An option that cannot be a cheat, and why.
struct LeftOutOption {
    QString description;
    QString reason;
};

struct CheatList {
    std::vector<Cheat> cheats;
    std::vector<LeftOutOption> leftOut;
};

// The cheats of an editor window, from its steps in write order: one per option
// whose writes are constant and all lie in the map's memory. Every other step
// that writes is left out with its reason. An option is described by its caption
// (the name users know it by); where captions repeat, by the captions of the
// frames around it as well ("Max Explodes (Super Turrican 1)").
CheatList windowCheats(const EditorWindow& window, const MemoryMap& map, StateLayout layout = StateLayout::A);

// The cheat file of the multi-emulator frontends: comment lines giving `game`
// and the options left out, "cheats = N", then for each cheat I from 0 its
// description, code and "cheatI_enable = false".
QString cheatFile(const QString& game, const CheatList& list);

}
