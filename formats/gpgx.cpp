#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>

// Genesis Plus GX's states: what its libretro core serializes, the state data of
// its RetroArch files.

namespace varnolith::formats {

namespace {

// ---- Genesis Plus GX -------------------------------------------------------
//
// Always 0xFD000 bytes: "GENPLUS-GX " and the layout's version ("1.7.6"), the
// console's state, then zeros. The core writes one layout for every console it
// emulates, and the file does not say which console wrote it:
//  - a Genesis game: the 68000's work RAM at 0x10, in 16-bit words whose two
//    bytes are swapped; the Z80's RAM (0x2000 bytes); the Z80's state (1 byte) and
//    bank (LE32); the I/O chip's 16 registers at 0x12015; then the video chip:
//    sprite cache (0x400), VRAM (0x10000), the 64 colours as 16-bit words of 9
//    bits at 0x22425, ...; at the end the cartridge's mapping, or the Mega-CD's
//    whole state;
//  - a Master System, Game Gear or SG-1000 game: the Z80's 8 KiB of RAM at 0x10,
//    its I/O registers at 0x2010, then the video chip, whose VRAM holds the game's
//    16 KiB at 0x2420 and zeros after them, up to 0x12420.
// The Genesis's version register, the first I/O register, tells them apart: the
// core sets it once, from the console's region (bits 6 and 7), "no expansion
// unit attached" (bit 5, which a console with a Mega-CD clears) and the security
// chip (bit 0), and no program can change it; in the other consoles' layout that
// byte lies in the unused VRAM.
//
// Builds for little-endian machines (x86, ARM) swap the RAM's bytes; builds for
// big-endian ones (PowerPC) keep every word as it is, and the file does not say
// which build wrote it. The colours show it where the game has set any: each is
// below 0x200, so in a little-endian build's state the second byte of each colour
// is 0 or 1.

constexpr qsizetype gpgxStateSize = 0xFD000;
constexpr qsizetype gpgxWorkRam = 0x10;
constexpr qsizetype gpgxVersionRegister = 0x12015;
constexpr qsizetype gpgxColours = 0x22425;
constexpr int gpgxColourCount = 64;

// The layout versions whose Genesis part is known; today's core loads both.
bool knownGpgxVersion(const QByteArray& version)
{
    return version == "1.7.5" || version == "1.7.6";
}

} // namespace

std::optional<CoreState> readGenesisPlusGx(const QByteArray& data, QString* error)
{
    if (!data.startsWith("GENPLUS-GX "))
        return std::nullopt;
    if (data.size() < gpgxStateSize)
        return fail(error, QObject::tr("it is cut short"));
    if (data.size() > gpgxStateSize)
        return fail(error, QObject::tr("it holds more after its state data"));
    const QByteArray version = data.mid(11, 5);
    if (!knownGpgxVersion(version))
        return fail(error, QObject::tr("it is of a Genesis Plus GX state layout that Varnolith does not know (%1)")
                               .arg(shown(version)));

    if ((quint8(data[gpgxVersionRegister]) & 0x3E) != 0x20)
        return fail(error, QObject::tr("its I/O registers are not those of a Genesis running a cartridge: it is a "
                                       "state of a Master System, Game Gear or Mega-CD game, which Varnolith does "
                                       "not edit"));
    for (int colour = 0; colour < gpgxColourCount; ++colour)
        if (quint8(data[gpgxColours + 2 * colour + 1]) > 1)
            return fail(error, QObject::tr("its colours show that a Genesis Plus GX build for a big-endian machine "
                                           "(GameCube, Wii, PlayStation 3) wrote it, which keeps the RAM in another "
                                           "byte order than Varnolith reads"));
    CoreState state{QStringLiteral("Genesis Plus GX state"),
                    Console::Genesis,
                    {{Memory::WorkRam, {gpgxWorkRam, 0x10000, true}}}};
    state.version = QObject::tr("state version %1").arg(QString::fromLatin1(version));
    return state;
}

}
