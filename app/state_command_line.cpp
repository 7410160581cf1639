/*
 * Runs the state actions of state_actions.h from the command line, without a window. StateOptions
 * declares the options, addTo registers them with a QCommandLineParser, anyIn tells whether an
 * action was asked for, and run checks that one action comes with only its own companion option
 * before handing it to a command function. Each command reads its files through readStateFile,
 * prints results on stdout and complaints on stderr, and returns the exit code, 0 or 1. Commands
 * that change a state go through save, which calls saveChange with no window and not interactive,
 * so a question the transaction would ask ends as a refusal.
 */
#include "app/state_command_line.h"

#include "app/state_actions.h"
#include "core/state_file.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace varnolith {

namespace {

// Results go to standard output, one line each; qPrintable turns the text into the local 8-bit
// encoding.
void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
}

// Complaints and counts go to standard error with the program's prefix, so standard output holds
// only results.
void tell(const QString& line)
{
    std::fprintf(stderr, "varnolith: %s\n", qPrintable(line));
}

// Returns 1 so that a command can end with `return fail(...)` as its exit code.
int fail(const QString& line)
{
    tell(line);
    return 1;
}

// A message of several paragraphs as one line, each paragraph a sentence.
QString oneLine(const QString& text)
{
    // Example: "Cannot open.\n\nThe file is locked" becomes "Cannot open. The file is locked.":
    // simplified folds the line breaks and runs of spaces inside a paragraph, and a paragraph gets
    // a full stop unless it already ends in ".", "?" or "!".
    QStringList sentences;
    for (QString paragraph : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        paragraph = paragraph.simplified();
        // The emptiness test must come first, because back() needs at least one character.
        if (!paragraph.isEmpty() && !QStringLiteral(".?!").contains(paragraph.back()))
            paragraph += QLatin1Char('.');
        sentences << paragraph;
    }
    return sentences.join(QLatin1Char(' '));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// On failure `why` gets the path and the reason as one line and the result is empty; `why` must
// not be null.
std::optional<QByteArray> readFile(const QString& path, QString* why)
{
    QString error;
    std::optional<FileContents> contents = readStateFile(path, &error);
    if (!contents) {
        *why = QObject::tr("cannot read %1: %2").arg(shown(path), oneLine(error));
        return std::nullopt;
    }
    return std::move(contents->bytes);
}

// A number of the command line: decimal, or hexadecimal after "0x" or "$".
std::optional<qint64> number(const QString& text)
{
    bool ok = false;
    qint64 value = 0;
    // "0X" is taken as well, because the prefix is compared without case.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Makes a change in a state file without a window, telling what happened; the
// exit code.
int save(const QString& path, const std::function<StateChange(const StateImage&)>& change)
{
    // No loaded bytes means no question about changes made meanwhile; a null parent and not
    // interactive make every other question a refusal.
    const ChangeSaved saved = saveChange(path, std::nullopt, change, nullptr, false);
    using Kind = SaveTransaction::Outcome::Kind;
    // Only Unchanged and Written end with 0; Refused, Cancelled and Damaged print the
    // transaction's message and end with 1.
    switch (saved.outcome.kind) {
    case Kind::Unchanged:
        say(QObject::tr("%1: unchanged, it already holds all of it").arg(shown(path)));
        return 0;
    case Kind::Written:
        for (const QString& line : saved.done)
            say(QStringLiteral("%1: %2").arg(shown(path), line));
        // An empty backup path means no backup was kept, so only "saved" is printed.
        if (saved.outcome.backup.isEmpty())
            say(QObject::tr("%1: saved").arg(shown(path)));
        else
            say(QObject::tr("%1: saved (backup: %2)").arg(shown(path), shown(saved.outcome.backup)));
        return 0;
    case Kind::Refused:
    case Kind::Cancelled:
    case Kind::Damaged: break;
    }
    return fail(oneLine(saved.outcome.message));
}

int infoCommand(const QStringList& files)
{
    // A file that cannot be read sets the exit code to 1, but the files after it are still
    // described.
    int code = 0;
    for (const QString& path : files) {
        // Addresses are compared rather than text, so a path given twice still gets its blank
        // separating line.
        if (&path != &files.front())
            say({});
        say(QObject::tr("File: %1").arg(shown(path)));
        QString why;
        const std::optional<QByteArray> bytes = readFile(path, &why);
        if (!bytes) {
            code = fail(why);
            continue;
        }
        for (const StateFact& fact : stateFacts(StateImage(*bytes)))
            say(QStringLiteral("%1: %2").arg(fact.name, fact.value));
    }
    return code;
}

int exportSramCommand(const QString& state, const QStringList& arguments, const QString& size)
{
    // The positional arguments must be exactly the output file; the state came as the option's
    // value.
    if (arguments.size() != 1)
        return fail(QObject::tr("--export-sram needs the state and the battery save to write: --export-sram STATE "
                                "OUT.srm"));
    const QString out = arguments.front();
    std::optional<qsizetype> ramSize;
    // An empty size means --sram-size was not given. Example: "0x2000" gives 8192; "0" and "-1"
    // are refused.
    if (!size.isEmpty()) {
        const auto n = number(size);
        if (!n || *n <= 0)
            return fail(QObject::tr("--sram-size %1 is not a number of bytes").arg(size));
        ramSize = *n;
    }
    QString why;
    const std::optional<QByteArray> bytes = readFile(state, &why);
    if (!bytes)
        return fail(why);
    // Without a size exportBatterySave goes by the size the state says, and a given size is
    // checked against it.
    const BatterySave saved = exportBatterySave(StateImage(*bytes), ramSize);
    if (!saved.whyNot.isEmpty())
        return fail(QObject::tr("%1: no battery save written: %2").arg(shown(state), saved.whyNot));
    // canonicalFilePath is empty for a file that does not exist yet, so a new output never matches
    // the state, which was just read and so exists; the check keeps the battery save from
    // overwriting its own state.
    if (QFileInfo(out).canonicalFilePath() == QFileInfo(state).canonicalFilePath())
        return fail(QObject::tr("%1 is the state itself: write the battery save to another file").arg(shown(out)));
    if (!writeWholeFile(out, saved.bytes, &why))
        return fail(QObject::tr("cannot write %1: %2").arg(shown(out), oneLine(why)));
    // Example: "out.srm: the battery save of game.state, 8192 bytes (8 KiB)", then the note after
    // a semicolon where there is one.
    QString line =
        QObject::tr("%1: the battery save of %2, %3").arg(shown(out), shown(state), sizeText(saved.bytes.size()));
    if (!saved.note.isEmpty())
        line += QStringLiteral("; ") + saved.note;
    say(line);
    return 0;
}

int importSramCommand(const QString& state, const QStringList& arguments)
{
    if (arguments.size() != 1)
        return fail(QObject::tr("--import-sram needs the state and the battery save to read: --import-sram STATE "
                                "IN.srm"));
    QString why;
    // The battery save is read before the transaction starts, so a missing or unreadable file
    // leaves the state untouched.
    const std::optional<QByteArray> srm = readFile(arguments.front(), &why);
    if (!srm)
        return fail(why);
    // The lambda holds `srm` by reference; save calls it before returning, while `srm` still
    // exists.
    return save(state, [&](const StateImage& image) { return importBatterySave(image, *srm); });
}

int copyMemoryCommand(const QString& from, const QStringList& arguments, bool sameGame)
{
    if (arguments.size() != 1)
        return fail(QObject::tr("--copy-memory needs the state to copy from and the one to copy into: --copy-memory "
                                "FROM TO"));
    const QString to = arguments.front();
    QString why;
    const std::optional<QByteArray> source = readFile(from, &why);
    if (!source)
        return fail(why);
    const StateImage image(*source);
    // Without a window, only the player's word answers whether both are of one game.
    const std::optional<QByteArray> target = readFile(to, &why);
    if (!target)
        return fail(why);
    const StateImage targetImage(*target);
    // A trial against the target as read: it shows a refusal, or an open question whether both are
    // of one game, before anything is written.
    const StateChange tried = varnolith::copyMemory(image, targetImage, sameGame);
    if (!tried.edit.data)
        return fail(QObject::tr("%1: nothing copied: %2").arg(shown(to), tried.edit.refusal));
    if (!tried.edit.questions.empty())
        return fail(QObject::tr("%1: nothing copied: Varnolith cannot tell whether both states are of the same "
                                "game (%2); if they are, add --same-game")
                        .arg(shown(to), matchGames(image, targetImage).why));
    say(QObject::tr("%1: %2").arg(shown(to), copyMemoryAdvice()));
    // The copy is made again on the bytes the transaction reads; passing true is sound here
    // because the trial above left no question open.
    return save(to, [&](const StateImage& target) { return varnolith::copyMemory(image, target, true); });
}

int applyCheatsCommand(const QString& state, const QStringList& arguments)
{
    // The first positional argument is the cheat file; any after it are the names of the cheats to
    // apply.
    if (arguments.isEmpty())
        return fail(QObject::tr("--apply-cheats needs the state and a cheat file: --apply-cheats STATE FILE.cht "
                                "[NAME...]"));
    QString why;
    const std::optional<QByteArray> file = readFile(arguments.front(), &why);
    if (!file)
        return fail(why);
    if (file->size() > largestCheatFile)
        return fail(QObject::tr("%1 is larger than any cheat file").arg(shown(arguments.front())));
    // Which cheats of the file, by their place in it: those named, else those it
    // turns on.
    const CheatFileContents contents = readCheatFile(*file);
    // Lines the cheat file cannot read are reported but do not stop the command.
    for (const QString& problem : contents.problems)
        tell(QObject::tr("%1: %2").arg(shown(arguments.front()), problem));
    const QStringList names = arguments.mid(1);
    std::vector<std::size_t> chosen;
    // `chosen` keeps places in the file, not names: a name shared by several cheats chooses each
    // of them, and the lambda below picks all[i], relying on cheatsOfFile listing the file's
    // cheats in the same order and number as readCheatFile.
    for (std::size_t i = 0; i < contents.cheats.size(); ++i)
        if (names.isEmpty() ? contents.cheats[i].enabled() : names.contains(contents.cheats[i].description()))
            chosen.push_back(i);
    // Every name must match a cheat, checked before save, so a misspelt name leaves the state
    // untouched.
    for (const QString& name : names)
        if (std::none_of(contents.cheats.begin(), contents.cheats.end(),
                         [&](const FileCheat& c) { return c.description() == name; }))
            return fail(QObject::tr("%1 has no cheat named \"%2\"; nothing was applied")
                            .arg(shown(arguments.front()), name));
    // Reached only when no names were given, since each given name matched at least one cheat.
    if (chosen.empty())
        return fail(QObject::tr("%1 turns no cheat on: name the cheats to apply after it; nothing was applied")
                        .arg(shown(arguments.front())));

    QStringList refused;
    const int code = save(state, [&](const StateImage& image) {
        // The codes are read for the console of the state the transaction hands over; problems
        // were already reported above, hence the null list.
        const std::vector<OfferedCheat> all = cheatsOfFile(*file, stateMemory(image).console, nullptr);
        std::vector<OfferedCheat> cheats;
        for (const std::size_t i : chosen)
            cheats.push_back(all[i]);
        CheatsApplied applied = applyOfferedCheats(image, cheats);
        // Cleared first so that the list holds only the refusals of the run whose change is
        // returned.
        refused.clear();
        for (const RefusedCheat& r : applied.application.refused)
            refused << QObject::tr("%1: not applied: \"%2\": %3").arg(shown(state), r.name, r.reason);
        return applied.change;
    });
    for (const QString& line : refused)
        tell(line);
    // Any refused cheat makes the exit code 1, even when the others were saved.
    return refused.isEmpty() ? code : 1;
}

std::optional<CompareFilter> filterOf(const QString& text)
{
    using Kind = CompareFilter::Kind;
    // A missing filter arrives as empty text, since value(1) of a one-item list is empty, and
    // means Changed. Example: "39:40" or "0x27:$28" keeps bytes that were 39 and are now 40;
    // "300:1" is refused.
    if (text.isEmpty() || text == QLatin1String("changed"))
        return CompareFilter{Kind::Changed};
    if (text == QLatin1String("unchanged"))
        return CompareFilter{Kind::Unchanged};
    if (text == QLatin1String("up"))
        return CompareFilter{Kind::WentUp};
    if (text == QLatin1String("down"))
        return CompareFilter{Kind::WentDown};
    const QStringList values = text.split(QLatin1Char(':'));
    if (values.size() != 2)
        return std::nullopt;
    const auto was = number(values[0]);
    const auto now = number(values[1]);
    if (!was || !now || *was < 0 || *was > 255 || *now < 0 || *now > 255)
        return std::nullopt;
    return CompareFilter{Kind::WasNow, quint8(*was), quint8(*now)};
}

int compareCommand(const QString& before, const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.size() > 2)
        return fail(QObject::tr("--compare needs two states and may take a filter: --compare BEFORE AFTER "
                                "[changed|unchanged|up|down|WAS:NOW]"));
    // The filter is checked before any file is read, so a wrong filter fails at once.
    const std::optional<CompareFilter> filter = filterOf(arguments.value(1));
    if (!filter)
        return fail(QObject::tr("%1 is no filter: give changed, unchanged, up, down, or WAS:NOW (two byte values, "
                                "such as 39:40 or 0x27:0x28)")
                        .arg(arguments.value(1)));
    QString why;
    const std::optional<QByteArray> a = readFile(before, &why);
    // The second state is read only when the first was, so `why` holds the first failure.
    const std::optional<QByteArray> b = a ? readFile(arguments.front(), &why) : std::nullopt;
    if (!a || !b)
        return fail(why);
    const StateImage first(*a);
    const Comparison comparison = compareStates(first, StateImage(*b), *filter);
    if (!comparison.whyNot.isEmpty())
        return fail(QObject::tr("cannot compare: %1").arg(comparison.whyNot));
    for (const QString& note : comparison.notes)
        tell(note);
    // Addresses are written in the form of the first state's console.
    const Console console = stateMemory(first).console;
    for (const ComparedByte& found : comparison.found)
        say(QStringLiteral("%1 %2 -> %3")
                .arg(addressText(console, found.location), byteShown(found.before), byteShown(found.after)));
    // The count goes to standard error so that standard output lists only the bytes, one per line:
    // address, value before, value after.
    tell(comparison.found.size() == 1 ? QObject::tr("1 byte found")
                                      : QObject::tr("%1 bytes found").arg(comparison.found.size()));
    return 0;
}

} // namespace

