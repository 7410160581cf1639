#include "editors/nes/megaman_3_6.h"

#include "core/editor_builder.h"
#include "editors/nes/megaman_1_2.h"

// MegaMan 3 to 6 on the Nintendo, in Nesticle states (layout A: names ending in
// sta or st1 to st9) and NESten states (layout B: ss0 to ss9), chosen as in
// MegaMan 1 and 2. Every layout-A position is the layout-B position plus 8163,
// with one exception in MegaMan 6 (noted at its row).
//
// These windows read nothing: Load only chooses the file, and Save applies the
// ticked options in the game's order (stated below each window), then says
// "File Saved!" in a message.

namespace varnolith::editors {

namespace {

constexpr int full = 255;        // every bit set, or a bar filled to the top
constexpr int ninetyNine = 153;  // 99 in binary-coded decimal (0x99)
constexpr int fullEnergy = 156;  // MegaMan's own bar, refilled
constexpr int ninePlus = 137;    // MegaMan 5: a counter shown as 9+ (hexadecimal 89)
constexpr int nine = 9;          // MegaMan 6 keeps its counters as plain numbers
constexpr int fullWeapon6 = 27;  // MegaMan 6: a full weapon bar

} // namespace

EditorWindow* makeMegaMan3Nes(EditorDocument& document)
{
    EditorBuilder e(document, "Form11", "MegaMan 3");
    nintendoMegaManWindow(e);

    Frame counts = e.frame("", "Lives/Tanks");
    counts.cheat("Check13", "99+ Lives", {{ab(8367, 204), ninetyNine}});
    counts.cheat("Check14", "99+ Tanks", {{ab(8368, 205), ninetyNine}});

    Frame rush = e.frame("", "Rush Items - Energy");
    rush.cheat("Check1", "Rush Coil", {{ab(8362, 199), full}});
    rush.cheat("Check10", "Rush Marine", {{ab(8364, 201), full}});
    rush.cheat("Check11", "Rush Jet", {{ab(8366, 203), full}});
    rush.cheat("Check12", "Refill Energy", {{ab(8355, 192), fullEnergy}});

    e.nextColumn();
    Frame refills = e.frame("", "ReFills");
    refills.cheat("Check2", "Gemini Laser", {{ab(8356, 193), full}});
    refills.cheat("Check3", "Needle Cannon", {{ab(8357, 194), full}});
    refills.cheat("Check4", "Hard Knuckle", {{ab(8358, 195), full}});
    refills.cheat("Check5", "Magnet Missiles", {{ab(8359, 196), full}});
    refills.cheat("Check6", "Top Spin", {{ab(8360, 197), full}});
    refills.cheat("Check7", "Search Snake", {{ab(8361, 198), full}});
    refills.cheat("Check8", "Spark Shock", {{ab(8363, 200), full}});
    refills.cheat("Check9", "Shadow Blade", {{ab(8365, 202), full}});

    e.writeOrder({"Check13", "Check14", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7",
                  "Check8", "Check9", "Check10", "Check11", "Check12"});
    return e.build();
}

EditorWindow* makeMegaMan4Nes(EditorDocument& document)
{
    EditorBuilder e(document, "Form12", "MegaMan 4");
    nintendoMegaManWindow(e);

    Frame counts = e.frame("", "Lives/Tanks");
    counts.cheat("Check15", "99+ Lives", {{ab(8354, 191), ninetyNine}});
    counts.cheat("Check16", "99+ Tanks", {{ab(8355, 192), ninetyNine}});

    Frame rush = e.frame("", "Rush Items");
    // Kept as the game's table has it: Rush Coil gets 156, where Marine and Jet get 255.
    rush.cheat("Check1", "Rush Coil", {{ab(8370, 207), fullEnergy}});
    rush.cheat("Check10", "Rush Marine", {{ab(8372, 209), full}});
    rush.cheat("Check11", "Rush Jet", {{ab(8371, 208), full}});

    e.nextColumn();
    Frame refills = e.frame("", "ReFills");
    refills.cheat("Check2", "Rain Flush", {{ab(8373, 210), full}});
    refills.cheat("Check3", "Dive Missile", {{ab(8376, 213), full}});
    refills.cheat("Check4", "Ring Boomerang", {{ab(8377, 214), full}});
    refills.cheat("Check5", "Drill Bomb", {{ab(8378, 215), full}});
    refills.cheat("Check6", "Dust Crusher", {{ab(8379, 216), full}});
    refills.cheat("Check7", "Pharaoh Shot", {{ab(8380, 217), full}});
    refills.cheat("Check8", "Flash Stopper", {{ab(8381, 218), full}});
    refills.cheat("Check9", "Skull Barrier", {{ab(8382, 219), full}});
    refills.cheat("Check12", "Wire Adapter", {{ab(8375, 212), full}});
    refills.cheat("Check13", "Balloon Adapter", {{ab(8374, 211), full}});
    refills.cheat("Check14", "Refill Energy", {{ab(8369, 206), fullEnergy}});

    e.writeOrder({"Check15", "Check16", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7",
                  "Check8", "Check9", "Check10", "Check11", "Check13", "Check12", "Check14"});
    return e.build();
}

EditorWindow* makeMegaMan5Nes(EditorDocument& document)
{
    EditorBuilder e(document, "Form13", "MegaMan 5");
    nintendoMegaManWindow(e);

    Frame counts = e.frame("", "Lives/ETanks/MTanks");
    counts.cheat("Check10", "9+ Lives", {{ab(8384, 221), ninePlus}});
    counts.cheat("Check13", "9+ Energy Tanks", {{ab(8382, 219), ninePlus}});
    counts.cheat("Check15", "9+ Mega Tanks", {{ab(8383, 220), ninePlus}});

    Frame rush = e.frame("", "Rush/Beat Items");
    rush.cheat("Check1", "Rush Coil", {{ab(8379, 216), full}});
    rush.cheat("Check11", "Rush Jet", {{ab(8380, 217), full}});
    rush.cheat("Check14", "Beat", {{ab(8381, 218), full}});

    e.nextColumn();
    Frame refills = e.frame("", "ReFills");
    refills.cheat("Check2", "Water Wave", {{ab(8370, 207), full}});
    refills.cheat("Check3", "Gyro Attack", {{ab(8371, 208), full}});
    refills.cheat("Check4", "Crystal Eye", {{ab(8372, 209), full}});
    refills.cheat("Check5", "Napalm Bomb", {{ab(8373, 210), full}});
    refills.cheat("Check6", "Power Stone", {{ab(8375, 212), full}});
    refills.cheat("Check7", "Gravity Hold", {{ab(8376, 213), full}});
    refills.cheat("Check8", "Charge Kick", {{ab(8377, 214), full}});
    refills.cheat("Check9", "Star Crash", {{ab(8378, 215), full}});
    refills.cheat("Check12", "Super Arrow", {{ab(8374, 211), full}});
    refills.cheat("Check16", "Refill Energy", {{ab(8369, 206), fullEnergy}});

    e.writeOrder({"Check10", "Check13", "Check15", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5",
                  "Check7", "Check8", "Check9", "Check11", "Check14", "Check12", "Check16"});
    return e.build();
}

EditorWindow* makeMegaMan6Nes(EditorDocument& document)
{
    EditorBuilder e(document, "Form14", "MegaMan 6");
    nintendoMegaManWindow(e);

    Frame counts = e.frame("", "Lives/Tanks");
    counts.cheat("Check11", "9+ Lives", {{ab(8362, 199), nine}});
    counts.cheat("Check13", "9+ Energy Tanks", {{ab(9890, 1727), nine}});

    Frame armor = e.frame("", "Armor");
    armor.cheat("Check1", "All Armors", each({ab(9877, 1714), ab(9878, 1715)}, full));

    e.nextColumn();
    Frame refills = e.frame("", "ReFills");
    refills.cheat("Check2", "Yamato Spear", {{ab(9866, 1703), fullWeapon6}});
    refills.cheat("Check3", "Wind Storm", {{ab(9867, 1704), fullWeapon6}});
    refills.cheat("Check4", "Blizzard Attack", {{ab(9868, 1705), fullWeapon6}});
    refills.cheat("Check5", "Flame Blast", {{ab(9869, 1706), fullWeapon6}});
    refills.cheat("Check6", "Plant Barrier", {{ab(9870, 1707), fullWeapon6}});
    refills.cheat("Check7", "Knight Chain", {{ab(9871, 1708), fullWeapon6}});
    refills.cheat("Check8", "Sliver Tomahawk", {{ab(9872, 1709), fullWeapon6}});
    refills.cheat("Check9", "Centaur Flash", {{ab(9873, 1710), fullWeapon6}});
    refills.cheat("Check12", "Beat", {{ab(9874, 1711), fullWeapon6}});
    // Kept as the game's table has it: the one position that is not 8163 apart
    // (1716 + 8163 would be 9879).
    refills.cheat("Check10", "Adapt Icon", {{ab(9897, 1716), full}});
    // So its Nesticle position holds no byte the game's memory has at that place;
    // the NESten one ($0696) does.
    e.offMap(StateLayout::A, {9897});

    e.writeOrder({"Check13", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7", "Check8",
                  "Check9", "Check12", "Check11", "Check10"});
    return e.build();
}

}
