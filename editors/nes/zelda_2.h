/*
 * Declares the maker of the Zelda II window for Nesticle states.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeZelda2(EditorDocument& document);

}
