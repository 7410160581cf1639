#pragma once

#include "formats/classic.h"
#include "formats/console.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace varnolith {

// The largest state file Varnolith opens, and the most that the layers of one
// file may unpack to. No state of these consoles comes near it.
inline constexpr qsizetype largestStateFile = 64 * 1024 * 1024;
// The most layers one file may have: a real state has at most three (RetroArch's
// RZIP around its RASTATE around an emulator's own container).
inline constexpr int deepestLayers = 4;

// A container around an emulator's state data, as found in a file: gzip,
// RetroArch's RZIP chunks or RASTATE blocks, a run-length coding, ... It keeps
// what it needs to make the same container around changed data: its headers,
// its settings, the other blocks it holds, byte for byte.
class Layer {
public:
    virtual ~Layer() = default;
    // What it is, for messages and tests ("gzip", "RZIP", "RASTATE").
    virtual QString name() const = 0;
    // The program that wraps other emulators' data in it ("RetroArch"), for the
    // user's line ("... in a RetroArch file"); empty when it is the emulator's own.
    virtual QString program() const { return {}; }
    // Whether it compresses what it holds (the user's line says "compressed").
    virtual bool compresses() const { return false; }
    // The container around `inner`, made as the one read was. Nothing, with
    // `error` set, when it cannot be made.
    virtual std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const = 0;
};

// Where one of the console's memories lies in an emulator's state data.
struct MemorySpan {
    qsizetype offset;
    qsizetype size;
    // Kept in 16-bit words whose two bytes are swapped, as emulators on
    // little-endian machines keep the 68000's RAM: the memory's byte k lies at
    // offset + (k XOR 1). `size` is then even.
    bool swapped = false;

    // Where the memory's byte `k` (below `size`) lies in the data.
    qsizetype indexOf(quint32 k) const { return offset + qsizetype(swapped ? k ^ 1u : k); }
    friend bool operator==(const MemorySpan&, const MemorySpan&) = default;
};

// What an emulator's state data is: who wrote it, for which console, and where it
// keeps the console's memories (only those it holds).
struct CoreState {
    QString format; // "snes9x state", "bsnes-mercury state"
    Console console;
    std::map<Memory, MemorySpan> memories;

    // What the state says of the program that wrote it and of the game, where it
    // says it (empty where it does not), for the user and for telling whether two
    // states are of one game.
    //
    // The version it names: its emulator's ("2.6.5", "0.9.9") or that of its
    // layout ("freeze version 14", "state version 12").
    QString version = {};
    // The game's title as the cartridge's header gives it, where the state copies
    // it: "VARNOLITH-GB" (a Game Boy header's 15 characters from 0134), "VARNOLITHGBA
    // (AVRE)" (a Game Boy Advance header's title and game code).
    QString title = {};
    // The name of the game's file, where the state keeps it ("test.nes").
    QString romFile = {};
    // A checksum of the game's ROM that the state holds: what it is taken over
    // ("SHA-256", "CRC-32", "PRG CRC-32", "global checksum") and its value in
    // upper-case hexadecimal. Two checksums tell two games apart only when they
    // are of the same kind.
    struct Checksum {
        QString kind;
        QString value;
        friend bool operator==(const Checksum&, const Checksum&) = default;
    };
    std::optional<Checksum> checksum = {};
    // The cartridge RAM's span is an emulator's save buffer that holds the
    // cartridge's RAM from its first byte on but may be larger than it (mGBA keeps
    // 128 KiB for every Game Boy game): the state does not say how much of it the
    // cartridge has.
    bool cartridgeRamSizeUnknown = false;
};

// A reader of one kind of emulator state data. It answers
//  - nothing with `error` empty: the data is not of its kind;
//  - nothing with `error` set: the data is of its kind but damaged, or of a
//    version or shape whose memory cannot be placed for sure (the reason);
//  - the state: the data is of its kind and every span lies inside it.
using CoreReader = std::optional<CoreState> (*)(const QByteArray& data, QString* error);

// What a layer reader found: the layer, what it holds, and, where the layer
// belongs to one emulator, the reader of that emulator's data (the others are
// not tried on it).
struct Peeled {
    std::unique_ptr<Layer> layer;
    QByteArray inner;
    CoreReader reader = nullptr;
};

// A reader of one kind of layer. It answers as a CoreReader does: nothing with
// `error` empty when the bytes do not start as its layer does, nothing with
// `error` set when they do but the layer is damaged or of a kind Varnolith does
// not write back, else the layer and what it holds. It never unpacks more than
// largestStateFile bytes.
using LayerReader = std::optional<Peeled> (*)(const QByteArray& bytes, QString* error);

// A state file of today's emulators, read through its layers.
struct LayeredState {
    std::vector<std::unique_ptr<Layer>> layers; // outermost first
    QByteArray data;                            // the emulator's state data inside them
    CoreState core;

    // What the user is told was recognised: "snes9x state in a RetroArch file,
    // compressed".
    QString description() const;
    // The layer names outermost first, then the format ("RZIP / RASTATE / snes9x state").
    QString structure() const;
    // The file's bytes with `data` in place of the data read, in the same layers.
    std::optional<QByteArray> encode(const QByteArray& data, QString* error) const;
};

// What a file's content was recognised as.
struct Recognition {
    enum class Kind {
        // No mark of any state format Varnolith knows of: the editors' own
        // positions apply as they are. `classic` names the old emulator whose
        // file it is, where its content shows it.
        Classic,
        // A state of today's emulators (`state`).
        Today,
        // Of a known kind, but damaged, or not one that can be written back:
        // `found` says what it looked like, `reason` why it cannot be used.
        Refused,
    };
    Kind kind = Kind::Classic;
    std::optional<ClassicFormat> classic;
    std::shared_ptr<const LayeredState> state;
    QString found;
    QString reason;
};

// Recognises a file by its content, never by its name: peels every layer it
// knows, from the outside in (at most deepestLayers of them), then reads the
// emulator's data inside.
Recognition recognise(const QByteArray& file);

// The one registry of the layer and data readers Varnolith knows
// (formats/registry.cpp), in the order they are tried, each with the name of what
// it reads, for the user when it refuses ("Nestopia state").
template <class Reader>
struct NamedReader {
    Reader read;
    QString name;
};
const std::vector<NamedReader<LayerReader>>& layerReaders();
const std::vector<NamedReader<CoreReader>>& coreReaders();

}
