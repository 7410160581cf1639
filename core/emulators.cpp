#include "core/emulators.h"

#include <QObject>
#include <set>

namespace varnolith {

namespace {

const QString mednafen = QStringLiteral("Mednafen 1.29");

std::vector<EmulatorRow> buildTable()
{
    const QStringList nintendoToday{QStringLiteral("Nestopia 1.52 (libretro)"), QStringLiteral("FCEUX 2.6.5"),
                                    mednafen};
    const QString nestopiaInside = QStringLiteral("Nestopia also inside RetroArch files");
    const QStringList gameBoyToday{QStringLiteral("Gambatte 0.5 (libretro)"), mednafen};
    const QString gambatteInside = QStringLiteral("Gambatte also inside RetroArch files");
    return {
        {Console::SuperNintendo,
         QStringLiteral("all Super Nintendo editors"),
         {ClassicFormat::Zsnes},
         {QStringLiteral("snes9x 1.63 (libretro core, freeze version 14)"),
          QStringLiteral("standalone snes9x (gzip, version 12)"), QStringLiteral("bsnes-mercury v094 (libretro)"),
          QStringLiteral("bsnes v115 (libretro, and its standalone .bst)")},
         QStringLiteral("each also inside RetroArch 1.14 state files (compressed or not)")},
        {Console::Nintendo,
         QStringLiteral("MegaMan 1-6"),
         {ClassicFormat::Nesticle, ClassicFormat::Nesten},
         nintendoToday,
         nestopiaInside},
        {Console::Nintendo,
         QStringLiteral("Final Fantasy 1, Final Fantasy 2j, Zelda 2"),
         {ClassicFormat::Nesticle},
         nintendoToday,
         nestopiaInside},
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
         gambatteInside},
        {Console::GameBoy, QStringLiteral("the Zelda Oracles"), {ClassicFormat::Rew}, gameBoyToday, gambatteInside},
        {Console::Genesis,
         QStringLiteral("all Genesis editors"),
         {ClassicFormat::Genecyst},
         {QStringLiteral("BlastEm 0.6.3"), QStringLiteral("Gens and Kega (the same GST layout)"), mednafen},
         {}},
        {Console::GameBoyAdvance,
         QStringLiteral("all Game Boy Advance editors"),
         {ClassicFormat::Vgba},
         {QStringLiteral("mGBA 0.10.1 (libretro; the standalone .ss0-.ss9 from its source, not tried)"), mednafen},
         QStringLiteral("mGBA also inside RetroArch files")},
    };
}

QString classicText(const EmulatorRow& row)
{
    QStringList names;
    for (ClassicFormat format : row.classic)
        names << emulatorName(format);
    return names.join(QStringLiteral(", "));
}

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
    static const std::vector<EmulatorRow> table = buildTable();
    return table;
}

QStringList emulatorCells(const EmulatorRow& row)
{
    return {consoleName(row.console), row.editors, classicText(row), todayText(row)};
}

QString furtherDialogFilters(Console console, bool today)
{
    // RetroArch names its slots .state, .state1 to .state9 and its automatic one
    // .state.auto; Mednafen .mc0 to .mc9 and .mca.
    const QString retroArch = QStringLiteral("*.state;*.state[1-9];*.state.auto");
    const QString mednafen = QStringLiteral("*.mc[0-9];*.mca");
    QString endings;
    switch (console) {
    case Console::SuperNintendo: endings = QStringLiteral("*.00[0-9];*.frz;") + retroArch + QStringLiteral(";*.bst"); break;
    case Console::Nintendo: endings = retroArch + QStringLiteral(";*.nst;*.fc[0-9];") + mednafen; break;
    case Console::GameBoy: endings = retroArch + QLatin1Char(';') + mednafen; break;
    case Console::Genesis: endings = QStringLiteral("*.gs[0-9];*.gst;") + mednafen; break;
    case Console::GameBoyAdvance: endings = retroArch + QStringLiteral(";*.ss[0-9];") + mednafen; break;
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
    if (rows.empty()) {
        for (const EmulatorRow& row : emulatorTable())
            if (row.console == console)
                rows.push_back(&row);
    }
    QString text = QObject::tr("<p>Reads and writes the state files of these emulators:</p>");
    for (const EmulatorRow* row : rows) {
        text += QStringLiteral("<p>");
        if (rows.size() > 1)
            text += QStringLiteral("<b>%1</b><br>").arg(row->editors.toHtmlEscaped());
        text += QObject::tr("Classic: %1").arg(classicText(*row).toHtmlEscaped()) + QStringLiteral("<br>")
                + QObject::tr("Today's: %1").arg(todayText(*row).toHtmlEscaped()) + QStringLiteral("</p>");
    }
    return text;
}

}
