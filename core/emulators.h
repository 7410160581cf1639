#pragma once

#include "core/memory.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace varnolith {

// Whose state files a group of editors reads and writes: the old emulators their
// position tables were written for, and today's emulators (with the versions
// checked) whose states Varnolith finds the same bytes in.
struct EmulatorRow {
    Console console;
    // The editors of the row: "all Super Nintendo editors", "MegaMan 1-6".
    QString editors;
    std::vector<ClassicFormat> classic;
    QStringList today;
    // What follows the list of today's emulators: the frontend files they are also
    // found in, or why there are none.
    QString note;
};

// Every row, console by console in the catalogue's order.
const std::vector<EmulatorRow>& emulatorTable();

// A row as the README's table gives it: console, editors, classic emulators and
// today's emulators, each cell as its text.
QStringList emulatorCells(const EmulatorRow& row);

// The tooltip of an editor's Load (rich text): whose state files it reads and
// writes. Given the classic emulators of the editor's position tables (both
// EditorWindow::classicFormat(), a format given twice counts once), the console's
// row of exactly those; without them, or where no row has them, every row of the
// console.
QString loadToolTip(Console console, const std::vector<ClassicFormat>& classic = {});

// The file-dialog entries that follow an editor's own: "States of today's
// emulators" with the endings they give their states on that console, then "All
// files (*)", in the editors' "desc|pattern|..." form. Only "All files" where
// today's states are none of the editor's business (`today` false).
QString furtherDialogFilters(Console console, bool today = true);

}
