#include "editors/snes/castlevania_4.h"

#include "core/editor_builder.h"

// Castlevania 4 (ZSNES): five tick boxes, nothing read.

namespace varnolith::editors {

EditorWindow* makeCastlevania4(EditorDocument& document)
{
    EditorBuilder e(document, "Form55", "Castlevania 4");
    e.fileMenu();
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame cheats = e.frame("Frame1", "");
    // The timer byte is written twice; the second write (99) is the one that stays.
    cheats.cheat("Check1", "Time (9:99)", {{8197, 9}, {8197, 99}});
    cheats.cheat("Check2", "Max Hearts", {{8198, 63}});
    cheats.cheat("Check3", "ReFill Health", {{8200, 255}});
    cheats.cheat("Check4", "Max Whip", {{3238, 2}});
    cheats.cheat("Check5", "Low Enemy Health", {{4507, 1}});

    e.area().picture("Picture1", QSize(131, 65), "Varnolith");
    return e.build();
}

}
