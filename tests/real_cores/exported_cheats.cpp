/*
 * Runs the program's cheat export into a temporary folder, reads each catalogue entry's cheat file
 * back as description and code pairs, and turns codes into address and value writes for their
 * console. For the Super Nintendo, superNintendoCheatCases picks the cheats to test from the
 * exported games. superNintendoReadAddresses then lists the distinct addresses those cheats write,
 * and copyArea finds a stretch of bank 7F clear of them. cheatReadsSource turns the addresses and
 * that stretch into the cartridge's include file, so the calls run in that order.
 */
#include "exported_cheats.h"

#include "app/catalogue.h"
#include "app/cheat_export.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>

namespace varnolith::realcores {

namespace {

// Anything not wrapped in double quotes gives an empty string, and so does a bare pair of quotes;
// readCheatFile rejects both, since an empty value is an error there. Quotes inside the value are
// kept as they are.
QString unquoted(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return {};
    return value.mid(1, value.size() - 2);
}

// The cheats of a cheat file: "cheats = N", then cheatI_desc, cheatI_code and
// cheatI_enable = false for each I from 0; comment lines at the top.
std::optional<std::vector<ExportedCheat>> readCheatFile(const QString& text, QString* error)
{
    // Both patterns need the exact spacing around "=". The text is split on '\n' alone, so a line
    // ending in '\r' matches neither pattern.
    static const QRegularExpression countLine(QStringLiteral("^cheats = (\\d+)$"));
    static const QRegularExpression fieldLine(QStringLiteral("^cheat(\\d+)_(desc|code|enable) = (.*)$"));
    std::optional<int> count;
    std::map<int, ExportedCheat> cheats;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (const QRegularExpressionMatch m = countLine.match(line); m.hasMatch()) {
            count = m.captured(1).toInt();
            continue;
        }
        // The field and value are taken before hasMatch is checked; for a line that does not
        // match, both are empty, and the check below rejects the line either way.
        const QRegularExpressionMatch m = fieldLine.match(line);
        const QString field = m.captured(2);
        const QString value = field == QLatin1String("enable") ? m.captured(3) : unquoted(m.captured(3));
        // An enable line is accepted only as the bare word false, never quoted, and it sets
        // nothing on the cheat.
        if (!m.hasMatch() || value.isEmpty() || (field == QLatin1String("enable") && value != QLatin1String("false"))) {
            *error = QStringLiteral("a line of no cheat file: %1").arg(line);
            return std::nullopt;
        }
        // Keying by index lets a cheat's fields come in any order; a repeated field overwrites the
        // earlier one.
        ExportedCheat& cheat = cheats[m.captured(1).toInt()];
        if (field == QLatin1String("desc"))
            cheat.description = value;
        else if (field == QLatin1String("code"))
            cheat.code = value;
    }
    std::vector<ExportedCheat> list;
    for (const auto& [index, cheat] : cheats) {
        // The map runs in ascending index order, so the indices must be exactly 0 to n-1. With
        // indices 0, 1 and 3, the entry 3 meets a list of size 2, which reports "cheat 2 is
        // missing".
        if (index != int(list.size()) || cheat.description.isEmpty() || cheat.code.isEmpty()) {
            *error = QStringLiteral("cheat %1 is missing, or has no description or code").arg(list.size());
            return std::nullopt;
        }
        list.push_back(cheat);
    }
    // The count line is required and must equal the number of cheats read; a later count line
    // replaces an earlier one.
    if (!count || *count != int(list.size())) {
        *error = QStringLiteral("\"cheats = N\" does not count the %1 cheats").arg(list.size());
        return std::nullopt;
    }
    return list;
}

// The parts of the split options of a game, each option's parts in order.
struct Split {
    QString base;
    int parts = 0;
    std::vector<ExportedCheat> cheats;
};

// Only neighbouring cheats are grouped: a new Split starts whenever the base text or the announced
// total changes. The part number itself is not checked, so the parts stay in file order. For
// example, "Max items (1 of 3)" followed by "Max items (2 of 3)" gives one Split with base "Max
// items", 3 parts and 2 cheats.
std::vector<Split> splitOptions(const ExportedGame& game)
{
    static const QRegularExpression part(QStringLiteral("^(.*) \\((\\d+) of (\\d+)\\)$"));
    std::vector<Split> splits;
    for (const ExportedCheat& cheat : game.cheats) {
        const QRegularExpressionMatch m = part.match(cheat.description);
        if (!m.hasMatch())
            continue;
        const QString base = m.captured(1);
        const int parts = m.captured(3).toInt();
        if (splits.empty() || splits.back().base != base || splits.back().parts != parts)
            splits.push_back({base, parts, {}});
        splits.back().cheats.push_back(cheat);
    }
    return splits;
}

QString hex(quint32 value, int digits)
{
    // Zero-pads to at least `digits` upper-case hex digits and never cuts a longer value.
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

std::optional<std::vector<ExportedGame>> exportAll(const QString& program, QString* error)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error = QStringLiteral("no temporary folder: %1").arg(folder.errorString());
        return std::nullopt;
    }
    QProcess process;
    process.start(program, {QStringLiteral("--export-cheats"), QStringLiteral("all"), folder.path()});
    // Allows the export 120 seconds; a timeout, a crash or a non-zero exit code all fail the whole
    // export.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 --export-cheats all failed (%2): %3")
                     .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAllStandardError()));
        return std::nullopt;
    }
    std::vector<ExportedGame> games;
    for (const CatalogueEntry& entry : catalogueEntries()) {
        QFile file(QDir(folder.path()).filePath(cheatFileName(entry)));
        // Entries without a factory are skipped even when a file with their name exists, and a
        // missing file is skipped without error.
        if (!entry.factory || !file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
            return std::nullopt;
        }
        QString why;
        std::optional<std::vector<ExportedCheat>> cheats = readCheatFile(QString::fromUtf8(file.readAll()), &why);
        if (!cheats) {
            *error = QStringLiteral("%1: %2").arg(file.fileName(), why);
            return std::nullopt;
        }
        games.push_back({entry.key, entry.label, entry.console, std::move(*cheats)});
    }
    return games;
}

