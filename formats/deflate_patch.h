#pragma once

#include "formats/zlib_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace varnolith::zlib {

// Bare deflate data that unpacks to `after`, made from `deflated` (bare deflate
// data that unpacks to `before`, of the same size) by keeping its codes wherever
// they give the same bytes and giving the bytes around each change in codes of
// its own: several times quicker than packing the data anew, and hardly larger
// than `deflated`.
// Checked: what it gives is unpacked and compared with `after`. Nothing when
// `deflated` does not read as deflate data, the data differs in too many places
// for that to pay, or the check fails.
std::optional<QByteArray> patchDeflate(QByteArrayView deflated, QByteArrayView before, QByteArrayView after);

// The same for a zlib stream (without a preset dictionary), its Adler-32 that of `after`.
std::optional<QByteArray> patchZlib(QByteArrayView stream, QByteArrayView before, QByteArrayView after);

// `data` as a stream of `wrapping` in place of `stream`, which was read and
// unpacked to `read`, patched (patchZlib or patchDeflate) and, being checked,
// told to KnownStreams. Nothing where it cannot be patched.
std::optional<QByteArray> patched(QByteArrayView stream, Wrapping wrapping, QByteArrayView read, const QByteArray& data);

// The same, packed anew at `level` where it cannot be patched. Empty when it
// cannot be made.
QByteArray repacked(QByteArrayView stream, Wrapping wrapping, QByteArrayView read, const QByteArray& data, int level);

}
