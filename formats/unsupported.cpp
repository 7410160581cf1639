#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>

// States of today's emulators that Varnolith knows by their marks but does not
// read. Each is refused with its name: what no reader claims is written at the
// editors' fixed positions, which in these files are the wrong bytes.

namespace varnolith::formats {

namespace {

constexpr quint32 gearboyMagic = 0x28011983;
// How far before the end of a state Gearboy's own program may put its larger header
// (the state's size, the time, the game's name, a picture's details).
constexpr qsizetype gearboyHeaderReach = 512;
// The size of snes9x2005's states as its x86-64 build writes them.
constexpr qsizetype snes9x2005Size = 562192;

} // namespace

// Mesen2 and Mesen-S: "MSS", the emulator's version (major << 16 | minor << 8 |
// patch), the version of the file's layout (a small number), then the console, a
// picture, the game's name and the state, most often zlib-compressed.
std::optional<CoreState> readMesen2(const QByteArray& data, QString* error)
{
    const auto emulator = le32(data, 3);
    const auto layout = le32(data, 7);
    if (!data.startsWith("MSS") || !layout || *emulator > 0xFFFFFF || *layout == 0 || *layout > 0xFF)
        return std::nullopt;
    return fail(error, QObject::tr("it is a state of Mesen2 (or Mesen-S), which Varnolith does not read"));
}

// Gearboy ends its states with a header: the libretro core with its magic number
// and version (LE32 each) as the last eight bytes, its own program with a larger one
// that starts with the same two numbers.
std::optional<CoreState> readGearboy(const QByteArray& data, QString* error)
{
    for (qsizetype at = data.size() - 8; at >= 0 && at >= data.size() - gearboyHeaderReach; --at) {
        if (le32(data, at) == gearboyMagic && *le32(data, at + 4) <= 0xFFFF)
            return fail(error, QObject::tr("it is a Gearboy state, which Varnolith does not read"));
    }
    return std::nullopt;
}

// snes9x2005 copies the emulator's own structures into its states as they lie in
// memory: no header, and a size and layout that depend on the processor and the
// compiler of the build. Only the size shows it, and where its work RAM lies on
// the machine that wrote it cannot be known from the file.
std::optional<CoreState> readSnes9x2005(const QByteArray& data, QString* error)
{
    if (data.size() != snes9x2005Size || classicFormatOf(data))
        return std::nullopt;
    return fail(error, QObject::tr("it looks like a snes9x2005 state (no header, exactly %1 bytes); the layout "
                                   "of these states depends on the machine and the build of snes9x2005 that wrote "
                                   "them, so where the game's memory lies in it cannot be known for sure, and "
                                   "Varnolith does not write into it")
                               .arg(snes9x2005Size));
}

}
