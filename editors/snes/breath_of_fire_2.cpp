#include "editors/snes/breath_of_fire_2.h"

#include "core/ansi.h"
#include "core/byte_text.h"
#include "core/editor_builder.h"
#include "core/prompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>
#include <optional>

// Breath of Fire 2 (ZSNES). Tick boxes fill statistics, money and counters; the
// read routine shows the Great Bird byte as the "Have Great Bird" box and the nine
// four-letter names as one character per box.
//
// Three families repeat one record at a fixed stride: the in-battle statistics of
// the four battle slots, the out-of-battle statistics of the nine characters and
// the hit points of the six enemies of a battle. 9999 is stored low byte first
// (15, 39).
//
// Names are stored as one byte per letter, shown through the Windows-1252 code
// page with no letter table of the game's own; "Convert" turns each box's letter
// into its code, and Save writes the codes.

namespace varnolith::editors {

namespace {

constexpr int greatBirdPosition = 25069;
constexpr int nameBoxes = 36; // nine names of four letters

// The position of name box `box` (1 to 36): character k's letters lie at
// 24052 + 64 × (k - 1) onwards, first letter first.
int nameLetterPosition(int box)
{
    const int character = (box - 1) / 4 + 1;
    return 24052 + 64 * (character - 1) + (box - 1) % 4;
}

// In-battle statistics of battle slot 1 to 4: four times 9999.
Writes inBattleStats(int slot)
{
    const int base = 7260 + 160 * (slot - 1);
    return join({each({base, base + 2, base + 4, base + 6}, 15), each({base + 1, base + 3, base + 5, base + 7}, 39)});
}

// Out-of-battle statistics: what every character's record gets, by offset from
// the record's base, in the order written.
const Writes outOfBattleRule = join({
    {ByteWrite{0, 99}},
    each({1, 3, 5, 7, 27, 29, 31}, 15),
    each({2, 4, 6, 8, 28, 30, 32}, 39),
    each({10, 11, 12, 33, 34, 36}, 255),
});

// A write of the rule that lands at another offset for one character.
struct Moved {
    int character;
    int from;
    int to;
};

const Moved outOfBattleExceptions[] = {
    {7, 12, 14}, // character 7's third 255
};

Writes outOfBattleStats(int character)
{
    const int base = 24059 + 64 * (character - 1);
    Writes writes;
    for (const ByteWrite& w : outOfBattleRule) {
        int offset = w.position.in(StateLayout::A);
        for (const Moved& m : outOfBattleExceptions)
            if (m.character == character && m.from == offset)
                offset = m.to;
        writes.push_back({base + offset, w.value});
    }
    return writes;
}

// Enemy 1 to 6 of a battle down to 1 hit point.
Writes enemyOneHitPoint(int enemy)
{
    const int base = 8284 + 128 * (enemy - 1);
    return join({{ByteWrite{base, 1}}, each({base + 1, base + 2, base + 3}, 0)});
}

struct Shaman {
    const char* name;
    const char* caption;
    Writes writes;
};

const Shaman shamans[] = {
    {"Check16", "Bow's Shaman's", {{25236, 31}, {25237, 0}, {25238, 16}}},
    {"Check17", "Rand's Shaman's", {{25239, 159}, {25240, 59}, {25241, 5}}},
    {"Check18", "Katt's Shaman's", {{25242, 32}, {25243, 68}, {25244, 2}}},
    {"Check19", "Nina's Shaman's", {{25245, 191}, {25246, 127}, {25247, 13}}},
    {"Check20", "Jean's Shaman's", {{25248, 22}, {25249, 40}, {25250, 1}}},
    {"Check21", "Sten's Shaman's", {{25251, 159}, {25252, 59}, {25253, 5}}},
    {"Check22", "Spar's Shaman's", {{25254, 42}, {25255, 124}, {25256, 6}}},
    {"Check23", "Max Shaman's", {{25257, 255}}},
};

// What the window remembers besides its controls.
struct WindowState {
    // The Great Bird byte as read at the last Load; nothing before a Load, or when
    // the file ends before it.
    std::optional<quint8> greatBird;
    // Whether the user has ticked or unticked "Have Great Bird" since that Load.
    bool greatBirdChanged = false;

