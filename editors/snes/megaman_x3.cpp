#include "editors/snes/megaman_x3.h"

#include "core/editor_builder.h"

// MegaMan X3 (ZSNES): the lives counter is read and written back; tick boxes fill
// the E-Tanks, the energy bar and the weapons, give armour, chips and Zero's
// saber, and switch the played character. A full E-Tank (and a saber half) is
// 142, a full weapon, the armour parts or the chips 255, a full energy bar 32, the
// golden armour 239. The weapons' energy (the hyper charge last) lies at every
// second position from 11216 to 11232; "All Weapons" writes exactly those nine.

namespace varnolith::editors {

namespace {

constexpr int fullTank = 142; // an E-Tank, a half of the Zero Saber
constexpr int full = 255;     // a weapon, the hyper charge, the armour parts, the chips
constexpr int fullEnergyBar = 32;
constexpr int goldenArmor = 239;

constexpr int firstWeapon = 11216; // then every second position; the hyper charge is the ninth

constexpr int weapon(int k) { return firstWeapon + 2 * k; }

constexpr int character = 5794; // 0 plays X, 2 plays Zero

} // namespace

EditorWindow* makeMegaManX3(EditorDocument& document)
{
    EditorBuilder e(document, "Form9", "MegaMan X3 v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.extraDialog("CommonDialog2"); // held by the window, used by no command
    e.confirmWith(Confirmation::label("Label1"));

    Frame lives = e.frame("", "Lives");
    lives.field("Text1", 11208);

    Frame extras = e.frame("", "E-Tanks and Extras");
    extras.cheat("Check1", "E-Tank #1", {{11211, fullTank}});
    extras.cheat("Check2", "E-Tank #2", {{11212, fullTank}});
    extras.cheat("Check3", "E-Tank #3", {{11213, fullTank}});
    extras.cheat("Check4", "E-Tank #4", {{11214, fullTank}});
    extras.cheat("Check5", "Max Energy Bar", {{11238, fullEnergyBar}, {11240, full}});
    extras.cheat("Check7", "All 4 Parts", {{11237, full}});
    extras.cheat("Check16", "Golden Armor", {{11237, goldenArmor}}); // the parts' byte: written after them, it wins
    extras.cheat("Check17", "4 Mech Chips", {{11243, full}});

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load File");
    controls.saveButton("Command3", "Save File");
    controls.tickButton("Command2", "ReFill E-Tanks", {"Check1", "Check2", "Check3", "Check4"});
    controls.tickButton("Command4", "ReFill Energy", {"Check5"});
    controls.tickButton("Command5", "ReFill Weapons", {"Check6"});
    controls.label("Label1");

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons");
    weapons.cheat("Check8", "Acid Burst", {{weapon(0), full}});
    weapons.cheat("Check9", "Parasitic Bomb", {{weapon(1), full}});
    weapons.cheat("Check10", "Triad Thunder", {{weapon(2), full}});
    weapons.cheat("Check11", "Spinning Blade", {{weapon(3), full}});
    weapons.cheat("Check12", "Ray Splasher", {{weapon(4), full}});
    weapons.cheat("Check13", "Gravity Well", {{weapon(5), full}});
    weapons.cheat("Check14", "Frost Shield", {{weapon(6), full}});
    weapons.cheat("Check15", "Tornado Fang", {{weapon(7), full}});
    weapons.cheat("Check18", "Hyper Charge", {{weapon(8), full}});
    weapons.cheat("Check6", "All Weapons", each({weapon(0), weapon(1), weapon(2), weapon(3), weapon(4), weapon(5),
                                                 weapon(6), weapon(7), weapon(8)},
                                                full));
    weapons.cheat("Check19", "Zero Saber", each({11204, 11206}, fullTank));
    // "Swtich" is the window's own spelling. Of both switches, X (written later) wins.
    weapons.cheat("Check20", "Swtich to Zero", {{character, 2}});
    weapons.cheat("Check22", "Swtich to X", {{character, 0}});
    weapons.cheat("Check21", "Make Zero Alive", {{11206, 128}}); // after the saber, so 128 wins at 11206
    weapons.cheat("Check23", "Subtanks for Zero", {{11030, 2}});

    // Lives first; "All Weapons" comes before the energy bar and the armour parts.
    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7", "Check8", "Check9",
                  "Check10", "Check11", "Check12", "Check13", "Check14", "Check15", "Check18", "Check16", "Check17",
                  "Check19", "Check20", "Check21", "Check22", "Check23"});
    return e.build();
}

}
