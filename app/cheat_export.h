#pragma once

#include "app/catalogue.h"

#include <QString>
#include <QStringList>

namespace varnolith {

// The name of an entry's cheat file: its label with the characters that file
// names cannot hold turned into " - ", and ".cht" ("Final Fantasy 2 - FF4.cht");
// where editors of two systems have one name, with the system's as well
// ("MegaMan 2 (GameBoy).cht").
QString cheatFileName(const CatalogueEntry& entry);

// What an entry's editor exports: its cheats and the options left out, through
// the memory map of the classic format of its positions (layout A's table), or
// why it has no cheat file: it opens no editor, its console has no known code
// form, its positions' format has no memory map, or none of its options can be
// a cheat (`list` then names them all as left out).
struct EntryCheats {
    CheatList list;
    QString whyNone; // empty when there is a file
};
EntryCheats entryCheats(const CatalogueEntry& entry);

// The cheat file of an entry's editor; empty with `error` set (one line naming
// the entry) when it has none.
QString cheatFileOf(const CatalogueEntry& entry, QString& error);

// `varnolith --export-cheats KEY [FILE]` and `--export-cheats all DIR`: writes
// the cheat file of the entry of that key to FILE or standard output, or one
// file per entry that has one into the folder DIR (made when missing), naming
// each file written on standard output and each entry skipped, with the reason,
// on standard error. Needs a QApplication. Returns the program's exit code; a
// failure is told in one line on standard error.
int exportCheats(const QString& key, const QStringList& arguments);

}
