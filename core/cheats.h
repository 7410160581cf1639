#pragma once

#include "core/memory.h"
#include "core/state_layout.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnolith {

class EditorWindow;

// The code of one write in the form the console's cheat engines read, in
// upper-case hexadecimal: Super Nintendo "7F0053FF" (address, value). Nothing for
// a console without a known form.
std::optional<QString> cheatCode(Console console, Location location, int value);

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
