#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

// The Nintendo Dragon Ball Z role-playing games (FWNES): one tick box per party
// character.
EditorWindow* makeDbzAttackOfTheSaiyajin(EditorDocument& document); // Form69
EditorWindow* makeDbz2LordFuriza(EditorDocument& document);          // Form70
EditorWindow* makeDbz3Androids(EditorDocument& document);            // Form71
EditorWindow* makeDbzZetsuMetsu(EditorDocument& document);           // Form50

}