// With this line's patterns, the Super Nintendo code "7E0DBF63" gives 7E0DBF = 63, and the
// Nintendo code "0300:63" gives 0300 = 63. The Game Boy code "0163BFD3" gives D3BF = 63, because
// the value comes first and then the address low byte first. The Game Boy Advance code "32000224
// 0063" gives 2000224 = 63. Only upper-case hex is accepted. A Genesis code never matches, so it
// always gives nothing, and an empty code gives nothing as well.
std::optional<std::vector<CodeWrite>> codeWrites(Console console, const QString& code)
{
    static const QRegularExpression superNintendo(QStringLiteral("^(7[EF][0-9A-F]{4})([0-9A-F]{2})$"));
    static const QRegularExpression nintendo(QStringLiteral("^([0-9A-F]{4}):([0-9A-F]{2})$"));
    static const QRegularExpression gameBoy(QStringLiteral("^01([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})$"));
    static const QRegularExpression gameBoyAdvance(QStringLiteral("^3([0-9A-F]{7}) 00([0-9A-F]{2})$"));
    const auto number = [](const QRegularExpressionMatch& m, int n) { return m.captured(n).toUInt(nullptr, 16); };
    std::vector<CodeWrite> writes;
    for (const QString& part : code.split(console == Console::GameBoy ? QLatin1Char(';') : QLatin1Char('+'))) {
        QRegularExpressionMatch m;
        switch (console) {
        case Console::SuperNintendo: m = superNintendo.match(part); break;
        case Console::Nintendo: m = nintendo.match(part); break;
        case Console::GameBoy: m = gameBoy.match(part); break;
        case Console::GameBoyAdvance: m = gameBoyAdvance.match(part); break;
        case Console::Genesis: break;
        }
        if (!m.hasMatch())
            return std::nullopt;
        if (console == Console::GameBoy)
            writes.push_back({number(m, 3) << 8 | number(m, 2), quint8(number(m, 1))});
        else
            writes.push_back({number(m, 1), quint8(number(m, 2))});
    }
    return writes;
}

// Nintendo, Game Boy and Genesis fall to the default of four digits.
QString hostAddress(Console console, quint32 address)
{
    switch (console) {
    case Console::SuperNintendo: return hex(address, 6);
    case Console::GameBoyAdvance: return hex(address, 8);
    default: return hex(address, 4);
    }
}

