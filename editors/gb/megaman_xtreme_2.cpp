#include "editors/gb/megaman_xtreme_2.h"

#include "core/editor_builder.h"


// MegaMan Xtreme 2 (Soul Eraser), REW and helloGB states. REW files (st0..st9)
// keep the game memory 339 bytes further into the file than helloGB files
// (gs0..gs9); the lives counter alone sits 341 bytes further.
// Load shows the lives and the four capsule counters; Save writes all five back,
// then the ticked options.

namespace varnolith::editors {

EditorWindow* makeMegaManXtreme2(EditorDocument& document)
{
    EditorBuilder e(document, "Form77", "MegaMan/Rockman Xtreme 2: Soul Eraser");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "REW Files (*.st?)|*.st?|helloGB Files (*.gs?)|*.gs?");
    e.confirmWith(Confirmation::message("File Saved!"));
    e.stateLayouts(LayoutFamily::GameBoy);

    // The boxes limit typing to two and one characters, but a loaded byte is
    // always shown whole, so saving an untouched window writes back what was read.
    Frame counters = e.frame("", "Lives/Energy Capsules(X/Z)");
    counters.field("Text1", ab(8921, 8580), {.maxLength = 2}, "Lives");
    // The helloGB lives sit 341 positions before the REW ones, not 339 as every
    // other byte: that position is not the lives byte of the game's memory (C065).
    e.offMap(StateLayout::B, {8580});
    Frame capsules = counters.row();
    capsules.field("Text2", ab(9063, 8724), {.maxLength = 1}, "Energy Capsules, box 1");
    capsules.field("Text3", ab(9062, 8723), {.maxLength = 1}, "Energy Capsules, box 2");
    capsules.spacing(16);
    capsules.field("Text4", ab(9061, 8722), {.maxLength = 1}, "Energy Capsules, box 3");
    capsules.field("Text5", ab(9060, 8721), {.maxLength = 1}, "Energy Capsules, box 4");
    capsules.stretch();

    Frame options = e.frame("", "Options");
    options.cheat("Check9", "All Armor/2 Tanks/      Zero Giga Attack(X/Z)", {{ab(8951, 8612), 255}});
    options.cheat("Check11", "Max Energy Bar(X/Z)", {{ab(8952, 8613), 32}});
    options.cheat("Check13", "Refill Energy Bar(X/Z)", {{ab(9109, 8770), 32}});
    Frame tanks = options.row();
    tanks.cheat("Check10", "Refill Tanks(X/Z)", each({ab(8924, 8585), ab(8925, 8586)}, 255));
    tanks.cheat("Check16", "0Time", each({ab(8978, 8639), ab(8979, 8640)}, 0)); // the timer, two bytes
    tanks.stretch();
    options.cheat("Check14", "Refill Weapon Energy(Z)", {{ab(8929, 8590), 28}});

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons/ReFills");
    weapons.cheat("Check1", "Giga Crush", {{ab(8930, 8591), 255}});
    weapons.cheat("Check2", "Ray Claw", {{ab(8931, 8592), 255}});
    weapons.cheat("Check3", "Marine Tornado", {{ab(8932, 8593), 255}});
    weapons.cheat("Check4", "Triad Thunder", {{ab(8933, 8594), 255}});
    weapons.cheat("Check5", "Fire Wave", {{ab(8934, 8595), 255}});
    weapons.cheat("Check6", "Strike Chain", {{ab(8935, 8596), 255}});
    weapons.cheat("Check7", "Home Bee", {{ab(8936, 8597), 255}});
    weapons.cheat("Check8", "Sonic Slicer", {{ab(8937, 8598), 255}});
    weapons.cheat("Check12", "Tornado Fang", {{ab(8938, 8599), 255}});
    weapons.cheat("Check15", "All of Zero's Weapon's", {{ab(8980, 8641), 255}});

    e.writeOrder({"Text1", "Text2", "Text3", "Text4", "Text5", "Check1", "Check2", "Check3", "Check4",
                  "Check5", "Check6", "Check7", "Check8", "Check9", "Check10", "Check11", "Check12",
                  "Check13", "Check14", "Check15", "Check16"});
    return e.build();
}

}
