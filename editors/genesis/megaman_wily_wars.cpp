#include "editors/genesis/megaman_wily_wars.h"

#include "core/editor_builder.h"

#include <QListWidget>

// MegaMan: The Wily Wars (Genecyst): the first three games and the Wily Tower
// share one lives counter, which Load shows and Save writes back first.
// Each weapon has two bytes: its energy at an odd position p and its "have" flag
// at p + 2; the next weapon follows 4 bytes on. The Wily Tower stage is written
// with 3 at 61168 after its code at 61170; the ice floor is one byte, 2 on, 0 off.

namespace varnolith::editors {

namespace {

constexpr int have = 1;
constexpr int fullEnergy = 28;

// `value` at every 4th position from `first` to `last`, ascending.
Writes everyWeapon(int first, int last, int value)
{
    Writes writes;
    for (int position = first; position <= last; position += 4)
        writes.push_back({position, value});
    return writes;
}

} // namespace

EditorWindow* makeMegaManWilyWars(EditorDocument& document)
{
    EditorBuilder e(document, "Form29", "MM:The Wily Wars v1.5");
    e.dialog("CommonDialog1", "Genecyst Files (*gs?)|*gs?");
    e.positionsOf(ClassicFormat::Genecyst);
    e.confirmWith(Confirmation::label("Label1"));
    // The weapon bytes are the first (high) bytes of 16-bit words whose value the
    // game keeps in the second: written where the Genecyst table has them, but never
    // into other emulators' memory by address.
    std::vector<int> weaponBytes;
    for (int position = 61369; position <= 61487; ++position)
        weaponBytes.push_back(position);
    e.offMap(StateLayout::A, weaponBytes);

    Frame lives = e.frame("Frame1", "Lives(MM1,2,3,WT)");
    lives.field("Text1", 61362, {}, "Lives");

    Frame weapons = e.frame("Frame2", "Weapons");
    weapons.cheat("Check1", "All Weapons (MM1)", everyWeapon(61371, 61395, have));
    weapons.cheat("Check2", "All Weapons (MM2)", everyWeapon(61399, 61443, have));
    weapons.cheat("Check3", "All Weapons (MM3)", everyWeapon(61447, 61487, have));

    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");

    e.nextColumn();
    Frame refill = e.frame("Frame4", "ReFill Weapons");
    refill.cheat("Check4", "All Weapons (MM1)", everyWeapon(61369, 61393, fullEnergy));
    // The second game's sixth weapon (energy at 61417) is left out of the refill,
    // while the "Weapons" box above sets its flag at 61419. Kept as it is.
    refill.cheat("Check5", "All Weapons (MM2)",
                 join({everyWeapon(61397, 61413, fullEnergy), everyWeapon(61421, 61441, fullEnergy)}));
    refill.cheat("Check6", "All Weapons (MM3)", everyWeapon(61445, 61485, fullEnergy));

    Frame tanks = e.frame("Frame5", "Energy Tanks");
    tanks.cheat("Check7", "Max E-Tanks (MM2)", {{61640, 4}});
    tanks.cheat("Check8", "Max E-Tanks (MM3)", {{61641, 99}});

    e.nextColumn();
    Frame tower = e.frame("Frame6", "Wily Tower");
    ListChoice* stages = tower.list("List1",
               {{"Wily Tower Stage 1", 60},
                {"Wily Tower Stage 2", 61},
                {"Wily Tower Stage 3", 62},
                {"Wily Tower Stage 4", 63},
                {"Wily Tower Stage 5", 64},
                {"Wily Tower Stage 6", 65},
                {"Wily Tower Final Stage", 66}},
               [](int stage) { return Writes{{61170, stage}, {61168, 3}}; });
    // Tall enough for the seven stages and no more.
    auto* list = static_cast<QListWidget*>(stages->widget());
    list->setFixedHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth() + 2);
    tower.cheat("Check9", "Max E-Tanks", {{61642, 99}});

    // Ticked together, the floor ends up without ice: "Disable" is written last.
    Frame fun = e.frame("Frame7", "Fun Codes");
    fun.cheat("Check10", "Enable Ice Floor", {{61171, 2}});
    fun.cheat("Check11", "Disable Ice Floor", {{61171, 0}});

    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8",
                  "List1", "Check9", "Check10", "Check11"});
    return e.build();
}

}
