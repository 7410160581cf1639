#include "editors/snes/final_fantasy_2.h"

#include "core/editor_builder.h"

// Final Fantasy 2 (ZSNES): tick boxes only. Load reads the two bytes at 8986 and
// 8987, which "Airship" copies to 9022 and 9021 at Save; nothing the user sees
// changes on Load.
//
// The five party slots are records 64 bytes apart from 7190. Maxing one writes,
// from its first byte: 99 at +0; 9999 (15, 39, low byte first) four times at +5
// to +12; 255 at +13 to +17 and at +53 to +56.
//
// A Save writes in the order the boxes are declared. The game also keeps two
// further vehicle flags (9001 and 9012, each 1) between "Vehicle" and
// "Hovercraft"; the window offers no boxes for them, so they are never written.

namespace varnolith::editors {

namespace {

constexpr int firstSlot = 7190;
constexpr int slotLength = 64;

Writes maxStats(int slot)
{
    const int b = firstSlot + slotLength * slot;
    Writes writes{{b, 99}};
    for (int k = 0; k < 4; ++k) {
        writes.push_back({b + 5 + 2 * k, 15});
        writes.push_back({b + 6 + 2 * k, 39});
    }
    return join({writes, range(b + 13, b + 17, 255), range(b + 53, b + 56, 255)});
}

} // namespace

EditorWindow* makeFinalFantasy2(EditorDocument& document)
{
    EditorBuilder e(document, "Form48", "Final Fantasy 2 v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    // Carried from Load to Save, never shown.
    HiddenHolder* text1 = e.holder("Text1", 8986);
    HiddenHolder* text2 = e.holder("Text2", 8987);

    Frame stats = e.frame("Frame1", "Character Stats");
    for (int n = 1; n <= 5; ++n)
        stats.cheat(QStringLiteral("Check%1").arg(n), QStringLiteral("Character %1(Max Stats)").arg(n),
                    maxStats(n - 1));

    Frame options = e.frame("Frame2", "Options");
    options.cheat("Check6", "All Cecil Magic", range(8563, 8611, 255));
    options.cheat("Check7", "All Rydia Magic", range(8612, 8682, 255));
    options.cheat("Check8", "All Tellah Magic", range(8684, 8731, 255)); // 8683 is not written
    options.cheat("Check9", "All Rosa Magic", range(8732, 8755, 255));
    options.cheat("Check10", "All FuSoYa Magic", range(8804, 8851, 255));
    options.cheat("Check11", "Max GP", join({range(8884, 8886, 255), {{8984, 6}}}));
    options.cheat("Check12", "Vehicle", {{8998, 1}});
    options.cheat("Check15", "Hovercraft", {{9016, 1}});
    // The bytes read at Load, crossed over: 8987 goes to 9021, 8986 to 9022.
    options.cheat("Check16", "Airship", {{9020, 1}}, {{9021, text2}, {9022, text1}});

    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

}