// Each action option takes a value, its first file; the files after it come from the positional
// arguments. --same-game takes none and is a flag.
StateOptions::StateOptions()
    : info(QStringLiteral("info"),
           QStringLiteral("Prints what the state file FILE is, one fact a line: its format and layers, the version of "
                          "the emulator, the console, the game's title where it holds one, and each memory with its "
                          "size. More files may follow."),
           QStringLiteral("FILE"))
    , exportSram(QStringLiteral("export-sram"),
                 QStringLiteral("Writes the battery save (the cartridge RAM) of the state STATE to the file named "
                                "after it, as the emulator's own .srm file: --export-sram STATE OUT.srm."),
                 QStringLiteral("STATE"))
    , importSram(QStringLiteral("import-sram"),
                 QStringLiteral("Puts the battery save named after it into the state STATE, in place of its "
                                "cartridge RAM (the sizes must match): --import-sram STATE IN.srm."),
                 QStringLiteral("STATE"))
    , copyMemory(QStringLiteral("copy-memory"),
                 QStringLiteral("Copies the work RAM and cartridge RAM of the state FROM into the state named after "
                                "it, of the same game and console, whatever the emulators: --copy-memory FROM TO. "
                                "Only the memory moves; make the target state at a similar moment of the game."),
                 QStringLiteral("FROM"))
    , applyCheats(QStringLiteral("apply-cheats"),
                  QStringLiteral("Writes the cheats of a cheat file (.cht) into the state STATE once: those named "
                                 "after the file, or else those the file turns on: --apply-cheats STATE FILE.cht "
                                 "[NAME...]."),
                  QStringLiteral("STATE"))
    , compare(QStringLiteral("compare"),
              QStringLiteral("Lists the bytes of the console's memory that differ between the state BEFORE and the "
                             "state named after it, or that the filter keeps: --compare BEFORE AFTER "
                             "[changed|unchanged|up|down|WAS:NOW]."),
              QStringLiteral("BEFORE"))
    , sramSize(QStringLiteral("sram-size"),
               QStringLiteral("With --export-sram: the size of the cartridge's RAM, for states that do not say it "
                              "(snes9x's states, mGBA's Game Boy states)."),
               QStringLiteral("BYTES"))
    , sameGame(QStringLiteral("same-game"),
               QStringLiteral("With --copy-memory: both states are of the same game, where their files do not "
                              "show it."))
{
}

