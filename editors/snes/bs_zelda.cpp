#include "editors/snes/bs_zelda.h"

#include "core/editor_builder.h"

#include <QWidget>

// BS Zelda (ZSNES): twenty-five tick boxes and one drop-down list, nothing read.
// Items of which the game knows two grades (boomerang, ring) share their byte:
// when both boxes are ticked the better grade, written later, stays. The rupees
// are 999, low byte first (231, 3).
//
// The confirmation is shown once every byte is written, while the file is still
// open; the file is closed when the user has dismissed it.

namespace varnolith::editors {

namespace {

// What the drop-down writes at the jar byte for each entry.
const std::vector<ListItem> jars = {
    {"Map", 3},
    {"Blue Jar", 1},
    {"Red Jar", 2},
};

} // namespace

EditorWindow* makeBsZelda(EditorDocument& document)
{
    EditorBuilder e(document, "Form51", "BS Zelda - FINAL");
    e.fileMenu();
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::messageWhileOpen("!File Saved!"));

    Frame items = e.frame("Frame1", "");
    items.cheat("Check1", "Max Small Keys", {{32844, 99}});
    items.cheat("Check2", "Max Bombs", {{32822, 99}});
    items.cheat("Check3", "Enable Red Arrows", {{32823, 1}});
    items.cheat("Check4", "Enable Blue Arrows", {{32836, 2}});
    items.cheat("Check5", "Enable Compasses(D)", {{32838, 255}});
    // The maps share their byte with the candle below: ticked together, the
    // candle's 2 overwrites the maps' 255.
    items.cheat("Check6", "Enable Maps(D)", {{32824, 255}});
    items.cheat("Check7", "Enable Red Candle", {{32824, 2}});
    items.cheat("Check8", "Enable Flute", {{32825, 1}});
    items.cheat("Check9", "Enable Weak Boomerang", {{32821, 1}});
    items.cheat("Check10", "Enable Best Boomerang", {{32821, 2}});
    items.cheat("Check11", "Enable Meat", {{32826, 1}});
    items.cheat("Check12", "Enable Raft", {{32829, 1}});
    items.cheat("Check13", "Enable Book", {{32830, 1}});
    items.cheat("Check14", "Enable Blue Ring", {{32831, 1}});
    items.cheat("Check15", "Enable Red Ring", {{32831, 2}});
    items.cheat("Check16", "Enable Ladder", {{32832, 1}});
    items.cheat("Check17", "Enable Bracelet", {{32834, 1}});
    items.cheat("Check18", "Enable All Triforce Pieces", {{32845, 255}});
    items.cheat("Check19", "Max Sword Level", {{32846, 3}});
    items.cheat("Check20", "Enable Bow", {{32848, 1}});
    items.cheat("Check21", "Enable Time Freeze", {{32849, 1}});
    items.cheat("Check22", "Refill Hearts", {{31216, 128}});
    items.cheat("Check23", "Enable Max Hearts", {{31217, 128}});
    items.cheat("Check24", "Max Shield Level", {{32847, 1}});
    items.cheat("Check25", "Max Rupee", {{32842, 231}, {32843, 3}});
    // Written when its text, as shown at Save, is exactly one of the entries.
    ListChoice* jar = items.combo("Combo1", jars, codeAt(32827), {.mode = ListChoice::Mode::ShownText, .editable = true});
    jar->widget()->setAccessibleName(QStringLiteral("Jar")); // its frame has no caption

    e.area().picture("Picture1", QSize(131, 65), "Varnolith");
    return e.build();
}

}
