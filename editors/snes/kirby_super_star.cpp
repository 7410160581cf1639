#include "editors/snes/kirby_super_star.h"

#include "core/editor_builder.h"

#include <QWidget>


// Kirby's Super Star (ZSNES): nine tick boxes and two lists, nothing read.
// The racing score is 2023, low byte first (231, 7). The lists show their names
// alphabetically; the game's code for each name is unrelated to its place in the
// list. A list writes only once an entry has been picked since its "Enable" box
// last changed: ticking or unticking the box forgets the pick.

namespace varnolith::editors {

namespace {

constexpr int abilityPosition = 274900;
constexpr int helperPosition = 274902;

// Kirby's copy abilities, as the list shows them.
const std::vector<ListItem> abilities = {
    {"Beam", 2},
    {"Bomb", 11},
    {"Copy", 16},
    {"Cutter", 1},
    {"Fighter", 6},
    {"Fire", 9},
    {"Hammer", 18},
    {"Ice", 14},
    {"Jet", 7},
    {"Mike", 20},
    {"Mirror", 15},
    {"Ninja", 4},
    {"Parasol", 19},
    {"Plasma", 12},
    {"Stone", 10},
    {"Suplex", 17},
    {"Sword", 8},
    {"Wheel", 13},
    {"Wing", 5},
    {"Yoyo", 3},
};

// The helpers, as the list shows them.
const std::vector<ListItem> helpers = {
    {"BioSpark", 4},
    {"Birdon", 5},
    {"Blade Knight", 8},
    {"Bonkers", 18},
    {"Bugzzy", 17},
    {"Burning Leo", 9},
    {"Capsule-J", 7},
    {"Chilly", 14},
    {"Gim", 3},
    {"Kunckle Joe", 6},
    {"Parasol W.Dee", 19},
    {"Plasma Wisp", 12},
    {"Poppy Bros.Jr", 11},
    {"Rocky", 10},
    {"Simirror", 15},
    {"Sir Kibble", 1},
    {"T.A.C", 16},
    {"Waddle Doo", 2},
    {"Wheelie", 13},
};

// A heading, its "Enable" box beside it, and the list the box unlocks.
void choiceColumn(Frame& area, const QString& heading, const QString& enable, const QString& list,
                  const std::vector<ListItem>& items, int position)
{
    Frame top = area.row();
    top.label("", heading);
    top.enableBox(enable, "Enable", {list}, Frame::Forget::Choices);
    // What a screen reader says of the list, and what the cheat export names it.
    area.list(list, items, codeAt(position))->widget()->setAccessibleName(QString(heading).remove(':'));
}

} // namespace

EditorWindow* makeKirbysSuperStar(EditorDocument& document)
{
    EditorBuilder e(document, "Form35", "Kirby's Super Star v1.5");
    e.menuBarCommands("&Load", "&Save");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("File Saved!", "File Saved!"));

    Frame options = e.frame("", "Options");
    options.cheat("Check1", "Max Score", {{274603, 255}});
    options.cheat("Check2", "Max Lives", {{274607, 99}});
    options.cheat("Check3", "Max Kirby Energy", {{274609, 70}});
    options.cheat("Check4", "Max Helper Energy", {{274611, 48}});
    options.cheat("Check5", "Kirby Shots Star", {{274844, 2}});
    options.cheat("Check6", "All Items          (Tresure Hunt)", {{276552, 60}});
    options.cheat("Check7", "All Powers Gotten", {{276565, 19}});
    options.cheat("Check8", "Max Racing Score", {{276536, 231}, {276537, 7}});
    options.cheat("Check9", "Kirby Wins Race", {{276533, 255}});

    e.nextColumn();
    choiceColumn(e.area(), "Kirby:", "Check10", "List1", abilities, abilityPosition);
    e.nextColumn();
    choiceColumn(e.area(), "Helper:", "Check11", "List2", helpers, helperPosition);
    return e.build();
}

}
