/*
 * Declares the factory that builds the MegaMan 7 editor window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeMegaMan7(EditorDocument& document);

}
