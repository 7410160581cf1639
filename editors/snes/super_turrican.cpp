#include "editors/snes/super_turrican.h"

#include "core/editor_builder.h"

// Super Turrican 1 and 2 (ZSNES) in one window: one file at a time, the game
// chosen by the command ("Load #1" and "Save #1" for the first game, "#2" for the
// second). Each game's lives are read on its Load and written back on its Save.
// A Save writes only to a file its own game's Load chose, so one game's positions
// never land in the other game's state.

namespace varnolith::editors {

EditorWindow* makeSuperTurrican(EditorDocument& document)
{
    EditorBuilder e(document, "Form20", "Super Turrican 1/2");
    e.dialog("CommonDialog", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("File Saved!"));
    e.layoutsByCommand();
    e.fileMenu({MenuCommand::load("load1", "Load #1", 1), MenuCommand::load("load2", "Load #2", 2),
                MenuCommand::save("save1", "Save #1", 1), MenuCommand::save("save2", "Save #2", 2)},
               ExitPlacement::OnMenuBar);

    const int maxExplodes = 99;
    const int fullEnergy = 12;

    e.forLayout(1);
    Frame game1 = e.frame("", "Super Turrican 1");
    game1.field("Text1", 4367, {}, "Lives (Super Turrican 1)");
    game1.cheat("Check1", "Max Explodes", {{4382, maxExplodes}});
    game1.cheat("Check2", "Refill Energy", {{4371, fullEnergy}});

    e.nextColumn();
    e.forLayout(2);
    Frame game2 = e.frame("", "Super Turrican 2");
    game2.field("Text2", 9563, {}, "Lives (Super Turrican 2)");
    game2.cheat("Check4", "Max Explodes", {{9565, maxExplodes}});
    game2.cheat("Check3", "Refill Energy", {{9559, fullEnergy}});
    return e.build();
}

}
