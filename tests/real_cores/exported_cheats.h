#pragma once

// The cheats that `varnolith --export-cheats all DIR` writes, read back from its
// files, and the Super Nintendo ones that the real-core tests set in a core. Shared
// by the test and by varnolith-snes-cheat-reads, which lists the addresses of those
// codes for the cartridge that shows what the CPU reads there.

#include "core/memory.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnolith::realcores {

struct ExportedCheat {
    QString description;
    QString code;
};

// A catalogue entry's cheat file as the program wrote it.
struct ExportedGame {
    QString key;
    QString label;
    Console console;
    std::vector<ExportedCheat> cheats;
};

// Runs `program --export-cheats all` into a temporary folder and reads every file
// it wrote, in catalogue order (a game without a file is not listed). Nothing,
// with `error`, when the program fails or a file is not a cheat file.
std::optional<std::vector<ExportedGame>> exportAll(const QString& program, QString* error);

// One write of a code: the console's address and the value.
struct CodeWrite {
    quint32 address;
    quint8 value;
};

// The writes of a code in the form its console's cores read (several joined by
// ";" for the Game Boy, by "+" otherwise); nothing when a part is of no such form.
std::optional<std::vector<CodeWrite>> codeWrites(Console console, const QString& code);

// An address as varnolith-retro-host names it: "7F0053", "009A", "D384", "02000224".
QString hostAddress(Console console, quint32 address);

// Cheats set in a core together.
struct CheatCase {
    QString name;
    std::vector<ExportedCheat> cheats;
    int parts = 1; // of a split option, how many parts its name announces
};

// The Super Nintendo codes the tests set: the option split into the most parts and
// each split option of Chrono Trigger, every part; the code with the most writes in
// 7E0000-7E1FFF (which games read through bank 00); and the longest code of any
// game (a case of its own unless one of those holds it).
std::vector<CheatCase> superNintendoCheatCases(const std::vector<ExportedGame>& games);

// Every address the cases' codes write, each once, in order of first appearance;
// nothing, with `error`, when a code is of no Super Nintendo form.
std::optional<std::vector<quint32>> superNintendoReadAddresses(const std::vector<CheatCase>& cases, QString* error);

// The first byte of the work RAM where the cartridge copies what it reads at the
// addresses (the N-th to this + N): a stretch of bank 7F that holds none of them.
// Nothing when no such stretch is found.
std::optional<quint32> copyArea(const std::vector<quint32>& addresses);

// The source that the cartridge includes (cheat_reads.inc): CHEAT_COPIES and one
// "copy_read" per address.
QString cheatReadsSource(const std::vector<quint32>& addresses, quint32 copies);

}
