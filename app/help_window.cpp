/*
 * Builds the help window's HTML and shows it. helpText fills one translatable template with five
 * values: the program version, the editors' mark legend, a sentence naming the consoles whose
 * editors export cheats, and an HTML table of the emulators each console's editors read, built row
 * by row from emulatorTable(); the project address fills the fifth. HelpWindow puts that text in a
 * read-only browser, and both its Close button and a bare Escape go back through returnToMain.
 */
#include "app/help_window.h"

#include "core/cheats.h"
#include "core/editor_window.h"
#include "core/emulators.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace varnolith {

namespace {

// Given to the template as %5, which appears there twice: once as the link's target and once as
// its visible text.
const QString projectAddress = QStringLiteral("https://github.com/varnolith/varnolith");

// Builds a bordered table: one header row of four translated headings, then one row per entry of
// emulatorTable(). Each cell comes from emulatorCells(row) and is HTML-escaped, so a name holding
// < or & shows as text. The header always has four cells, while a row has as many as emulatorCells
// gives.
QString emulatorTableHtml()
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
    for (const QString& heading :
         {QObject::tr("Console"), QObject::tr("Editors"), QObject::tr("Classic emulators"),
          QObject::tr("Today's emulators")})
        html += QStringLiteral("<th>%1</th>").arg(heading);
    html += QStringLiteral("</tr>");
    for (const EmulatorRow& row : emulatorTable()) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : emulatorCells(row))
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The consoles whose editors' options the cheat export writes: "Super Nintendo,
// Nintendo, Game Boy and Game Boy Advance".
QString cheatConsoles()
{
    QStringList names;
    // Tries five consoles in this order and keeps only those for which whyNoCheatForm gives an
    // empty reason, so the sentence names exactly the consoles whose editors can write a cheat
    // form.
    for (Console console : {Console::SuperNintendo, Console::Nintendo, Console::GameBoy, Console::Genesis,
                            Console::GameBoyAdvance})
        if (whyNoCheatForm(console).isEmpty())
            names << consoleName(console);
    // No names give an empty string, and one name gives that name alone. From two on, the last is
    // split off and joined with "and": [A, B, C] gives "A, B and C", and [A, B] gives "A and B".
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return QObject::tr("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
}

} // namespace

