#include "editors/gba/rockman_exe.h"

#include "core/editor_builder.h"

#include <QLabel>

// Rockman EXE (VGBA): blind writes only, nothing is read. 9999 is stored low
// byte first (15, 39); the zenny counter is two such pairs, interleaved. The road
// colour, the blue door and the light bulbs share one map byte (34121): the last
// ticked of them in the write order decides it. The chip changer puts a boss chip
// into the first slot of the second screen of the chip list (136433) and writes 99
// at 136431.

namespace varnolith::editors {

namespace {

// The boss chips, three versions per boss (Forte has one). Codes 154 to 156 are
// not boss chips.
const std::vector<ListItem> bossChips{
    {"1-PharohMan", 148},  {"2-PharohMan", 149},  {"3-PharohMan", 150},
    {"4-ShadowMan", 151},  {"5-ShadowMan", 152},  {"6-ShadowMan", 153},
    {"7-MagicMan", 157},   {"8-MagicMan", 158},   {"9-MagicMan", 159},
    {"10-Roll", 160},      {"11-Roll", 161},      {"12-Roll", 162},
    {"13-GutsMan", 163},   {"14-GutsMan", 164},   {"15-GutsMan", 165},
    {"16-ProtoMan", 166},  {"17-ProtoMan", 167},  {"18-ProtoMan", 168},
    {"19-WoodMan", 169},   {"20-WoodMan", 170},   {"21-WoodMan", 171},
    {"22-FireMan", 172},   {"23-FireMan", 173},   {"24-FireMan", 174},
    {"25-NumberMan", 175}, {"26-NumberMan", 176}, {"27-NumberMan", 177},
    {"28-StoneMan", 178},  {"29-StoneMan", 179},  {"30-StoneMan", 180},
    {"31-IceMan", 181},    {"32-IceMan", 182},    {"33-IceMan", 183},
    {"34-SkullMan", 184},  {"35-SkullMan", 185},  {"36-SkullMan", 186},
    {"37-ClownMan", 187},  {"38-ClownMan", 188},  {"39-ClownMan", 189},
    {"40-BombMan", 190},   {"41-BombMan", 191},   {"42-BombMan", 192},
    {"43-SharkMan", 193},  {"44-SharkMan", 194},  {"45-SharkMan", 195},
    {"46-ElecMan", 196},   {"47-ElecMan", 197},   {"48-ElecMan", 198},
    {"49-Forte", 199},
};

// The chip's code at 136433, then 99 at 136431; a code that is no boss chip is
// never written.
Writes chipChange(int code)
{
    const bool bossChip = (code >= 148 && code <= 153) || (code >= 157 && code <= 199);
    if (!bossChip)
        return {};
    return {{136433, code}, {136431, 99}};
}

// A note that wraps, so the window keeps a sensible width.
void note(Frame& frame, const QString& name, const QString& text)
{
    QLabel* label = frame.label(name, text);
    label->setWordWrap(true);
    label->setFixedWidth(240);
}

} // namespace

EditorWindow* makeRockmanExe(EditorDocument& document)
{
    EditorBuilder e(document, "Form64", "MegaMan Battle Network/Rockman EXE");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "VGBA Files (*sta)|*sta");
    e.positionsOf(ClassicFormat::Vgba);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame stats = e.frame("Frame1", "Stats and Equipment");
    stats.cheat("Check1", "999999 Zenny", {{34653, 15}, {34655, 15}, {34654, 39}, {34656, 39}});
    stats.cheat("Check2", "9999 HP *Note #1*",
                {{34565, 15}, {34567, 15}, {60329, 15}, {60331, 15},
                 {34566, 39}, {34568, 39}, {60330, 39}, {60332, 39}});
    stats.cheat("Check3", "Max Attack Slot", {{34557, 4}});
    stats.cheat("Check4", "Max Rapid Slot", {{34558, 4}});
    stats.cheat("Check5", "Max Charge Slot", {{34559, 4}});
    stats.cheat("Check12", "Enemy #1 HP = 1", {{60521, 1}, {60522, 0}, {60523, 0}, {60524, 0}});
    stats.cheat("Check13", "Enemy #2 HP = 1", {{60713, 1}, {60714, 0}, {60715, 0}, {60716, 0}});
    stats.cheat("Check14", "Enemy #3 HP = 1", {{60905, 1}, {60906, 0}, {60907, 0}, {60908, 0}});

    Frame effects = e.frame("Frame2", "Effects *Note #2*");
    effects.label("Label2", "Change Road Color:");
    effects.cheat("Check8", "Red", {{34121, 64}});
    effects.cheat("Check9", "Blue", {{34121, 128}});
    effects.cheat("Check6", "Remove Blue Door", {{34029, 202}, {34121, 255}});
    effects.cheat("Check7", "Remove Ice Floor", {{340382, 255}});
    effects.cheat("Check10", "Pass Light Blubs", {{34121, 255}});
    effects.cheat("Check11", "Refill Battery Bar", {{34990, 255}});

    e.nextColumn();
    Frame note1 = e.frame("Frame3", "Note #1");
    note(note1, "Label1",
         "Note the following, the game will most likely reset your HP in a encounter or any given time, "
         "so make sure you save and check the option again.");
    Frame note2 = e.frame("Frame4", "Note #2");
    note(note2, "Label3",
         "If you wish to use the effects then you have to save your progress while in the area you wish "
         "to use the effect changer.");

    Frame chips = e.frame("Frame5", "Chip Changer");
    // The chip last clicked in the list is written at every Save; typing in the
    // box chooses nothing.
    chips.combo("Combo1", bossChips, chipChange,
                {.mode = ListChoice::Mode::Clicked, .editable = true, .text = "Robot Master Chips"});
    note(chips, "Label4",
         "Chip #1 on the second screen of your chip list will be changed to the following you wish to "
         "have, make sure you save in the menu!");
    note(chips, "Label5", "The first card on the list will be changed to the card you picked above!");

    // The blue door comes before the road colours, so a colour ticked with it wins.
    e.writeOrder({"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9",
                  "Check10", "Check11", "Check12", "Check13", "Check14", "Combo1"});
    return e.build();
}

}
