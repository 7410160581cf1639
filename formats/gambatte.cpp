#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <algorithm>

// Gambatte's labelled fields (the libretro core, 2016 and 2026 builds).

namespace varnolith::formats {

namespace {

// ---- Gambatte --------------------------------------------------------------
//
// Two bytes 00 01, a picture (its 24-bit big-endian length, then its pixels), then
// fields: a name ended by a zero byte, a 24-bit big-endian length, the data.

// Whether a field's name is one the emulator writes: a few letters and digits.
bool gambatteName(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > 16)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

std::optional<CoreState> readGambatte(const QByteArray& data, QString* error)
{
    const auto picture = be24(data, 2);
    if (!data.startsWith(QByteArray("\0\1", 2)) || !picture || !fits(5, *picture, data.size()))
        return std::nullopt;
    Pieces fields;
    for (qsizetype at = 5 + qsizetype(*picture); at < data.size();) {
        const qsizetype end = data.indexOf('\0', at);
        const QByteArray name = data.mid(at, end - at);
        const auto size = be24(data, end + 1);
        const bool whole = end >= 0 && gambatteName(name) && size && fits(end + 4, *size, data.size());
        if (!whole && fields.empty())
            return std::nullopt; // it does not start as a Gambatte state does
        if (!whole && (end < 0 || !gambatteName(name)))
            return fail(error, QObject::tr("its fields are damaged or cut short after %1").arg(fields.back().name));
        if (!whole)
            return fail(error, QObject::tr("its %1 field is cut short").arg(QString::fromLatin1(name)));
        fields.push_back({QString::fromLatin1(name), end + 4, qsizetype(*size)});
        at = end + 4 + qsizetype(*size);
    }

    const QString field = QObject::tr("field");
    const auto wram = needed(fields, QStringLiteral("wram"), field, error);
    if (!wram)
        return std::nullopt;
    if (wram->size != 0x2000 && wram->size != 0x8000) // the first Game Boy's two banks, the colour one's eight
        return unexpectedSize(error, *wram, field);
    CoreState state{QStringLiteral("Gambatte state"), Console::GameBoy, {{Memory::WorkRam, spanOf(*wram)}}};
    const auto sram = only(fields, QStringLiteral("sram"), field, error);
    if (!error->isEmpty())
        return std::nullopt;
    if (sram && sram->size > 0)
        state.memories[Memory::CartridgeRam] = spanOf(*sram);
    return state;
}

}
