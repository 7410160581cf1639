#include "editors/nes/zelda_2.h"

#include "core/editor_builder.h"

// Zelda II (Nintendo), in Nesticle states: tick boxes only, nothing read; Save
// says "File Saved!" in the window. Apart from the lives, the options cover the
// bytes 10100 to 10125 (10107 is left alone). The experience is 2023, low byte
// first (231, 7).

namespace varnolith::editors {

namespace {

constexpr int full = 255;
constexpr int topLevel = 8;
constexpr int owned = 1;

} // namespace

EditorWindow* makeZelda2(EditorDocument& document)
{
    EditorBuilder e(document, "Form33", "Zelda 2: Adventure of Link v1.5");
    e.dialog("CommonDialog1", "Nesticle Files (*st?)|*st?");
    e.positionsOf(ClassicFormat::Nesticle);
    e.confirmWith(Confirmation::label("Label1"));

    Frame options = e.frame("Frame1", "Options");
    options.cheat("Check1", "Max Lives", {{9985, 9}});
    options.cheat("Check2", "Max Magic", {{10100, full}});
    options.cheat("Check3", "Max Life", {{10101, full}});
    options.cheat("Check4", "Max Exp", {{10102, 231}, {10103, 7}});
    options.cheat("Check5", "Max Sword Level", {{10104, topLevel}});
    options.cheat("Check6", "Max Magic Level", {{10105, topLevel}});
    options.cheat("Check7", "Max Life Level", {{10106, topLevel}});
    options.cheat("Check8", "All Magic Spells", range(10108, 10115, owned));
    options.cheat("Check9", "All Containers", each({10116, 10117}, topLevel));
    options.cheat("Check10", "All Items", range(10118, 10125, owned));

    e.nextColumn();
    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
