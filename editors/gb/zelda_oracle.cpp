#include "editors/gb/zelda_oracle.h"

#include "core/editor_builder.h"

// The two Oracle games (REW): tick boxes in two columns of one frame; nothing read,
// and the file name plays no part. Options with the same caption use different
// positions in the two games.

namespace varnolith::editors {

namespace {

Frame oracleWindow(EditorBuilder& e)
{
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "REW Files (*st?)|*st?");
    e.positionsOf(ClassicFormat::Rew);
    e.confirmWith(Confirmation::message("!File Saved!"));
    return e.frame("", "");
}

} // namespace

EditorWindow* makeZeldaOracleOfSeasons(EditorDocument& document)
{
    EditorBuilder e(document, "Form66", "The Legend of Zelda: The Oracle of Seasons");
    Frame f = oracleWindow(e);
    f.cheat("Check1", "All Items", join({each({10508, 10507, 10510, 10511, 10512}, 255), {{10542, 153}}}));
    f.cheat("Check2", "All 4 Heart Pieces", {{10520, 4}});
    f.cheat("Check3", "Max Hearts", {{10519, 64}});
    f.cheat("Check4", "ReFill Hearts", {{10518, 64}});
    f.cheat("Check5", "Max Rupee", {{10521, 99}});
    f.nextColumn();
    f.cheat("Check6", "All Essences", {{10543, 255}});
    // The ring box the menu shows: the text must be exactly an entry; the user may type.
    f.combo("Combo1", {{"L-1", 1}, {"L-2", 2}, {"L-3", 3}}, codeAt(10559),
            {.mode = ListChoice::Mode::ShownText, .editable = true, .text = "Ring Box"});
    f.cheat("Check7", "Enable Menu", {{10559, 4}});
    f.cheat("Check8", "Disable Menu", {{10559, 1}});
    // The ring box byte lies at C6CB of the game's memory by these positions,
    // where the game keeps its ring box level at C6C6: which is meant is not known.
    e.offMap(StateLayout::A, {10559});
    // The menu byte is written by both boxes and then the ring box: the last write stays.
    e.writeOrder({"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Combo1"});
    return e.build();
}

EditorWindow* makeZeldaOracleOfAges(EditorDocument& document)
{
    EditorBuilder e(document, "Form67", "The Legend of Zelda: The Oracle of Ages");
    Frame f = oracleWindow(e);
    f.cheat("Check1", "All Items", join({each({10515, 10516, 10518, 10519, 10520, 10521}, 255), {{10545, 99}}}));
    f.cheat("Check2", "All 4 Heart Pieces", {{10528, 4}});
    f.cheat("Check3", "Max Hearts", {{10526, 64}});
    f.cheat("Check4", "ReFill Hearts", {{10527, 64}});
    f.cheat("Check5", "Max Rupee", {{10529, 99}});
    f.nextColumn();
    f.cheat("Check6", "All Ages", {{10547, 255}});
    f.cheat("Check7", "5 Ring Boxes", range(10554, 10558, 255));
    return e.build();
}

}
