/*
 * Declares the factories for the five Game Boy MegaMan editor windows, each built on the given
 * document.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeMegaMan1Gb(EditorDocument& document);
EditorWindow* makeMegaMan2Gb(EditorDocument& document);
EditorWindow* makeMegaMan3Gb(EditorDocument& document);
EditorWindow* makeMegaMan4Gb(EditorDocument& document);
EditorWindow* makeMegaMan5Gb(EditorDocument& document);

}
