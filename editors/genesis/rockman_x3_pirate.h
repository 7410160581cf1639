/*
 * Declares the factory that builds the Rockman X3 editor window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeRockmanX3Pirate(EditorDocument& document);

}
