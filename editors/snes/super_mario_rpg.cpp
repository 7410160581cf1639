#include "editors/snes/super_mario_rpg.h"

#include "core/editor_builder.h"

// Super Mario RPG (ZSNES): tick boxes only, nothing read.
// Two-byte amounts are stored low byte first: 231 then 7 is 2023, 15 then 39 is 9999.

namespace varnolith::editors {

namespace {

// The booster password shown in its box's caption, one character code a byte.
Writes password(int first, const char* letters)
{
    Writes writes;
    for (int k = 0; letters[k] != '\0'; ++k)
        writes.push_back({first + k, static_cast<unsigned char>(letters[k])});
    return writes;
}

// A party member's max statistics: fifteen bytes from the member's first position
// on: the level, 2023 twice (hit points and their maximum), five values of 99,
// 9999, and three of 255.
Writes maxStats(int first)
{
    const int values[] = {99, 231, 7, 231, 7, 99, 99, 99, 99, 99, 15, 39, 255, 255, 255};
    Writes writes;
    for (int k = 0; k < 15; ++k)
        writes.push_back({first + k, values[k]});
    return writes;
}

} // namespace

EditorWindow* makeSuperMarioRpg(EditorDocument& document)
{
    EditorBuilder e(document, "Form36", "Super Mario RPG v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame options = e.frame("", "Options");
    options.cheat("Check1", "Max Coins", {{132291, 231}, {132292, 7}});
    options.cheat("Check2", "Max Frog Coins", {{132295, 231}, {132296, 7}});
    // The blanks are part of the caption: they put the password on a line of its own.
    options.cheat("Check3", "Booster Password             (tearmats)", password(132297, "tearmats"));
    options.cheat("Check4", "99 Super Jumps", {{132308, 99}});
    options.cheat("Check5", "Max Score", range(267812, 267815, 255));
    options.cheat("Check6", "Never Died", {{267822, 0}});
    options.cheat("Check7", "Max Shells", {{267823, 99}});
    options.cheat("Check8", "Max Mida Coins", {{281951, 231}, {281952, 7}});
    options.cheat("Check9", "Max Flowers          (Booster Race)", {{282086, 99}});
    options.cheat("Check10", "All 7 Stars", {{282122, 7}});
    options.cheat("Check11", "99 Fireworks Bought", {{282142, 99}});

    e.nextColumn();
    // The members' records are not in the order of the boxes.
    Frame stats = e.frame("", "Stats");
    stats.cheat("Check12", "Mario Max Stats", maxStats(132116));
    stats.cheat("Check13", "Mallow Max Stats", maxStats(132196));
    stats.cheat("Check14", "Geno Max Stats", maxStats(132176));
    stats.cheat("Check15", "Bowser Max Stats", maxStats(132156));
    stats.cheat("Check16", "Toadstool Max Stats", maxStats(132135));

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
