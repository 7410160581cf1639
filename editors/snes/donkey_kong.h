/*
 * Declares three Donkey Kong factories that share one ZSNES tick-box window.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeDonkeyKong1(EditorDocument& document);
EditorWindow* makeDonkeyKong2(EditorDocument& document);
EditorWindow* makeDonkeyKong3(EditorDocument& document);

}
