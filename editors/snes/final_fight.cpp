/*
 * Builds the ZSNES editor window for Final Fight: three tick boxes that each write one fixed byte,
 * Load and Save buttons, a confirmation label and a captioned picture.
 */
#include "editors/snes/final_fight.h"

#include "core/editor_builder.h"

// Final Fight (ZSNES): three single-byte cheats, nothing read.

namespace varnolith::editors {

EditorWindow* makeFinalFight(EditorDocument& document)
{
    EditorBuilder e(document, "Form40", "Final Fight v1.0");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    // Names the label that the controls frame adds further down.
    e.confirmWith(Confirmation::label("Label1"));

    Frame options = e.frame("Frame1", "Options");
    options.cheat("Check1", "Max Health", {{6440, 80}});
    options.cheat("Check2", "Max Lives", {{6530, 9}});
    options.cheat("Check3", "Boss Death", {{7688, 1}});

    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");

    e.area().picture("Picture1", QSize(131, 65), "Final Fight\nVarnolith");
    return e.build();
}

}
