#include "editors/snes/dragon_ball_z_rpg.h"

#include "core/editor_builder.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

// Dragon Ball Z: Legend of the Super Saiyan (ZSNES). Nothing is read.
//
// The party has nine records of 32 bytes; record k (1 to 9) starts at
// 5909 + 32 * (k - 1). The scroll bar picks the record and the label beside it
// shows its number; Save writes the record whose number the label shows:
//   +0 character, +1 level, +2/+3 hit points, +4/+5 ki points, +6/+7 BP,
//   +9/+10 maximum hit points, +11/+12 maximum ki points (low byte first).
// The character list writes the game's character number at +0; the Enable box
// forgets a character picked earlier each time it changes.

namespace varnolith::editors {

namespace {

constexpr int firstRecord = 5909;
constexpr int recordSize = 32;
constexpr int records = 9;

constexpr int maxLevel = 99;
constexpr int low999 = 231; // 999 = 231 + 3 * 256
constexpr int high999 = 3;
constexpr int maxBp = 255;  // 65535 is 255, 255

int recordBase(int k)
{
    return firstRecord + recordSize * (k - 1);
}

std::vector<int> allRecordBases()
{
    std::vector<int> bases;
    for (int k = 1; k <= records; ++k)
        bases.push_back(recordBase(k));
    return bases;
}

// The characters in the order the list shows them, with the game's numbers.
const std::vector<ListItem> characters{
    {"Ape Gohan", 16},
    {"Ape Vegeta", 17},
    {"Black Saibamen", 5},
    {"Blue Saibamen", 3},
    {"Burta", 43},
    {"Burta #2", 44},
    {"Burta #3", 45},
    {"Chaozu", 13},
    {"Dende", 84},
    {"Dodoria", 27},
    {"Dodoria #2", 28},
    {"Dodoria #3", 29},
    {"Freeza", 53},
    {"Freeza Form2", 54},
    {"Freeza Form3", 55},
    {"Freeza Form4", 56},
    {"Freeza Henchman #1", 18},
    {"Freeza Henchman #2", 19},
    {"Freeza Henchman #3", 20},
    {"Freeza Henchman #4", 21},
    {"Freeza Henchman #5", 22},
    {"Freeza Henchman #6", 23},
    {"Galdo", 37},
    {"Galdo #2", 38},
    {"Galdo #3", 39},
    {"Ginyu", 49},
    {"Ginyu #2", 50},
    {"Ginyu #3", 51},
    {"Gohan", 9},
    {"Goku", 57},
    {"Gold Ape Gohan", 76},
    {"Gold Ape Vegeta", 79},
    {"Gold Saibamen", 4},
    {"Green Saibamen", 6},
    {"Jisu", 46},
    {"Jisu #2", 47},
    {"Jisu #3", 48},
    {"King Kai", 52},
    {"Krillin", 10},
    {"Kui", 24},
    {"Kui #2", 25},
    {"Kui #3", 26},
    {"Nail", 34},
    {"Namekian #1", 35},
    {"Namekian #2", 36},
    {"Nappa", 14},
    {"Piccolo", 61},
    {"Purple Saibamen", 7},
    {"Radditz", 2},
    {"Rikum", 40},
    {"Rikum #2", 41},
    {"Rikum #3", 42},
    {"SSJ Gohan", 63},
    {"SSJ Goku", 59},
    {"SSJ Vegeta", 75},
    {"Tien", 11},
    {"Vegeta", 15},
    {"White Saibamen", 8},
    {"Yajirobe", 83},
    {"Yamcha", 12},
    {"Zarbon", 30},
    {"Zarbon Monster", 31},
    {"Zarbon Monster #2", 32},
    {"Zarbon Monster #3", 33},
};

} // namespace

EditorWindow* makeDragonBallZRpg(EditorDocument& document)
{
    EditorBuilder e(document, "Form24", "Dragon Ball Z: Legend Of The Super Saiyan v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zst");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label2"));
    e.messageOnCreation("Pick the position of the character you want to edit!!");

    Frame position = e.frame("Frame1", "Position");
    auto* scroll = new QScrollBar(Qt::Horizontal);
    scroll->setObjectName("HScroll1");
    scroll->setRange(1, records);
    scroll->setPageStep(1);
    scroll->setValue(1);
    position.add(scroll);
    QLabel* shown = position.label("Label1", "1");
    QObject::connect(scroll, &QScrollBar::valueChanged, shown, [shown](int k) { shown->setText(QString::number(k)); });

    // The record a Save writes is the one whose number the label shows.
    const QPointer<QLabel> label = shown;
    const Base party{[label] { return recordBase(label->text().toInt()); }, allRecordBases()};

    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label2");

    Frame misc = e.frame("Frame4", "Miscellaneous");
    misc.cheat("Check8", "All Cards at Max",
               join({each({3415, 3416, 3421, 3422, 3427, 3428, 3433, 3434, 3439, 3440}, 8),
                     each({3417, 3423, 3429, 3435, 3441}, 5)}));
    misc.cheat("Check9", "Max Zeni(Money)", {{3528, 231}, {3529, 7}});
    misc.cheat("Check10", "No Random Battles", {{3261, 0}});

    e.nextColumn();
    Frame options = e.frame("Frame3", "Options");
    options.cheat("Check1", "Max Level (99)", party, {{1, maxLevel}});
    options.cheat("Check2", "Hit Points (999)", party, {{2, low999}, {3, high999}});
    options.cheat("Check3", "Max Hit Points (999)", party, {{9, low999}, {10, high999}});
    options.cheat("Check4", "Ki Points (999)", party, {{4, low999}, {5, high999}});
    options.cheat("Check5", "Max Ki Points (999)", party, {{11, low999}, {12, high999}});
    options.cheat("Check6", "BP Points (65535)", party, {{6, maxBp}, {7, maxBp}});
    options.enableBox("Check7", "Enable        Character Change", {"List1"}, Frame::Forget::Choices);
    options.list("List1", characters, [current = party.current](int code) { return Writes{{current(), code}}; })
        ->widget()
        ->setAccessibleName("Character Change"); // what its Enable box names it

    // The chosen record first, then the whole-game options.
    e.writeOrder({"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "List1",
                  "Check10", "Check9", "Check8"});
    return e.build();
}

}
