/*
 * Finds where each console memory lies in a state's bytes and applies cheats to those bytes.
 * stateMemory picks the source by how the image was recognised: spans a current reader found, an
 * old emulator's memory map cut to the file's length, or a reason for having none. place and read
 * turn a memory location into a byte index or a memory's bytes, and applyCheats uses place to
 * write each cheat whole or not at all.
 */
#include "core/state_memory.h"

#include <QObject>
#include <algorithm>

namespace varnolith {

namespace {

// Two upper-case hex digits, zero-padded: 10 gives "0A".
QString byteText(quint8 value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Each memory is the one block of positions that holds it from its first byte on.
StateMemory classicStateMemory(ClassicFormat format, qsizetype fileSize)
{
    StateMemory memory;
    memory.console = consoleOf(format);
    memory.format = QObject::tr("%1 state").arg(emulatorName(format));
    const MemoryMap& map = memoryMap(format);
    if (map.blocks.empty()) {
        memory.whyNone = map.whyNone;
        return memory;
    }
    for (const MemoryBlock& block : map.blocks) {
        // A block that does not start at the memory's first byte, or a second block for one
        // memory, drops every span found so far, so the result is wholly empty with the reason.
        if (block.firstOffset != 0 || memory.memories.count(block.memory)) {
            memory.memories.clear();
            memory.whyNone = QObject::tr("%1 files keep the %2 in more than one place, depending on the game")
                                 .arg(emulatorName(format), memoryName(block.memory));
            return memory;
        }
        // Positions count from 1, offsets from 0. With positions 101 to 200 and a 150-byte file,
        // offset is 100 and size is min(100, 50) = 50; a file of 100 bytes or fewer gives size 0
        // or less and leaves the memory out.
        const qsizetype offset = block.firstPosition - 1;
        const qsizetype size = std::min<qsizetype>(block.lastPosition - block.firstPosition + 1, fileSize - offset);
        if (size > 0)
            memory.memories[block.memory] = MemorySpan{offset, size};
    }
    // Reached only when every block began at or past the file's end.
    if (memory.memories.empty())
        memory.whyNone = QObject::tr("this %1 file ends before the console's memory").arg(emulatorName(format));
    return memory;
}

StateMemory stateMemory(const StateImage& image)
{
    const Recognition& recognition = image.recognition();
    switch (recognition.kind) {
    case Recognition::Kind::Today: {
        const CoreState& core = recognition.state->core;
        StateMemory memory{core.console, core.format, core.memories, {}};
        if (memory.memories.empty())
            memory.whyNone = QObject::tr("this %1 holds none of the console's memory").arg(core.format);
        return memory;
    }
    case Recognition::Kind::Refused: {
        StateMemory memory;
        memory.whyNone = recognition.reason;
        return memory;
    }
    // Classic falls through to the map below; one that names no emulator gets the generic reason.
    case Recognition::Kind::Classic: break;
    }
    if (recognition.classic)
        return classicStateMemory(*recognition.classic, image.bytes().size());
    StateMemory memory;
    memory.whyNone = QObject::tr("it is not a state file whose emulator its content names");
    return memory;
}

StateMemory::Place StateMemory::place(Location location) const
{
    if (!whyNone.isEmpty())
        return {-1, whyNone};
    const auto span = memories.find(location.memory);
    if (span == memories.end())
        return {-1, QObject::tr("this %1 holds no %2").arg(format, memoryName(location.memory))};
    // The offset must lie below the span's size before the span's indexOf turns it into a byte
    // index.
    if (location.offset >= quint64(span->second.size))
        return {-1, QObject::tr("%1 lies outside the %2 this %3 holds (%4 bytes)")
                        .arg(addressText(console, location), memoryName(location.memory), format)
                        .arg(span->second.size)};
    return {span->second.indexOf(location.offset), {}};
}

QByteArray StateMemory::read(const QByteArray& bytes, Memory memory) const
{
    const auto span = memories.find(memory);
    // A span reaching past the given bytes yields nothing rather than a short copy.
    if (span == memories.end() || span->second.offset + span->second.size > bytes.size())
        return {};
    QByteArray out = bytes.mid(span->second.offset, span->second.size);
    // Each byte pair is put back in order, and an odd last byte stays: 12 34 56 reads as 34 12 56.
    if (span->second.swapped)
        for (qsizetype k = 0; k + 1 < out.size(); k += 2)
            std::swap(out[k], out[k + 1]);
    return out;
}

Application applyCheats(const StateImage& image, const std::vector<CheatToApply>& cheats)
{
    return applyCheats(stateMemory(image), image.bytes(), cheats);
}

Application applyCheats(const StateMemory& memory, const QByteArray& bytes, const std::vector<CheatToApply>& cheats)
{
    Application result{bytes, {}, {}};
    for (const CheatToApply& cheat : cheats) {
        if (!memory.whyNone.isEmpty()) {
            result.refused.push_back({cheat.name, memory.whyNone});
            continue;
        }
        // Each cheat writes to its own copy of what earlier applied cheats left, so a refused
        // cheat leaves no partial writes.
        QByteArray data = result.data;
        QString whyNot;
        for (const MemoryWrite& w : cheat.writes) {
            const StateMemory::Place place = memory.place(w.location);
            // The size check also catches a span placed beyond these bytes; an empty whyNot then
            // gets the past-the-end message.
            if (place.index < 0 || place.index >= data.size()) {
                whyNot = place.whyNot.isEmpty() ? QObject::tr("%1 lies past the end of the data")
                                                      .arg(addressText(memory.console, w.location))
                                                : place.whyNot;
                break;
            }
            // The compare reads the copy, so an earlier write of the same cheat counts.
            if (w.compare && quint8(data[place.index]) != *w.compare) {
                whyNot = QObject::tr("it writes %1 only where the state holds %2 there, and it holds %3")
                             .arg(addressText(memory.console, w.location), byteText(*w.compare),
                                  byteText(quint8(data[place.index])));
                break;
            }
            data[place.index] = char(w.value);
        }
        if (!whyNot.isEmpty()) {
            result.refused.push_back({cheat.name, whyNot});
            continue;
        }
        // A cheat with no writes passes the loop untouched, so it is refused here rather than
        // counted as applied.
        if (cheat.writes.empty()) {
            result.refused.push_back({cheat.name, QObject::tr("it writes nothing")});
            continue;
        }
        result.data = std::move(data);
        result.applied << cheat.name;
    }
    return result;
}

}
