/*
 * Declares the Dragon Ball Z fighting-game factories; the three Butoden share one window, and
 * Gokuden edits two files.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeDbzHyperDimension(EditorDocument& document);
EditorWindow* makeDbzSuperButoden1(EditorDocument& document);
EditorWindow* makeDbzSuperButoden2(EditorDocument& document);
EditorWindow* makeDbzSuperButoden3(EditorDocument& document);
EditorWindow* makeDbzGokuden(EditorDocument& document);

}
