#pragma once

// What the tests expect of the memories that a format reader found in a state:
// bytes of a memory and where they lie in the emulator's data, and the memories
// as a line to compare. It describes the readers' results (their types and the
// memories' names); the tests' own reading of the files is in
// support/independent_state.h.

#include "formats/state.h"

#include <QMetaType>
#include <QStringList>
#include <map>
#include <vector>

namespace varnolith::testing {

// Bytes at `offset` into `memory`, found at `at` in the emulator's data.
struct Peek {
    Memory memory;
    quint32 offset;
    qsizetype at;
    QByteArray bytes;
};
using Peeks = std::vector<Peek>;

inline Peek work(quint32 offset, qsizetype at, const char* hex)
{
    return {Memory::WorkRam, offset, at, QByteArray::fromHex(hex)};
}

inline Peek cartridge(quint32 offset, qsizetype at, const char* hex)
{
    return {Memory::CartridgeRam, offset, at, QByteArray::fromHex(hex)};
}

// "work RAM 0x800 at 0x5d, cartridge RAM 0x2000 at 0x15ae"; without the offsets,
// "work RAM 0x800, cartridge RAM 0x2000".
inline QString memoriesText(const std::map<Memory, MemorySpan>& memories, bool withOffsets = true)
{
    QStringList parts;
    for (const auto& [memory, span] : memories) {
        QString part = QStringLiteral("%1 0x%2").arg(memoryName(memory)).arg(span.size, 0, 16);
        if (withOffsets)
            part += QStringLiteral(" at 0x%1").arg(span.offset, 0, 16);
        parts << part;
    }
    return parts.join(", ");
}

}

Q_DECLARE_METATYPE(varnolith::testing::Peeks)
