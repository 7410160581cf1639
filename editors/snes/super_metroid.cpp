#include "editors/snes/super_metroid.h"

#include "core/editor_builder.h"

// Super Metroid (ZSNES): tick boxes only, nothing read.
// Two-byte amounts are stored low byte first: the energy supply 1499 (219, 5),
// missiles 999 (231, 3) and the energy tanks 346 (90, 1).

namespace varnolith::editors {

EditorWindow* makeSuperMetroid(EditorDocument& document)
{
    EditorBuilder e(document, "Form22", "Super Metroid v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame map = e.frame("", "Map Diagrams");
    map.cheat("Check1", "OutLine Map", {{5021, 255}, {5022, 255}});

    Frame equipment = e.frame("", "Equipments");
    // 5562 and 5563 are left alone.
    equipment.cheat("Check2", "Boots,Beams,Suit,Misc", {{5561, 255}, {5564, 255}, {5565, 255}, {5560, 255}});
    equipment.cheat("Check8", "Max Energy Tanks", {{5610, 90}, {5611, 1}});
    equipment.cheat("Check3", "ReFill Energy Supply", {{5590, 219}, {5591, 5}});

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons");
    weapons.cheat("Check4", "Max Missiles", {{5594, 231}, {5595, 3}});
    weapons.cheat("Check5", "Max Super Missiles", {{5598, 99}, {5600, 99}});
    weapons.cheat("Check6", "Max Power Bomb", {{5602, 99}, {5604, 99}});
    weapons.cheat("Check7", "Grappling Beam", {{5559, 255}});

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");

    // The energy tanks are written last.
    e.writeOrder({"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8"});
    return e.build();
}

}
