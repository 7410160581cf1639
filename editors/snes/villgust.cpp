#include "editors/snes/villgust.h"

#include "core/editor_builder.h"

// Villgust (ZSNES): tick boxes only, nothing read.
// 9999 is stored low byte first, 15 then 39.

namespace varnolith::editors {

namespace {

// The nine characters' records are 64 bytes long and follow one another.
constexpr int firstRecord = 4885;
constexpr int recordLength = 64;

// A character's max statistics, in the order written, as offsets from the start
// of its record: five values of 63, then five values of 9999, low bytes first.
struct Stat {
    int offset;
    int value;
};

constexpr Stat maxStatsInRecord[] = {
    {0, 63},  {19, 63}, {20, 63}, {21, 63}, {22, 63},
    {3, 15},  {6, 15},  {12, 15}, {17, 15}, {26, 15},
    {4, 39},  {7, 39},  {13, 39}, {18, 39}, {27, 39},
};

Writes maxStats(int character)
{
    const int base = firstRecord + recordLength * character;
    Writes writes;
    for (const Stat& s : maxStatsInRecord)
        writes.push_back({base + s.offset, s.value});
    return writes;
}

} // namespace

EditorWindow* makeVillgust(EditorDocument& document)
{
    EditorBuilder e(document, "Form57", "Villgust v1.5");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame boxes = e.frame("", "");
    for (int c = 0; c < 9; ++c)
        boxes.cheat(QStringLiteral("Check%1").arg(c + 1), QStringLiteral("Character %1 Max Stats").arg(c + 1),
                    maxStats(c));
    // Two values of 9999, low bytes first.
    boxes.cheat("Check10", "Max GP", {{5460, 15}, {5462, 15}, {5461, 39}, {5463, 39}});
    return e.build();
}

}
