#pragma once

#include "formats/classic.h"
#include "formats/console.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnolith {

// Where a classic format holds the console's memory: blocks of positions (counted
// from 1, as in the editors), each holding one memory from an offset on.
struct MemoryBlock {
    int firstPosition;
    int lastPosition;
    Memory memory;
    quint32 firstOffset;
};

struct MemoryMap {
    Console console;
    std::vector<MemoryBlock> blocks;
    // Why there are no blocks, where none are known for sure.
    QString whyNone;

    // The memory byte a position holds; nothing outside the blocks.
    std::optional<Location> locate(int position) const;
};

// The map of a classic format's positions to its console's memory.
const MemoryMap& memoryMap(ClassicFormat format);

}
