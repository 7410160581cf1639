#pragma once

#include "core/editor_window.h"

namespace varnolith {
class EditorBuilder;
}

namespace varnolith::editors {

// What the six Nintendo MegaMan windows share: the File menu with Exit on the menu
// bar, the Nesticle and NESten dialog, "File Saved!" and the Nintendo layouts.
void nintendoMegaManWindow(EditorBuilder& e);

EditorWindow* makeMegaMan1Nes(EditorDocument& document);
EditorWindow* makeMegaMan2Nes(EditorDocument& document);

}
