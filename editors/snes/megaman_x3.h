/*
 * Declares one factory function that builds an editor window over the given document.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeMegaManX3(EditorDocument& document);

}
