#include "core/cheats.h"

#include "core/editor_window.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <set>

namespace varnolith {

namespace {

QString hex(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The Game Boy Advance code of a byte written to memory, a write of 8 bits in
// the form "3AAAAAAA 00VV" (3, the address's last seven digits, the value in four).
QString gameBoyAdvanceCode(quint32 address, int value)
{
    return QLatin1Char('3') + hex(address & 0x0FFFFFFF, 7) + QStringLiteral(" 00") + hex(quint32(value), 2);
}

} // namespace

QString codeSeparator(Console console)
{
    // The Game Boy core takes several codes joined by ";" only: of codes joined by
    // "+" it keeps the first.
    return console == Console::GameBoy ? QStringLiteral(";") : QStringLiteral("+");
}

QString whyNoCheatForm(Console console)
{
    if (console == Console::Genesis)
        return QObject::tr("no cheat form is proven for the %1 cores yet").arg(consoleName(console));
    return {};
}

WriteCode cheatCode(Console console, Location location, int value)
{
    const QString byte = hex(quint32(value), 2);
    if (location.memory == Memory::CartridgeRam
        && (console == Console::SuperNintendo || console == Console::GameBoyAdvance))
        return {{},
                QObject::tr("it writes the %1, whose address on the console depends on the cartridge").arg(
                    memoryName(location.memory))};
    switch (console) {
    case Console::SuperNintendo: return {addressText(console, location) + byte, {}};
    case Console::Nintendo: return {addressText(console, location) + QLatin1Char(':') + byte, {}};
    case Console::GameBoy: {
        // Banks 0 and 1 of the work RAM lie at C000-DFFF; further banks of the
        // colour console take turns at D000 and need a code that chooses the bank.
        if (location.memory != Memory::WorkRam || location.offset >= 0x2000)
            return {{},
                    QObject::tr("it writes at %1 of the %2, which a code of the form 01VVLLHH cannot reach (it "
                                "writes the work RAM at C000-DFFF only)")
                        .arg(addressText(console, location), memoryName(location.memory))};
        const quint32 address = 0xC000 + location.offset;
        return {QStringLiteral("01") + byte + hex(address & 0xFF, 2) + hex(address >> 8, 2), {}};
    }
    case Console::GameBoyAdvance: return {gameBoyAdvanceCode(0x02000000 + location.offset, value), {}};
    case Console::Genesis: break;
    }
    return {{}, whyNoCheatForm(console)};
}

namespace {

// A text as one line that a quoted value of a cheat file can hold.
QString oneLine(const QString& text)
{
    QString line = text.simplified();
    line.replace(QLatin1Char('"'), QLatin1Char('\''));
    return line;
}

// What the user knows a control by: its accessible name where it has one (text
// boxes, lists, boxes ticked by a button), else its caption, else its name.
QString captionOf(const QWidget* control, const QString& key)
{
    if (!control)
        return key;
    if (!control->accessibleName().isEmpty())
        return oneLine(control->accessibleName());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return oneLine(button->text());
    return key;
}

// The captions of the frames around a control, innermost first.
QStringList framesAround(const QWidget* control)
{
    QStringList frames;
    for (const QWidget* w = control ? control->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
        if (const auto* frame = qobject_cast<const QGroupBox*>(w); frame && !frame->title().simplified().isEmpty())
            frames << oneLine(frame->title());
    return frames;
}

struct Option {
    QString caption;
    QStringList frames;
    qsizetype framesNamed = 0;
    QStringList codes; // of its writes; empty when left out
    QString reason;    // why it is left out

    QString description() const
    {
        if (framesNamed == 0)
            return caption;
        return QStringLiteral("%1 (%2)").arg(caption, frames.mid(0, framesNamed).join(QStringLiteral(", ")));
    }
};

// Adds the captions of the frames around options whose descriptions repeat, one
// frame at a time, until they differ or no frame is left.
void tellApart(std::vector<Option>& options)
{
    for (bool changed = true; changed;) {
        changed = false;
        QHash<QString, int> uses;
        for (const Option& o : options)
            ++uses[o.description()];
        for (Option& o : options)
            if (uses[o.description()] > 1 && o.framesNamed < o.frames.size()) {
                ++o.framesNamed;
                changed = true;
            }
    }
}

// "the work RAM", "the cartridge RAM and the work RAM": the memory a map places
// positions in.
QString memoriesOf(const MemoryMap& map)
{
    QStringList names;
    for (const MemoryBlock& block : map.blocks)
        if (const QString name = QObject::tr("the %1").arg(memoryName(block.memory)); !names.contains(name))
            names << name;
    return names.join(QObject::tr(" and "));
}

struct PlacedWrite {
    Location location;
    QString code;
};

// The writes without those that a later write to the same address overrides.
// This holds for the whole option, not for each of the cheats a long option is
// split into: the cores apply those in an order of their own, so an address
// written by two of them would end with either value.
std::vector<PlacedWrite> lastWrites(const std::vector<PlacedWrite>& writes)
{
    std::set<std::pair<Memory, quint32>> later;
    std::vector<PlacedWrite> kept;
    for (auto w = writes.rbegin(); w != writes.rend(); ++w)
        if (later.insert({w->location.memory, w->location.offset}).second)
            kept.push_back(*w);
    return {kept.rbegin(), kept.rend()};
}

// The codes of an option's writes, or why they cannot be a cheat.
void encode(Option& option, const Writes& writes, const EditorWindow& window, const MemoryMap& map,
            StateLayout layout)
{
    std::vector<PlacedWrite> placed;
    for (const ByteWrite& w : writes) {
        const int position = w.position.in(layout);
        if (w.value < 0 || w.value > 255) {
            option.reason = QObject::tr("it writes %1, which is not a byte").arg(w.value);
            return;
        }
        if (window.isOffMap(layout, position)) {
            option.reason = QObject::tr("its position does not match this console's memory");
            return;
        }
        const std::optional<Location> location = map.locate(position);
        if (!location) {
            option.reason = QObject::tr("it writes at position %1, outside %2").arg(position).arg(memoriesOf(map));
            return;
        }
        WriteCode code = cheatCode(map.console, *location, w.value);
        if (code.code.isEmpty()) {
            option.reason = code.whyNot;
            return;
        }
        placed.push_back({*location, std::move(code.code)});
    }
    for (const PlacedWrite& w : lastWrites(placed))
        option.codes << w.code;
}

// The codes joined by the console's separator in as few parts as hold them, in
// order, each at most longestCode characters long.
QStringList parts(const QStringList& codes, const QString& separator)
{
    QStringList parts;
    QString part;
    for (const QString& code : codes) {
        if (!part.isEmpty() && part.size() + separator.size() + code.size() > longestCode) {
            parts << part;
            part.clear();
        }
        part += (part.isEmpty() ? QString() : separator) + code;
    }
    if (!part.isEmpty())
        parts << part;
    return parts;
}

} // namespace

CheatList windowCheats(const EditorWindow& window, const MemoryMap& map, StateLayout layout)
{
    std::vector<Option> options;
    for (const auto& step : window.steps()) {
        const CheatWrites asCheat = step->asCheat();
        if (asCheat.writes.empty() && asCheat.whyNot.isEmpty())
            continue; // writes nothing (a hidden holder)
        const QWidget* control = window.findChild<QWidget*>(step->key());
        Option option;
        option.caption = captionOf(control, step->key());
        option.frames = framesAround(control);
        if (!asCheat.whyNot.isEmpty())
            option.reason = asCheat.whyNot;
        else
            encode(option, asCheat.writes, window, map, layout);
        options.push_back(std::move(option));
    }
    tellApart(options);

    CheatList list;
    for (const Option& o : options) {
        if (o.codes.isEmpty()) {
            list.leftOut.push_back({o.description(), o.reason});
            continue;
        }
        const QStringList codes = parts(o.codes, codeSeparator(map.console));
        for (qsizetype i = 0; i < codes.size(); ++i)
            list.cheats.push_back({codes.size() == 1 ? o.description()
                                                     : QObject::tr("%1 (%2 of %3)")
                                                           .arg(o.description())
                                                           .arg(i + 1)
                                                           .arg(codes.size()),
                                   codes[i]});
    }
    return list;
}

QString cheatFile(const QString& game, const CheatList& list)
{
    QString file = QStringLiteral("# %1: the options of its Varnolith editor as memory cheats.\n"
                                  "# Every cheat starts off; a cheat that is on is applied while the game runs.\n")
                       .arg(oneLine(game));
    if (!list.leftOut.empty()) {
        file += QStringLiteral("# Left out:\n");
        for (const LeftOutOption& o : list.leftOut)
            file += QStringLiteral("#   \"%1\": %2\n").arg(o.description, o.reason);
    }
    file += QStringLiteral("cheats = %1\n").arg(list.cheats.size());
    for (std::size_t i = 0; i < list.cheats.size(); ++i)
        file += QStringLiteral("\ncheat%1_desc = \"%2\"\ncheat%1_code = \"%3\"\ncheat%1_enable = false\n")
                    .arg(i)
                    .arg(list.cheats[i].description, list.cheats[i].code);
    return file;
}

}
