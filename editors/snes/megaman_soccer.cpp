#include "editors/snes/megaman_soccer.h"

#include "core/editor_builder.h"

#include <QCheckBox>

// MegaMan Soccer (ZSNES): the two scores of a match, read on Load and written
// back on Save, and a player who plays as Wily (character 20).

namespace varnolith::editors {

EditorWindow* makeMegaManSoccer(EditorDocument& document)
{
    EditorBuilder e(document, "Form63", "MegaMan Soccer");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    const int wily = 20;
    Frame scores = e.frame("", "Scores");
    scores.field("Text1", 5840, {}, "First score");
    scores.field("Text2", 5872, {}, "Second score");
    Frame asWily = e.frame("", "Play as Wily");
    // Accessible names that say what the boxes do, for screen readers and cheat files.
    asWily.cheat("Check1", "Player 1", {{5408, wily}})->setAccessibleName("Player 1 Plays as Wily");
    asWily.cheat("Check2", "Player 2", {{5448, wily}})->setAccessibleName("Player 2 Plays as Wily");
    return e.build();
}

}
