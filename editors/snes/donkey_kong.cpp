#include "editors/snes/donkey_kong.h"

#include "core/editor_builder.h"

// Donkey Kong 1 to 3 (ZSNES): one column of tick boxes each, nothing read.
// 9999 is stored low byte first (15, 39); the banana counts of 2 and 3 are one
// binary-coded-decimal byte (153 reads 99). The "Gold" animal tokens of 1 are
// written as 3.

namespace varnolith::editors {

namespace {

Frame donkeyKongWindow(EditorBuilder& e)
{
    e.fileMenu();
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));
    return e.frame("Frame1", "");
}

} // namespace

EditorWindow* makeDonkeyKong1(EditorDocument& document)
{
    EditorBuilder e(document, "Form52", "Donkey Kong 1");
    Frame options = donkeyKongWindow(e);
    options.cheat("Check1", "9999 Lives", {{4505, 15}, {4506, 39}});
    options.cheat("Check2", "9999 Bananas", {{4511, 15}, {4512, 39}});
    options.cheat("Check3", "3 Letters", {{4515, 3}});
    options.cheat("Check4", "2 Gold Ostrichs", {{4502, 3}});
    options.cheat("Check5", "2 Gold Rhinos", {{4503, 3}});
    options.cheat("Check6", "2 Gold Sharks", {{4504, 3}});
    return e.build();
}

EditorWindow* makeDonkeyKong2(EditorDocument& document)
{
    EditorBuilder e(document, "Form53", "Donkey Kong 2");
    Frame options = donkeyKongWindow(e);
    options.cheat("Check1", "9999 Lives", {{5330, 15}, {5331, 39}});
    options.cheat("Check2", "99 Bananas", {{5503, 153}});
    options.cheat("Check3", "99 Gold Coins", {{5342, 99}});
    options.cheat("Check4", "3 Letters", {{5398, 3}});
    return e.build();
}

EditorWindow* makeDonkeyKong3(EditorDocument& document)
{
    EditorBuilder e(document, "Form54", "Donkey Kong 3");
    Frame options = donkeyKongWindow(e);
    options.cheat("Check1", "9999 Lives", {{4591, 15}, {4592, 39}});
    options.cheat("Check2", "99 Bananas", {{4589, 153}});
    options.cheat("Check3", "99 Sliver Coins", {{4579, 99}});
    options.cheat("Check4", "3 Letters", {{4593, 3}});
    return e.build();
}

}
