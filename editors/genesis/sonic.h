#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

// Sonic 1-3, Sonic 1-3 with Knuckles, and Sonic & Knuckles: one window each, the
// same controls and bytes.
EditorWindow* makeSonic13(EditorDocument& document);
EditorWindow* makeSonic13Knuckles(EditorDocument& document);
EditorWindow* makeSonicAndKnuckles(EditorDocument& document);

}
