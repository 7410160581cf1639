#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <algorithm>

// Mednafen's states of every console it emulates that Varnolith edits.

namespace varnolith::formats {

namespace {

// ---- Mednafen --------------------------------------------------------------
//
// A 32-byte header: "MDFNSVST", the time, the emulator's version at 16 (LE32), the length
// of the whole at 20, the width and height of a preview picture at 24 and 28 (3
// bytes a pixel, right after the header). Then sections: a 32-byte name, a length,
// and entries: the length of the name in one byte, the name, a length, the data.

// What shows a state's console for sure: an entry only its Mednafen module writes
// and its work RAM (and where it has one, the cartridge RAM: of any size, or only
// of the one size the console maps as it is).
struct MednafenConsole {
    Console console;
    const char* mark;
    const char* workRam;
    std::vector<qsizetype> workRamSizes;
    const char* cartridgeRam;
    std::optional<qsizetype> cartridgeRamSize;
};

const std::vector<MednafenConsole>& mednafenConsoles()
{
    static const std::vector<MednafenConsole> consoles{
        // The boards keep their RAM in their section as "WRAM": 8 KiB of it are
        // $6000-$7FFF as they are; other sizes are not known to be.
        {Console::Nintendo, "PPU/NTAR", "CPU/RAM", {0x800}, "MAPR/WRAM", 0x2000},
        {Console::GameBoy, "RAM/HRAM", "RAM/WRAM", {0x2000, 0x8000}, "RAM/RAM", std::nullopt},
        {Console::GameBoyAdvance, "RAM/internalRAM", "RAM/workRAM", {0x40000}, nullptr, std::nullopt},
        {Console::Genesis, "M68K/PC", "MAIN/work_ram", {0x10000}, nullptr, std::nullopt},
    };
    return consoles;
}

// The emulator's version in the header, its decimal digits written as hexadecimal
// ones: 0x00102900 is 1.29.0 (one digit, three, two). Other numbers are shown as
// they are.
QString mednafenVersion(quint32 number)
{
    const QString digits = hexText(number, 8);
    if (number > 0xFFFFFF || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return hexText(number, 8);
    return QStringLiteral("%1.%2.%3")
        .arg(digits.mid(2, 1).toInt())
        .arg(digits.mid(3, 3).toInt())
        .arg(digits.mid(6, 2).toInt());
}

} // namespace

std::optional<CoreState> readMednafen(const QByteArray& data, QString* error)
{
    if (!data.startsWith("MDFNSVST"))
        return std::nullopt;
    const auto length = le32(data, 20);
    const auto width = le32(data, 24);
    const auto height = le32(data, 28);
    if (!height)
        return fail(error, QObject::tr("it is cut short"));
    if (*length & 0x80000000)
        return fail(error, QObject::tr("its header marks a kind of Mednafen state that Varnolith does not know"));
    if (*length > quint64(data.size()))
        return fail(error, QObject::tr("it is cut short"));
    if (*length != quint64(data.size()))
        return fail(error, QObject::tr("it holds more after its state data"));
    if (*width > 0x7FFF || *height > 0x7FFF)
        return fail(error, QObject::tr("its header is damaged"));
    const quint64 preview = 3 * quint64(*width) * *height;
    if (!fits(32, preview, data.size()))
        return fail(error, QObject::tr("it is cut short"));

    Pieces entries;
    for (qsizetype at = 32 + qsizetype(preview); at < data.size();) {
        QByteArray raw = data.mid(at, 32);
        if (const qsizetype zero = raw.indexOf('\0'); zero >= 0)
            raw.truncate(zero);
        const QString section = nameOf(raw);
        const auto size = le32(data, at + 32);
        if (!size || !fits(at + 36, *size, data.size()))
            return fail(error, QObject::tr("its %1 section is cut short").arg(section));
        const qsizetype end = at + 36 + qsizetype(*size);
        for (qsizetype p = at + 36; p < end;) {
            const int n = quint8(data[p]);
            const QString name = section + '/' + nameOf(data.mid(p + 1, n));
            const auto length = le32(data, p + 1 + n);
            if (!fits(p, 5 + n, end) || !length || !fits(p + 5 + n, *length, end))
                return fail(error, QObject::tr("its %1 entry is cut short").arg(name));
            entries.push_back({name, p + 5 + n, qsizetype(*length)});
            p += 5 + n + qsizetype(*length);
        }
        at = end;
    }

    const MednafenConsole* console = nullptr;
    for (const MednafenConsole& candidate : mednafenConsoles()) {
        if (!holds(entries, QLatin1String(candidate.mark)) || !holds(entries, QLatin1String(candidate.workRam)))
            continue;
        if (console)
            return fail(error, QObject::tr("its sections do not show for sure which console it is of"));
        console = &candidate;
    }
    if (!console)
        return fail(error, QObject::tr("it is a Mednafen state of a console Varnolith does not edit"));

    const QString entry = QObject::tr("entry");
    const auto workRam = only(entries, QLatin1String(console->workRam), entry, error);
    if (!workRam)
        return std::nullopt;
    const auto& sizes = console->workRamSizes;
    if (std::find(sizes.begin(), sizes.end(), workRam->size) == sizes.end())
        return unexpectedSize(error, *workRam, entry);
    CoreState state{QStringLiteral("Mednafen state"), console->console, {{Memory::WorkRam, spanOf(*workRam)}}};
    state.version = mednafenVersion(*le32(data, 16));
    if (console->cartridgeRam) {
        const auto cartridgeRam = only(entries, QLatin1String(console->cartridgeRam), entry, error);
        if (!error->isEmpty())
            return std::nullopt;
        if (cartridgeRam && cartridgeRam->size > 0
            && (!console->cartridgeRamSize || cartridgeRam->size == *console->cartridgeRamSize))
            state.memories[Memory::CartridgeRam] = spanOf(*cartridgeRam);
    }
    return state;
}

}
