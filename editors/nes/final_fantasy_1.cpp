#include "editors/nes/final_fantasy_1.h"

#include "core/editor_builder.h"

// Final Fantasy (Nintendo), in Nesticle states: tick boxes only, nothing read.
//
// The four characters' records are 64 bytes apart from 267. Maxing a record
// writes 2023 (231, 7, low byte first) at +0 and +2 (the hit points and their
// maximum) and 99 at +6 to +10 and +22 to +24. The gold is three bytes, low byte
// first: 63, 66, 15 is 999999.

namespace varnolith::editors {

namespace {

constexpr int firstRecord = 267;
constexpr int recordLength = 64;
constexpr int owned = 1;
constexpr int most = 99;

Writes maxStats(int k)
{
    const int c = firstRecord + recordLength * (k - 1);
    return join({
        each({c, c + 2}, 231),
        each({c + 1, c + 3}, 7),
        range(c + 6, c + 10, most),
        range(c + 22, c + 24, most),
    });
}

} // namespace

EditorWindow* makeFinalFantasy1(EditorDocument& document)
{
    EditorBuilder e(document, "Form75", "Final Fantasy 1");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "Nesticle Files (*.st?)|*.st?");
    e.positionsOf(ClassicFormat::Nesticle);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame stats = e.frame("Frame1", "Max Character Stats");
    for (int k = 1; k <= 4; ++k)
        stats.cheat(QStringLiteral("Check%1").arg(k), QStringLiteral("Character #%1 Max Stats").arg(k), maxStats(k));

    Frame options = e.frame("Frame2", "Options");
    options.cheat("Check5", "All Items and Maxed", join({range(34, 54, owned), range(55, 60, most)}));
    options.cheat("Check6", "999999 Gold", {{29, 63}, {30, 66}, {31, 15}});
    return e.build();
}

}
