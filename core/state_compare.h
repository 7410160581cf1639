#pragma once

#include "core/state_memory.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace varnolith {

// Which bytes a comparison of two states keeps: those that changed, did not
// change, went up or down (as unsigned bytes), or were `was` and are now `now`.
struct CompareFilter {
    enum class Kind { Changed, Unchanged, WentUp, WentDown, WasNow };
    Kind kind = Kind::Changed;
    quint8 was = 0;
    quint8 now = 0;

    bool keeps(quint8 before, quint8 after) const;
};

// A byte of the console's memory in two states.
struct ComparedByte {
    Location location;
    quint8 before;
    quint8 after;
    friend bool operator==(const ComparedByte&, const ComparedByte&) = default;
};

// The bytes that the filter keeps, memory by memory (work RAM first) in address
// order, over the memories both states hold. `whyNot` is set, and nothing found,
// when the two are of different consoles or either holds no memory that can be
// read; `notes` tell of a memory only one of them holds and of memories of
// different sizes (compared over the smaller).
struct Comparison {
    std::vector<ComparedByte> found;
    QString whyNot;
    QStringList notes;
};
Comparison compareStates(const StateImage& before, const StateImage& after, const CompareFilter& filter);
// The same on the bytes of two states whose memories lie where `a` and `b` say.
Comparison compareStates(const StateMemory& a, const QByteArray& before, const StateMemory& b,
                         const QByteArray& after, const CompareFilter& filter);

}
