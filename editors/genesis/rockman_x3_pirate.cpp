#include "editors/genesis/rockman_x3_pirate.h"

#include "core/editor_builder.h"

// Rockman X3, the unlicensed Genesis game (Genecyst): nothing is read. The
// "Weapons" boxes write 0 at the odd positions 9469 to 9479, the "ReFills" boxes
// 28 (full energy) at the even positions 9470 to 9480. The refill frame lists the
// weapons in the opposite order, so one weapon's two boxes are not neighbours in
// the file: "Frost Shield" writes 9469 in one frame and 9480 in the other.

namespace varnolith::editors {

EditorWindow* makeRockmanX3Pirate(EditorDocument& document)
{
    EditorBuilder e(document, "Form61", "Rockman X3 v2.0");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "Genecyst Files (*gs?)|*gs?");
    e.positionsOf(ClassicFormat::Genecyst);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame weapons = e.frame("Frame1", "Weapons");
    weapons.cheat("Check1", "Frost Shield", {{9469, 0}});
    weapons.cheat("Check2", "Gravity Well", {{9471, 0}});
    weapons.cheat("Check3", "Triad Thunder", {{9473, 0}});
    weapons.cheat("Check4", "Spinning Blade", {{9475, 0}});
    weapons.cheat("Check5", "Tornado Fang", {{9477, 0}});
    weapons.cheat("Check6", "Ray Splasher", {{9479, 0}});

    e.nextColumn();
    Frame refills = e.frame("Frame2", "ReFills");
    refills.cheat("Check7", "Ray Splasher", {{9470, 28}});
    refills.cheat("Check8", "Tornado Fang", {{9472, 28}});
    refills.cheat("Check9", "Spinning Blade", {{9474, 28}});
    refills.cheat("Check10", "Triad Thunder", {{9476, 28}});
    refills.cheat("Check11", "Gravity Well", {{9478, 28}});
    refills.cheat("Check12", "Frost Shield", {{9480, 28}});
    return e.build();
}

}
