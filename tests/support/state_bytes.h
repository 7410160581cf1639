#pragma once

// The bytes of state files as the tests make them and change them: numbers in
// either byte order, bytes written over or put in, zlib streams and gzip members,
// and RetroArch's files around an emulator's data (RASTATE blocks, RZIP chunks) as
// RetroArch 1.14 writes them. Qt Core and zlib only, and written apart from
// Varnolith's format readers, so that the tests of the formats alone use it too
// and what it makes does not follow from what it checks.

#include <QByteArray>
#include <QString>
#include <optional>

namespace varnolith::testing {

// ---- numbers and bytes ----

QByteArray le16Bytes(quint16 value);
QByteArray le32Bytes(quint32 value);
QByteArray be32Bytes(quint32 value);

// The LE32 number at `at` in `bytes`, which must hold it.
quint32 le32At(const QByteArray& bytes, qsizetype at);

// `bytes` with `replacement`, or `value` as LE32, written over them at `at`.
QByteArray withBytes(QByteArray bytes, qsizetype at, const QByteArray& replacement);
QByteArray withLe32(QByteArray bytes, qsizetype at, quint32 value);
// `bytes` with `insertion` put in at `at`.
QByteArray inserted(QByteArray bytes, qsizetype at, const QByteArray& insertion);

// `size` bytes that follow no format: what no reader may take for its state.
QByteArray noiseBytes(qsizetype size);

// Where two byte arrays first differ, for failure messages ("equal" when they
// do not).
QString firstDifference(const QByteArray& actual, const QByteArray& expected);

// ---- zlib ----

// `data` as one zlib stream, as compress2() packs it at `level`.
QByteArray zlibPacked(const QByteArray& data, int level);
// `data` as one gzip member, as zlib's gzip writer makes it at level 6.
QByteArray gzipped(const QByteArray& data);
// A whole zlib stream, or gzip member (its checksum and length checked), unpacked;
// nothing when it is damaged or anything follows it.
std::optional<QByteArray> zlibUnpacked(const QByteArray& packed);
std::optional<QByteArray> gunzipped(const QByteArray& member);

// ---- RetroArch's files ----

// One RASTATE block: the four-letter tag, the LE32 size, the data padded with
// zeros to a multiple of 8.
QByteArray rastateBlock(const char* tag, const QByteArray& data);
// A RASTATE file holding `core` in its MEM block, then the empty END block: as
// RetroArch writes a state with compression off.
QByteArray inRastate(const QByteArray& core);
// `data` in RZIP: "#RZIPv\1#", the LE32 chunk size (128 KiB), the LE64 total, then
// each chunk's LE32 length and zlib stream at level 6: as RetroArch compresses a
// RASTATE file.
QByteArray inRzip(const QByteArray& data);

}
