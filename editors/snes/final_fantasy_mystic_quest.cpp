#include "editors/snes/final_fantasy_mystic_quest.h"

#include "core/editor_builder.h"

// Final Fantasy Mystic Quest (ZSNES): tick boxes only, nothing read. The two
// players' records are laid out differently, so each is written out in full, in
// the game's order.

namespace varnolith::editors {

namespace {

Writes player1()
{
    return join({
        {{7204, 41}},
        {{7208, 15}, {7209, 21}, {7210, 15}, {7211, 21}},
        range(7212, 7217, 255),
        range(7222, 7225, 255),
        range(7226, 7229, 127),
        {{7236, 99}},
        each({7237, 7239, 7241, 7242}, 255),
        {{7243, 128}},
        range(7244, 7245, 255),
        {{7252, 99}, {7252, 255}}, // written twice; 255 stays
    });
}

Writes player2()
{
    return join({
        {{7331, 41}},
        {{7335, 15}, {7337, 21}, {7339, 15}, {7340, 21}}, // not evenly spaced
        range(7341, 7345, 255),
        each({7363, 7365, 7367, 7369, 7370}, 255),
        {{7371, 128}},
        range(7372, 7373, 255),
        {{7380, 99}},
    });
}

} // namespace

EditorWindow* makeFinalFantasyMysticQuest(EditorDocument& document)
{
    EditorBuilder e(document, "Form44", "Final Fantasy Mystic Quest v1.0");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame options = e.frame("Frame1", "Options");
    options.cheat("Check1", "Max GP", range(6808, 6811, 255));
    options.cheat("Check2", "Player 1 (ALL STATS)", player1());
    options.cheat("Check3", "Player 2 (ALL STATS)", player2());

    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
