#pragma once

#include "app/catalogue.h"

#include <QString>
#include <QStringList>

namespace varnolith {

// The name of an entry's cheat file: its label with the characters that file
// names cannot hold turned into " - ", and ".cht" ("Final Fantasy 2 - FF4.cht").
QString cheatFileName(const CatalogueEntry& entry);

// The cheat file of an entry's editor; empty with `error` set when there is none
// (an entry that opens no editor, or an editor of a console whose state files
// have no known memory map).
QString cheatFileOf(const CatalogueEntry& entry, QString& error);

// `varnolith --export-cheats KEY [FILE]` and `--export-cheats all DIR`: writes
// the cheat file of the entry of that key to FILE or standard output, or one
// file per editor with a memory map into the folder DIR (made when missing),
// naming each file written on standard output. Needs a QApplication. Returns the
// program's exit code; a failure is told in one line on standard error.
int exportCheats(const QString& key, const QStringList& arguments);

}
