/*
 * Declares the factory that builds the Final Fantasy 5 editor window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeFinalFantasy5(EditorDocument& document);

}
