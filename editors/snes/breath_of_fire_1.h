/*
 * Declares the maker of the Breath of Fire 1 ZSNES window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeBreathOfFire1(EditorDocument& document);

}
