#include "editors/snes/bob.h"

#include "core/editor_builder.h"

#include <QLineEdit>

// B.O.B (ZSNES): the lives counter is read at Load and written back first at
// every Save; each weapon and gadget box refills its counter to 99.

namespace varnolith::editors {

namespace {

constexpr int refill = 99; // the window keeps it as the text "99" in a box nobody sees

struct Refill {
    const char* box;
    const char* caption;
    int position;
};

const Refill weapons[] = {
    {"Check1", "Gun", 3658},        {"Check2", "3-Shot Gun", 3659}, {"Check3", "Fire Gun", 3660},
    {"Check4", "Missile Gun", 3661}, {"Check5", "Elec Gun", 3662},   {"Check6", "Wave Gun", 3663},
};

// The remote gadgets lie before the weapons in the file.
const Refill remotes[] = {
    {"Check7", "Time Stopper", 3613}, {"Check8", "Shield", 3614}, {"Check9", "Umbrella", 3615},
    {"Check10", "Coil", 3616},        {"Check11", "Chopter", 3617}, {"Check12", "Bomb", 3618},
};

} // namespace

EditorWindow* makeBob(EditorDocument& document)
{
    EditorBuilder e(document, "Form26", "B.O.B v2.0");
    e.dialog("CommonDialog1", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame weaponFrame = e.frame("Frame1", "Weapons/ReFills");
    int picture = 1;
    for (const Refill& w : weapons) {
        Frame row = weaponFrame.row();
        row.picture(QStringLiteral("Picture%1").arg(picture++), QSize(24, 16), QString(w.caption).left(1));
        row.cheat(w.box, w.caption, {{w.position, refill}});
        row.stretch();
    }

    Frame remoteFrame = e.frame("Frame2", "Remos");
    for (const Refill& r : remotes)
        remoteFrame.cheat(r.box, r.caption, {{r.position, refill}});
    remoteFrame.nextColumn();
    remoteFrame.picture("Picture7", QSize(48, 48), "Remos");

    // Two characters can be typed; a larger count read from the file is shown
    // whole and written back as it was.
    Frame lives = e.frame("Frame3", "Lifes");
    lives.field("Text1", 3649, {.maxLength = 2});

    Frame controls = e.frame("Frame4", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");

    // Lives first, then the boxes in their order.
    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9",
                  "Check10", "Check11", "Check12"});
    return e.build();
}

}
