#include "editors/snes/dragon_ball_z_fighters.h"

#include "core/editor_builder.h"

#include <QCheckBox>

// The Dragon Ball Z fighting games (ZSNES): energy, health and power of the two
// players. Nothing is read; every write is blind. Values of two bytes are stored
// low byte first.

namespace varnolith::editors {

namespace {

// 9999, the value both energy boxes of Hyper Dimension and all four boxes of
// Gokuden write.
const int low9999 = 15;
const int high9999 = 39;

Writes twoBytes(int position, int low, int high)
{
    return {{position, low}, {position + 1, high}};
}

// Super Butoden: the low byte of each player's health and power.
struct ButodenTable {
    const char* window;
    const char* caption;
    int health1, power1, health2, power2;
};

EditorWindow* makeButoden(EditorDocument& document, const ButodenTable& t)
{
    EditorBuilder e(document, t.window, t.caption);
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));

    const auto maxHealth = [](int h) { return twoBytes(h, 44, 1); }; // 300
    const auto maxPower = [](int w) { return twoBytes(w, 144, 1); }; // 400
    const auto low = [](int p) { return twoBytes(p, 1, 0); };        // 1

    // The two columns differ only by their labels: each box's accessible name
    // carries its player, for screen readers and cheat files.
    Frame players = e.frame("", "");
    players.label("Label1", "Player #1");
    players.cheat("Check1", "Max Health", maxHealth(t.health1))->setAccessibleName("Player #1 Max Health");
    players.cheat("Check2", "Max Power", maxPower(t.power1))->setAccessibleName("Player #1 Max Power");
    players.cheat("Check5", "Low Health", low(t.health1))->setAccessibleName("Player #1 Low Health");
    players.cheat("Check6", "Low Power", low(t.power1))->setAccessibleName("Player #1 Low Power");
    players.nextColumn();
    players.label("Label2", "Player #2");
    players.cheat("Check3", "Max Health", maxHealth(t.health2))->setAccessibleName("Player #2 Max Health");
    players.cheat("Check4", "Max Power", maxPower(t.power2))->setAccessibleName("Player #2 Max Power");
    players.cheat("Check7", "Low Health", low(t.health2))->setAccessibleName("Player #2 Low Health");
    players.cheat("Check8", "Low Power", low(t.power2))->setAccessibleName("Player #2 Low Power");

    // Every "Max" before every "Low": a player with both ticked keeps the low value.
    e.writeOrder({"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8"});
    return e.build();
}

// Player 2 lies 256 positions after player 1, except in 3 (512).
const ButodenTable butoden1 = {"Form38", "Dragon Ball Z: Super Butoden 1", 4468, 4470, 4724, 4726};
const ButodenTable butoden2 = {"Form73", "Dragon Ball Z: Super Butoden 2", 4470, 4472, 4726, 4728};
const ButodenTable butoden3 = {"Form74", "Dragon Ball Z: Super Butoden 3", 4470, 4472, 4982, 4984};

} // namespace

EditorWindow* makeDbzHyperDimension(EditorDocument& document)
{
    EditorBuilder e(document, "Form32", "DBZ: Hyper Dimension v1.5");
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    // The players' energy values lie 256 positions apart.
    Frame bars = e.frame("Frame1", "Energy Bars");
    bars.cheat("Check1", "Max Energy Player 1", twoBytes(267924, low9999, high9999));
    bars.cheat("Check2", "Max Energy Player 2", twoBytes(268180, low9999, high9999));

    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

EditorWindow* makeDbzSuperButoden1(EditorDocument& document)
{
    return makeButoden(document, butoden1);
}

EditorWindow* makeDbzSuperButoden2(EditorDocument& document)
{
    return makeButoden(document, butoden2);
}

EditorWindow* makeDbzSuperButoden3(EditorDocument& document)
{
    return makeButoden(document, butoden3);
}

// Gokuden 1 and 2: one half per game, each with its own file. The Gokuden 2
// attack value lies four positions after its hit points (6780 is not written).
EditorWindow* makeDbzGokuden(EditorDocument& document)
{
    EditorBuilder e(document, "Form68", "Dragon Ball Z: Gokuden 1 and 2");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("!File Saved!"));
    e.documents(2);

    e.forDocument(1);
    Frame gokuden1 = e.frame("Frame1", "Gokuden 1");
    gokuden1.cheat("Check1", "9999 HP", twoBytes(6042, low9999, high9999));
    gokuden1.cheat("Check2", "9999 ATK", twoBytes(6044, low9999, high9999));
    Frame controls1 = e.frame("Frame3", "Controls");
    controls1.loadButton("Command1", "Load");
    controls1.saveButton("Command2", "Save");

    e.nextColumn();
    e.forDocument(2);
    Frame gokuden2 = e.frame("Frame2", "Gokuden 2");
    gokuden2.cheat("Check3", "9999 HP", twoBytes(6778, low9999, high9999));
    gokuden2.cheat("Check4", "9999 ATK", twoBytes(6782, low9999, high9999));
    Frame controls2 = e.frame("Frame4", "Controls");
    controls2.loadButton("Command3", "Load");
    controls2.saveButton("Command4", "Save");
    return e.build();
}

}
