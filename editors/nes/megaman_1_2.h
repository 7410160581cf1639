#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeMegaMan1Nes(EditorDocument& document);
EditorWindow* makeMegaMan2Nes(EditorDocument& document);

}
