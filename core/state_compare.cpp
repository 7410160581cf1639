/*
 * Compares two states' memories byte by byte and lists each byte a filter keeps. The image form
 * reads each state's memory layout and passes it, with the bytes, to the general form. That form
 * stops with a reason when either memory cannot be read or the consoles differ. Otherwise it
 * compares each memory both states hold over the shorter length, noting any size mismatch and any
 * memory only one state holds.
 */
#include "core/state_compare.h"

#include "core/state_memory.h"

#include <QObject>
#include <algorithm>

namespace varnolith {

// WasNow keeps a byte only if it held `was` before and holds `now` after: with was 3 and now 4, a
// change from 3 to 4 is kept and 3 to 5 is not. Up and down compare unsigned bytes, so 0xFF to
// 0x00 went down.
bool CompareFilter::keeps(quint8 before, quint8 after) const
{
    switch (kind) {
    case Kind::Changed: return before != after;
    case Kind::Unchanged: return before == after;
    case Kind::WentUp: return after > before;
    case Kind::WentDown: return after < before;
    case Kind::WasNow: return before == was && after == now;
    }
    return false;
}

Comparison compareStates(const StateImage& before, const StateImage& after, const CompareFilter& filter)
{
    return compareStates(stateMemory(before), before.bytes(), stateMemory(after), after.bytes(), filter);
}

Comparison compareStates(const StateMemory& a, const QByteArray& before, const StateMemory& b,
                         const QByteArray& after, const CompareFilter& filter)
{
    Comparison result;
    // Where both states have a reason, only the first's is told, and `found` stays empty.
    if (!a.whyNone.isEmpty() || !b.whyNone.isEmpty()) {
        result.whyNot = !a.whyNone.isEmpty() ? QObject::tr("the first state cannot be read: %1").arg(a.whyNone)
                                             : QObject::tr("the second state cannot be read: %1").arg(b.whyNone);
        return result;
    }
    if (a.console != b.console) {
        result.whyNot = QObject::tr("the first is a %1 state (%2) and the second a %3 state (%4)")
                            .arg(consoleName(a.console), a.format, consoleName(b.console), b.format);
        return result;
    }
    // Offsets in `found` count from the start of each memory, not from file positions.
    for (const auto& [memory, span] : a.memories) {
        if (!b.memories.count(memory)) {
            result.notes << QObject::tr("only the first state holds %1").arg(memoryName(memory));
            continue;
        }
        const QByteArray x = a.read(before, memory);
        const QByteArray y = b.read(after, memory);
        if (x.size() != y.size())
            result.notes << QObject::tr("the %1 is %2 bytes in the first state and %3 in the second: compared over "
                                        "the first %4")
                                .arg(memoryName(memory))
                                .arg(x.size())
                                .arg(y.size())
                                .arg(std::min(x.size(), y.size()));
        // A memory of 8192 bytes against one of 32768 gets a note, and only offsets 0 to 8191 are
        // compared.
        const qsizetype size = std::min(x.size(), y.size());
        const auto* p = reinterpret_cast<const quint8*>(x.constData());
        const auto* q = reinterpret_cast<const quint8*>(y.constData());
        for (qsizetype k = 0; k < size; ++k)
            if (filter.keeps(p[k], q[k]))
                result.found.push_back({{memory, quint32(k)}, p[k], q[k]});
    }
    for (const auto& [memory, span] : b.memories)
        if (!a.memories.count(memory))
            result.notes << QObject::tr("only the second state holds %1").arg(memoryName(memory));
    return result;
}

}
