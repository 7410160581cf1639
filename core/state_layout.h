#pragma once

#include <QString>
#include <optional>

namespace varnolith {

// Editors whose game is played on two emulators keep two position tables, one per
// emulator, and tell the emulators' files apart by the last three characters of
// the file name.
enum class LayoutFamily {
    Single,   // one table; the file name plays no part
    Nintendo, // A: "sta", "st1".."st9"  B: "ss0".."ss9"
    GameBoy,  // A: "st0".."st9"         B: "gs0".."gs9"
};

enum class StateLayout { A, B };

// The last three characters of a path (all of it when shorter), in lower case.
QString layoutEnding(const QString& path);

// The layout an ending selects in a family, compared character for character;
// nothing when the ending belongs to neither list. A single-table editor always
// has layout A.
std::optional<StateLayout> layoutFor(LayoutFamily family, const QString& ending);

// The endings a family knows, for messages (".st0 to .st9 for one emulator and
// .gs0 to .gs9 for the other").
QString knownEndings(LayoutFamily family);

}
