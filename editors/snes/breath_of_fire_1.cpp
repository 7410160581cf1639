#include "editors/snes/breath_of_fire_1.h"

#include "core/editor_builder.h"

// Breath of Fire 1 (ZSNES): tick boxes only, nothing read; commands on the menu bar.
//
// The eight characters' records are 160 bytes apart from 7262. Maxing one writes
// 9999 (15, 39, low byte first) at +2, +4, +6 and +8, then 99 at its other
// statistics and, last, at the level byte at +0.
//
// Characters 2 to 8 join the party through records 160 bytes apart, character 2's
// at 7348: +14 gets c - 1 for character c; characters 2 to 4 also get 3 and 2 at
// +0 and +1, characters 5 to 8 get 1 at +0.

namespace varnolith::editors {

namespace {

constexpr int firstStats = 7262;
constexpr int firstMember = 7348; // the record of character 2
constexpr int recordLength = 160;

Writes maxStats(int character)
{
    const int s = firstStats + recordLength * (character - 1);
    return join({
        each({s + 2, s + 4, s + 6, s + 8}, 15),
        each({s + 3, s + 5, s + 7, s + 9}, 39),
        each({s + 12, s + 13, s + 14, s + 15, s + 16, s + 17, s + 18, s + 19, s + 21, s + 23, s + 24, s + 25, s},
             99),
    });
}

Writes joins(int character)
{
    const int r = firstMember + recordLength * (character - 2);
    if (character <= 4)
        return {{r, 3}, {r + 1, 2}, {r + 14, character - 1}};
    return {{r, 1}, {r + 14, character - 1}};
}

} // namespace

EditorWindow* makeBreathOfFire1(EditorDocument& document)
{
    EditorBuilder e(document, "Form56", "Breath of Fire 1 v2.0");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame stats = e.frame("Frame1", "");
    for (int k = 1; k <= 8; ++k)
        stats.cheat(QStringLiteral("Check%1").arg(k), QStringLiteral("Character %1 Max Stats").arg(k), maxStats(k));

    e.nextColumn();
    Frame misc = e.frame("Frame2", "");
    misc.cheat("Check9", "Add Warp Locations", {{23604, 63}, {23605, 66}, {23606, 15}});
    misc.cheat("Check10", "All Dragons and Old Nina",
               {{24754, 255}, {24755, 255}, {24726, 255}, {24727, 255}, {7122, 255}, {7123, 255}});
    misc.cheat("Check11", "Enable Karn Forms", {{23620, 128}});
    misc.cheat("Check19", "Gobi's Tech above land", {{6645, 5}});
    e.messageWhenTicked("Check19", "If your not in battle uncheck this or if your using this to "
                                   "transform with Karn then leave it checked");

    Frame members = e.frame("Frame3", "Enable Character?").row();
    for (int c = 2; c <= 8; ++c)
        members.cheat(QStringLiteral("Check%1").arg(10 + c), QString::number(c), joins(c));

    e.area().picture("Picture1", QSize(131, 65), "Varnolith");

    // Character 4 joins before character 3; the special technique comes last.
    e.writeOrder({"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9",
                  "Check10", "Check11", "Check12", "Check14", "Check13", "Check15", "Check16", "Check17",
                  "Check18", "Check19"});
    return e.build();
}

}
