#pragma once

#include "core/cheat_codes.h"
#include "core/state_image.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace varnolith {

// Where the console's memories lie in the bytes a state is edited as
// (StateImage::bytes()): through the spans its format reader found in a state of
// today's emulators, and through the memory map of an old emulator's file whose
// content names its emulator (ZSNES, NESten, Genecyst). Empty, with `whyNone`,
// for the others.
struct StateMemory {
    Console console = Console::SuperNintendo;
    QString format; // "snes9x state", "ZSNES state"
    std::map<Memory, MemorySpan> memories;
    QString whyNone;

    // Where a byte of a memory lies in the bytes, or why it cannot be placed
    // ("this Nestopia state holds no cartridge RAM", "7F0053 lies outside ...").
    struct Place {
        qsizetype index = -1;
        QString whyNot;
    };
    Place place(Location location) const;
    // A memory's bytes in the console's order (swapped words put back).
    QByteArray read(const QByteArray& bytes, Memory memory) const;
};

StateMemory stateMemory(const StateImage& image);
// The memories of a file of `fileSize` bytes of an old emulator through its map,
// as far as the file goes: for a file whose content does not name its emulator,
// once the user has said which it is.
StateMemory classicStateMemory(ClassicFormat format, qsizetype fileSize);

// A cheat to apply once: its name, for the user, and its writes in order.
struct CheatToApply {
    QString name;
    std::vector<MemoryWrite> writes;
};

struct RefusedCheat {
    QString name;
    QString reason;
};

// The bytes of a state (StateImage::bytes()) with cheats applied in order, each
// whole or not at all: one whose write lies in no memory the state holds, or
// whose compare value is not what the state holds there (as the cheats before it
// left it), is refused with its reason and writes nothing. `applied` names the
// cheats written. With no memory to write (StateMemory::whyNone) every cheat is
// refused with that reason and `data` is the bytes unchanged.
struct Application {
    QByteArray data;
    QStringList applied;
    std::vector<RefusedCheat> refused;
};
Application applyCheats(const StateImage& image, const std::vector<CheatToApply>& cheats);
// The same on `bytes` whose memories lie where `memory` says.
Application applyCheats(const StateMemory& memory, const QByteArray& bytes, const std::vector<CheatToApply>& cheats);

}
