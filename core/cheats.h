#pragma once

#include "core/memory.h"
#include "core/state_layout.h"

#include <QString>
#include <vector>

namespace varnolith {

class EditorWindow;

// Why no cheat of a console can be written: empty for the consoles whose cores'
// code form is known (Super Nintendo, Nintendo, Game Boy, Game Boy Advance).
QString whyNoCheatForm(Console console);

// The code of one write in the form the console's cheat engines read, in
// upper-case hexadecimal, or why that form cannot make the write:
//  - Super Nintendo "7F0053FF" (address, value);
//  - Nintendo "6010:FF" (CPU address, value), cartridge RAM at 6000-7FFF;
//  - Game Boy "01FF84D3" (01, value, address low byte, high byte), work RAM at
//    C000-DFFF only: a bank of the colour console above 1 cannot be named;
//  - Game Boy Advance "32000224 00FF" (Code Breaker: 3, the address, 00, the value).
struct WriteCode {
    QString code;
    QString whyNot; // empty when there is a code
};
WriteCode cheatCode(Console console, Location location, int value);

// What joins the codes of several writes into one: ";" for the Game Boy, "+"
// for the other consoles.
QString codeSeparator(Console console);

// The longest code every core takes: some copy a code into a buffer of 256
// characters with its terminating zero.
inline constexpr qsizetype longestCode = 255;

// An option of an editor as a memory cheat: its description and its code, the
// codes of its writes in order joined by the console's separator.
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
// whose writes are constant and all lie in the memory the map places them in, at
// addresses the console's code form can name. Every other step that writes is
// left out with its reason, as is a write at a position the window declares off
// the map. An option is described by its caption (the name users know it by);
// where captions repeat, by the captions of the frames around it as well ("Max
// Explodes (Super Turrican 1)").
//
// An address the option writes more than once is written once, with the value
// a Save leaves there (the last), where that last write stands. An option whose
// code would be longer than longestCode becomes as few cheats as hold it, in
// order, each at most that long: "All Magic (1 of 2)", "All Magic (2 of 2)".
CheatList windowCheats(const EditorWindow& window, const MemoryMap& map, StateLayout layout = StateLayout::A);

// The cheat file of the multi-emulator frontends: comment lines giving `game`
// and the options left out, "cheats = N", then for each cheat I from 0 its
// description, code and "cheatI_enable = false".
QString cheatFile(const QString& game, const CheatList& list);

}
