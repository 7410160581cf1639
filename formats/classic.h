#pragma once

#include "formats/console.h"

#include <QByteArray>
#include <optional>

namespace varnolith {

// The old emulators' state files that the editors' position tables were written
// for. Their layouts are fixed; only some of them carry a mark of their own.
enum class ClassicFormat {
    Zsnes,    // Super Nintendo
    Nesticle, // Nintendo
    Nesten,   // Nintendo, the SNSS layout
    Fwnes,    // Nintendo
    Rew,      // Game Boy
    HelloGb,  // Game Boy
    Genecyst, // Genesis, the GST layout
    Vgba,     // Game Boy Advance
};

Console consoleOf(ClassicFormat format);
// The emulator's name as the editors' dialogs give it ("ZSNES", "helloGB").
QString emulatorName(ClassicFormat format);

// The old emulator whose file this is, where its content shows it ("ZSNES Save
// State File", "SNSS", "GST"); the others have no mark of their own.
std::optional<ClassicFormat> classicFormatOf(const QByteArray& file);

}
