/*
 * Declares the factory that builds the Final Fantasy 2 editor window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeFinalFantasy2(EditorDocument& document);

}
