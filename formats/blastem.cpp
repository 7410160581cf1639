#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>

// BlastEm's own states (its quicksave.state and slot_N.state; it writes the
// Genecyst layout instead only when set to).

namespace varnolith::formats {

namespace {

// ---- BlastEm ---------------------------------------------------------------
//
// "BLSTSZ" 01 07, then sections to the end of the file: an id (BE16), the data's
// length (BE32), the data. Every number is written high byte first, whatever the
// machine. Section 1 is the 68000's, 10 the console's work RAM: its size in KiB,
// then the RAM, FF0000 first, in the console's byte order. A Master System game's
// state has no 68000 section, and its section 10 holds the Z80's 8 KiB.

constexpr qsizetype blastemSections = 8;
constexpr int blastem68000 = 1;
constexpr int blastemWorkRam = 10;

QString blastemSection(int id)
{
    switch (id) {
    case blastem68000: return QStringLiteral("68000");
    case blastemWorkRam: return QStringLiteral("work RAM");
    }
    return QString::number(id);
}

} // namespace

std::optional<CoreState> readBlastEm(const QByteArray& data, QString* error)
{
    if (!data.startsWith("BLSTSZ"))
        return std::nullopt;
    if (data.size() < blastemSections)
        return fail(error, QObject::tr("it is cut short"));
    if (!data.startsWith(QByteArray("BLSTSZ\x01\x07", blastemSections)))
        return fail(error, QObject::tr("it is of a BlastEm state version that Varnolith does not know"));

    Pieces sections;
    for (qsizetype at = blastemSections; at < data.size();) {
        const auto id = be16(data, at);
        const auto length = be32(data, at + 2);
        if (!length)
            return fail(error, QObject::tr("it is cut short"));
        if (!fits(at + 6, *length, data.size()))
            return fail(error, QObject::tr("its section %1 is cut short").arg(*id));
        sections.push_back({blastemSection(*id), at + 6, qsizetype(*length)});
        at += 6 + qsizetype(*length);
    }

    const QString section = QObject::tr("section");
    const auto ram = needed(sections, blastemSection(blastemWorkRam), section, error);
    if (!ram)
        return std::nullopt;
    if (!holds(sections, blastemSection(blastem68000)) && ram->size == 1 + 0x2000)
        return fail(error, QObject::tr("it is a BlastEm state of a Master System game, which Varnolith does not edit"));
    if (!holds(sections, blastemSection(blastem68000)))
        return fail(error, QObject::tr("it holds no 68000 section"));
    if (ram->size != 1 + 0x10000 || quint8(data[ram->at]) != 64)
        return unexpectedSize(error, *ram, section);
    return CoreState{QStringLiteral("BlastEm state"), Console::Genesis, {{Memory::WorkRam, {ram->at + 1, 0x10000}}}};
}

}
