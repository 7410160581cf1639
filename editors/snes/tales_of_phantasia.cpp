#include "editors/snes/tales_of_phantasia.h"

#include "core/editor_builder.h"

#include <QWidget>
#include <array>

// Tales of Phantasia (ZSNES): tick boxes and a period list, nothing read.
// Multi-byte amounts are stored low byte first: 15 then 39 is 9999, 255 then 255
// is 65535, and 127, 150, 152, 0 is 9999999.

namespace varnolith::editors {

namespace {

// The statistics of the five characters, written in this order when their box is
// ticked. Each character's record lies 256 positions after the one before, and
// every character's row 7, 8, 17 and 18 sit at record offsets +21, +25, +22 and
// +26 (two 9999 values, low byte first). An earlier table put the second
// character's rows 7 and 17, and the third character's four, one position too
// high: the third's row 18 then landed on row 22's position and left that
// statistic at 25359 instead of 9999. The marked cells follow the pattern.
struct StatRow {
    int value;
    std::array<int, 5> positions; // characters 1 to 5
};

constexpr StatRow characterStats[] = {
    {15, {30432, 30688, 30944, 31200, 31456}},
    {15, {30434, 30690, 30946, 31202, 31458}},
    {15, {30436, 30692, 30948, 31204, 31460}},
    {15, {30438, 30694, 30950, 31206, 31462}},
    {15, {30440, 30696, 30952, 31208, 31464}},
    {15, {30442, 30698, 30954, 31210, 31466}},
    {15, {30453, 30709, 30965, 31221, 31477}}, // 2 and 3 mended, see above
    {15, {30457, 30713, 30969, 31225, 31481}}, // 3 mended
    {15, {30469, 30725, 30981, 31237, 31493}},
    {15, {30474, 30730, 30986, 31242, 31498}},
    {39, {30433, 30689, 30945, 31201, 31457}},
    {39, {30435, 30691, 30947, 31203, 31459}},
    {39, {30437, 30693, 30949, 31205, 31461}},
    {39, {30439, 30695, 30951, 31207, 31463}},
    {39, {30441, 30697, 30953, 31209, 31465}},
    {39, {30443, 30699, 30955, 31211, 31467}},
    {39, {30454, 30710, 30966, 31222, 31478}}, // 2 and 3 mended
    {39, {30458, 30714, 30970, 31226, 31482}}, // 3 mended
    {39, {30470, 30726, 30982, 31238, 31494}},
    {39, {30475, 30731, 30987, 31243, 31499}},
    {99, {30444, 30700, 30956, 31212, 31468}},
    {99, {30459, 30715, 30971, 31227, 31483}},
    {99, {30464, 30720, 30976, 31232, 31488}},
    {99, {30465, 30721, 30977, 31233, 31489}},
};

Writes maxStats(int character)
{
    Writes writes;
    for (const StatRow& row : characterStats)
        writes.push_back({row.positions[character], row.value});
    return writes;
}

// Each enemy's record lies 256 positions after the one before; its hit points are
// two 16-bit values, set to 1 low bytes first.
Writes enemyHpOne(int enemy)
{
    const int hp = 36282 + 256 * enemy;
    return {{hp, 1}, {hp + 2, 1}, {hp + 1, 0}, {hp + 3, 0}};
}

// 9999999 as four bytes, low byte first.
Writes amount9999999(int first)
{
    return {{first, 127}, {first + 1, 150}, {first + 2, 152}, {first + 3, 0}};
}

} // namespace

EditorWindow* makeTalesOfPhantasia(EditorDocument& document)
{
    EditorBuilder e(document, "Form59", "Tales of Phantasia v2.0");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame stats = e.frame("", "Character Stats");
    for (int c = 0; c < 5; ++c)
        stats.cheat(QStringLiteral("Check%1").arg(c + 1), QStringLiteral("Character %1 Max Stats").arg(c + 1),
                    maxStats(c));

    Frame skills = e.frame("", "Skills");
    skills.cheat("Check6", "All Skills for Cless", range(31909, 31945, 1));
    skills.cheat("Check7", "All Skills for Mint", range(31946, 31963, 1));
    skills.cheat("Check8", "All Skills for Klarth", range(31978, 31989, 1));
    skills.cheat("Check9", "All Skills for Arche", range(32010, 32033, 1));

    e.nextColumn();
    Frame options = e.frame("", "Options");
    // Food is two 16-bit amounts (8344 and 8346), both set to 65535.
    options.cheat("Check10", "Max Food", {{8344, 255}, {8346, 255}, {8345, 255}, {8347, 255}});
    options.cheat("Check11", "9999999 Gold", amount9999999(8391));
    options.cheat("Check12", "Max Treasures", {{8615, 255}, {8616, 255}, {8617, 255}});
    options.cheat("Check13", "9999999 Battles", amount9999999(8272));
    // The period is taken from the text the list shows at Save; nothing shown, nothing written.
    ListChoice* period = options.combo("Combo1", {{"Past", 0}, {"Present", 1}, {"Future", 2}}, codeAt(8377),
                  {.mode = ListChoice::Mode::ShownText});
    period->widget()->setAccessibleName("Time Period"); // its frame is "Options"

    Frame enemies = e.frame("", "Enemy Stats");
    for (int k = 0; k < 4; ++k)
        enemies.cheat(QStringLiteral("Check%1").arg(14 + k), QStringLiteral("Enemy %1 HP = 1").arg(k + 1),
                      enemyHpOne(k));

    // The period is written between the gold and the treasures.
    e.writeOrder({"Check1", "Check2", "Check3", "Check4", "Check5",
                  "Check6", "Check7", "Check8", "Check9",
                  "Check10", "Check11", "Combo1", "Check12", "Check13",
                  "Check14", "Check15", "Check16", "Check17"});
    return e.build();
}

}
