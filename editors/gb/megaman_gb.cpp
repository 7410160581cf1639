#include "editors/gb/megaman_gb.h"

#include "core/editor_builder.h"

// MegaMan 1 to 5 on the Game Boy, for REW (layout A, ".st0" to ".st9") and
// helloGB (layout B, ".gs0" to ".gs9") state files. Both emulators keep the game
// memory in one block, REW's 339 bytes further into the file than helloGB's, so
// every option's layout-A position is its layout-B position plus 339.
// Nothing is read; Save applies the ticked options in the order listed and says
// "File Saved!" in the window. A file of neither emulator gets nothing written.
// "Max PC" stores 999 low byte first: 231 then 3.

namespace varnolith::editors {

namespace {

struct Option {
    const char* box;
    const char* caption;
    Writes writes;
};

EditorWindow* megaManWindow(EditorDocument& document, const char* windowName, const char* caption,
                            const char* optionsCaption, const std::vector<Option>& options)
{
    EditorBuilder e(document, windowName, caption);
    e.dialog("CommonDialog1", "REW Files (*.st?)|*.st?|helloGB Files (*.gs?)|*.gs?");
    e.stateLayouts(LayoutFamily::GameBoy);
    e.confirmWith(Confirmation::label("Label1"));

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");

    e.nextColumn();
    Frame boxes = e.frame("", optionsCaption);
    for (const Option& option : options)
        boxes.cheat(option.box, option.caption, option.writes);
    return e.build();
}

// The values the options write.
constexpr int all = 255;
constexpr int fullEnergy = 99;
constexpr int fourTanks = 4;
Writes maxPc999(Place low, Place high) { return {{low, 231}, {high, 3}}; }

} // namespace

EditorWindow* makeMegaMan1Gb(EditorDocument& document)
{
    return megaManWindow(document, "Form15", "MegaMan 1 v1.5", "Weapons/Energy", {
        {"Check1", "All Weapons",   each({ab(8725, 8386), ab(8726, 8387)}, all)},
        {"Check2", "ReFill Energy", each({ab(8727, 8388)}, fullEnergy)},
    });
}

EditorWindow* makeMegaMan2Gb(EditorDocument& document)
{
    return megaManWindow(document, "Form16", "MegaMan 2 v1.5", "Weapons/Energy", {
        {"Check1", "All Weapons", each({ab(4689, 4350), ab(4690, 4351)}, all)},
        {"Check2", "All E-Tanks", each({ab(4701, 4362)}, fourTanks)},
    });
}

EditorWindow* makeMegaMan3Gb(EditorDocument& document)
{
    return megaManWindow(document, "Form17", "MegaMan 3 v1.5", "Weapons/Energy", {
        {"Check1", "All Weapons", each({ab(8462, 8123), ab(8463, 8124)}, all)},
    });
}

EditorWindow* makeMegaMan4Gb(EditorDocument& document)
{
    return megaManWindow(document, "Form18", "MegaMan 4 v2.0", "Weapons/Items", {
        {"Check1", "All Weapons",           each({ab(8480, 8141), ab(8481, 8142)}, all)},
        {"Check2", "Beat and Wily Letters", each({ab(8619, 8280)}, all)},
        {"Check3", "All Energy Tanks",      each({ab(8620, 8281)}, all)},
        {"Check4", "All Weapon Tanks",      each({ab(8622, 8283)}, all)},
        {"Check5", "All Other Items",       each({ab(8624, 8285), ab(8623, 8284)}, all)},
        {"Check6", "Max PC",                maxPc999(ab(8625, 8286), ab(8626, 8287))},
    });
}

EditorWindow* makeMegaMan5Gb(EditorDocument& document)
{
    return megaManWindow(document, "Form19", "MegaMan 5 v2.0", "Weapons/Items", {
        {"Check1", "All Weapons",      each({ab(8465, 8126), ab(8464, 8125), ab(4855, 4516)}, all)},
        {"Check2", "All Crystals",     each({ab(8619, 8280)}, all)},
        {"Check3", "All Energy Tanks", each({ab(8620, 8281)}, all)},
        {"Check4", "All Weapon Tanks", each({ab(8622, 8283)}, all)},
        {"Check5", "All Other Items",
         each({ab(8624, 8285), ab(8623, 8284), ab(8686, 8347), ab(8687, 8348), ab(8688, 8349)}, all)},
        {"Check6", "Max PC",           maxPc999(ab(8625, 8286), ab(8626, 8287))},
    });
}

}
