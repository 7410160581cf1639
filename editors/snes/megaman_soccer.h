/*
 * Declares the factory that builds the MegaMan Soccer editor window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeMegaManSoccer(EditorDocument& document);

}
