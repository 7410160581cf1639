#include "editors/nes/megaman_1_2.h"

#include "core/editor_builder.h"

// MegaMan 1 and 2 on the Nintendo, in Nesticle states (layout A: names ending
// in sta or st1 to st9) and NESten states (layout B: ss0 to ss9). Both emulators
// keep the game's memory at a fixed distance: every layout-A position is the
// layout-B position plus 8163.
//
// The lives box shows the stored byte and is written back on every Save; the
// other options fill a weapon, health, items or E-Tanks when ticked. The boxes
// take at most two typed characters, yet a loaded value is always shown whole so
// that a Save of an untouched box writes back what was read.

namespace varnolith::editors {

namespace {

constexpr int fullBar = 28; // MegaMan 1: a full energy bar
constexpr int full = 255;   // every bit set, or a bar filled to the top
constexpr int allItems = 7; // MegaMan 2: items 1 to 3
constexpr int allETanks = 4;

} // namespace

void nintendoMegaManWindow(EditorBuilder& e)
{
    e.fileMenu(ExitPlacement::OnMenuBar);
    e.dialog("CommonDialog1", "Nesticle Files (*.st?)|*.st?|NESten Files (*.ss?)|*.ss?");
    e.confirmWith(Confirmation::message("File Saved!"));
    e.stateLayouts(LayoutFamily::Nintendo);
}

EditorWindow* makeMegaMan1Nes(EditorDocument& document)
{
    EditorBuilder e(document, "Form49", "MegaMan 1");
    nintendoMegaManWindow(e);

    Frame lives = e.frame("", "Lives");
    lives.field("Text1", ab(8359, 196), {.maxLength = 2});

    Frame extras = e.frame("", "Weapons/Extras");
    extras.cheat("Check1", "All Weapons", {{ab(8286, 123), full}});
    extras.cheat("Check9", "ReFill Health", {{ab(8299, 136), fullBar}});

    e.nextColumn();
    Frame refills = e.frame("", "ReFills");
    refills.cheat("Check2", "Rolling Cutter", {{ab(8300, 137), fullBar}});
    refills.cheat("Check3", "Ice Slasher", {{ab(8301, 138), fullBar}});
    refills.cheat("Check4", "Hyper Bomb", {{ab(8302, 139), fullBar}});
    refills.cheat("Check5", "Fire Storm", {{ab(8304, 141), fullBar}});
    refills.cheat("Check6", "Thunder Beam", {{ab(8303, 140), fullBar}});
    refills.cheat("Check7", "Super Arm", {{ab(8305, 142), fullBar}});
    refills.cheat("Check8", "Magnet Beam", {{ab(8306, 143), fullBar}});

    // The weapon bars in memory order, health last.
    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7", "Check8",
                  "Check9"});
    return e.build();
}

EditorWindow* makeMegaMan2Nes(EditorDocument& document)
{
    EditorBuilder e(document, "Form5", "MegaMan 2");
    nintendoMegaManWindow(e);

    // The file holds the lives one higher than the box shows: Load shows the
    // stored byte minus one and Save stores the box's number plus one, so an
    // untouched box writes back the byte it was loaded from.
    Frame lives = e.frame("", "Lives");
    lives.field("Text3", ab(8361, 198), {.maxLength = 2, .offset = 1});

    Frame extras = e.frame("", "Weapons/Extras");
    extras.cheat("Check1", "All Weapons", {{ab(8347, 184), full}});
    extras.cheat("Check10", "All Items", {{ab(8348, 185), allItems}});
    extras.cheat("Check11", "All E-Tanks", {{ab(8360, 197), allETanks}});

    e.nextColumn();
    Frame refills = e.frame("", "ReFills");
    refills.cheat("Check2", "Atomic Fire", {{ab(8349, 186), full}});
    refills.cheat("Check3", "Air Shoorter", {{ab(8350, 187), full}});
    refills.cheat("Check4", "Leaf Shield", {{ab(8351, 188), full}});
    refills.cheat("Check5", "Bubble Lead", {{ab(8352, 189), full}});
    refills.cheat("Check6", "Quick Boomerang", {{ab(8353, 190), full}});
    refills.cheat("Check7", "Time Stopper", {{ab(8354, 191), full}});
    refills.cheat("Check8", "Metal Blade", {{ab(8355, 192), full}});
    refills.cheat("Check9", "Crash Bomber", {{ab(8356, 193), full}});
    refills.cheat("Check12", "Item #1", {{ab(8357, 194), full}});
    refills.cheat("Check13", "Item #2", {{ab(8358, 195), full}});
    refills.cheat("Check14", "Item #3", {{ab(8359, 196), full}});

    e.writeOrder({"Text3", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7", "Check8",
                  "Check9", "Check10", "Check11", "Check12", "Check13", "Check14"});
    return e.build();
}

}
