/*
 * Declares the makers of the MegaMan 3 to 6 Nintendo windows, each built into the given document.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeMegaMan3Nes(EditorDocument& document);
EditorWindow* makeMegaMan4Nes(EditorDocument& document);
EditorWindow* makeMegaMan5Nes(EditorDocument& document);
EditorWindow* makeMegaMan6Nes(EditorDocument& document);

}
