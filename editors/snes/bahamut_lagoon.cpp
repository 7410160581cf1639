#include "editors/snes/bahamut_lagoon.h"

#include "core/editor_builder.h"

// Bahamut Lagoon (ZSNES): tick boxes only, nothing read.
//
// "All Characters" and "All Dragons" max every record's hit points and skill
// points (9999: 15 then 39, low byte first), their maxima (2023: 231 then 7) and
// the level (99). Each box writes its values in groups, one value after the other,
// each at all of its positions in the order of the game's records; the position
// lists are the game's own and are kept as they are rather than derived from a
// record stride. Where both boxes write one position, they write the same value.

namespace varnolith::editors {

namespace {

constexpr int hpLow = 15;       // 9999 = 39 * 256 + 15
constexpr int hpHigh = 39;
constexpr int maximumLow = 231; // 2023 = 7 * 256 + 231
constexpr int maximumHigh = 7;
constexpr int topLevel = 99;

Writes allCharacters()
{
    return join({
        each({11545, 11547, 11865, 11867, 11929, 11931, 11993, 11995, 11801, 11803, 12953,
              12955, 12761, 12763, 13081, 13083, 11737, 11739, 12185, 12187, 13145, 13147,
              13273, 13275, 12057, 12059, 12121, 12123, 13209, 13211, 12633, 12635, 13401,
              13403, 13465, 13467, 12697, 12699, 65398, 65400, 65462, 65464, 11609, 11611},
             hpLow),
        each({11546, 11548, 11866, 11868, 11930, 11932, 11994, 11996, 11802, 11804, 12954,
              12956, 12762, 12764, 13082, 13084, 11738, 11740, 12186, 12188, 13146, 13148,
              13274, 13276, 12058, 12060, 12122, 12124, 13210, 13212, 12634, 12636, 13402,
              13404, 13466, 13468, 12698, 12700, 65399, 65401, 65463, 65465, 11610, 11612},
             hpHigh),
        // Two pairs more than the hit points: 11789/11791, and 13661/12663, whose
        // first half lies in a dragon's record (the dragons' box writes 231 there too)
        // while its second half has no partner at 12661. Kept as the game's list has them.
        each({11549, 11551, 11869, 11871, 11933, 11935, 11997, 11999, 11805, 11807, 12957, 12959,
              12765, 12767, 13085, 13087, 11789, 11791, 11741, 11743, 12189, 12191, 13149, 13151,
              13277, 13279, 13661, 12663, 12061, 12063, 12125, 12127, 13213, 13215, 12637, 12639,
              13405, 13407, 13469, 13471, 12701, 12703, 65402, 65404, 65466, 65468, 11613, 11615},
             maximumLow),
        // The same two extra pairs, one byte on: 11790/11792 and 13662/12664.
        each({11550, 11552, 11870, 11872, 11934, 11936, 11998, 12000, 11806, 11808, 12958, 12960,
              12766, 12768, 13086, 13088, 11790, 11792, 11742, 11744, 12190, 12192, 13150, 13152,
              13278, 13280, 13662, 12664, 12062, 12064, 12126, 12128, 13214, 13216, 12638, 12640,
              13406, 13408, 13470, 13472, 12702, 12704, 65403, 65405, 65467, 65469, 11614, 11616},
             maximumHigh),
        // Levels; 13782, 13654 and 13718 are dragons' levels as well.
        each({11542, 11862, 11926, 11990, 11798, 12950, 12758, 13078, 13782, 11734, 12182,
              13142, 13270, 13654, 12065, 12129, 13217, 12641, 13409, 13473, 12705, 13718,
              65396, 65460, 11606, 12694, 13206, 12119, 12054, 13998, 13462, 65395, 65459},
             topLevel),
    });
}

Writes allDragons()
{
    return join({
        each({13593, 13595, 13785, 13787, 13657, 13659, 13721, 13723}, hpLow),
        each({13594, 13596, 13786, 13788, 13658, 13660, 13722, 13724}, hpHigh),
        each({13597, 13599, 13789, 13791, 13661, 13663, 13725, 13727}, maximumLow),
        each({13598, 13600, 13790, 13792, 13662, 13664, 13726, 13728}, maximumHigh),
        each({13590, 13782, 13654, 13718}, topLevel),
    });
}

} // namespace

EditorWindow* makeBahamutLagoon(EditorDocument& document)
{
    EditorBuilder e(document, "Form23", "Bahamut Lagoon v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame battle = e.frame("Frame1", "In-Battle");
    battle.cheat("Check1", "All Characters get              Max HP,SP,Level", allCharacters());
    battle.cheat("Check2", "All Dragons get           Max HP,SP,Level", allDragons());

    Frame options = e.frame("Frame2", "Options");
    // Money in two places, three bytes each.
    options.cheat("Check3", "Max Money", each({18407, 18408, 18409, 35882, 35883, 35884}, 255));
    options.cheat("Check4", "Low Time", range(18404, 18406, 0));

    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