    std::array<QLineEdit*, nameBoxes> names{};
    // Whether a name box holds a letter's code (put there by Convert) rather than
    // a letter (put there by Load or typed before Convert). Typing into a box
    // does not change what it holds.
    std::array<bool, nameBoxes> holdsCode{};
    // Whether the user has typed into a box since Load or Convert filled it.
    std::array<bool, nameBoxes> typed{};
};

const QString greatBirdCaption = QStringLiteral("Have Great Bird");

// The Great Bird byte is the loaded byte plus 3 with the bird, minus 3 without.
// It is written only once the user has changed the box since the Load, and then
// matches the box: the byte read at Load when the box is back to how Load set it,
// plus or minus 3 when it differs. So a Save with the box untouched leaves the
// byte as the game (or another program) left it, and repeated Saves write the same.
void planGreatBird(WritePlan& plan, const WindowState& state, bool ticked)
{
    if (!state.greatBird) {
        if (ticked)
            plan.stop(QObject::tr("\"%1\" changes the Great Bird byte read from the state file, and none has "
                                  "been read: load the file first, or untick the box.")
                          .arg(greatBirdCaption));
        return;
    }
    if (!state.greatBirdChanged)
        return;
    const int loaded = *state.greatBird;
    const bool hadBird = loaded != 0;
    const int value = ticked == hadBird ? loaded : ticked ? loaded + 3 : loaded - 3;
    if (value < 0) {
        plan.stop(QObject::tr("\"%1\": taking the Great Bird away takes 3 from the Great Bird byte, which was %2 "
                              "at Load; %3 does not fit in a byte (0 to 255).")
                      .arg(greatBirdCaption)
                      .arg(loaded)
                      .arg(value));
        return;
    }
    plan.add(greatBirdPosition, value, QStringLiteral("\"%1\"").arg(greatBirdCaption));
}

void planNames(WritePlan& plan, const WindowState& state)
{
    for (int i = 0; i < nameBoxes; ++i) {
        const QString text = state.names[i]->text();
        const QString what = QObject::tr("\"Text%1\" (letter %2 of character %3's name)")
                                 .arg(i + 1)
                                 .arg(i % 4 + 1)
                                 .arg(i / 4 + 1);
        // A letter shown by Load is never read as a number, not even a digit: the
        // letter "7" is the byte 55, and writing 7 would change the name.
        const bool loadedLetter = !state.holdsCode[i] && !state.typed[i] && !text.isEmpty();
        if (loadedLetter || (!state.holdsCode[i] && !text.trimmed().isEmpty() && !textToByte(text))) {
            plan.stop(QObject::tr("%1 holds \"%2\", a letter: press \"Convert\" to turn the letters into their "
                                  "codes, or type a code from 0 to 255.")
                          .arg(what, text));
            return;
        }
        plan.addText(nameLetterPosition(i + 1), text, what);
    }
}

void readNames(StateReader& reader, WindowState& state)
{
    for (int i = 0; i < nameBoxes; ++i) {
        const auto code = reader.at(nameLetterPosition(i + 1));
        // Every byte has a character, 0 included; past the end of the file there is none.
        state.names[i]->setText(code ? QString(ansiToChar(*code)) : QString());
        state.holdsCode[i] = false;
        state.typed[i] = false;
    }
}

// Turns every box that holds a letter into the code of its first character.
// Boxes that already hold a code keep it, so a second press changes nothing; an
// empty box stays empty (a Save then names it).
void convertNames(QWidget* window, WindowState& state)
{
    if (!prompter().ask(window, applicationName,
                        QStringLiteral("Do you really wanna convert? If there is text in every box then press yes "
                                       "if not then press no.")))
        return;
    prompter().tell(window, applicationName, QStringLiteral("Do not press it again! Save before going on."),
                    Prompter::Tone::Plain);
    for (int i = 0; i < nameBoxes; ++i) {
        QLineEdit* box = state.names[i];
        if (state.holdsCode[i] || box->text().isEmpty())
            continue;
        box->setText(QString::number(charToAnsi(box->text().at(0))));
        state.holdsCode[i] = true;
        state.typed[i] = false;
    }
}

} // namespace

EditorWindow* makeBreathOfFire2(EditorDocument& document)
{
    EditorBuilder e(document, "Form58", "Breath of Fire 2 v2.0");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));
    auto state = std::make_shared<WindowState>();

    Frame inBattle = e.frame("Frame1", "In-Battle Stats");
    for (int slot = 1; slot <= 4; ++slot)
        inBattle.cheat(QStringLiteral("Check%1").arg(slot), QStringLiteral("Character %1 Max Stats").arg(slot),
                       inBattleStats(slot));
    Frame outBattle = e.frame("Frame3", "Out Battle Stats");
    for (int character = 1; character <= 9; ++character)
        outBattle.cheat(QStringLiteral("Check%1").arg(character + 6),
                        QStringLiteral("Character %1 Max Stats").arg(character), outOfBattleStats(character));

    e.nextColumn();
    Frame options = e.frame("Frame2", "Options");
    options.cheat("Check5", "Max Rod and Fish PO.", {{7840, 0}, {7846, 0}});
    options.cheat("Check6", "9999999 Coins", {{23546, 15}, {23548, 15}, {23547, 39}, {23549, 39}});
    options.cheat("Check24", "9999999 Bank Coins", {{24032, 15}, {24034, 15}, {24033, 39}, {24035, 39}});
    options.cheat("Check25", "TownShip Level Max", {{25076, 195}, {25077, 130}});
    QCheckBox* greatBird = options.tickBox("Check26", greatBirdCaption);
    options.cheat("Check27", "Max Tenants H1,2,3,4", {{25087, 222}, {25088, 123}, {25089, 119}, {25090, 11}});
    options.cheat("Check28", "Full Warp List", range(25220, 25223, 255));
    options.nextColumn();
    for (int enemy = 1; enemy <= 6; ++enemy)
        options.cheat(QStringLiteral("Check%1").arg(enemy + 29), QStringLiteral("Enemy %1 HP = 1").arg(enemy),
                      enemyOneHitPoint(enemy));
    options.cheat("Check36", "Time 0:00:00", range(25276, 25279, 0));
    options.cheat("Check37", "9999 Battles Fought", {{25281, 15}, {25282, 39}});
    options.cheat("Check38", "Group Died 0 Times", {{25283, 0}, {25284, 0}});
    options.cheat("Check39", "9999 Times Fishing", {{25285, 15}, {25286, 39}});
    options.cheat("Check40", "9999 Times Hunting", {{25287, 15}, {25288, 39}});
    options.cheat("Check41", "255 Tresures", {{25289, 255}});
    options.cheat("Check42", "Gone thru 0 Dressers", {{25290, 0}, {25291, 0}});
    options.cheat("Check43", "0 Medicine Bought", {{25291, 0}, {25292, 0}});

    Frame shamanList = e.frame("Frame4", "Full Shaman's List");
    for (std::size_t i = 0; i < std::size(shamans); ++i) {
        if (i == 4)
            shamanList.nextColumn();
        shamanList.cheat(shamans[i].name, shamans[i].caption, shamans[i].writes);
    }

    e.nextColumn();
    Frame names = e.frame("Frame5", "Character Name Changing");
    QStringList nameBoxNames;
    for (int i = 1; i <= nameBoxes; ++i)
        nameBoxNames << QStringLiteral("Text%1").arg(i);
    QCheckBox* enable = names.enableBox("Check29", "Enable", nameBoxNames);
    enable->setAccessibleName("Enable Character Name Changing"); // more than its caption says
    QPushButton* convert = names.button("Command1", "Convert");
    for (int character = 0; character < 9; ++character) {
        Frame row = names.row();
        for (int letter = 0; letter < 4; ++letter) {
            QLineEdit* box = row.byteBox(nameBoxNames[character * 4 + letter]);
            box->setAlignment(Qt::AlignCenter);
            const int index = character * 4 + letter;
            state->names[index] = box;
            QObject::connect(box, &QLineEdit::textEdited, box, [state, index] { state->typed[index] = true; });
        }
    }

    QObject::connect(greatBird, &QCheckBox::toggled, greatBird, [state] { state->greatBirdChanged = true; });
    e.step(std::make_unique<CustomStep>(
        "Check26", [state, greatBird](WritePlan& plan) { planGreatBird(plan, *state, greatBird->isChecked()); },
        [state, greatBird](StateReader& reader) {
            const auto value = reader.at(greatBirdPosition);
            state->greatBird = value;
            greatBird->setChecked(value && *value != 0);
            state->greatBirdChanged = false;
        },
        std::vector<ByteWrite>{{greatBirdPosition, -1}}));

    std::vector<ByteWrite> nameWrites;
    for (int i = 1; i <= nameBoxes; ++i)
        nameWrites.push_back({nameLetterPosition(i), -1});
    e.step(std::make_unique<CustomStep>(
        "Check29",
        [state, enable](WritePlan& plan) {
            if (enable->isChecked())
                planNames(plan, *state);
        },
        [state](StateReader& reader) { readNames(reader, *state); }, nameWrites));
    QObject::connect(convert, &QPushButton::clicked, convert,
                     [state, convert] { convertNames(convert->window(), *state); });

    // Every option in the order of its number: the Great Bird byte is the 26th
    // step, the names the 29th.
    QStringList order;
    for (int i = 1; i <= 43; ++i)
        order << QStringLiteral("Check%1").arg(i);
    e.writeOrder(order);
    return e.build();
}

}
