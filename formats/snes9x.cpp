#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <algorithm>

// snes9x's freeze files (the libretro cores, snes9x2010 and the standalone
// program, raw or in gzip).

namespace varnolith::formats {

namespace {

constexpr qsizetype workRamSize = 128 * 1024; // 7E0000-7FFFFF

} // namespace

// "#!s9xsnp:" + four-digit version + "\n", then blocks without padding: a
// three-character name, ':', the length as six decimal digits or as "--" and
// four bytes big-endian, ':', the data. Work RAM is the "RAM" block. The
// cartridge's RAM is the "SRA" block from its first byte on: the block is the
// emulator's whole save buffer (512 KiB in the libretro cores and snes9x2010,
// whatever the cartridge holds; the rest is filler), and the state does not say
// how much of it the cartridge has. The version is left as it is: each snes9x
// refuses versions above its own.
std::optional<CoreState> readSnes9x(const QByteArray& data, QString* error)
{
    if (!data.startsWith("#!s9xsnp:"))
        return std::nullopt;
    if (!isDigits(data, 9, 4) || data.size() < 14 || data[13] != '\n')
        return fail(error, QObject::tr("its snes9x header is damaged"));

    constexpr qsizetype blockHeaderSize = 11;
    std::optional<qsizetype> ram;
    qint64 ramSize = 0;
    std::optional<MemorySpan> saveBuffer;
    QString romFile;
    for (qsizetype at = 14; at < data.size();) {
        if (data.size() - at < blockHeaderSize)
            return fail(error, QObject::tr("its snes9x data ends inside a block header: it is cut short"));
        const QByteArray name = data.mid(at, 3);
        const bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
        std::optional<qint64> length;
        if (data[at + 4] == '-' && data[at + 5] == '-')
            length = *be32(data, at + 6);
        else if (isDigits(data, at + 4, 6))
            length = data.mid(at + 4, 6).toLongLong();
        if (!nameOk || data[at + 3] != ':' || data[at + 10] != ':' || !length)
            return fail(error, QObject::tr("its snes9x block at byte %1 is damaged").arg(at));
        if (*length > data.size() - at - blockHeaderSize)
            return fail(error, QObject::tr("its snes9x block %1 is longer than the rest of the data: it is cut "
                                             "short or damaged")
                                     .arg(shown(name)));
        if (name == "NAM") {
            // The name of the game's file; the libretro core writes "Removed" instead.
            romFile = nameOf(paddedText(data, at + blockHeaderSize, *length));
            if (romFile == QLatin1String("Removed"))
                romFile.clear();
        }
        if (name == "RAM") {
            if (ram)
                return fail(error, QObject::tr("it holds two snes9x work RAM blocks"));
            ram = at + blockHeaderSize;
            ramSize = *length;
        }
        if (name == "SRA") {
            if (saveBuffer)
                return fail(error, QObject::tr("it holds two snes9x cartridge RAM blocks"));
            saveBuffer = MemorySpan{at + blockHeaderSize, qsizetype(*length)};
        }
        at += blockHeaderSize + *length;
    }
    if (!ram)
        return fail(error, QObject::tr("it holds no snes9x work RAM block"));
    if (ramSize != workRamSize)
        return fail(error, QObject::tr("its snes9x work RAM block holds %1 bytes instead of %2")
                                 .arg(ramSize)
                                 .arg(workRamSize));
    CoreState state{QStringLiteral("snes9x state"), Console::SuperNintendo,
                    {{Memory::WorkRam, MemorySpan{*ram, workRamSize}}}};
    state.version = QObject::tr("freeze version %1").arg(data.mid(9, 4).toInt());
    state.romFile = romFile;
    if (saveBuffer && saveBuffer->size > 0) {
        state.memories[Memory::CartridgeRam] = *saveBuffer;
        state.cartridgeRamSizeUnknown = true;
    }
    return state;
}

}
