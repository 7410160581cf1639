/*
 * Turns a StateImage into what the editors show and do: facts, battery-save export and import,
 * memory copies between states, cheats and single-byte writes. Each edit returns a StateChange,
 * which holds an edit (new bytes, questions or a refusal) and the sentences of what was done;
 * saveChange runs one through a SaveTransaction. All of them find work RAM and cartridge RAM
 * through stateMemory. batteryRam decides whether the cartridge RAM's size is known or whether it
 * is a save buffer, whose first part is the RAM and whose possible sizes are the console's RAM
 * sizes that fit in it.
 */
#include "app/state_actions.h"

#include "core/cheats.h"

#include <QObject>
#include <QRegularExpression>
#include <algorithm>

namespace varnolith {

namespace {

// The state as a today's emulator wrote it, where it is one.
const CoreState* coreOf(const StateImage& image)
{
    // Only an image that isToday carries a CoreState. Classic images give null, so callers leave
    // out the title, game file, checksum and version for them.
    return image.isToday() ? &image.recognition().state->core : nullptr;
}

// Why a state holds no cartridge RAM that Varnolith reads, a sentence that says so.
QString noCartridgeRam(const StateMemory& memory)
{
    // Measured: these emulators keep the battery save in its own file alone.
    static const QStringList never{QStringLiteral("Genesis Plus GX state"), QStringLiteral("PicoDrive state"),
                                   QStringLiteral("gpSP state")};
    // The three listed formats give their .srm sentence on any console. The checks run from the
    // most specific reason to the general fallback at the end.
    if (never.contains(memory.format))
        return QObject::tr("%1s hold none: the emulator keeps the battery save in its .srm file alone")
            .arg(memory.format);
    // VBA-M and Mednafen keep an EEPROM buffer and a flash buffer (which holds SRAM
    // too) in every Game Boy Advance state, whatever the game uses.
    if (memory.console == Console::GameBoyAdvance
        && (memory.format == QLatin1String("VBA-M state") || memory.format == QLatin1String("Mednafen state")))
        return QObject::tr("%1s of the Game Boy Advance keep both an EEPROM buffer and a flash and SRAM buffer, and "
                           "do not say which one the cartridge uses")
            .arg(memory.format);
    // Genesis states that are not of the listed formats end here.
    if (memory.console == Console::Genesis)
        return QObject::tr("Varnolith does not read the battery save of %1 states").arg(consoleName(memory.console));
    return QObject::tr("this %1 holds none that Varnolith can place (the cartridge may have none)").arg(memory.format);
}

// The clock that emulators of MBC3 cartridges may add after a Game Boy cartridge's
// RAM in its battery save: five 32-bit registers, the same latched, and the time
// it was saved at (64 bits, or 32 in older ones).
constexpr qsizetype gameBoyClockSizes[] = {48, 44};

// How much of a battery save of `size` bytes is a clock after RAM of `ramSize` bytes
// (0 for none, nothing when it is not a clock's size).
std::optional<qsizetype> clockAfterRam(Console console, qsizetype size, qsizetype ramSize)
{
    // Equal sizes mean the battery save is the RAM alone.
    if (size == ramSize)
        return 0;
    // Only the Game Boy accepts a clock. For 8192 bytes of RAM, a save of 8240 bytes gives 48 and
    // one of 8236 gives 44. On any other console, any difference gives nothing.
    if (console == Console::GameBoy)
        for (const qsizetype clock : gameBoyClockSizes)
            if (size == ramSize + clock)
                return clock;
    return std::nullopt;
}

// "512, 2048 or 8192 bytes".
QString sizesText(const std::vector<qsizetype>& sizes)
{
    // For {512, 2048, 8192}, the last number is taken off and the rest are joined with commas,
    // which gives "512, 2048 or 8192 bytes". A single size gives "8192 bytes".
    QStringList numbers;
    for (const qsizetype size : sizes)
        numbers << QString::number(size);
    const QString last = numbers.isEmpty() ? QString() : numbers.takeLast();
    return numbers.isEmpty() ? QObject::tr("%1 bytes").arg(last)
                             : QObject::tr("%1 or %2 bytes").arg(numbers.join(QStringLiteral(", ")), last);
}

// A memory's bytes in the console's order put into `data` where the span says,
// from its first byte on (at most the span's size).
void putMemory(QByteArray& data, const MemorySpan& span, const QByteArray& bytes)
{
    // Each byte is placed through span.indexOf, which maps its position in the console's order to
    // its index in the file; no block is copied. Bytes past the span's size are dropped, and span
    // bytes past `bytes` keep their old values.
    for (qsizetype k = 0; k < bytes.size() && k < span.size; ++k)
        data[span.indexOf(quint32(k))] = bytes[k];
}

StateChange refuse(const QString& why)
{
    // A StateChange whose edit is a refusal and whose done list is empty.
    return {StateEdit::refuse(why), {}};
}

QString quoted(const QString& text)
{
    return QStringLiteral("\"%1\"").arg(text);
}

} // namespace

// The edit lambda captures `done` by reference, which is valid because run finishes before this
// frame returns. done is filled only if run calls the edit. If run calls it more than once, the
// last call's sentences remain.
ChangeSaved saveChange(const QString& path, const std::optional<QByteArray>& loaded,
                       const std::function<StateChange(const StateImage&)>& change, QWidget* parent,
                       bool interactive)
{
    QStringList done;
    SaveTransaction save;
    save.path = path;
    save.loaded = loaded;
    save.parent = parent;
    save.interactive = interactive;
    save.edit = [&](const StateImage& image) {
        StateChange made = change(image);
        done = made.done;
        return made.edit;
    };
    return {save.run(), done};
}

// 8192 gives "8192 bytes (8 KiB)". 1536 is not a multiple of 1024 and gives "1536 bytes". 0 gives
// "0 bytes".
QString sizeText(qsizetype bytes)
{
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QObject::tr("%1 bytes (%2 KiB)").arg(bytes).arg(bytes / 1024);
    return QObject::tr("%1 bytes").arg(bytes);
}

// Builds the rows in a fixed order. A refused recognition gives only Format and Refused. An
// unrecognised file stops after Format. Otherwise the rows are Format, Console, what a CoreState
// names, and then either one Memory row giving why none is readable or rows for the work RAM and
// the cartridge RAM.
std::vector<StateFact> stateFacts(const StateImage& image)
{
    std::vector<StateFact> facts;
    const Recognition& found = image.recognition();
    if (found.kind == Recognition::Kind::Refused) {
        facts.push_back({QObject::tr("Format"), found.found});
        facts.push_back({QObject::tr("Refused"), found.reason});
        return facts;
    }
    const StateMemory memory = stateMemory(image);
    if (const CoreState* core = coreOf(image)) {
        const LayeredState& state = *found.state;
        QStringList layers;
        for (const auto& layer : state.layers)
            layers << layer->name();
        facts.push_back({QObject::tr("Format"), state.description()});
        facts.push_back(
            {QObject::tr("Layers"), layers.isEmpty() ? QObject::tr("none") : layers.join(QStringLiteral(" / "))});
        if (!core->version.isEmpty())
            facts.push_back({QObject::tr("Version"), core->version});
    } else if (found.classic) {
        facts.push_back({QObject::tr("Format"), QObject::tr("%1 (an old emulator's file)").arg(memory.format)});
    } else {
        facts.push_back(
            {QObject::tr("Format"), QObject::tr("not recognised: it bears no mark of any state Varnolith reads")});
        return facts;
    }
    facts.push_back({QObject::tr("Console"), consoleName(memory.console)});
    if (const CoreState* core = coreOf(image)) {
        if (!core->title.isEmpty())
            facts.push_back({QObject::tr("Title"), core->title});
        if (!core->romFile.isEmpty())
            facts.push_back({QObject::tr("Game file"), core->romFile});
        if (core->checksum)
            facts.push_back(
                {QObject::tr("ROM checksum"), core->checksum->kind + QLatin1Char(' ') + core->checksum->value});
    }
    if (!memory.whyNone.isEmpty()) {
        facts.push_back({QObject::tr("Memory"), memory.whyNone});
        return facts;
    }
    // A missing work RAM is skipped silently, but a missing cartridge RAM gets a row that says
    // why.
    for (const Memory m : {Memory::WorkRam, Memory::CartridgeRam}) {
        QString name = memoryName(m);
        name[0] = name[0].toUpper();
        if (m == Memory::CartridgeRam && !memory.memories.count(m)) {
            facts.push_back({name, noCartridgeRam(memory)});
            continue;
        }
        if (!memory.memories.count(m))
            continue;
        QString value = sizeText(memory.memories.at(m).size);
        // batteryRam works out stateMemory again. Its sizeKnown is false only for a CoreState that
        // marks the size as unknown.
        if (m == Memory::CartridgeRam && !batteryRam(image).sizeKnown)
            value = QObject::tr("%1, a save buffer: the cartridge's RAM is its first part, whose size the state does "
                                "not say")
                        .arg(value);
        facts.push_back({name, value});
    }
    return facts;
}

// Candidate sizes in ascending order: 512 up to 131072 bytes for the Game Boy, 2048 up to 524288
// for the Super Nintendo, and 512 up to 131072 for the Game Boy Advance. Nintendo and Genesis have
// none, so their list of possible sizes in batteryRam stays empty.
std::vector<qsizetype> cartridgeRamSizes(Console console)
{
    switch (console) {
    case Console::GameBoy: return {0x200, 0x800, 0x2000, 0x8000, 0x10000, 0x20000};
    case Console::SuperNintendo:
        return {0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000};
    case Console::GameBoyAdvance: return {0x200, 0x2000, 0x8000, 0x10000, 0x20000};
    case Console::Nintendo:
    case Console::Genesis: break;
    }
    return {};
}

// whyNone comes from stateMemory, or from noCartridgeRam when no cartridge RAM span exists.
// Otherwise size is the span's size. When the size is unknown, sizes holds the candidates no
// larger than the buffer; a Game Boy buffer of 32768 bytes gives 512, 2048, 8192 and 32768.
BatteryRam batteryRam(const StateImage& image)
{
    const StateMemory memory = stateMemory(image);
    BatteryRam ram;
    if (!memory.whyNone.isEmpty()) {
        ram.whyNone = memory.whyNone;
        return ram;
    }
    const auto span = memory.memories.find(Memory::CartridgeRam);
    if (span == memory.memories.end()) {
        ram.whyNone = noCartridgeRam(memory);
        return ram;
    }
    ram.size = span->second.size;
    const CoreState* core = coreOf(image);
    ram.sizeKnown = !(core && core->cartridgeRamSizeUnknown);
    if (!ram.sizeKnown)
        for (const qsizetype size : cartridgeRamSizes(memory.console))
            if (size <= ram.size)
                ram.sizes.push_back(size);
    return ram;
}

// With a known size, a `size` that is given must match it, and the whole RAM is returned. With a
// save buffer, `size` is required and must be one of ram.sizes. For example, a buffer of 131072
// bytes with a size of 8192 returns its first 8192 bytes. The note is set only for the Game Boy.
BatterySave exportBatterySave(const StateImage& image, std::optional<qsizetype> size)
{
    const BatteryRam ram = batteryRam(image);
    // Any reason there is no RAM is returned with no bytes.
    if (!ram.whyNone.isEmpty())
        return {{}, ram.whyNone};
    const StateMemory memory = stateMemory(image);
    const QByteArray bytes = memory.read(image.bytes(), Memory::CartridgeRam);
    // Measured: the libretro cores of the Game Boy write the RAM alone to the .srm,
    // also for a cartridge with a clock, whose clock goes to a file of its own.
    const QString note = memory.console == Console::GameBoy
        ? QObject::tr("a cartridge's clock (MBC3) is not in it, as it is not in the libretro cores' own .srm: they "
                      "keep the clock in a .rtc file")
        : QString();
    if (ram.sizeKnown) {
        // Giving no size accepts the state's own size.
        if (size && *size != ram.size)
            return {{},
                    QObject::tr("this %1 holds %2 of cartridge RAM, not %3")
                        .arg(memory.format, sizeText(ram.size), sizeText(*size))};
        return {bytes, {}, note};
    }
    // A save buffer: the libretro core's .srm holds the cartridge's RAM alone.
    if (!size)
        return {{},
                QObject::tr("this %1 keeps the cartridge RAM in a save buffer of %2 and does not say how much of it "
                            "the cartridge has: give the size of the cartridge's RAM (the emulator's own .srm file "
                            "holds that much; 8192 bytes for most games)")
                    .arg(memory.format, sizeText(ram.size))};
    if (std::find(ram.sizes.begin(), ram.sizes.end(), *size) == ram.sizes.end())
        return {{},
                QObject::tr("%1 is no size of a %2 cartridge's RAM that this state's save buffer of %3 holds (%4)")
                    .arg(sizeText(*size), consoleName(memory.console), sizeText(ram.size), sizesText(ram.sizes))};
    return {bytes.left(*size), {}, note};
}

// Finds the RAM size and the clock size from the length of srm. With a known size, srm must be the
// RAM alone or, on the Game Boy, the RAM plus a clock. With a save buffer, each candidate size is
// tried in ascending order and a later match replaces an earlier one, so the largest fitting
// candidate wins. For example, a Game Boy srm of 8240 bytes matches 8192 plus a 48-byte clock.
StateChange importBatterySave(const StateImage& image, const QByteArray& srm)
{
    const BatteryRam ram = batteryRam(image);
    if (!ram.whyNone.isEmpty())
        return refuse(ram.whyNone);
    const StateMemory memory = stateMemory(image);
    // The size of the RAM in the battery save, and of the clock after it.
    std::optional<qsizetype> clock;
    qsizetype size = ram.size;
    if (ram.sizeKnown) {
        clock = clockAfterRam(memory.console, srm.size(), ram.size);
    } else {
        for (const qsizetype candidate : ram.sizes)
            if (const auto after = clockAfterRam(memory.console, srm.size(), candidate)) {
                clock = after;
                size = candidate;
            }
    }
    // A known size that fits neither alone nor with a clock is refused.
    if (ram.sizeKnown && !clock)
        return refuse(QObject::tr("the battery save is %1 and the cartridge RAM of this %2 %3: they must be the same "
                                  "size")
                          .arg(sizeText(srm.size()), memory.format, sizeText(ram.size)));
    // In a save buffer, a length that matches no candidate is refused, and the candidates are
    // listed.
    if (!clock)
        return refuse(QObject::tr("the battery save is %1, which is no size of a %2 cartridge's RAM that this %3's "
                                  "save buffer of %4 holds (%5)")
                          .arg(sizeText(srm.size()), consoleName(memory.console), memory.format, sizeText(ram.size),
                               sizesText(ram.sizes)));
    StateChange change;
    QByteArray data = image.bytes();
    // srm.left(size) leaves out the clock, and only the first size bytes of the span are written.
    // The rest of a save buffer keeps its bytes.
    putMemory(data, memory.memories.at(Memory::CartridgeRam), srm.left(size));
    change.edit.data = data;
    if (ram.sizeKnown)
        change.done << QObject::tr("cartridge RAM: %1 replaced by the battery save").arg(sizeText(size));
    else
        change.done << QObject::tr("cartridge RAM: the first %1 of the save buffer of %2 replaced by the battery save")
                           .arg(sizeText(size), sizeText(ram.size));
    // clock is always set here, because both cases without one returned above.
    if (*clock > 0)
        change.done << QObject::tr("the battery save's last %1 bytes, a cartridge's clock after its RAM, were left "
                                   "out: the state keeps its own clock")
                           .arg(*clock);
    return change;
}

// Titles are compared first, and then checksums, but only when both checksums are of the same
// kind. A mismatch in either answers no at once, even after matching titles. A match answers yes.
// When neither can be compared, the match is returned without that answer and why says why.
GameMatch matchGames(const StateImage& from, const StateImage& to)
{
    const CoreState* a = coreOf(from);
    const CoreState* b = coreOf(to);
    GameMatch match;
    if (!a || !b) {
        match.why = QObject::tr("an old emulator's file names no game");
        return match;
    }
    if (!a->title.isEmpty() && !b->title.isEmpty()) {
        if (a->title != b->title)
            return {false,
                    QObject::tr("the first is of %1 and the second of %2").arg(quoted(a->title), quoted(b->title))};
        match = {true, QObject::tr("both are of %1").arg(quoted(a->title))};
    }
    if (a->checksum && b->checksum && a->checksum->kind == b->checksum->kind) {
        if (a->checksum->value != b->checksum->value)
            return {false,
                    QObject::tr("they are of different ROMs (%1 %2 and %3)")
                        .arg(a->checksum->kind, a->checksum->value, b->checksum->value)};
        if (!match.sameGame)
            match = {true,
                     QObject::tr("both are of the ROM whose %1 is %2").arg(a->checksum->kind, a->checksum->value)};
    }
    if (match.sameGame)
        return match;
    // A core names its game when it has a title or a checksum. If both name it but the comparisons
    // above decided nothing, one may have only a title and the other only a checksum, or their
    // checksums may be of different kinds.
    const auto names = [](const CoreState& core) { return !core.title.isEmpty() || core.checksum; };
    if (!names(*a) && !names(*b))
        match.why = a->format == b->format
            ? QObject::tr("%1s do not name their game").arg(a->format)
            : QObject::tr("neither the %1 nor the %2 names its game").arg(a->format, b->format);
    else if (!names(*a) || !names(*b))
        match.why = QObject::tr("the %1 names no game").arg(names(*a) ? b->format : a->format);
    else
        match.why = QObject::tr("the %1 and the %2 name their game in ways that cannot be compared")
                        .arg(a->format, b->format);
    return match;
}

QString copyMemoryAdvice()
{
    return QObject::tr("Only the memory moves (the work RAM and the cartridge RAM): the target keeps its own "
                       "processor, video and sound. Make the target state in the same game at a similar moment (the "
                       "same screen or menu, such as the title screen or a pause menu), then copy into it.");
}

// The checks run in order: both readable, the same console, work RAM in both, equal work RAM
// sizes, and not a no from matchGames. Only then are bytes copied. Work RAM is copied whole.
StateChange copyMemory(const StateImage& from, const StateImage& to, bool sameGameSaid)
{
    const StateMemory a = stateMemory(from);
    const StateMemory b = stateMemory(to);
    if (!a.whyNone.isEmpty())
        return refuse(QObject::tr("the first state cannot be read: %1").arg(a.whyNone));
    if (!b.whyNone.isEmpty())
        return refuse(QObject::tr("the target cannot be read: %1").arg(b.whyNone));
    if (a.console != b.console)
        return refuse(QObject::tr("the first is a %1 state (%2) and the target a %3 state (%4)")
                          .arg(consoleName(a.console), a.format, consoleName(b.console), b.format));
    if (!a.memories.count(Memory::WorkRam) || !b.memories.count(Memory::WorkRam))
        return refuse(QObject::tr("both states must hold the work RAM"));
    const qsizetype workA = a.memories.at(Memory::WorkRam).size;
    const qsizetype workB = b.memories.at(Memory::WorkRam).size;
    if (workA != workB) {
        QString why = QObject::tr("the first holds %1 of work RAM and the target %2")
                          .arg(sizeText(workA), sizeText(workB));
        if (a.console == Console::GameBoy)
            why += QObject::tr(": one runs the game as a colour Game Boy and the other does not");
        return refuse(why);
    }
    const GameMatch match = matchGames(from, to);
    // Only a definite no refuses. When matchGames could not tell, the question below asks the user
    // unless sameGameSaid.
    if (match.sameGame == false)
        return refuse(QObject::tr("they are states of different games: %1").arg(match.why));

    StateChange change;
    if (!match.sameGame && !sameGameSaid)
        change.edit.questions.push_back({QObject::tr("Varnolith cannot tell from the files whether both states are "
                                                     "of the same game: %1.\n\nThe memory of another game breaks the "
                                                     "target state. Are both states of the same game?")
                                             .arg(match.why),
                                         {}});
    QByteArray data = to.bytes();
    // a.read gives the source's RAM in the console's order, and putMemory places it in the
    // target's layout.
    putMemory(data, b.memories.at(Memory::WorkRam), a.read(from.bytes(), Memory::WorkRam));
    change.done << QObject::tr("work RAM: %1 copied").arg(sizeText(workA));

    const bool fromHas = a.memories.count(Memory::CartridgeRam);
    const bool toHas = b.memories.count(Memory::CartridgeRam);
    if (fromHas && toHas) {
        const BatteryRam x = batteryRam(from);
        const BatteryRam y = batteryRam(to);
        // A save buffer holds the other's cartridge RAM from its start.
        const bool fits = x.size == y.size || (!y.sizeKnown && x.size < y.size) || (!x.sizeKnown && y.size < x.size);
        if (!fits)
            return refuse(QObject::tr("the first holds %1 of cartridge RAM and the target %2")
                              .arg(sizeText(x.size), sizeText(y.size)));
        const qsizetype size = std::min(x.size, y.size);
        putMemory(data, b.memories.at(Memory::CartridgeRam),
                  a.read(from.bytes(), Memory::CartridgeRam).left(size));
        change.done << QObject::tr("cartridge RAM: %1 copied").arg(sizeText(size));
    } else if (fromHas) {
        change.done << QObject::tr("cartridge RAM: not copied: %1").arg(noCartridgeRam(b));
    } else if (toHas) {
        change.done << QObject::tr("cartridge RAM: the target keeps its own: %1").arg(noCartridgeRam(a));
    } else {
        change.done << QObject::tr("cartridge RAM: not copied: %1").arg(noCartridgeRam(a));
    }
    change.edit.data = data;
    return change;
}

namespace {

// An address cheat is shown by its address and value fields, and a field that is missing shows
// empty. Any other cheat is shown by its code. writes comes from cheatWrites for the console.
OfferedCheat offered(const FileCheat& cheat, Console console)
{
    OfferedCheat o;
    o.name = cheat.description();
    o.enabled = cheat.enabled();
    if (cheat.isAddressCheat()) {
        const auto field = [&](const char* name) {
            const auto it = cheat.fields.find(QString::fromLatin1(name));
            return it == cheat.fields.end() ? QString() : it->second;
        };
        o.code = QObject::tr("address %1, value %2").arg(field("address"), field("value"));
        o.addressCheat = true;
    } else {
        o.code = cheat.code();
    }
    o.writes = cheatWrites(console, cheat);
    return o;
}

} // namespace

// problems is optional: when given, it receives the file's problems.
std::vector<OfferedCheat> cheatsOfFile(const QByteArray& file, Console console, QStringList* problems)
{
    const CheatFileContents contents = readCheatFile(file);
    if (problems)
        *problems = contents.problems;
    std::vector<OfferedCheat> cheats;
    for (const FileCheat& cheat : contents.cheats)
        cheats.push_back(offered(cheat, console));
    return cheats;
}

// Text that has a line starting with "cheats =" is read as a cheat file from its UTF-8 bytes.
// Otherwise each trimmed line that is not empty and does not start with # becomes one cheat, built
// from the line and from what readCheatCode makes of it for the console.
std::vector<OfferedCheat> cheatsOfText(const QString& text, Console console, QStringList* problems)
{
    static const QRegularExpression cheatFile(QStringLiteral("^\\s*cheats\\s*="),
                                              QRegularExpression::MultilineOption);
    if (text.contains(cheatFile))
        return cheatsOfFile(text.toUtf8(), console, problems);
    if (problems)
        problems->clear();
    std::vector<OfferedCheat> cheats;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString code = line.trimmed();
        if (code.isEmpty() || code.startsWith(QLatin1Char('#')))
            continue;
        cheats.push_back({code, code, true, readCheatCode(console, code)});
    }
    return cheats;
}

