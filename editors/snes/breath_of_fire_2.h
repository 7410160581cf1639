/*
 * Declares the factory that builds the Breath of Fire 2 editor window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeBreathOfFire2(EditorDocument& document);

}
