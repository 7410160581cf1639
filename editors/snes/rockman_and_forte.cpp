#include "editors/snes/rockman_and_forte.h"

#include "core/editor_builder.h"

// Rockman & Forte (ZSNES): the lives counter is read and written back; tick boxes
// fill the weapons and give items, all with 255. The weapons' energy lies at
// every second position from 6038 to 6052; "All Weapons" writes exactly the eight
// single weapons, in the order of their boxes. "ReFill Energy" ticks a box the
// user never sees, which fills the energy bar (28) at the next Save only.

namespace varnolith::editors {

namespace {

constexpr int full = 255;
constexpr int fullEnergy = 28;

// The weapons' energy, by weapon.
constexpr int iceWall = 6048;
constexpr int waveBurner = 6044;
constexpr int remoteMine = 6042;
constexpr int spreadDrill = 6038;
constexpr int tenguBlade = 6050;
constexpr int magicCard = 6046;
constexpr int copyVision = 6052;
constexpr int lightningBolt = 6040;

} // namespace

EditorWindow* makeRockmanAndForte(EditorDocument& document)
{
    EditorBuilder e(document, "Form7", "Rockman & Forte v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame lives = e.frame("", "Lives");
    lives.field("Text1", 6034);

    Frame extras = e.frame("", "Extras");
    extras.tickButton("Command1", "ReFill Energy", {"Check1"});
    extras.tickButton("Command2", "ReFill Weapons", {"Check11"});

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command4", "Load");
    controls.saveButton("Command3", "Save");
    controls.label("Label1");

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons / Items");
    weapons.cheat("Check3", "Ice Wall", {{iceWall, full}});
    weapons.cheat("Check4", "Wave Burner", {{waveBurner, full}});
    weapons.cheat("Check5", "Remote Mine", {{remoteMine, full}});
    weapons.cheat("Check6", "Spread Drill", {{spreadDrill, full}});
    weapons.cheat("Check7", "Tengu Blade", {{tenguBlade, full}});
    weapons.cheat("Check8", "Magic Card", {{magicCard, full}});
    weapons.cheat("Check9", "Copy Vision", {{copyVision, full}});
    weapons.cheat("Check10", "Lightning Bolt", {{lightningBolt, full}});
    weapons.cheat("Check11", "All Weapons",
                  each({iceWall, waveBurner, remoteMine, spreadDrill, tenguBlade, magicCard, copyVision, lightningBolt},
                       full));
    weapons.cheat("Check12", "Eddie(MM Only)", {{6058, full}});
    weapons.cheat("Check13", "Rush Search or Terble", {{6054, full}});
    weapons.cheat("Check14", "Beat Shield(MM Only)", {{6056, full}});
    // Not the three single items above.
    weapons.cheat("Check15", "All Items", range(6059, 6062, full));

    // The energy refill: written by the Save after "ReFill Energy", then unticked.
    e.hiddenCheat("Check1", "Check1", {{6211, fullEnergy}});

    // Lives first, then the refill; the single options in the game's own order,
    // the items and "All Weapons" last.
    e.writeOrder({"Text1", "Check1", "Check4", "Check10", "Check9", "Check8", "Check14", "Check3", "Check6", "Check5",
                  "Check7", "Check13", "Check12", "Check15", "Check11"});
    return e.build();
}

}
