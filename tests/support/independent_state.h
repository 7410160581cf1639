#pragma once

// The tests' own reading of the state files of today's emulators, written apart
// from Varnolith's format readers so that it can check what they write: it takes
// the containers off (gzip, RetroArch's RZIP chunks and RASTATE blocks, bsnes's
// .bst, FCEUX's header and body, mGBA's PNG slot picture) and finds the console's
// work RAM in the emulator's data (snes9x blocks, bsnes-mercury and bsnes 115
// offsets, Nestopia chunks, FCEUX entries, Gambatte fields, mGBA's fixed place,
// Mednafen sections after the preview picture, and the Genecyst layout of a GST
// file). Qt Core and zlib only: the tests of the formats alone use it too.

// The bytes helpers that go with it (firstDifference for its data, withBytes...).
#include "support/state_bytes.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace varnolith::testing {

struct IndependentState {
    // The containers, outermost first, each with the bytes a rewrite of the data
    // must keep as they were (headers, settings, other blocks), in hexadecimal:
    // "gzip 1f8b0800...".
    QStringList layers;
    // The emulator's data inside them. For FCEUX: the 16-byte header as if the
    // body were stored, then the body.
    QByteArray data;
    // Where the console's work RAM starts in `data`, and how long it is.
    qsizetype workRam = -1;
    qsizetype workRamSize = 0;
};

// The containers taken off (as decodeState does) and the data inside them, whatever
// it is (no work RAM looked for); nothing when a container does not hold together.
std::optional<IndependentState> unwrapState(const QByteArray& file);

// Nothing when the file is none of the kinds above, or its containers do not
// hold together (a checksum, a length or a compressed stream that is wrong).
std::optional<IndependentState> decodeState(const QByteArray& file);

// The emulator's data inside the file's containers (unwrapState's data); empty
// when a container does not hold together.
QByteArray coreData(const QByteArray& file);

}
