/*
 * Builds the three Sonic editor windows through one shared helper, so they differ only in window
 * name and caption. Each window writes the same Genecyst positions from its Options frame and
 * shows the save confirmation in the Controls frame's label.
 */
#include "editors/genesis/sonic.h"

#include "core/editor_builder.h"

// The Sonic games (Genecyst): five tick boxes, nothing read. These games keep
// their numbers high byte first: rings 999 are 3, 231 and the score 999999 is
// 15, 66, 63.

namespace varnolith::editors {

namespace {

// Only the window name and caption vary between callers; the file filter, the positions and every
// byte written are fixed.
EditorWindow* makeSonic(EditorDocument& document, const QString& windowName, const QString& caption)
{
    EditorBuilder e(document, windowName, caption);
    e.dialog("CommonDialog1", "GS0 Files (*gs?)|*gs?");
    e.positionsOf(ClassicFormat::Genecyst);
    e.confirmWith(Confirmation::label("Label1"));

    Frame options = e.frame("Frame1", "Options");
    options.cheat("Check1", "Spheres Needed", {{67762, 1}});
    options.cheat("Check2", "Max Emeralds", {{74793, 7}});
    // Worked out: 3 × 256 + 231 = 999.
    options.cheat("Check3", "Max Rings", {{74393, 3}, {74394, 231}});
    // Both timer bytes are zeroed to give the caption's 0:00.
    options.cheat("Check4", "Low Timer(0:00)", {{74396, 0}, {74397, 0}});
    // Worked out: 15 × 65536 + 66 × 256 + 63 = 999999.
    options.cheat("Check5", "Max Score", {{74400, 15}, {74401, 66}, {74402, 63}});

    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

} // namespace

EditorWindow* makeSonic13(EditorDocument& document)
{
    return makeSonic(document, "Form41", "Sonic 1-3 v1.0");
}

EditorWindow* makeSonic13Knuckles(EditorDocument& document)
{
    return makeSonic(document, "Form42", "Sonic 1-3 (Kunckles) v1.0");
}

EditorWindow* makeSonicAndKnuckles(EditorDocument& document)
{
    return makeSonic(document, "Form43", "Sonic & Kunckles v1.0");
}

}