// Each chosen cheat is applied to the bytes that the cheats before it left. A cheat whose writes
// carry whyNot is refused without any attempt. When some cheats apply, the change holds the new
// bytes, and the refusals stay in application.refused.
CheatsApplied applyOfferedCheats(const StateImage& image, const std::vector<OfferedCheat>& chosen)
{
    const StateMemory memory = stateMemory(image);
    CheatsApplied result;
    Application& application = result.application;
    application.data = image.bytes();
    for (const OfferedCheat& cheat : chosen) {
        if (!cheat.writes.whyNot.isEmpty()) {
            application.refused.push_back({cheat.name, cheat.writes.whyNot});
            continue;
        }
        Application one = applyCheats(memory, application.data, {{cheat.name, cheat.writes.writes}});
        application.data = std::move(one.data);
        application.applied += one.applied;
        application.refused.insert(application.refused.end(), one.refused.begin(), one.refused.end());
    }
    // When nothing applied, only a refusal is set. It names the case where nothing was chosen
    // apart from the one where everything failed.
    if (application.applied.isEmpty()) {
        result.change.edit.refusal =
            chosen.empty() ? QObject::tr("no cheat was chosen") : QObject::tr("no cheat could be applied");
        return result;
    }
    result.change.edit.data = application.data;
    for (const QString& name : application.applied)
        result.change.done << QObject::tr("applied: %1").arg(name);
    return result;
}

