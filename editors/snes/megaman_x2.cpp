#include "editors/snes/megaman_x2.h"

#include "core/editor_builder.h"

// MegaMan X2 (ZSNES): the lives counter is read and written back; tick boxes fill
// the E-Tanks, the energy bar, the armour parts and powers, the weapons, and give
// the Dragon Punch and Zero's parts. A full E-Tank (and the Dragon Punch and
// Zero part flags) is 142, a full weapon or an armour part 255, a full energy bar
// 32. The weapons' energy lies at every second position from 11215 to 11229;
// "All Weapons" writes exactly the eight single weapons.

namespace varnolith::editors {

namespace {

constexpr int fullTank = 142; // an E-Tank, "Dragon Punch!", a Zero part
constexpr int full = 255;     // a weapon, an armour part
constexpr int fullEnergyBar = 32;

constexpr int firstWeapon = 11215; // then every second position

constexpr int weapon(int k) { return firstWeapon + 2 * k; }

} // namespace

EditorWindow* makeMegaManX2(EditorDocument& document)
{
    EditorBuilder e(document, "Form8", "MegaMan X2 v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.extraDialog("CommonDialog2"); // held by the window, used by no command
    e.confirmWith(Confirmation::label("Label1"));

    Frame lives = e.frame("", "Lives");
    lives.field("Text1", 11207);

    Frame extras = e.frame("", "E-Tanks and Extras");
    extras.cheat("Check1", "E-Tank #1", {{11210, fullTank}});
    extras.cheat("Check2", "E-Tank #2", {{11211, fullTank}});
    extras.cheat("Check3", "E-Tank #3", {{11212, fullTank}});
    extras.cheat("Check4", "E-Tank #4", {{11213, fullTank}});
    extras.cheat("Check5", "Max Energy Bar", {{11237, fullEnergyBar}});
    extras.cheat("Check7", "All 4 Parts and Powers", each({11236, 11233, 11231}, full));

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load File");
    controls.saveButton("Command3", "Save File");
    controls.tickButton("Command2", "ReFill E-Tanks", {"Check1", "Check2", "Check3", "Check4"});
    controls.tickButton("Command4", "ReFill Energy", {"Check5"});
    controls.tickButton("Command5", "ReFill Weapons", {"Check6"});
    controls.label("Label1");

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons");
    weapons.cheat("Check8", "Crystal Hunter", {{weapon(0), full}});
    weapons.cheat("Check9", "Bubble Splash", {{weapon(1), full}});
    weapons.cheat("Check10", "Silk Shot", {{weapon(2), full}});
    weapons.cheat("Check11", "Spin Wheel", {{weapon(3), full}});
    weapons.cheat("Check12", "Sonic Slicer", {{weapon(4), full}});
    weapons.cheat("Check13", "Strike Chain", {{weapon(5), full}});
    weapons.cheat("Check14", "Magnet Mine", {{weapon(6), full}});
    weapons.cheat("Check15", "Speed Burner", {{weapon(7), full}});
    weapons.cheat("Check6", "All Weapons",
                  each({weapon(0), weapon(1), weapon(2), weapon(3), weapon(4), weapon(5), weapon(6), weapon(7)},
                       full));
    weapons.cheat("Check16", "Dragon Punch!", {{11205, fullTank}});
    weapons.cheat("Check17", "Zero Parts", each({11242, 11243, 11244}, fullTank));

    // Lives first; "All Weapons" comes before the energy bar and the armour parts.
    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7", "Check8", "Check9",
                  "Check10", "Check11", "Check12", "Check13", "Check14", "Check15", "Check16", "Check17"});
    return e.build();
}

}
