#include "editors/snes/zelda_3.h"

#include "core/editor_builder.h"

// Zelda 3 (ZSNES): bombs, small keys and arrows are read on Load and written back
// first on Save; tick boxes give the items, hearts, magic, equipment, money,
// pendants, dungeon items and abilities. Hearts count in eighths (160 is twenty
// hearts); the money is two bytes, low byte first (231, 7 is 2023). The item bytes
// run from 65364 to 65388, with the bomb count at 65367 among them: "All Items"
// leaves that one to the bombs box.

namespace varnolith::editors {

namespace {

constexpr int fullHearts = 160;   // twenty hearts: the top and the hearts filled
constexpr int fullMagic = 128;
constexpr int levelFour = 4;      // the top sword; the best form of the first item
constexpr int levelThree = 3;     // the top shield
constexpr int levelTwo = 2;       // the top armour; the better form of an item
constexpr int threeBits = 7;      // all three pendants; the high byte of the top money
constexpr int levelOne = 1;       // an item simply owned
constexpr int moneyLowByte = 231; // 2023 = 7 * 256 + 231

constexpr int bombs = 65367;

} // namespace

EditorWindow* makeZelda3(EditorDocument& document)
{
    EditorBuilder e(document, "Form21", "Zelda 3: A Link to the Past v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label4"));

    Frame items = e.frame("", "Items");
    Frame headings = items.row();
    headings.label("", "Bombs");
    headings.label("", "Small Keys");
    headings.label("", "Arrows");
    Frame counts = items.row();
    counts.field("Text6", bombs, {}, "Bombs");
    counts.field("Text7", 65411, {}, "Small Keys");
    counts.field("Text8", 65419, {}, "Arrows");
    items.cheat("Check7", "Max Money", {{65396, moneyLowByte}, {65397, threeBits}});
    items.cheat("Check8", "All Pendants", {{65416, threeBits}});

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label4");

    e.nextColumn();
    Frame misc = e.frame("", "Miscellaneous");
    misc.cheat("Check1", "All Items",
               join({{{65364, levelFour}},
                     each({65365, 65376, 65379, 65383, 65384}, levelTwo),
                     each({65366, 65368, 65369, 65370, 65371, 65372, 65373, 65374, 65375, 65377, 65378, 65380, 65381,
                           65382, 65385, 65386, 65387, 65388},
                          levelOne)}));
    misc.cheat("Check2", "ReFill Hearts and Magic", {{65409, fullHearts}, {65410, fullMagic}});
    misc.cheat("Check3", "All Hearts and Magic", {{65408, fullHearts}});
    misc.cheat("Check4", "Max Sword Level", {{65389, levelFour}});
    misc.cheat("Check5", "Max Shield Level", {{65390, levelThree}});
    misc.cheat("Check6", "Max Armor Level", {{65391, levelTwo}});
    misc.cheat("Check9", "Dungeon Items", each({65401, 65403, 65405}, 255));
    misc.cheat("Check10", "Max Abilities", {{65421, 255}});

    // The three counts first, then the options; the armour comes before the shield.
    e.writeOrder({"Text6", "Text7", "Text8", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7",
                  "Check8", "Check9", "Check10"});
    return e.build();
}

}
