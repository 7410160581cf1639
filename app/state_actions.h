#pragma once

// What can be done with a state file itself, whatever game it holds: its facts,
// its battery save out and in, its memory carried into another state of the same
// game, cheats applied to it once, and a comparison with another state. No
// widget: the state window and the command line both use these.

#include "core/cheat_file.h"
#include "core/save_transaction.h"
#include "core/state_compare.h"
#include "core/state_memory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace varnolith {

// One fact of a state file: what it is ("Format") and its value.
struct StateFact {
    QString name;
    QString value;
};

// What a file is, one fact each: its format and layers, the version of the
// program that wrote it, its console, the game's title, file name and ROM
// checksum where it holds them, and each memory with its size (or why it holds
// none); for a file Varnolith does not read, why.
std::vector<StateFact> stateFacts(const StateImage& image);

// "8192 bytes (8 KiB)".
QString sizeText(qsizetype bytes);

// A change to a state's bytes made by one of the actions below: the edit a Save
// makes (the new bytes, or why not, and the questions to ask first), and what it
// does, a line each.
struct StateChange {
    StateEdit edit;
    QStringList done;
};

// Makes a change in the state file at `path` through the Save transaction, which
// reads the file, hands it to `change`, asks, keeps a backup and writes. `loaded`:
// the file as the caller read it (nothing: no question about changes meanwhile).
// Without a window (`parent` null and not `interactive`) every question is a
// refusal. `done` holds the lines of the change the transaction made.
struct ChangeSaved {
    SaveTransaction::Outcome outcome;
    QStringList done;
};
ChangeSaved saveChange(const QString& path, const std::optional<QByteArray>& loaded,
                       const std::function<StateChange(const StateImage&)>& change, QWidget* parent,
                       bool interactive);

// ---- battery saves --------------------------------------------------------

// The sizes of battery save a cartridge of the console has, smallest first: on the
// Game Boy 512 bytes (MBC2) and 2 KiB to 128 KiB; on the Super Nintendo 2 KiB to
// 512 KiB; on the Game Boy Advance its kinds of save memory (EEPROM 512 bytes or
// 8 KiB, SRAM 32 KiB, flash 64 or 128 KiB).
std::vector<qsizetype> cartridgeRamSizes(Console console);

// How the state holds the cartridge RAM, for a battery save: its size, and whether
// the state says it (the save buffers of mGBA's Game Boy states and of snes9x's
// states do not; `sizes` are then the cartridge RAM sizes the buffer can hold).
struct BatteryRam {
    qsizetype size = 0;
    bool sizeKnown = true;
    std::vector<qsizetype> sizes;
    QString whyNone; // set when the state holds no cartridge RAM Varnolith reads
};
BatteryRam batteryRam(const StateImage& image);

// The battery save of a state: its cartridge RAM from the first byte, as the
// emulator's libretro core writes its .srm file (exactly the cartridge's RAM).
// `size` is the cartridge's RAM size, needed where the state does not say it, and
// else, where given, checked. Empty, with `whyNot`, when the state holds none.
// `note` says what the player should know of it: a Game Boy cartridge's clock is
// not in it (the libretro cores write the clock to a file of its own).
struct BatterySave {
    QByteArray bytes;
    QString whyNot;
    QString note = {};
};
BatterySave exportBatterySave(const StateImage& image, std::optional<qsizetype> size = std::nullopt);

// The state with the battery save `srm` in place of its cartridge RAM: the sizes
// must match (for a save buffer, `srm` must be a cartridge RAM size no larger than
// the buffer, whose first bytes it replaces). A Game Boy battery save may have a
// clock after its RAM (44 or 48 bytes, as standalone emulators write for MBC3
// cartridges): its RAM is put in, the clock left out (the state keeps its own),
// and the change says so.
StateChange importBatterySave(const StateImage& image, const QByteArray& srm);

// ---- the memory carried into another state ---------------------------------

// Whether two states are of one game, as far as their files tell: their titles, or
// checksums of the same kind. `sameGame` is nothing when neither tells; `why` says
// what was compared ("both are of \"VARNOLITH-GB\"") or what is missing.
struct GameMatch {
    std::optional<bool> sameGame;
    QString why;
};
GameMatch matchGames(const StateImage& from, const StateImage& to);

// The target `to` with the work RAM and cartridge RAM of `from`: both of the same
// console, their work RAM of one size; the cartridge RAM copied where both hold
// it in the same size (or one is mGBA's save buffer, which holds the other's from
// its start). The target keeps everything else. Refused for states of different
// games; where the files do not tell, asked, unless the player has said so
// (`sameGameSaid`).
StateChange copyMemory(const StateImage& from, const StateImage& to, bool sameGameSaid);

// What the player is told about a memory copy before making one.
QString copyMemoryAdvice();

// ---- cheats ---------------------------------------------------------------

// A cheat offered to be applied: its name and code as read, and its writes into a
// state of the console, or why it cannot be applied (`writes.whyNot`).
struct OfferedCheat {
    QString name;
    QString code;
    bool enabled = false; // turned on in its cheat file
    MemoryWrites writes;
    bool addressCheat = false; // a frontend's address cheat: `code` describes it
    QString whyNoCode = {};    // for a cheat made here: why its writes have no code
};

// The cheats of a cheat file (.cht) for a console: each with its writes or why not;
// `problems` names the lines that are not of the form `key = value`.
std::vector<OfferedCheat> cheatsOfFile(const QByteArray& file, Console console, QStringList* problems);
// Codes pasted or typed, one cheat a line (several codes of one cheat joined by
// "+"), each named after its code; blank lines and lines starting with "#" are
// passed over. Text that holds a cheat file's "cheats = N" is read as a cheat file.
std::vector<OfferedCheat> cheatsOfText(const QString& text, Console console, QStringList* problems);

// The cheats chosen, applied once to the state's bytes in order (each whole or
// not at all): `application` says which were applied and why each other was
// refused; `change` holds the new bytes where any was applied.
struct CheatsApplied {
    Application application;
    StateChange change;
};
CheatsApplied applyOfferedCheats(const StateImage& image, const std::vector<OfferedCheat>& chosen);

// ---- comparing two states ---------------------------------------------------

// A byte value as the lists show it: "6E (110)".
QString byteShown(quint8 value);

// The state with `value` written at one byte of its memory.
StateChange writeByte(const StateImage& image, Location location, quint8 value);

// A byte found by a comparison as a cheat in its console's code form, or why it
// cannot be one.
OfferedCheat cheatForByte(Console console, Location location, quint8 value);

}
