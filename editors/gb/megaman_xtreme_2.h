/*
 * Declares the factory that builds the MegaMan Xtreme 2 editor window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeMegaManXtreme2(EditorDocument& document);

}
