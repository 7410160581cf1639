#include "editors/snes/megaman_7.h"

#include "core/editor_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

// MegaMan 7 (ZSNES): the lives counter is read and written back; tick boxes fill
// the tanks, the super can and the weapons and give Rush's adapters and the
// ProtoShield, all with 255. The weapons' energy lies at every second position
// from 6041 to 6055; "All Weapons" writes exactly the eight single weapons.
// "ReFill Energy" ticks a box the user never sees, which fills the energy bar
// (28) at the next Save only.

namespace varnolith::editors {

namespace {

constexpr int full = 255;
constexpr int fullEnergy = 28;

constexpr int firstWeapon = 6041; // then every second position

constexpr int weapon(int k) { return firstWeapon + 2 * k; }

// A tick box whose caption breaks into lines at its runs of blanks; its text
// stays the caption as given.
class LinedCheckBox final : public QCheckBox {
public:
    explicit LinedCheckBox(const QString& caption) : QCheckBox(caption) {}

    QSize sizeHint() const override
    {
        ensurePolished();
        QStyleOptionButton option;
        initStyleOption(&option);
        const QSize text =
            style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false, option.text).size();
        return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text, this);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void initStyleOption(QStyleOptionButton* option) const override
    {
        QCheckBox::initStyleOption(option);
        static const QRegularExpression blanks(QStringLiteral(" {2,}"));
        option->text = option->text.replace(blanks, QStringLiteral("\n"));
    }
};

} // namespace

EditorWindow* makeMegaMan7(EditorDocument& document)
{
    EditorBuilder e(document, "Form10", "MegaMan 7 v1.5");
    // Load uses the second dialog; the first is held by the window and used by no command.
    e.extraDialog("CommonDialog1", "ZST Files (*.zs?)|*.zs?");
    e.dialog("CommonDialog2", "ZSNES Files (*.zs?)|*.zs?");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::label("Label1"));

    Frame lives = e.frame("", "Lives");
    lives.field("Text1", 6037);

    Frame misc = e.frame("", "Miscellaneous");
    misc.cheat("Check1", "Energy Tanks", {{6068, full}});
    misc.cheat("Check2", "Weapon Tanks", {{6069, full}});
    misc.cheat("Check3", "Super Can", {{6070, full}});
    // Three lines high: the runs of 17 and 9 blanks break the caption.
    auto* letters = new LinedCheckBox(QStringLiteral("EE,Exit,                 Hyper Rocket,         Rush Letters"));
    letters->setObjectName(QStringLiteral("Check4"));
    misc.add(letters);
    e.step(std::make_unique<CheatOption>(letters, Writes{{6072, full}}));
    misc.cheat("Check5", "Rush Search", {{6059, full}});
    misc.cheat("Check7", "ProtoShield", {{6057, full}});
    misc.cheat("Check16", "Rush Jet", {{6061, full}});
    misc.cheat("Check17", "Rush Adapter", {{6067, full}});

    Frame controls = e.frame("", "Controls");
    controls.loadButton("Command1", "Load File");
    controls.saveButton("Command3", "Save File");
    controls.tickButton("Command4", "ReFill Energy", {"Check18"});
    controls.label("Label1");

    e.nextColumn();
    Frame weapons = e.frame("", "Weapons");
    weapons.cheat("Check8", "Freeze Cracker", {{weapon(0), full}});
    weapons.cheat("Check9", "Thunder Bolt", {{weapon(1), full}});
    weapons.cheat("Check10", "Junk Shield", {{weapon(2), full}});
    weapons.cheat("Check11", "Danger Wrap", {{weapon(3), full}});
    weapons.cheat("Check12", "Slash Claw", {{weapon(4), full}});
    weapons.cheat("Check13", "Noise Crush", {{weapon(5), full}});
    weapons.cheat("Check14", "Scorch Wheel", {{weapon(6), full}});
    weapons.cheat("Check15", "Wild Coil", {{weapon(7), full}});
    weapons.cheat("Check6", "All Weapons",
                  each({weapon(0), weapon(1), weapon(2), weapon(3), weapon(4), weapon(5), weapon(6), weapon(7)},
                       full));

    // The energy refill: written by the Save after "ReFill Energy", then unticked.
    e.hiddenCheat("Check18", "Check18", {{6210, fullEnergy}});

    // Lives first; "All Weapons" comes before Rush's items and the single weapons.
    e.writeOrder({"Text1", "Check1", "Check2", "Check3", "Check4", "Check6", "Check5", "Check7", "Check16", "Check17",
                  "Check8", "Check9", "Check10", "Check11", "Check12", "Check13", "Check14", "Check15", "Check18"});
    return e.build();
}

}
