#include "editors/nes/dragon_ball_z.h"

#include "core/editor_builder.h"

// The first three games store their maxima as 2023, low byte first (231, 7); the
// first game also writes the level 99. Gaiden stores 9999 (15, 39) and a 9.

namespace varnolith::editors {

namespace {

// The writes of character k (from 1) of each game.

Writes dbz1Character(int k)
{
    // Two characters, 18 positions apart.
    const int b = 516 + 18 * (k - 1);
    return {{b + 2, 231}, {b, 231}, {b + 8, 231}, {b + 3, 7}, {b + 1, 7}, {b + 9, 7}, {b - 1, 99}};
}

Writes dbz2Character(int k)
{
    const int b = 516 + 18 * (k - 1);
    // Characters 6 to 9 keep their third value below the record, not above it.
    const int third = k <= 5 ? b + 8 : b - 2;
    return {{b + 2, 231}, {b, 231}, {third, 231}, {b + 3, 7}, {b + 1, 7}, {third + 1, 7}};
}

Writes dbz3Character(int k)
{
    // Characters 3 to 9 lie 24 apart from 868; 1 and 2 lie elsewhere (the record
    // at 820 belongs to nobody).
    const int r = k == 1 ? 844 : k == 2 ? 796 : 868 + 24 * (k - 3);
    return {{r, 231}, {r + 2, 231}, {r + 1, 7}, {r + 3, 7}};
}

Writes dbzGaidenCharacter(int k)
{
    const int b = 730 + 16 * (k - 1);
    return {{b, 15}, {b + 11, 15}, {b + 1, 39}, {b + 12, 39}, {b + 3, 9}};
}

EditorWindow* makeDbz(EditorDocument& document, const QString& windowName, const QString& caption,
                      const QString& frameCaption, int characters, const QString& boxCaption,
                      Writes (*character)(int))
{
    EditorBuilder e(document, windowName, caption);
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "FWNES Files (*rt?)|*rt?");
    e.positionsOf(ClassicFormat::Fwnes);
    e.confirmWith(Confirmation::message("!File Saved!"));
    Frame frame = e.frame("Frame1", frameCaption);
    for (int k = 1; k <= characters; ++k)
        frame.cheat(QStringLiteral("Check%1").arg(k), boxCaption.arg(k), character(k));
    return e.build();
}

} // namespace

EditorWindow* makeDbzAttackOfTheSaiyajin(EditorDocument& document)
{
    return makeDbz(document, "Form69", "Dragon Ball Z: Attack of the Saiya-jin!", "", 2, "Character %1 Max Stats",
                   dbz1Character);
}

EditorWindow* makeDbz2LordFuriza(EditorDocument& document)
{
    return makeDbz(document, "Form70", "Dragon Ball Z II: Lord Furiza's Furry", "Character Max Stats", 9,
                   "Character #%1", dbz2Character);
}

EditorWindow* makeDbz3Androids(EditorDocument& document)
{
    return makeDbz(document, "Form71", "Dragon Ball Z III: Violent Battle Against the Androids",
                   "Character Max Stats", 9, "Character #%1", dbz3Character);
}

EditorWindow* makeDbzZetsuMetsu(EditorDocument& document)
{
    return makeDbz(document, "Form50", "Dragon Ball Z: Zetsu Metsu (Gaiden)", "Character Max Stats", 5,
                   "Character #%1", dbzGaidenCharacter);
}

}
