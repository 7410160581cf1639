/*
 * Turns the console, memory and old-emulator enums into the names, addresses and consoles that the
 * rest of the program shows and needs. addressText places a Location in the console's own address
 * map: it adds the memory's base address to the offset, and it splits a banked offset into an
 * address and a bank number. classicFormatOf tells a format only from the mark at the start of a
 * file, so it knows three of the eight formats.
 */
#include "formats/classic.h"
#include "formats/console.h"

#include <QObject>

namespace varnolith {

QString consoleName(Console console)
{
    switch (console) {
    case Console::SuperNintendo: return QStringLiteral("Super Nintendo");
    case Console::Nintendo: return QStringLiteral("Nintendo");
    case Console::GameBoy: return QStringLiteral("Game Boy");
    case Console::Genesis: return QStringLiteral("Genesis");
    case Console::GameBoyAdvance: return QStringLiteral("Game Boy Advance");
    }
    return {};
}

QString memoryName(Memory memory)
{
    switch (memory) {
    case Memory::WorkRam: return QObject::tr("work RAM");
    case Memory::CartridgeRam: return QObject::tr("cartridge RAM");
    }
    return {};
}

namespace {

// Pads with zeros to `digits` hexadecimal digits and then upper-cases, so hex(0x5D, 4) gives
// "005D". A value that needs more digits than `digits` is not cut.
QString hex(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString addressText(Console console, Location location)
{
    const quint32 k = location.offset;
    // Where the cartridge maps its RAM on the Super Nintendo depends on its board,
    // and a Game Boy Advance cartridge's EEPROM has no addresses: its byte is named.
    if (location.memory == Memory::CartridgeRam
        && (console == Console::SuperNintendo || console == Console::GameBoyAdvance))
        return QObject::tr("byte %1 of the cartridge RAM").arg(hex(k, 5));
    switch (console) {
    case Console::SuperNintendo: return hex(0x7E0000 + k, 6);
    // Nintendo cartridge RAM starts at 6000, so offset 0x10 gives "6010". A work RAM offset is its
    // own address.
    case Console::Nintendo: return hex(location.memory == Memory::CartridgeRam ? 0x6000 + k : k, 4);
    // Game Boy cartridge RAM banks are 8 KiB each (k >> 13), so cartridge offset 0x2010 gives
    // "A010 in bank 1". Work RAM offsets from 0x2000 on use 4 KiB banks (k >> 12), so work RAM
    // offset 0x2384 gives "D384 in bank 2".
    case Console::GameBoy:
        // Cartridge RAM banks take turns at A000.
        if (location.memory == Memory::CartridgeRam)
            return k < 0x2000 ? hex(0xA000 + k, 4)
                              : QObject::tr("%1 in bank %2").arg(hex(0xA000 + (k & 0x1FFF), 4)).arg(k >> 13);
        // Bank 0 at C000; banks from 1 on take turns at D000.
        if (k < 0x2000)
            return hex(0xC000 + k, 4);
        return QObject::tr("%1 in bank %2").arg(hex(0xD000 + (k & 0xFFF), 4)).arg(k >> 12);
    case Console::Genesis: return hex(0xFF0000 + k, 6);
    case Console::GameBoyAdvance: return hex(0x02000000 + k, 8);
    }
    return {};
}

Console consoleOf(ClassicFormat format)
{
    switch (format) {
    case ClassicFormat::Zsnes: return Console::SuperNintendo;
    case ClassicFormat::Nesticle:
    case ClassicFormat::Nesten:
    case ClassicFormat::Fwnes: return Console::Nintendo;
    case ClassicFormat::Rew:
    case ClassicFormat::HelloGb: return Console::GameBoy;
    case ClassicFormat::Genecyst: return Console::Genesis;
    case ClassicFormat::Vgba: return Console::GameBoyAdvance;
    }
    // A value outside the enum falls through to the Super Nintendo.
    return Console::SuperNintendo;
}

QString emulatorName(ClassicFormat format)
{
    switch (format) {
    case ClassicFormat::Zsnes: return QStringLiteral("ZSNES");
    case ClassicFormat::Nesticle: return QStringLiteral("Nesticle");
    case ClassicFormat::Nesten: return QStringLiteral("NESten");
    case ClassicFormat::Fwnes: return QStringLiteral("FWNES");
    case ClassicFormat::Rew: return QStringLiteral("REW");
    case ClassicFormat::HelloGb: return QStringLiteral("helloGB");
    case ClassicFormat::Genecyst: return QStringLiteral("Genecyst");
    case ClassicFormat::Vgba: return QStringLiteral("VGBA");
    }
    return {};
}

std::optional<ClassicFormat> classicFormatOf(const QByteArray& file)
{
    // Nesticle, FWNES, REW, helloGB and VGBA files carry no mark, so they give no value here.
    if (file.startsWith("ZSNES Save State File"))
        return ClassicFormat::Zsnes;
    if (file.startsWith("SNSS"))
        return ClassicFormat::Nesten;
    if (file.startsWith("GST"))
        return ClassicFormat::Genecyst;
    return std::nullopt;
}

}