QString helpText()
{
    // The five values go in through one multi-argument arg() call, which replaces every marker in
    // a single pass. A % sign inside the legend or the table is therefore never taken for a
    // marker, as it could be with chained arg() calls. The legend is escaped here; the table
    // already arrives as HTML with its cells escaped.
    return QObject::tr(
               "<h2>Varnolith %1</h2>"
               "<p>Varnolith edits the save states of emulators: lives, money, items and stats.</p>"
               "<h3>Opening a state file</h3>"
               "<ul>"
               "<li>Choose a game under <b>Editors</b>, or type part of its name in the search field "
               "(Ctrl+F) and press Return; the game's editor opens.</li>"
               "<li>Or open the state file itself: <b>File &gt; Open...</b> (Ctrl+O), drop it on the main "
               "window, or start <code>varnolith FILE</code>. Varnolith asks which game it is of and opens "
               "that game's editor with the file loaded.</li>"
               "<li><b>File &gt; Open Recent</b> opens one of the last ten files again, in its game's "
               "editor.</li>"
               "<li>A file that holds no game's state (an empty file, a picture, a text, an archive, a state "
               "Varnolith cannot use) is said to be what it is, and nothing is asked; an editor's Load of such "
               "a file says the same and reads nothing.</li>"
               "</ul>"
               "<h3>Load and Save</h3>"
               "<p>In an editor, <b>Load</b> (Ctrl+O) reads a state file; the line at the bottom names the "
               "file, what it was recognised as and when it was loaded or saved. Tick options, type values "
               "and <b>Save</b> (Ctrl+S). <b>Exit</b> or Escape returns to the main window.</p>"
               "<p>%2</p>"
               "<p>Varnolith changes only the bytes an editor names and keeps every other byte of your file. "
               "A Save is all or nothing. The bytes are on disk before \"File Saved!\" appears. A Save writes "
               "the new contents to a new file beside yours, syncs it and renames it over your file. A crash "
               "or a power cut at any moment leaves the old file or the new one, whole. It asks first, with No "
               "as the default answer, when the file has changed since it was loaded, when it is too short "
               "for the game's positions, when no backup can be written, or when the file can only be "
               "written where it is. A Save that changes no byte neither rewrites the file nor makes a "
               "backup.</p>"
               "<h3>Backups</h3>"
               "<p>Before the first Save of a run changes a file, Varnolith keeps the file as it was beside "
               "it, named after it and the time in UTC: <code>game.state.2026-12-14T21-05-09Z.bak</code> "
               "(<code>…-2.bak</code> for a second one within the same second); the editor's file line then "
               "names it. It keeps one as well before a Save writes over changes another program made, and "
               "before a Restore. After a Save that made one, the oldest of your own backups of that file "
               "beyond the ten newest are removed.</p>"
               "<p><b>File &gt; Restore a Backup...</b> in the main window asks for the state file, or one of "
               "its backups, and lists the file's backups (date, time, size), the newest (or the one chosen) "
               "selected: Return restores it. It takes the file's place the way a Save does, and the file as "
               "it was is itself kept as a backup first.</p>"
               "<h3>Cheat files</h3>"
               "<p><code>varnolith --export-cheats KEY [FILE]</code> writes a game's options as a cheat file "
               "(KEY is the game's menu name, such as <code>ct</code> for Chrono Trigger) to FILE, or to "
               "standard output; <code>varnolith --export-cheats all DIR</code> writes one file per game into "
               "the folder DIR. The %3 editors export their options.</p>"
               "<h3>The state itself</h3>"
               "<p><b>File &gt; Open a State...</b> in the main window (or <b>The State Itself...</b> where "
               "Varnolith asks which game a file is) shows what a state file is and, whatever its game, "
               "exports or imports its battery save (<code>.srm</code>), copies its memory into a state of "
               "the same game made by another emulator or version, applies cheat codes to it once, and "
               "compares it with an earlier state to find where a value lies. The same without a window: "
               "<code>varnolith --info FILE</code>, <code>--export-sram STATE OUT.srm</code>, "
               "<code>--import-sram STATE IN.srm</code>, <code>--copy-memory FROM TO</code>, "
               "<code>--apply-cheats STATE FILE.cht [NAME...]</code>, "
               "<code>--compare BEFORE AFTER [FILTER]</code>.</p>"
               "<h3>Whose state files the editors read</h3>%4"
               "<h3>Licence</h3>"
               "<p>Varnolith is free software under the GNU General Public License, version 3 or (at "
               "your option) any later version.</p>"
               "<p><a href=\"%5\">%5</a></p>")
        .arg(QStringLiteral(VARNOLITH_VERSION), markLegend().toHtmlEscaped(), cheatConsoles(), emulatorTableHtml(),
             projectAddress);
}

HelpWindow::HelpWindow()
{
    setObjectName("helpWindow");
    setWindowTitle(tr("Varnolith Help"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* text = new QTextBrowser;
    text->setObjectName("helpText");
    // The text's one link, the project address at its end, opens outside the program rather than
    // inside this view.
    text->setOpenExternalLinks(true);
    text->setHtml(helpText());
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName("close");
    // The box's Close button has the reject role, so pressing it emits rejected, which goes back
    // to the window the help was opened from.
    connect(buttons, &QDialogButtonBox::rejected, this, &ChildWindow::returnToMain);
    layout->addWidget(buttons);
    setCentralWidget(central);
    resize(680, 600);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape returns here. With Shift, Ctrl or another modifier held, the key goes on
    // to ChildWindow's own handling, as every other key does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        returnToMain();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

}
