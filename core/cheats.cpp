#include "core/cheats.h"

#include "core/editor_window.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QObject>
#include <QStringList>

namespace varnolith {

std::optional<QString> cheatCode(Console console, Location location, int value)
{
    if (console != Console::SuperNintendo)
        return std::nullopt;
    return addressText(console, location) + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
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
    QString code;   // empty when left out
    QString reason; // why it is left out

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

// The codes of an option's writes joined by "+", or why they cannot be a cheat.
void encode(Option& option, const Writes& writes, const MemoryMap& map, StateLayout layout)
{
    QStringList codes;
    for (const ByteWrite& w : writes) {
        const int position = w.position.in(layout);
        if (w.value < 0 || w.value > 255) {
            option.reason = QObject::tr("it writes %1, which is not a byte").arg(w.value);
            return;
        }
        const std::optional<Location> location = map.locate(position);
        const std::optional<QString> code = location ? cheatCode(map.console, *location, w.value) : std::nullopt;
        if (!code) {
            option.reason = QObject::tr("it writes at position %1, outside the %2")
                                .arg(position)
                                .arg(memoryName(Memory::WorkRam));
            return;
        }
        codes << *code;
    }
    option.code = codes.join(QLatin1Char('+'));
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
            encode(option, asCheat.writes, map, layout);
        options.push_back(std::move(option));
    }
    tellApart(options);

    CheatList list;
    for (const Option& o : options) {
        if (o.code.isEmpty())
            list.leftOut.push_back({o.description(), o.reason});
        else
            list.cheats.push_back({o.description(), o.code});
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
