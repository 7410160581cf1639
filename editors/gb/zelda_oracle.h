/*
 * Declares the factories for the Oracle of Seasons and Oracle of Ages windows.
 */
#pragma once

#include "core/editor_window.h"

namespace varnolith::editors {

EditorWindow* makeZeldaOracleOfSeasons(EditorDocument& document); // Form66
EditorWindow* makeZeldaOracleOfAges(EditorDocument& document);    // Form67

}
