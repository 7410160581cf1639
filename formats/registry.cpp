#include "formats/readers.h"

// The one registry of what Varnolith reads: a new emulator is its reader's file,
// its declaration in readers.h and a line here.

namespace varnolith {

const std::vector<NamedReader<LayerReader>>& layerReaders()
{
    using namespace formats;
    static const std::vector<NamedReader<LayerReader>> readers{
        {readBizHawk, QStringLiteral("BizHawk state")},
        {readUnsupported, QString()},
        {readGzip, QStringLiteral("gzip")},
        {readRzip, QStringLiteral("RZIP")},
        {readRastate, QStringLiteral("RASTATE")},
        {readBst, QStringLiteral("bsnes .bst")},
        {readFceuxFile, QStringLiteral("FCEUX")},
        {readMgbaPicture, QStringLiteral("mGBA picture")},
    };
    return readers;
}

const std::vector<NamedReader<CoreReader>>& coreReaders()
{
    using namespace formats;
    static const std::vector<NamedReader<CoreReader>> readers{
        {readSnes9x, QStringLiteral("snes9x state")},
        {readBsnesMercury, QStringLiteral("bsnes-mercury state")},
        {readBsnes115, QStringLiteral("bsnes state")},
        {readNestopia, QStringLiteral("Nestopia state")},
        {readFceux, QStringLiteral("FCEUX state")},
        {readFceumm, QStringLiteral("FCEUmm state")},
        {readMesen, QStringLiteral("Mesen state")},
        {readGambatte, QStringLiteral("Gambatte state")},
        {readMgba, QStringLiteral("mGBA state")},
        {readVbam, QStringLiteral("VBA-M state")},
        {readSameBoy, QStringLiteral("SameBoy state")},
        {readMednafen, QStringLiteral("Mednafen state")},
        {readGpsp, QStringLiteral("gpSP state")},
        {readGenesisPlusGx, QStringLiteral("Genesis Plus GX state")},
        {readPicoDrive, QStringLiteral("PicoDrive state")},
        {readBlastEm, QStringLiteral("BlastEm state")},
        // Known but not read: refused with their names. After every reader, so
        // that none of their marks takes a state that a reader claims.
        {readMesen2, QStringLiteral("Mesen2 state")},
        {readGearboy, QStringLiteral("Gearboy state")},
        {readSnes9x2005, QStringLiteral("snes9x2005 state")},
    };
    return readers;
}

}
