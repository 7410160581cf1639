#pragma once

#include "core/cheats.h"
#include "core/editor_window.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnolith {

// A game entry of the catalogue: its menu key and label, the window it opens and
// the editor that builds that window. An entry without a window does nothing; an
// entry whose editor is not written yet has no factory and is shown disabled.
struct CatalogueEntry {
    QString key;
    QString label;
    QString window;
    EditorFactory factory = nullptr;
    // The console of the entry's system menu.
    Console console = Console::SuperNintendo;
};

// A submenu of the catalogue: systems and groups, each with submenus or games.
struct CatalogueMenu {
    QString key;
    QString label;
    std::vector<CatalogueMenu> menus;
    std::vector<CatalogueEntry> entries;
};

// The `edit` "&Editors" menu: every system and game in menu order.
const CatalogueMenu& editorCatalogue();

// Every game entry of the catalogue, in menu order.
std::vector<CatalogueEntry> catalogueEntries();

// The label of the system menu of a console's games ("Super Nintendo").
QString systemName(Console console);

// The entry of that key, if there is one.
std::optional<CatalogueEntry> catalogueEntry(const QString& key);

}
