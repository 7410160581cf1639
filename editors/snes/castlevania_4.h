/*
 * Declares the Castlevania 4 factory: five tick boxes, blind ZSNES writes.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeCastlevania4(EditorDocument& document);

}
