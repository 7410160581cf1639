#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <algorithm>
#include <iterator>

// VBA-M's states of Game Boy and Game Boy Advance games: the libretro core's, and
// the standalone emulator's .sgm files, which hold the same fields in gzip.

namespace varnolith::formats {

namespace {

// ---- Game Boy (version 12) -------------------------------------------------
//
// LE32 12, the 15 bytes 0134-0142 of the cartridge header (its title), LE32 "BIOS
// used", LE32 "in the BIOS", the registers and timers (among them LE32 "colour
// Game Boy" at 0x94 and LE32 "Super Game Boy" at 0xB4), the Super Game Boy's data
// when it is on, the cartridge chips' registers, the palette; then the 32 KiB
// memory map 8000-FFFF; when the cartridge has RAM, its size (LE32) and the RAM;
// on a colour Game Boy its 16 KiB of video RAM and 32 KiB of work RAM (all eight
// banks one after the other); then the sound, a few timers and the end mark
// 12345678.
//
// On the first Game Boy the map holds the live work RAM C000-DFFF; on a colour one
// only the banked copy after the video RAM is read back, the map's copy is stale.
// The map starts further on for HuC3 and TAMA5 cartridges (their clock and RAM
// come before it), which the state does not name: the parts must add up to the
// state's size exactly, or where the memory lies is not known for sure.

constexpr quint32 vbamGameBoyVersion = 12;
constexpr qsizetype vbamGameBoyTitle = 15;
constexpr qsizetype vbamColourMode = 0x94;
constexpr qsizetype vbamSuperMode = 0xB4;
constexpr qsizetype vbamMap = 0x378;         // when neither Super Game Boy nor HuC3 nor TAMA5 data comes first
constexpr qsizetype vbamSuperData = 0x7942;  // what the Super Game Boy adds before the map (measured)
constexpr qsizetype vbamMapSize = 0x8000;
constexpr qsizetype vbamColourMemory = 0xC000; // video RAM 0x4000, work RAM 0x8000
constexpr qsizetype vbamGameBoyTail = 368;   // sound, timers and the end mark (the libretro core)
constexpr quint32 vbamEndMark = 0x12345678;
constexpr quint32 vbamLargestCartridgeRam = 0x20000;

// ---- Game Boy Advance (versions 10 and 11) ---------------------------------
//
// LE32 version, the 16 bytes 00A0-00AF of the cartridge header (title and game
// code), LE32 "BIOS used", the 45 CPU registers (CPSR at 0x58), the I/O registers
// and timers; then IWRAM 0x8000, the palette 0x400, EWRAM 0x40000, video RAM, ...
// Version 11 keeps 32 bytes more of DMA state before IWRAM.

constexpr qsizetype vbamAdvanceEwram = 0x85DF;  // version 10
constexpr qsizetype vbamAdvanceDmaState = 0x20; // what version 11 adds before IWRAM
// The libretro core's state of version 10, whatever the game (measured); the
// standalone emulator adds its cheats to the same fields, so no state is shorter.
constexpr qsizetype vbamAdvanceSize = 723452;
constexpr qsizetype vbamAdvanceCpsr = 0x58;

// The title copied from a cartridge's header: printable characters padded with zero
// bytes, and not empty.
bool title(const QByteArray& data, qsizetype at, qsizetype size)
{
    if (at + size > data.size() || data[at] <= 0x20 || data[at] > 0x7e)
        return false;
    for (qsizetype i = at; i < at + size; ++i)
        if (data[i] != '\0' && (data[i] < 0x20 || data[i] > 0x7e))
            return false;
    return true;
}

bool flag(const QByteArray& data, qsizetype at)
{
    const auto value = le32(data, at);
    return value && *value <= 1;
}

// Whether the data starts as a Game Boy state of any version does: a title and two
// flags.
bool gameBoyShaped(const QByteArray& data)
{
    return title(data, 4, vbamGameBoyTitle) && flag(data, 0x13) && flag(data, 0x17);
}

// Whether it starts as a Game Boy Advance state does: a title, a flag and, unless
// it is cut short before it, a CPU status register in one of the processor's modes.
bool advanceShaped(const QByteArray& data)
{
    static const quint32 modes[] = {0x10, 0x11, 0x12, 0x13, 0x17, 0x1B, 0x1F};
    const auto cpsr = le32(data, vbamAdvanceCpsr);
    return title(data, 4, 16) && flag(data, 0x14)
        && (!cpsr || std::find(std::begin(modes), std::end(modes), *cpsr & 0x1F) != std::end(modes));
}

std::optional<CoreState> readGameBoy(const QByteArray& data, QString* error)
{
    const auto colour = le32(data, vbamColourMode);
    const auto super = le32(data, vbamSuperMode);
    if (!colour || !super)
        return fail(error, QObject::tr("it is cut short"));
    if (*colour > 1 || *super > 1)
        return fail(error, QObject::tr("its Game Boy model fields hold values Varnolith does not know"));
    if (le32(data, data.size() - 4) != vbamEndMark)
        return fail(error, QObject::tr("it does not end as a VBA-M state does: it is cut short or damaged"));

    const qsizetype map = vbamMap + (*super ? vbamSuperData : 0);
    const qsizetype afterMap = map + vbamMapSize;
    // What lies between the map and the colour memory: nothing, or the cartridge
    // RAM after its size.
    const qsizetype rest = data.size() - afterMap - (*colour ? vbamColourMemory : 0) - vbamGameBoyTail;
    const quint32 ramSize = rest > 0 ? *le32(data, afterMap) : 0;
    const bool ramFits = ramSize > 0 && ramSize <= vbamLargestCartridgeRam && ramSize % 0x200 == 0
        && rest == 4 + qsizetype(ramSize);
    if (rest < 0 || (rest > 0 && !ramFits))
        return fail(error, QObject::tr("its parts do not add up to its size (it may hold a HuC3 or TAMA5 cartridge's "
                                       "data, or cheats, which it does not name): where its memory lies is not known "
                                       "for sure"));

    const bool cartridgeRam = rest > 0;
    const qsizetype ramBlock = cartridgeRam ? 4 + qsizetype(ramSize) : 0;
    CoreState state{QStringLiteral("VBA-M state"), Console::GameBoy, {}};
    state.version = QObject::tr("state version %1").arg(vbamGameBoyVersion);
    state.title = headerTitle(data, 4, vbamGameBoyTitle);
    state.memories[Memory::WorkRam] = *colour ? MemorySpan{afterMap + ramBlock + 0x4000, 0x8000}
                                              : MemorySpan{map + 0x4000, 0x2000};
    if (cartridgeRam)
        state.memories[Memory::CartridgeRam] = {afterMap + 4, qsizetype(ramSize)};
    return state;
}

std::optional<CoreState> readAdvance(const QByteArray& data, quint32 version, QString* error)
{
    const qsizetype shift = version == 11 ? vbamAdvanceDmaState : 0;
    if (data.size() < vbamAdvanceSize + shift)
        return fail(error, QObject::tr("it is cut short"));
    CoreState state{QStringLiteral("VBA-M state"),
                    Console::GameBoyAdvance,
                    {{Memory::WorkRam, {vbamAdvanceEwram + shift, 0x40000}}}};
    state.version = QObject::tr("state version %1").arg(version);
    state.title = advanceTitle(data, 4);
    return state;
}

} // namespace

std::optional<CoreState> readVbam(const QByteArray& data, QString* error)
{
    const auto version = le32(data, 0);
    if (!version || *version == 0 || *version > 64)
        return std::nullopt;
    if (*version == vbamGameBoyVersion && gameBoyShaped(data))
        return readGameBoy(data, error);
    if ((*version == 10 || *version == 11) && advanceShaped(data))
        return readAdvance(data, *version, error);
    if (gameBoyShaped(data))
        return fail(error, QObject::tr("it is a VBA-M Game Boy state of version %1; Varnolith reads version 12")
                               .arg(*version));
    if (advanceShaped(data))
        return fail(error, QObject::tr("it is a VBA-M Game Boy Advance state of version %1; Varnolith reads "
                                       "versions 10 and 11")
                               .arg(*version));
    return std::nullopt;
}

}
