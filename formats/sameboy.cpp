#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>

// SameBoy's states: its own sections, then the same state described in BESS
// blocks, which point into those sections.

namespace varnolith::formats {

namespace {

// ---- BESS ------------------------------------------------------------------
//
// Blocks of a four-letter name, a length (LE32) and the data: NAME (the emulator
// that wrote it, "SameBoy v1.0.3"), INFO, CORE, ..., and END (empty); then the
// footer: the offset of the first block (LE32) and "BESS". The libretro core pads
// its state with zero bytes after the footer. The CORE block holds the version of
// the blocks (LE16 major, minor), the console model (four letters: G... the first
// Game Boy, S... the Super Game Boy, C... the colour one), the registers, and the
// size and offset (LE32 each, from the start of the state) of the memories: work
// RAM at 0x98, video RAM at 0xA0, cartridge RAM at 0xA8, ...
//
// In SameBoy's states those offsets point into its own sections, so the memory
// written there is what either of its loaders reads. Other emulators may write BESS
// blocks beside their own data, which their loaders read instead: only SameBoy's
// are read here.

constexpr qsizetype bessFooter = 8;
constexpr qsizetype bessCoreSize = 0xD0;
constexpr qsizetype bessWorkRam = 0x98;
constexpr qsizetype bessCartridgeRam = 0xA8;

// The memory whose size and offset the CORE block holds at `at`.
MemorySpan bessMemory(const QByteArray& data, qsizetype at)
{
    return {qsizetype(*le32(data, at + 4)), qsizetype(*le32(data, at))};
}

} // namespace

std::optional<CoreState> readSameBoy(const QByteArray& data, QString* error)
{
    const qsizetype end = sizeWithoutZerosAtEnd(data);
    if (end < bessFooter || data.mid(end - 4, 4) != "BESS") {
        // SameBoy's own sections start with "EMAS"; today's SameBoy ends every
        // state with BESS blocks.
        if (data.startsWith("EMAS"))
            return fail(error, QObject::tr("it is a SameBoy state without the BESS blocks that end the states of "
                                           "today's SameBoy: it is cut short, or of an older version"));
        return std::nullopt;
    }
    const qsizetype footer = end - bessFooter;
    const qsizetype first = *le32(data, footer);

    Pieces blocks;
    const QString chainBroken = QObject::tr("its BESS blocks do not lead up to their footer: it is damaged");
    for (qsizetype at = first;;) {
        const auto length = le32(data, at + 4);
        if (!fits(at, 8, footer) || !fits(at + 8, *length, footer))
            return fail(error, chainBroken);
        blocks.push_back({nameOf(data.mid(at, 4)), at + 8, qsizetype(*length)});
        at += 8 + qsizetype(*length);
        if (blocks.back().name == QLatin1String("END ")) {
            // In Super Game Boy mode SameBoy leaves zero bytes between the end block
            // and the footer (measured).
            if (*length != 0 || data.mid(at, footer - at).count('\0') != footer - at)
                return fail(error, chainBroken);
            break;
        }
    }

    const QString block = QObject::tr("block");
    const auto name = only(blocks, QStringLiteral("NAME"), block, error);
    if (!error->isEmpty())
        return std::nullopt;
    const QByteArray writer = name ? data.mid(name->at, name->size) : QByteArray();
    if (!writer.startsWith("SameBoy "))
        return fail(error, QObject::tr("it is a state of %1 in BESS blocks; Varnolith reads these blocks only in "
                                       "SameBoy's states, where they point at the memory its loader reads")
                               .arg(name ? QStringLiteral("\"%1\"").arg(nameOf(writer))
                                         : QObject::tr("an emulator that does not name itself")));
    const auto core = needed(blocks, QStringLiteral("CORE"), block, error);
    if (!core)
        return std::nullopt;
    if (core->size < bessCoreSize)
        return unexpectedSize(error, *core, block);
    const quint16 major = *le16(data, core->at);
    if (major != 1)
        return fail(error, QObject::tr("its BESS blocks are of version %1.%2; Varnolith reads version 1")
                               .arg(major)
                               .arg(*le16(data, core->at + 2)));

    const char model = data[core->at + 4];
    if (model != 'G' && model != 'S' && model != 'C')
        return fail(error, QObject::tr("its console model (%1) is not one Varnolith knows")
                               .arg(shown(data.mid(core->at + 4, 4))));
    const MemorySpan work = bessMemory(data, core->at + bessWorkRam);
    const MemorySpan cartridge = bessMemory(data, core->at + bessCartridgeRam);
    if (work.size != (model == 'C' ? 0x8000 : 0x2000))
        return fail(error, QObject::tr("its work RAM has an unexpected size for its console model"));
    // Both lie in SameBoy's own sections, before the blocks, and apart.
    if (!fits(work.offset, work.size, first) || !fits(cartridge.offset, cartridge.size, first))
        return fail(error,
                    QObject::tr("its BESS blocks place the console's memory outside its own data: it is damaged"));
    if (cartridge.size > 0 && cartridge.offset < work.offset + work.size
        && work.offset < cartridge.offset + cartridge.size)
        return fail(error, QObject::tr("its BESS blocks place the work RAM and the cartridge RAM over each other: "
                                       "it is damaged"));

    CoreState state{QStringLiteral("SameBoy state"), Console::GameBoy, {{Memory::WorkRam, work}}};
    // NAME is "SameBoy v1.0.3"; INFO holds the header's title (0134-0143) and its
    // global checksum (014E-014F, high byte first).
    state.version = nameOf(writer).mid(QStringLiteral("SameBoy ").size());
    if (state.version.startsWith(QLatin1Char('v')))
        state.version.remove(0, 1);
    QString twice;
    if (const auto info = only(blocks, QStringLiteral("INFO"), block, &twice); info && info->size >= 0x12) {
        state.title = headerTitle(data, info->at, 15);
        state.checksum =
            CoreState::Checksum{QStringLiteral("global checksum"), hexText(*be16(data, info->at + 0x10), 4)};
    }
    if (cartridge.size > 0)
        state.memories[Memory::CartridgeRam] = cartridge;
    return state;
}

}
