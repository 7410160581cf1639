/*
 * Declares the factory that builds the Seiken Densetsu 3 ZSNES editor window over a document.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeSeikenDensetsu3(EditorDocument& document);

}
