#include "editors/snes/chrono_trigger.h"

#include "core/editor_builder.h"

#include <QCheckBox>
#include <array>

// Chrono Trigger (ZSNES): tick boxes only, nothing read.
//
// The seven party members' statistics are records 80 bytes apart, in the game's
// own order (Chrono, Marle, Lucca, Robo, Frog, Ayla, Magus), which is not the
// order of the tick boxes. Maxing a record writes, relative to its first byte:
// 99 at +4, +6 and +15; 2023 (231, 7, low byte first) at +0 and at +2; and 255
// at +8 to +14. Chrono's first group is written +15 first.
//
// A Save writes in the order the boxes are declared: the seven members by tick
// box, then the miscellaneous boxes. "All Items" has no writes.

namespace varnolith::editors {

namespace {

constexpr int firstRecord = 12823;
constexpr int recordLength = 80;

struct Member {
    const char* box;
    const char* caption;
    int record;                                 // place in the game's order of records
    std::array<int, 3> firstGroup = {4, 6, 15}; // offsets of the first group, in write order
};

// In the order of the tick boxes, which is also the order of writing.
const Member members[] = {
    {"Check1", "Max Chrono's Stats", 0, {15, 4, 6}},
    // Marle's level and MP get 99 like everyone's; an earlier table had 9 there,
    // which set her level to 9 instead of raising it.
    {"Check2", "Max Marle's Stats", 1},
    {"Check3", "Max Lucca's Stats", 2},
    {"Check4", "Max Ayla's Stats", 5},
    {"Check5", "Max Frog's Stats", 4},
    {"Check6", "Max Robo's Stats", 3},
    {"Check7", "Max Magus's Stats", 6},
};

Writes maxStats(const Member& m)
{
    const int b = firstRecord + recordLength * m.record;
    const auto [g1, g2, g3] = m.firstGroup;
    return join({
        each({b + g1, b + g2, b + g3}, 99),
        each({b + 0, b + 2}, 231),
        each({b + 1, b + 3}, 7),
        range(b + 8, b + 14, 255),
    });
}

} // namespace

EditorWindow* makeChronoTrigger(EditorDocument& document)
{
    EditorBuilder e(document, "Form31", "Chrono Trigger v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame stats = e.frame("Frame1", "Stats");
    for (const Member& m : members)
        stats.cheat(m.box, m.caption, maxStats(m));

    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");

    e.nextColumn();
    Frame misc = e.frame("Frame2", "Miscellaneous");
    misc.cheat("Check8", "Max Money", {{14439, 255}, {14440, 255}});
    misc.cheat("Check9", "Max Points", {{68710, 200}});
    misc.cheat("Check10", "All Magic",
               join({range(13387, 13393, 255), range(13394, 13408, 224), range(13409, 13418, 128)}));
    // Shown greyed and never ticked; it has no writes at all.
    misc.tickBox("Check11", "All Items")->setEnabled(false);
    misc.cheat("Check12", "Max Bike Race Points", {{3990, 255}});
    misc.cheat("Check13", "Max Cats", {{68711, 255}});
    misc.cheat("Check14", "Max Poyozos", {{68721, 255}});
    misc.cheat("Check15", "Max Clones", {{68722, 255}});
    misc.cheat("Check16", "Max Cat Food", {{68723, 255}});
    misc.cheat("Check17", "All Portals", {{68794, 7}});
    misc.cheat("Check18", "Special Items", {{68882, 255}});
    misc.cheat("Check19", "Castle Repairs(All)", {{69043, 255}});
    return e.build();
}

}
