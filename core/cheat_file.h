#pragma once

#include "core/cheat_codes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace varnolith {

// One cheat of a cheat file: its number N, its fields (cheatN_desc, cheatN_code,
// ... by the name after "cheatN_", values unquoted) and what they say.
struct FileCheat {
    quint32 index = 0;
    std::map<QString, QString> fields;

    QString description() const; // "desc", or "Cheat N" where it has none
    QString code() const;        // "code"
    bool enabled() const;        // "enable": true or 1
    // "handler" 1: the frontend itself writes "value" at "address" (an address
    // cheat); otherwise the emulator reads "code".
    bool isAddressCheat() const;
};

// A cheat file as read: `cheats = N` and the cheats numbered below N in order,
// and a line for each line that is not of the form `key = value` (numbered from 1).
struct CheatFileContents {
    std::vector<FileCheat> cheats;
    QStringList problems;
};

// Reads the cheat files of the multi-emulator frontends (".cht"): lines
// `key = value`, values bare or in double quotes (a quote or backslash inside
// one written \" and \\), comments from "#" on a line of their own or after a
// value, blank lines, Windows line ends, keys in either order. The last of
// several lines of one key counts. Never reads more than largestCheatFile bytes.
CheatFileContents readCheatFile(const QByteArray& bytes);

inline constexpr qsizetype largestCheatFile = 16 * 1024 * 1024;

// What a cheat of a file writes into a state of `console` once: the writes of its
// code (readCheatCode), or those of its address cheat. An address cheat writes
// `value` of `memory_search_size` (3: 8 bits, 4: 16 bits, 5: 32 bits; lowest byte
// first unless `big_endian`) at `address` of the console's work RAM, as the
// frontend's cores lay it out (the Game Boy's banks one after the other), and
// again `repeat_count` times, each time `repeat_add_to_address` values further
// on and `repeat_add_to_value` more. Refused: types other than "set to value"
// (`cheat_type` 1), sizes below 8 bits, and the consoles whose work RAM the
// frontend's cores are not known to lay out so (all but Nintendo and Game Boy).
MemoryWrites cheatWrites(Console console, const FileCheat& cheat);

}
