/*
 * Builds once a fixed catalogue of editor groups (console, the editors covered, the classic
 * formats of their tables, today's emulators and a closing note) and renders it as table cells and
 * as a Load tooltip, both through classicText and todayText. emulatorTable keeps the only copy in
 * a function-local static, so the first call builds it and every later call returns the same
 * vector. furtherDialogFilters does not read the table: a switch picks each console's state-file
 * patterns.
 */
#include "core/emulators.h"

#include <QObject>
#include <set>

namespace varnolith {

namespace {

// Shared text used by several today lists; the local of the same name in furtherDialogFilters
// shadows it there.
const QString mednafen = QStringLiteral("Mednafen 1.29");
// Several rows' notes extend this text with "; ..." so the pieces read as one clause list,
// matching the "; " that todayText puts before a note.
const QString retroArchToo = QStringLiteral("each libretro core also inside RetroArch 1.14 state files (compressed or "
                                            "not)");

// Each braced row fills EmulatorRow's fields in declaration order: console, editors, classic,
// today, note. A row with an empty today list keeps only its note, so todayText gives just that
// note.
std::vector<EmulatorRow> buildTable()
{
    // These lists are copied into each row that names them, so the rows hold equal but separate
    // lists.
    const QStringList nintendoToday{QStringLiteral("Nestopia 1.52 (libretro)"), QStringLiteral("FCEUmm (libretro, 2026)"),
                                    QStringLiteral("FCEUX 2.6.5"), QStringLiteral("Mesen 0.9.9 (libretro)"), mednafen};
    const QStringList gameBoyToday{QStringLiteral("Gambatte 0.5 (libretro, the 2016 and 2026 builds)"),
                                   QStringLiteral("mGBA 0.10.1 (libretro)"), QStringLiteral("SameBoy 1.0.3 (libretro)"),
                                   QStringLiteral("VBA-M 2.1.3 (libretro)"), mednafen};
    const QString gameBoyNote = retroArchToo + QStringLiteral("; not Gearboy, nor a SameBoy state of two linked "
                                                              "Game Boys");
    return {
        {Console::SuperNintendo,
         QStringLiteral("all Super Nintendo editors"),
         {ClassicFormat::Zsnes},
         {QStringLiteral("snes9x 1.63 (libretro core, freeze version 14)"),
          QStringLiteral("snes9x2010 1.52.4 (libretro, freeze version 10)"),
          QStringLiteral("standalone snes9x (gzip, version 12)"), QStringLiteral("bsnes-mercury v094 (libretro)"),
          QStringLiteral("bsnes v115 (libretro, and its standalone .bst)")},
         retroArchToo + QStringLiteral("; not snes9x2005, whose layout depends on the machine that wrote it, nor "
                                       "Mesen2")},
        {Console::Nintendo,
         QStringLiteral("MegaMan 1-6"),
         {ClassicFormat::Nesticle, ClassicFormat::Nesten},
         nintendoToday,
         retroArchToo},
        {Console::Nintendo,
         QStringLiteral("Final Fantasy 1, Final Fantasy 2j, Zelda 2"),
         {ClassicFormat::Nesticle},
         nintendoToday,
         retroArchToo},
        // Where these games keep their values in the console's memory is not known
        // for sure, so no state of today's emulators is patched for them.
        {Console::Nintendo,
         QStringLiteral("the Dragon Ball Z games"),
         {ClassicFormat::Fwnes},
         {},
         QStringLiteral("none (their memory map is uncertain)")},
        {Console::GameBoy,
         QStringLiteral("MegaMan 1-5, MegaMan Xtreme 1 and 2"),
         {ClassicFormat::Rew, ClassicFormat::HelloGb},
         gameBoyToday,
         gameBoyNote},
        {Console::GameBoy, QStringLiteral("the Zelda Oracles"), {ClassicFormat::Rew}, gameBoyToday, gameBoyNote},
        {Console::Genesis,
         QStringLiteral("all Genesis editors"),
         {ClassicFormat::Genecyst},
         {QStringLiteral("Genesis Plus GX 1.7.4 (libretro)"), QStringLiteral("PicoDrive 2.05 (libretro)"),
          QStringLiteral("BlastEm 0.6.3 (its own format, and GST)"),
          QStringLiteral("Gens and Kega (the same GST layout)"), mednafen},
         retroArchToo + QStringLiteral("; Genesis games only (not the Master System, Game Gear, 32X or Mega-CD)")},
        {Console::GameBoyAdvance,
         QStringLiteral("all Game Boy Advance editors"),
         {ClassicFormat::Vgba},
         {QStringLiteral("mGBA 0.10.1 (libretro; the standalone .ss0-.ss9 from its source, not tried)"),
          QStringLiteral("VBA-M 2.1.3 (libretro; its standalone .sgm from its source, not tried)"),
          QStringLiteral("gpSP 1.1.0 (libretro)"), mednafen},
         retroArchToo},
    };
}

// Joins the row's classic formats with ", " in the row's order; an empty list gives an empty
// string.
QString classicText(const EmulatorRow& row)
{
    QStringList names;
    for (ClassicFormat format : row.classic)
        names << emulatorName(format);
    return names.join(QStringLiteral(", "));
}

// Example: today {"a", "b"} and note "x" give "a, b; x"; an empty today list gives "x" alone; both
// empty give an empty string.
QString todayText(const EmulatorRow& row)
{
    QStringList parts;
    if (!row.today.isEmpty())
        parts << row.today.join(QStringLiteral(", "));
    if (!row.note.isEmpty())
        parts << row.note;
    return parts.join(QStringLiteral("; "));
}

} // namespace

const std::vector<EmulatorRow>& emulatorTable()
{
    // Initialised on the first call only, and that initialisation is thread-safe under C++11.
    static const std::vector<EmulatorRow> table = buildTable();
    return table;
}

QStringList emulatorCells(const EmulatorRow& row)
{
    // Four cells, in the order console, editors, classic, today.
    return {consoleName(row.console), row.editors, classicText(row), todayText(row)};
}

// With today true the result is "States of today's emulators|<endings>|All files (*)|*"; with
// today false only "All files (*)|*". Only the descriptions are translated, never the patterns.
QString furtherDialogFilters(Console console, bool today)
{
    // RetroArch names its slots .state, .state1 to .state9 and its automatic one
    // .state.auto, BlastEm quicksave.state and slot_N.state; the handheld firmwares
    // .st0 to .st9; Mednafen .mc0 to .mc9 and .mca.
    const QString everywhere = QStringLiteral("*.state;*.state[1-9];*.state.auto;*.st[0-9]");
    const QString mednafen = QStringLiteral("*.mc[0-9];*.mca");
    QString endings;
    switch (console) {
    // snes9x .000-.009 and .frz, bsnes .bst.
    case Console::SuperNintendo: endings = QStringLiteral("*.00[0-9];*.frz;") + everywhere + QStringLiteral(";*.bst"); break;
    // Nestopia .nst, FCEUX .fc0-.fc9, Mesen .mst.
    case Console::Nintendo:
        endings = everywhere + QStringLiteral(";*.nst;*.fc[0-9];*.mst;") + mednafen;
        break;
    // VBA-M .sgm, SameBoy .s0-.s9, mGBA .ss0-.ss9.
    case Console::GameBoy: endings = everywhere + QStringLiteral(";*.sgm;*.s[0-9];*.ss[0-9];") + mednafen; break;
    // Gens and Kega .gs0-.gs9, BlastEm .gst, PicoDrive .mds.
    case Console::Genesis: endings = QStringLiteral("*.gs[0-9];*.gst;") + everywhere + QStringLiteral(";*.mds;") + mednafen; break;
    case Console::GameBoyAdvance: endings = everywhere + QStringLiteral(";*.ss[0-9];*.sgm;") + mednafen; break;
    }
    const QString all = QObject::tr("All files (*)") + QStringLiteral("|*");
    if (!today)
        return all;
    return QObject::tr("States of today's emulators") + QLatin1Char('|') + endings + QLatin1Char('|') + all;
}

QString loadToolTip(Console console, const std::vector<ClassicFormat>& classic)
{
    // An editor of one table names its emulator twice (the same for both layouts).
    const std::set<ClassicFormat> wanted(classic.begin(), classic.end());
    std::vector<const EmulatorRow*> rows;
    for (const EmulatorRow& row : emulatorTable())
        if (row.console == console && std::set<ClassicFormat>(row.classic.begin(), row.classic.end()) == wanted)
            rows.push_back(&row);
    // No row of the shown table has an empty classic list, so an empty `classic` always lands
    // here. Example: Game Boy with {Rew} matches only the Oracles row; with {} both Game Boy rows
    // are listed.
    if (rows.empty()) {
        for (const EmulatorRow& row : emulatorTable())
            if (row.console == console)
                rows.push_back(&row);
    }
    QString text = QObject::tr("<p>Reads and writes the state files of these emulators:</p>");
    for (const EmulatorRow* row : rows) {
        text += QStringLiteral("<p>");
        // A heading naming the editors is added only when several rows are shown. Each cell is
        // HTML-escaped because the tooltip is rich text.
        if (rows.size() > 1)
            text += QStringLiteral("<b>%1</b><br>").arg(row->editors.toHtmlEscaped());
        text += QObject::tr("Classic: %1").arg(classicText(*row).toHtmlEscaped()) + QStringLiteral("<br>")
                + QObject::tr("Today's: %1").arg(todayText(*row).toHtmlEscaped()) + QStringLiteral("</p>");
    }
    return text;
}

}