// Every comparison is strict, so among equals the first game and cheat in order wins. lowWrites
// starts at zero, so a cheat is picked only if it has at least one write below 7E2000. A code that
// cannot be parsed counts as having no writes.
std::vector<CheatCase> superNintendoCheatCases(const std::vector<ExportedGame>& games)
{
    const ExportedGame* longestGame = nullptr;
    const ExportedCheat* longest = nullptr;
    const ExportedGame* mostPartsGame = nullptr;
    std::optional<Split> mostParts;
    // Games read 7E0000-7E1FFF through its mirror in bank 00, the cartridge as well.
    const ExportedGame* lowGame = nullptr;
    const ExportedCheat* low = nullptr;
    qsizetype lowWrites = 0;
    for (const ExportedGame& game : games) {
        if (game.console != Console::SuperNintendo)
            continue;
        for (const ExportedCheat& cheat : game.cheats) {
            if (!longest || cheat.code.size() > longest->code.size()) {
                longest = &cheat;
                longestGame = &game;
            }
            const auto writes = codeWrites(Console::SuperNintendo, cheat.code).value_or(std::vector<CodeWrite>{});
            const qsizetype inLow = std::count_if(writes.begin(), writes.end(),
                                                  [](const CodeWrite& w) { return w.address < 0x7E2000; });
            if (inLow > lowWrites) {
                lowWrites = inLow;
                low = &cheat;
                lowGame = &game;
            }
        }
        for (Split& split : splitOptions(game))
            if (!mostParts || split.parts > mostParts->parts) {
                mostParts = std::move(split);
                mostPartsGame = &game;
            }
    }

    std::vector<CheatCase> cases;
    const auto addSplit = [&](const QString& what, const ExportedGame& game, const Split& split) {
        cases.push_back({QStringLiteral("%1: %2, \"%3\" (%4 parts)").arg(what, game.label, split.base).arg(split.parts),
                         split.cheats, split.parts});
    };
    if (mostParts)
        addSplit(QStringLiteral("the option split into the most parts"), *mostPartsGame, *mostParts);
    // Adds every other split option of the game keyed "ct", leaving out the one already added as
    // the most parts. When no split was found, mostPartsGame is null and the comparison
    // short-circuits before mostParts is read.
    for (const ExportedGame& game : games)
        if (game.key == QLatin1String("ct"))
            for (const Split& split : splitOptions(game))
                if (&game != mostPartsGame || split.base != mostParts->base)
                    addSplit(QStringLiteral("a split option"), game, split);
    if (low)
        cases.push_back({QStringLiteral("the code with the most writes in 7E0000-7E1FFF (%1): %2, \"%3\"")
                             .arg(lowWrites)
                             .arg(lowGame->label, low->description),
                         {*low}});
    if (!longest)
        return cases;
    // The longest code is a case of its own unless a case above holds it already.
    const QString longestText = QStringLiteral("the longest code (%1 characters)").arg(longest->code.size());
    // Matching is by code text, and the note goes on the first case that holds the code.
    for (CheatCase& c : cases)
        for (const ExportedCheat& cheat : c.cheats)
            if (cheat.code == longest->code) {
                c.name += QStringLiteral(", with %1").arg(longestText);
                return cases;
            }
    cases.push_back({QStringLiteral("%1: %2, \"%3\"").arg(longestText, longestGame->label, longest->description),
                     {*longest}});
    return cases;
}

// The set keeps each address once while the vector keeps the order in which each first appears.
std::optional<std::vector<quint32>> superNintendoReadAddresses(const std::vector<CheatCase>& cases, QString* error)
{
    std::vector<quint32> addresses;
    std::set<quint32> seen;
    for (const CheatCase& c : cases)
        for (const ExportedCheat& cheat : c.cheats) {
            const std::optional<std::vector<CodeWrite>> writes = codeWrites(Console::SuperNintendo, cheat.code);
            if (!writes) {
                *error = QStringLiteral("\"%1\" is not a Super Nintendo code: %2").arg(cheat.description, cheat.code);
                return std::nullopt;
            }
            for (const CodeWrite& w : *writes)
                if (seen.insert(w.address).second)
                    addresses.push_back(w.address);
        }
    return addresses;
}

// Tries 7F1000, 7F2000 and so on, each as a stretch of `count` bytes that must end by 7FF000. A
// base is taken when no listed address falls within the stretch. For example, with three addresses
// including 7F1001, the first address at or above 7F1000 is 7F1001, which is below 7F1003, so
// 7F2000 is tried next. With no addresses at all, 7F1000 is returned at once.
std::optional<quint32> copyArea(const std::vector<quint32>& addresses)
{
    const std::set<quint32> listed(addresses.begin(), addresses.end());
    const quint32 count = quint32(addresses.size());
    // Bank 7F from 7F1000 on, below 7FF000: the cartridge's own bytes lie elsewhere.
    for (quint32 base = 0x7F1000; base + count <= 0x7FF000; base += 0x1000) {
        const auto first = listed.lower_bound(base);
        if (first == listed.end() || *first >= base + count)
            return base;
    }
    return std::nullopt;
}

// CHEAT_COPIES and each copy_read address are written as six hex digits with a "$" prefix, one
// copy_read line per address in the given order.
QString cheatReadsSource(const std::vector<quint32>& addresses, quint32 copies)
{
    QString source = QStringLiteral("; Written by varnolith-snes-cheat-reads: the addresses of the Super Nintendo codes\n"
                                    "; that the real-core test sets, from Varnolith's export (see wrampat.s).\n"
                                    "CHEAT_COPIES = $%1\n")
                         .arg(hex(copies, 6));
    for (const quint32 address : addresses)
        source += QStringLiteral("        copy_read $%1\n").arg(hex(address, 6));
    return source;
}

}
