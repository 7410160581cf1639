/*
 * Builds the Final Fantasy 3 editor window for ZSNES files. A table of characters drives one stat
 * tick box each, through a helper that lays out a level byte and 999 pairs from each block's
 * start. A second column holds party-value boxes that write fixed bytes, and a controls frame
 * holds Load, Save and the confirmation label.
 */
#include "editors/snes/final_fantasy_3.h"

#include "core/editor_builder.h"

// Final Fantasy 3 (ZSNES): maximum statistics of sixteen characters and a few
// party values; nothing read.

namespace varnolith::editors {

namespace {

// A character's block from its first position: the level 99, then `pairs` values
// of 999 stored low byte first (231, 3).
Writes maxStats(int first, int pairs)
{
    // The level comes first, then each pair fills the next two positions: first 8769 with 4 pairs
    // writes 231 and 3 alternately over 8770 to 8777, nine bytes in all.
    Writes writes{{first, 99}};
    for (int k = 0; k < pairs; ++k) {
        writes.push_back({first + 1 + 2 * k, 231});
        writes.push_back({first + 2 + 2 * k, 3});
    }
    return writes;
}

// One row per stat box: its widget name, its caption and where and how long its block is.
struct Character {
    const char* box;
    const char* caption;
    int first; // the blocks are not evenly spaced
    int pairs;
};

const Character characters[] = {
    {"Check1", "Terra (Max Stats)", 8732, 3}, // seven bytes, not nine
    {"Check2", "Locke (Max Stats)", 8769, 4},
    {"Check3", "Cyan (Max Stats)", 8806, 4},
    {"Check4", "Shadow (Max Stats)", 8842, 4},
    {"Check5", "Edgar (Max Stats)", 8880, 4},
    {"Check6", "Sabin (Max Stats)", 8917, 4},
    {"Check7", "Celes (Max Stats)", 8954, 4},
    {"Check8", "Strago (Max Stats)", 8990, 4},
    {"Check9", "Relm (Max Stats)", 9028, 4},
    {"Check10", "Setzer (Max Stats)", 9065, 4},
    {"Check11", "Mog (Max Stats)", 9102, 4},
    {"Check12", "Gau (Max Stats)", 9139, 4},
    {"Check13", "Gogo (Max Stats)", 9176, 4},
    {"Check14", "Umaro (Max Stats)", 9212, 4},
    {"Check15", "Leo (Max Stats)", 9250, 4},
    {"Check16", "Kefka (Max Stats)", 9288, 4},
};

} // namespace

EditorWindow* makeFinalFantasy3(EditorDocument& document)
{
    EditorBuilder e(document, "Form45", "Final Fantasy 3 v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame stats = e.frame("Frame1", "Character Stats");
    for (const Character& c : characters)
        stats.cheat(c.box, c.caption, maxStats(c.first, c.pairs));

    e.nextColumn();
    Frame options = e.frame("Frame2", "Options");
    // Ranges include both ends, so this writes 255 at the four bytes 9332 to 9335.
    options.cheat("Check17", "Max GP Points", range(9332, 9335, 255));
    options.cheat("Check18", "Max Steps Taken", range(9338, 9339, 255));
    options.cheat("Check20", "All Espers", {{9853, 255}});
    options.cheat("Check22", "Best Airship", {{10955, 6}});
    options.cheat("Check23", "Max Coarl", {{11235, 99}});
    // Also four bytes, 15177 to 15180.
    options.cheat("Check24", "Max EXP Won", range(15177, 15180, 255));
    options.cheat("Check25", "Max Gold Won", range(15186, 15189, 255));

    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
