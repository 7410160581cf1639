#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <algorithm>
#include <vector>

// PicoDrive's states: what its libretro core serializes, and its own .mds files
// (the .mds.gz ones inside their gzip layer).

namespace varnolith::formats {

namespace {

// ---- PicoDrive -------------------------------------------------------------
//
// "PicoSEXT", the number 0x0191 (LE32, the writer's byte order), then chunks: an id
// byte, the data's length (LE32), the data. The libretro core fills the rest with
// zeros up to the size it gives its states (the largest any console it emulates
// needs); the loader skips them. Which chunks there are shows the console:
//  - a Genesis game: the 68000 (1), its 64 KiB of work RAM (2), in 16-bit words
//    whose two bytes are swapped as builds for little-endian machines keep them,
//    the video chip, sound chips, Z80 and I/O (3-11, 24, 58-61), and the
//    cartridge's own hardware, a mapper or a chip (64 and up);
//  - a Mega-CD game also the CD unit's (12-23), a 32X game also the 32X's (26-39);
//  - a Master System or Game Gear game: its own (25) and no 68000 or RAM chunk.

constexpr qsizetype picoChunks = 12;
constexpr quint32 picoVersion = 0x0191;
constexpr int picoRam = 2;
constexpr int picoMasterSystem = 25;

bool genesisChunk(int id)
{
    return (id >= 1 && id <= 11) || id == 24 || (id >= 58 && id <= 61) || id >= 64;
}

} // namespace

std::optional<CoreState> readPicoDrive(const QByteArray& data, QString* error)
{
    if (data.startsWith("PicoSMCD"))
        return fail(error, QObject::tr("it is a state of an old PicoDrive version, which Varnolith does not read"));
    if (!data.startsWith("PicoSEXT"))
        return std::nullopt;
    const auto version = le32(data, 8);
    if (!version)
        return fail(error, QObject::tr("it is cut short"));
    if (*version != picoVersion && be32(data, 8) == picoVersion)
        return fail(error, QObject::tr("it was written by a PicoDrive build for a big-endian machine, which keeps "
                                       "the RAM in another byte order than Varnolith reads"));
    if (*version != picoVersion)
        return fail(error, QObject::tr("it is of a PicoDrive state version that Varnolith does not know (0x%1)")
                               .arg(*version, 0, 16));

    Pieces chunks; // the RAM chunk by name, the others by their id
    std::vector<int> ids;
    for (qsizetype at = picoChunks; at < data.size();) {
        const int id = quint8(data[at]);
        if (id == 0) {
            // The zeros after the last chunk.
            if (std::any_of(data.begin() + at, data.end(), [](char c) { return c != '\0'; }))
                return fail(error, QObject::tr("its chunks are followed by other data"));
            break;
        }
        const auto length = le32(data, at + 1);
        if (!length || !fits(at + 5, *length, data.size()))
            return fail(error, QObject::tr("its chunk %1 is cut short").arg(id));
        ids.push_back(id);
        chunks.push_back({id == picoRam ? QStringLiteral("RAM") : QString::number(id), at + 5, qsizetype(*length)});
        at += 5 + qsizetype(*length);
    }

    for (int id : ids) {
        if (id == picoMasterSystem)
            return fail(error, QObject::tr("it is a PicoDrive state of a Master System or Game Gear game, which "
                                           "Varnolith does not edit"));
        if (id >= 12 && id <= 23)
            return fail(error,
                        QObject::tr("it is a PicoDrive state of a Mega-CD game, which Varnolith does not edit"));
        if (id >= 26 && id <= 39)
            return fail(error, QObject::tr("it is a PicoDrive state of a 32X game, which Varnolith does not edit"));
        if (!genesisChunk(id))
            return fail(error, QObject::tr("it holds a chunk that Varnolith does not know (%1)").arg(id));
    }
    const QString chunk = QObject::tr("chunk");
    const auto ram = needed(chunks, QStringLiteral("RAM"), chunk, error);
    if (!ram)
        return std::nullopt;
    if (ram->size != 0x10000)
        return unexpectedSize(error, *ram, chunk);
    return CoreState{QStringLiteral("PicoDrive state"),
                     Console::Genesis,
                     {{Memory::WorkRam, {ram->at, ram->size, true}}}};
}

}
