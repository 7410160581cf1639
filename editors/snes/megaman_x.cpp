#include "editors/snes/megaman_x.h"

#include "core/editor_builder.h"

// MegaMan X (ZSNES): the lives counter is read and written back; tick boxes fill
// the E-Tanks, the energy bar, the armour parts and the weapons. A full E-Tank
// (and the Hadoken flag) is 142, a full weapon or the four armour parts 255, a
// full energy bar 32. The weapons' energy lies at every second position from
// 11164 to 11178; "All Weapons" writes exactly the eight single weapons.

namespace varnolith::editors {

namespace {

constexpr int fullTank = 142;     // an E-Tank, and "Hadoken!"
constexpr int full = 255;         // a weapon, the armour parts
constexpr int fullEnergyBar = 32;

constexpr int firstWeapon = 11164; // then every second position

constexpr int weapon(int k) { return firstWeapon + 2 * k; }

} // namespace

EditorWindow* makeMegaManX(EditorDocument& document)
{
    EditorBuilder e(document, "Form3", "MegaMan X v2.0");
    e.dialog("cmd", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame lives = e.frame("", "Lives");
    lives.field("Text1", 11156);

    Frame extras = e.frame("", "E-Tanks and Extras");
    extras.cheat("Check1", "E-Tank #1", {{11159, fullTank}});
    extras.cheat("Check2", "E-Tank #2", {{11160, fullTank}});
    extras.cheat("Check3", "E-Tank #3", {{11161, fullTank}});
    extras.cheat("Check4", "E-Tank #4", {{11162, fullTank}});
    extras.cheat("Check5", "Max Energy Bar", {{11182, fullEnergyBar}});
    extras.cheat("Check7", "All 4 Parts", {{11181, full}});

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load File");
    controls.saveButton("Command3", "Save File");
    controls.tickButton("Command2", "ReFill E-Tanks", {"Check1", "Check2", "Check3", "Check4"});
    controls.tickButton("Command4", "ReFill Energy", {"Check5"});
    controls.tickButton("Command5", "ReFill Weapons", {"Check6"});
    controls.label("Label1");

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons");
    weapons.cheat("Check6", "All Weapons",
                  each({weapon(0), weapon(1), weapon(2), weapon(3), weapon(4), weapon(5), weapon(6), weapon(7)},
                       full));
    weapons.cheat("Check8", "Homing Torpedo", {{weapon(0), full}});
    weapons.cheat("Check9", "Chameleon Sting", {{weapon(1), full}});
    weapons.cheat("Check10", "Rolling Shield", {{weapon(2), full}});
    weapons.cheat("Check11", "Fire Wave", {{weapon(3), full}});
    weapons.cheat("Check12", "Storm Tornado", {{weapon(4), full}});
    weapons.cheat("Check13", "Electric Spark", {{weapon(5), full}});
    weapons.cheat("Check14", "Boomerang Cutter", {{weapon(6), full}});
    weapons.cheat("Check15", "Shotgun Ice", {{weapon(7), full}});
    weapons.cheat("Check17", "Hadoken!", {{11154, fullTank}});

    // Lives first; "All Weapons" comes before the energy bar and the armour parts.
    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7", "Check8", "Check9",
                  "Check10", "Check11", "Check12", "Check13", "Check14", "Check15", "Check17"});
    return e.build();
}

}
