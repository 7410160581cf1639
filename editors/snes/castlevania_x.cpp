#include "editors/snes/castlevania_x.h"

#include "core/editor_builder.h"

// Castlevania X (ZSNES): three tick boxes, nothing read. Hearts and lives are
// binary-coded decimal: 153 (hexadecimal 99) is 99.

namespace varnolith::editors {

namespace {

constexpr int ninetyNine = 153; // 99 in binary-coded decimal

} // namespace

EditorWindow* makeCastlevaniaX(EditorDocument& document)
{
    EditorBuilder e(document, "Form27", "Castlevania X v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame options = e.frame("Frame1", "Options");
    options.cheat("Check2", "Max Hearts", {{3254, ninetyNine}});
    options.cheat("Check3", "Max Lives", {{3250, ninetyNine}});
    options.cheat("Check1", "Max Score", {{3252, 255}, {3253, 255}});

    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");

    // The score is written first, whatever its place on screen.
    e.writeOrder({"Check1", "Check2", "Check3"});
    return e.build();
}

}
