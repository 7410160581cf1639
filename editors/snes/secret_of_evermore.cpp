#include "editors/snes/secret_of_evermore.h"

#include "core/editor_builder.h"

// Secret of Evermore (ZSNES): tick boxes only, nothing read.
// Amounts of two bytes are stored low byte first: 15 then 39 is 9999, 231 then 3
// is 999. The boy's and the dog's hit points are kept twice, in the character's
// record and in a copy further on; both low bytes are written before both high
// bytes.

namespace varnolith::editors {

namespace {

constexpr int level = 99;
constexpr int item = 255;

// 9999 at `low` and the position after it.
Writes max9999(int low)
{
    return {{low, 15}, {low + 1, 39}};
}

// 999 in the record at `record` and in its copy at `copy`.
Writes hitPoints999(int record, int copy)
{
    return {{record, 231}, {copy, 231}, {record + 1, 3}, {copy + 1, 3}};
}

} // namespace

EditorWindow* makeSecretOfEvermore(EditorDocument& document)
{
    EditorBuilder e(document, "Form25", "Secret of Evermore v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame boy = e.frame("", "The Boy");
    boy.cheat("Check1", "Max Level (99)", {{5732, level}});
    boy.cheat("Check2", "Hit Points (999)", hitPoints999(5705, 23239));
    boy.cheat("Check3", "Max Attack (9999)", max9999(5715));
    boy.cheat("Check4", "Max Defense (9999)", max9999(5717));
    boy.cheat("Check5", "Max Magic Defense (9999)", max9999(5719));
    boy.cheat("Check6", "Max Evade% (9999)", max9999(5721));
    boy.cheat("Check7", "Max Hit% (9999)", max9999(5723));

    // The dog's boxes are numbered from the bottom up.
    Frame dog = e.frame("", "The Dog");
    dog.cheat("Check16", "Max Level (99)", {{5806, level}});
    dog.cheat("Check15", "Hit Points (999)", hitPoints999(5779, 23413));
    dog.cheat("Check14", "Max Attack (9999)", max9999(5789));
    dog.cheat("Check13", "Max Defense (9999)", max9999(5791));
    dog.cheat("Check12", "Max Magic Defense (9999)", max9999(5793));
    dog.cheat("Check11", "Max Evade% (9999)", max9999(5795));
    dog.cheat("Check10", "Max Hit% (9999)", max9999(5797));

    e.nextColumn();
    Frame money = e.frame("", "Equipment and Money");
    // Items and equipment lie in three runs, written in this order (75 bytes).
    money.cheat("Check24", "All Items and Equipment",
                join({range(12081, 12123, item), range(12073, 12080, item), range(12588, 12611, item)}));
    money.cheat("Check17", "Max Talons (9999)", max9999(5850));
    money.cheat("Check18", "Max Jewels (9999)", max9999(5853));
    money.cheat("Check19", "Max Gold Money (9999)", max9999(5856));
    money.cheat("Check20", "Max Credits (9999)", max9999(5859));

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
