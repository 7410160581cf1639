#include "editors/nes/final_fantasy_2j.h"

#include "core/editor_builder.h"

// Final Fantasy II (Japanese, Nintendo), in Nesticle states: tick boxes only,
// nothing read; Save says "File Saved!" in the window.
//
// The four characters' records are 64 bytes apart from 265. Maxing a record
// writes 9999 (15, 39, low byte first) four times at +0 to +7, then 255 at +14
// to +16, +24 to +29 and one or two bytes after them, then 231 at one byte; the
// last two differ between the characters and are kept as the game's table gives
// them.
//
// The options write near the very start of the file, far from the character
// records (the boat at position 1, the airship at 5, abilities and money at 27
// to 31): kept as the game's table gives them.

namespace varnolith::editors {

namespace {

constexpr int firstRecord = 265;
constexpr int recordLength = 64;

// Character k's record; the characters differ in the offsets of the last 255s
// and of the 231.
Writes maxStats(int k, std::vector<int> lastFull, int top)
{
    const int c = firstRecord + recordLength * (k - 1);
    Writes writes;
    for (int i = 0; i < 4; ++i)
        writes.insert(writes.end(), {{c + 2 * i, 15}, {c + 2 * i + 1, 39}});
    writes = join({writes, range(c + 14, c + 16, 255), range(c + 24, c + 29, 255)});
    for (int offset : lastFull)
        writes.push_back({c + offset, 255});
    writes.push_back({c + top, 231});
    return writes;
}

} // namespace

EditorWindow* makeFinalFantasy2Japanese(EditorDocument& document)
{
    EditorBuilder e(document, "Form47", "Final Fantasy 2(Jap) v2.0");
    e.dialog("CommonDialog1", "Nesticle Files (*st?)|*st?");
    e.positionsOf(ClassicFormat::Nesticle);
    e.confirmWith(Confirmation::label("Label1"));

    Frame options = e.frame("Frame2", "Options");
    options.cheat("Check1", "Best Boat", {{1, 2}});    // the first byte of the file: see above
    options.cheat("Check2", "Best Airship", {{5, 4}}); // near the start of the file: see above
    options.cheat("Check3", "All Abilities", {{27, 255}, {28, 11}});
    options.cheat("Check4", "Max GP", each({29, 30, 31}, 255));

    Frame stats = e.frame("Frame1", "Character Stats");
    stats.cheat("Check5", "Character 1", maxStats(1, {34}, 40));
    stats.cheat("Check6", "Character 2", maxStats(2, {33}, 40));
    stats.cheat("Check7", "Character 3", maxStats(3, {33}, 40));
    stats.cheat("Check8", "Character 4", maxStats(4, {33, 34}, 39)); // one 255 more, the 231 one byte lower

    e.nextColumn();
    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
