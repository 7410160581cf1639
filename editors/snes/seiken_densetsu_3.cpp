#include "editors/snes/seiken_densetsu_3.h"

#include "core/editor_builder.h"

#include <QComboBox>
#include <array>

// Seiken Densetsu 3 (ZSNES): nothing is read. Each party member's record is 768
// bytes long; the three records follow one another. A class is stored as its
// rank within the character's seven classes (0 to 6).

namespace varnolith::editors {

namespace {

// Max statistics of party slot 1, in the order written: twelve 16-bit values of
// 999, all low bytes (231) first, then all high bytes (3); then eight single-byte
// values of 99, and 98 for the level.
const Writes slotOneMaxStats = {
    {129542, 231},
    {129544, 231},
    {129558, 231},
    {129560, 231},
    {129755, 231},
    {129757, 231},
    {129623, 231},
    {129631, 231},
    {129633, 231},
    {129639, 231},
    {129647, 231},
    {129649, 231},
    {129543, 3},
    {129545, 3},
    {129559, 3},
    {129561, 3},
    {129756, 3},
    {129758, 3},
    {129624, 3},
    {129632, 3},
    {129634, 3},
    {129640, 3},
    {129648, 3},
    {129650, 3},
    {129546, 99},
    {129547, 99},
    {129548, 99},
    {129549, 99},
    {129550, 99},
    {129551, 99},
    {129630, 99},
    {129646, 99},
    {129573, 98},
};

constexpr int recordLength = 768;

// The class of party slot 1; four bytes past its level.
constexpr int slotOneClass = 129577;

// Each character's classes; a class's rank is its place in the row.
struct CharacterClasses {
    const char* character;
    std::array<const char*, 7> classes;
};

const CharacterClasses classTable[] = {
    {"Duran", {"Fighter", "Knight", "Gladiator", "Paladin", "Lord", "Sword Master", "Duelist"}},
    {"Angela", {"Magician", "Sorceress", "Devlar", "Grandevina", "Arch Mage", "Rune Master", "Magus"}},
    {"Hawk", {"Thief", "Ranger", "Ninja", "Wanderer", "Rogue", "Ninja Master", "Night Blade"}},
    {"Kevin", {"Grappler", "Monk", "Berserker", "God Hand", "Warrior Monk", "Dervish", "Death Hand"}},
    {"Carlie", {"Cleric", "Priestess", "Enchantress", "Bishop", "Sage", "Necromancer", "Evil Shaman"}},
    {"Lise", {"Amazoness", "Valkyrie", "Rune Maiden", "Vanadies", "Star Lancer", "Dragon Master", "Fenrir Knight"}},
};

// The character list and the class list of party slots 1 to 3.
struct PartySlot {
    const char* characterList;
    const char* classList;
};

const PartySlot partySlots[] = {
    {"Combo1", "Combo4"},
    {"Combo2", "Combo5"},
    {"Combo3", "Combo6"},
};

QStringList characters()
{
    QStringList names;
    for (const CharacterClasses& row : classTable)
        names << QString::fromLatin1(row.character);
    return names;
}

std::vector<ListItem> classesOf(const QString& character)
{
    std::vector<ListItem> items;
    for (const CharacterClasses& row : classTable)
        if (character == QLatin1String(row.character))
            for (int rank = 0; rank < int(row.classes.size()); ++rank)
                items.push_back({QString::fromLatin1(row.classes[rank]), rank});
    return items;
}

} // namespace

EditorWindow* makeSeikenDensetsu3(EditorDocument& document)
{
    EditorBuilder e(document, "Form60", "Seiken Densetsu 3 v2.0");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame options = e.frame("", "");
    options.cheat("Check1", "Character 1 Max Stats", slotOneMaxStats);
    options.cheat("Check2", "Character 2 Max Stats", shifted(slotOneMaxStats, recordLength));
    options.cheat("Check3", "Character 3 Max Stats", shifted(slotOneMaxStats, 2 * recordLength));
    options.cheat("Check4", "Max Gold", {{14392, 65}, {14393, 53}, {14394, 152}}); // 9975105

    // Choosing a character fills the slot's class list afresh (and forgets its
    // class); the class chosen then is written as its rank. Unticking the Enable
    // box only greys the lists: a class chosen before is still written.
    Frame classes = e.frame("", "");
    classes.enableBox("Check5", "Enable Class Change",
                      {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6"}, Frame::Forget::No);
    for (int k = 0; k < 3; ++k) {
        Frame slot = classes.row();
        slot.label("", QStringLiteral("Character %1:").arg(k + 1));
        QComboBox* character = slot.combo(partySlots[k].characterList, characters());
        slot.label("", QStringLiteral("Class Type:"));
        ListChoice* rank = slot.combo(partySlots[k].classList, {}, codeAt(slotOneClass + k * recordLength), {});
        // Named as their labels say, for screen readers (the frame has no caption).
        character->setAccessibleName(QStringLiteral("Character %1").arg(k + 1));
        rank->widget()->setAccessibleName(QStringLiteral("Character %1 Class Type").arg(k + 1));
        // Wide enough for the longest class name before any is shown.
        static_cast<QComboBox*>(rank->widget())->setMinimumContentsLength(13);
        QObject::connect(character, &QComboBox::activated, character, [character, rank](int index) {
            rank->setItems(classesOf(character->itemText(index)));
        });
    }
    return e.build();
}

}
