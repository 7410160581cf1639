#include "editors/gb/megaman_xtreme.h"

#include "core/editor_builder.h"

// MegaMan Xtreme, REW (st0..st9, layout A) and helloGB (gs0..gs9, layout B)
// states. REW files keep the game memory 339 bytes further into the file than
// helloGB files. Load shows the lives; Save writes them back, then the ticked
// options in the order of their boxes. Every weapon has two neighbouring bytes:
// its energy (28, full) and its "have" byte (255).

namespace varnolith::editors {

namespace {

constexpr int fullEnergy = 28;
constexpr int all = 255;
constexpr int energyBar = 32;

Writes weapon(Place energy, Place have)
{
    return {{energy, fullEnergy}, {have, all}};
}

} // namespace

EditorWindow* makeMegaManXtreme(EditorDocument& document)
{
    EditorBuilder e(document, "Form28", "MegaMan/RockMan Extreme v2.0");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "REW Files (*.st?)|*.st?|helloGB Files (*.gs?)|*.gs?");
    e.confirmWith(Confirmation::message("File Saved!"));
    e.stateLayouts(LayoutFamily::GameBoy);

    // One character may be typed, but a loaded byte is shown whole, so saving an
    // untouched window writes back what was read.
    Frame lives = e.frame("", "Lives");
    lives.field("Text1", ab(13785, 13446), {.maxLength = 1});

    Frame options = e.frame("", "Options");
    options.cheat("Check9", "All Armor", {{ab(13815, 13476), all}});
    options.cheat("Check10", "All E-Tanks", each({ab(13788, 13449), ab(13789, 13450), ab(13790, 13451),
                                                  ab(13791, 13452)}, all));
    options.cheat("Check11", "Max Energy Bar", {{ab(13816, 13477), energyBar}});

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons/ReFills");
    weapons.cheat("Check1", "Shotgun Ice", weapon(ab(13793, 13454), ab(13794, 13455)));
    weapons.cheat("Check2", "Electric Spark", weapon(ab(13795, 13456), ab(13796, 13457)));
    weapons.cheat("Check3", "Rolling Shield", weapon(ab(13797, 13458), ab(13798, 13459)));
    weapons.cheat("Check4", "Storm Tornado", weapon(ab(13799, 13460), ab(13800, 13461)));
    weapons.cheat("Check5", "Speed Burner", weapon(ab(13801, 13462), ab(13802, 13463)));
    weapons.cheat("Check6", "Slik Shot", weapon(ab(13803, 13464), ab(13804, 13465)));
    weapons.cheat("Check7", "Magnet Mine", weapon(ab(13805, 13466), ab(13806, 13467)));
    weapons.cheat("Check8", "Spin Wheel", weapon(ab(13807, 13468), ab(13808, 13469)));
    weapons.cheat("Check12", "Zero Attacks", {{ab(13844, 13505), 15}});
    // The two bytes lie far apart; the far one is written first.
    weapons.cheat("Check13", "Hadoken/Dragon Punch", {{ab(13990, 13651), 129}, {ab(13883, 13544), 1}});

    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8",
                  "Check9", "Check10", "Check11", "Check12", "Check13"});
    return e.build();
}

}