void StateOptions::addTo(QCommandLineParser& parser) const
{
    // All eight are registered, the two companion options with the six actions.
    for (const QCommandLineOption* option :
         {&info, &exportSram, &importSram, &copyMemory, &applyCheats, &compare, &sramSize, &sameGame})
        parser.addOption(*option);
}

bool StateOptions::anyIn(const QCommandLineParser& parser) const
{
    // Only the six actions count: --sram-size or --same-game alone is no request to run a state
    // command.
    for (const QCommandLineOption* option : {&info, &exportSram, &importSram, &copyMemory, &applyCheats, &compare})
        if (parser.isSet(*option))
            return true;
    return false;
}

// Meant to be called when anyIn is true: with no action set, it falls through to the comparison.
int StateOptions::run(const QCommandLineParser& parser) const
{
    int set = 0;
    for (const QCommandLineOption* option : {&info, &exportSram, &importSram, &copyMemory, &applyCheats, &compare})
        set += parser.isSet(*option) ? 1 : 0;
    if (set > 1)
        return fail(QObject::tr("give one of --info, --export-sram, --import-sram, --copy-memory, --apply-cheats "
                                "and --compare at a time"));
    if (parser.isSet(sramSize) && !parser.isSet(exportSram))
        return fail(QObject::tr("--sram-size goes with --export-sram"));
    if (parser.isSet(sameGame) && !parser.isSet(copyMemory))
        return fail(QObject::tr("--same-game goes with --copy-memory"));
    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(info))
        return infoCommand(QStringList{parser.value(info)} + arguments);
    if (parser.isSet(exportSram))
        return exportSramCommand(parser.value(exportSram), arguments, parser.value(sramSize));
    if (parser.isSet(importSram))
        return importSramCommand(parser.value(importSram), arguments);
    if (parser.isSet(copyMemory))
        return copyMemoryCommand(parser.value(copyMemory), arguments, parser.isSet(sameGame));
    if (parser.isSet(applyCheats))
        return applyCheatsCommand(parser.value(applyCheats), arguments);
    return compareCommand(parser.value(compare), arguments);
}

}
