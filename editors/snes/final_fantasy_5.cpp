#include "editors/snes/final_fantasy_5.h"

#include "core/editor_builder.h"

#include <vector>

// Final Fantasy 5 (ZSNES): tick boxes only, nothing read.
//
// The four characters are records 80 bytes apart from 4374. Maxing one writes,
// from its first byte: 99 at +0; 9999 (15, 39, low byte first) four times at +4
// to +11; 255 at four bytes from +34 (from +33 for Galuf/Cara).
//
// A Save writes in the order the boxes are declared, so "All Abilities" (255 at
// 5383) comes after the 5 that "All Jobs" leaves there.

namespace varnolith::editors {

namespace {

Writes maxStats(int b, int fourFrom)
{
    Writes writes{{b, 99}};
    for (int k = 0; k < 4; ++k) {
        writes.push_back({b + 4 + 2 * k, 15});
        writes.push_back({b + 5 + 2 * k, 39});
    }
    return join({writes, range(b + fourFrom, b + fourFrom + 3, 255)});
}

// The job values, one per job, written into each of four groups.
const std::vector<int> jobValues = {97, 113, 113, 49, 81, 80, 33, 65, 113, 113, 113,
                                    113, 96, 66, 67, 69, 84, 54, 54, 50, 19, 5};

// `count` job values at every second position from `first`.
Writes jobGroup(int first, size_t count)
{
    Writes writes;
    for (size_t k = 0; k < count; ++k)
        writes.push_back({first + 2 * int(k), jobValues[k]});
    return writes;
}

Writes allJobs()
{
    return join({
        range(5204, 5206, 255),
        jobGroup(5208, 22),
        jobGroup(5252, 22),
        jobGroup(5297, 22),               // one position later than the spacing of the first two
        jobGroup(5341, 21), {{5382, 5}, {5383, 5}}, // the last group ends on two 5s side by side
    });
}

} // namespace

EditorWindow* makeFinalFantasy5(EditorDocument& document)
{
    EditorBuilder e(document, "Form46", "Final Fantasy 5 v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame stats = e.frame("Frame1", "Character Stats");
    stats.cheat("Check1", "Hero (Max Stats)", maxStats(4374, 34));
    stats.cheat("Check2", "Lenna (Max Stats)", maxStats(4454, 34));
    stats.cheat("Check3", "Galuf/Cara (Max Stats)", maxStats(4534, 33)); // one byte earlier than the others
    stats.cheat("Check4", "Faris (Max Stats)", maxStats(4614, 34));

    Frame options = e.frame("Frame2", "Options");
    options.cheat("Check6", "All Jobs", allJobs());
    options.cheat("Check7", "Max GP", range(5467, 5469, 255));
    options.cheat("Check8", "All Magic", join({{{5474, 255}}, range(5476, 5496, 255)})); // 5475 is skipped
    options.cheat("Check9", "All Abilities", range(5383, 5463, 255));

    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
