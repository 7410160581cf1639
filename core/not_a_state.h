#pragma once

#include "formats/state.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace varnolith {

// A file that plainly holds no emulator's state, in plain words: what it is ("a
// JPEG picture", "an empty file") and why no game's state is in it ("It is a JPEG
// picture: no game's state is in it."). `found` is what the file's content was
// recognised as: a kind of state Varnolith cannot use is said with its reason.
// Nothing where an editor may use the file (a state, or content of no known kind,
// which may be an old emulator's file).
struct NoState {
    QString what;
    QString why;
};
std::optional<NoState> noStateIn(const QByteArray& bytes, const Recognition& found);

}
