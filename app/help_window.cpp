#include "app/help_window.h"

#include "core/emulators.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace varnolith {

namespace {

const QString projectAddress = QStringLiteral("https://github.com/varnolith/varnolith");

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

} // namespace

QString helpText()
{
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
               "</ul>"
               "<h3>Load and Save</h3>"
               "<p>In an editor, <b>Load</b> (Ctrl+O) reads a state file. Tick options, type values and "
               "<b>Save</b> (Ctrl+S): Varnolith changes only the bytes the editor names, all or nothing, "
               "and says \"File Saved!\". <b>Exit</b> or Escape returns to the main window.</p>"
               "<h3>Backups</h3>"
               "<p>Before the first Save of a run changes a file, Varnolith copies it to the same folder "
               "under its name, the date and time (in UTC) and <code>.bak</code>; the editor's line under "
               "its options names the copy. The ten newest copies of a file are kept. <b>File &gt; Restore "
               "a Backup...</b> in the main window puts a backup back in place of its state file, keeping "
               "the file as it was as a backup too.</p>"
               "<h3>Cheat files</h3>"
               "<p><code>varnolith --export-cheats KEY [FILE]</code> writes the options of a Super "
               "Nintendo editor as a cheat file (KEY is the game's menu name, such as <code>ct</code> "
               "for Chrono Trigger) to FILE, or to standard output; "
               "<code>varnolith --export-cheats all DIR</code> writes one file per game into the folder "
               "DIR.</p>"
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
               "<h3>Whose state files the editors read</h3>%2"
               "<h3>Licence</h3>"
               "<p>Varnolith is free software under the GNU General Public License, version 3 or (at "
               "your option) any later version.</p>"
               "<p><a href=\"%3\">%3</a></p>")
        .arg(QStringLiteral(VARNOLITH_VERSION), emulatorTableHtml(), projectAddress);
}

HelpWindow::HelpWindow()
{
    setObjectName("helpWindow");
    setWindowTitle(tr("Varnolith Help"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* text = new QTextBrowser;
    text->setObjectName("helpText");
    text->setOpenExternalLinks(true);
    text->setHtml(helpText());
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName("close");
    connect(buttons, &QDialogButtonBox::rejected, this, &ChildWindow::returnToMain);
    layout->addWidget(buttons);
    setCentralWidget(central);
    resize(680, 600);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        returnToMain();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

}