// 10 gives "0A (10)" and 255 gives "FF (255)". Upper case is applied before the decimal is filled
// in.
QString byteShown(quint8 value)
{
    return QStringLiteral("%1 (%2)").arg(value, 2, 16, QLatin1Char('0')).toUpper().arg(value);
}

StateChange writeByte(const StateImage& image, Location location, quint8 value)
{
    const StateMemory memory = stateMemory(image);
    const StateMemory::Place place = memory.place(location);
    // A negative index or one past the data is refused. place.whyNot is used when it has a reason,
    // and otherwise the sentence about the end of the data.
    if (place.index < 0 || place.index >= image.bytes().size())
        return refuse(place.whyNot.isEmpty() ? QObject::tr("it lies past the end of the data") : place.whyNot);
    StateChange change;
    QByteArray data = image.bytes();
    data[place.index] = char(value);
    change.edit.data = data;
    change.done << QObject::tr("wrote %1 at %2").arg(byteShown(value), addressText(memory.console, location));
    return change;
}

// The writes are made directly from the location and value, so the cheat can be applied even when
// cheatCode gives no code text and whyNoCode says why.
OfferedCheat cheatForByte(Console console, Location location, quint8 value)
{
    OfferedCheat cheat;
    cheat.name = QObject::tr("%1 set to %2").arg(addressText(console, location), byteShown(value));
    const WriteCode code = cheatCode(console, location, value);
    cheat.code = code.code;
    cheat.whyNoCode = code.whyNot;
    cheat.enabled = true;
    cheat.writes.writes = valueWrites(location, value, 1, false);
    return cheat;
}

}
