#include "editors/snes/secret_of_mana.h"

#include "core/editor_builder.h"

#include <array>

// Secret of Mana (ZSNES): tick boxes only, nothing read.
// The three characters' records, like the enemies' records, lie 512 positions
// apart. Two-byte amounts are stored low byte first (231 then 3 is 999).

namespace varnolith::editors {

namespace {

constexpr int recordLength = 512;
constexpr int none = -1; // the character has no such byte to write

// One byte of the max statistics: its position in the first character's record
// and the value written for each character, in the order written. Hit points and
// their maximum (two values of 999) come first, all low bytes before the high
// bytes; the level comes after the other statistics. The first character has no
// magic, so the last nine rows are written for the second and third only.
struct StatRow {
    int position;
    std::array<int, 3> values;
};

constexpr StatRow stats[] = {
    {60822, {231, 231, 231}},
    {60824, {231, 231, 231}},
    {60823, {3, 3, 3}},
    {60825, {3, 3, 3}},
    {60828, {99, 99, 99}},
    {60829, {99, 99, 99}},
    {60830, {99, 99, 99}},
    {60831, {99, 99, 99}},
    {60832, {99, 99, 99}},
    {60843, {99, 99, 99}},
    {60844, {99, 99, 99}},
    {60848, {99, 99, 99}},
    {60856, {99, 99, 99}},
    {60857, {99, 99, 99}},
    {60860, {99, 99, 99}},
    {60884, {99, 99, 99}},
    {60885, {99, 99, 99}},
    {60886, {99, 99, 99}},
    {60887, {99, 99, 99}},
    {60821, {98, 98, 98}},
    {60826, {none, 98, 98}},
    {60827, {none, 98, 98}},
    {60892, {none, 56, 7}},
    {60893, {none, 56, 7}},
    {60894, {none, 56, 7}},
    {60895, {none, 56, 7}},
    {60896, {none, 56, 7}},
    {60897, {none, 56, 7}},
    {60898, {none, 56, 7}},
};

// Where a character's byte lies away from the record step.
struct Exception {
    int character; // 0 to 2
    int row;       // counted from 1
    int shift;
};

// The second character's last magic byte is kept one further on: 61410 is skipped.
constexpr Exception exceptions[] = {
    {1, 29, 1},
};

Writes maxStats(int character)
{
    Writes writes;
    int row = 0;
    for (const StatRow& stat : stats) {
        ++row;
        const int value = stat.values[character];
        if (value == none)
            continue;
        int position = stat.position + recordLength * character;
        for (const Exception& x : exceptions)
            if (x.character == character && x.row == row)
                position += x.shift;
        writes.push_back({position, value});
    }
    return writes;
}

// An enemy's hit points and their maximum, both set to 1 (low bytes first).
Writes enemyLowStats(int enemy)
{
    const int hp = 62358 + recordLength * enemy;
    return {{hp, 1}, {hp + 2, 1}, {hp + 1, 0}, {hp + 3, 0}};
}

} // namespace

EditorWindow* makeSecretOfMana(EditorDocument& document)
{
    EditorBuilder e(document, "Form62", "Secret of Mana v2.0");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    Frame characters = e.frame("", "Character Stats and Magic");
    for (int c = 0; c < 3; ++c)
        characters.cheat(QStringLiteral("Check%1").arg(c + 1), QStringLiteral("Character %1 Max Stats").arg(c + 1),
                         maxStats(c));

    Frame enemies = e.frame("", "Enemy Stats");
    for (int k = 0; k < 3; ++k)
        enemies.cheat(QStringLiteral("Check%1").arg(k + 4), QStringLiteral("Enemy %1 Low Stats").arg(k + 1),
                      enemyLowStats(k));

    Frame options = e.frame("", "Options");
    options.cheat("Check7", "Max Mana Power", range(56228, 56235, 1));
    return e.build();
}

}
