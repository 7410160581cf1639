#include "editors/snes/star_ocean.h"

#include "core/editor_builder.h"

#include <array>

// Star Ocean (ZSNES): tick boxes only, nothing read.
// Two-byte amounts are stored low byte first: 15 then 39 is 9999, 231 then 7 is 2023.

namespace varnolith::editors {

namespace {

// The four characters' records start 256 positions apart (32835, 33091, 33347,
// 33603), but a few bytes sit nearer or further in some records than the step
// says; `shift` holds that difference per character.
constexpr int recordLength = 256;

struct StatRow {
    int value;
    int position;                  // in the first character's record
    std::array<int, 4> shift = {}; // characters #1 to #4
};

// In the order written: four values of 9999 (low bytes first), the level, then
// six values of 2023 (low bytes first).
constexpr StatRow stats[] = {
    {15, 32835},
    {15, 32839},
    {15, 32841},
    {15, 32843},
    {39, 32836},
    {39, 32840},
    {39, 32842},
    {39, 32844},
    {99, 32847, {0, 0, 1, 1}},
    {231, 32848, {0, 0, 1, 1}},
    {231, 32856, {0, -2, -1, -1}},
    {231, 32866},
    {231, 32872},
    {231, 32878},
    {231, 32975},
    {7, 32849, {0, 0, 1, 1}},
    {7, 32857, {0, -2, -1, -1}},
    {7, 32867},
    {7, 32873},
    {7, 32879},
    {7, 32976},
};

Writes maxStats(int character)
{
    Writes writes;
    for (const StatRow& row : stats)
        writes.push_back({row.position + recordLength * character + row.shift[character], row.value});
    return writes;
}

} // namespace

EditorWindow* makeStarOcean(EditorDocument& document)
{
    EditorBuilder e(document, "Form72", "Star Ocean");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame characters = e.frame("", "Character Stats");
    for (int c = 0; c < 4; ++c)
        characters.cheat(QStringLiteral("Check%1").arg(c + 1), QStringLiteral("Character #%1 Max Stats").arg(c + 1),
                         maxStats(c));

    Frame options = e.frame("", "Options");
    options.cheat("Check5", "Max Money", range(3719, 3726, 255));
    options.cheat("Check6", "Max Battles", {{3823, 255}, {3824, 255}});
    return e.build();
}

}
