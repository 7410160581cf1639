#pragma once

// The readers of the state formats and layers Varnolith knows (see state.h for
// what each answers), one file of formats/ per emulator family. recognise() tries
// them in the order of the registry (registry.cpp).

#include "formats/state.h"

namespace varnolith::formats {

// Containers.
std::optional<Peeled> readGzip(const QByteArray& bytes, QString* error);        // gzip member (snes9x, Mednafen)
std::optional<Peeled> readRzip(const QByteArray& bytes, QString* error);        // RetroArch's compressed chunks
std::optional<Peeled> readRastate(const QByteArray& bytes, QString* error);     // RetroArch's blocks
std::optional<Peeled> readBst(const QByteArray& bytes, QString* error);         // bsnes v115's own .bst
std::optional<Peeled> readFceuxFile(const QByteArray& bytes, QString* error);   // FCEUX's FCSX header and body
std::optional<Peeled> readMgbaPicture(const QByteArray& bytes, QString* error); // mGBA's PNG with the state inside
std::optional<Peeled> readBizHawk(const QByteArray& bytes, QString* error);     // BizHawk's ZIP archives, refused
std::optional<Peeled> readUnsupported(const QByteArray& bytes, QString* error); // archives and the like, refused

// Emulators' state data.
std::optional<CoreState> readSnes9x(const QByteArray& data, QString* error);
std::optional<CoreState> readBsnesMercury(const QByteArray& data, QString* error);
std::optional<CoreState> readBsnes115(const QByteArray& data, QString* error);
std::optional<CoreState> readNestopia(const QByteArray& data, QString* error);
std::optional<CoreState> readFceux(const QByteArray& data, QString* error);
std::optional<CoreState> readFceumm(const QByteArray& data, QString* error);
std::optional<CoreState> readMesen(const QByteArray& data, QString* error);
std::optional<CoreState> readGambatte(const QByteArray& data, QString* error);
std::optional<CoreState> readMgba(const QByteArray& data, QString* error);
std::optional<CoreState> readVbam(const QByteArray& data, QString* error);
std::optional<CoreState> readSameBoy(const QByteArray& data, QString* error);
std::optional<CoreState> readMednafen(const QByteArray& data, QString* error);
std::optional<CoreState> readGpsp(const QByteArray& data, QString* error);
std::optional<CoreState> readGenesisPlusGx(const QByteArray& data, QString* error);
std::optional<CoreState> readPicoDrive(const QByteArray& data, QString* error);
std::optional<CoreState> readBlastEm(const QByteArray& data, QString* error);

// States known by their marks but not read: each refuses what it recognises.
std::optional<CoreState> readMesen2(const QByteArray& data, QString* error);
std::optional<CoreState> readGearboy(const QByteArray& data, QString* error);
std::optional<CoreState> readSnes9x2005(const QByteArray& data, QString* error); // by its size alone: last

}
