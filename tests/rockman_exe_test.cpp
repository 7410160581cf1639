// Rockman EXE: blind writes of the tick boxes in their order, and the boss chip
// chosen in the drop-down.

#include "editors/gba/rockman_exe.h"
#include "support/harness.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int stateSize = 340382; // the ice floor byte is the last one of a state

// Chooses the drop-down's entry `index` the way a user does: opens the list and
// clicks the entry.
void clickChip(EditorWindow* window, int index)
{
    // QVERIFY only returns from this helper when the drop-down is missing, so the calling test
    // goes on and fails at its later checks.
    auto* combo = control<QComboBox>(window, "Combo1");
    QVERIFY(combo);
    // The popup can only open and take a click when its window is shown, so the window is shown
    // first even in tests that never show it otherwise.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    combo->showPopup();
    // The popup list lives in its own top-level window, so that window, not the editor's, is
    // waited for before clicking.
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex item = view->model()->index(index, 0);
    // Scrolling first keeps far entries such as index 48 inside the viewport; otherwise visualRect
    // could lie outside it and the click would miss.
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    // A press and release on an entry, as a mouse click delivers them to a popup list.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The list hides only once the click has been taken as a choice, so waiting for it to close
    // makes sure the choice is made before the test reads it.
    QTRY_VERIFY(!view->isVisible());
}

// Planned writes for a boss chip: the chip code at position 136433 first, then 99 at 136431, in
// that order. For example, chip(199) gives {{136433, 199}, {136431, 99}}.
Planned chip(int code) { return {{136433, quint8(code)}, {136431, 99}}; }

} // namespace

// Each slot runs against a fresh window from the editor's factory, with the harness's prompter
// standing in for dialogs and messages.
class RockmanExeTest : public EditorTestCase {
    Q_OBJECT

public:
    RockmanExeTest() : EditorTestCase(editors::makeRockmanExe) {}

private slots:
    void saveWritesTheTickedOptionsInOrder_data()
    {
        QTest::addColumn<QStringList>("boxes");
        // Zero-based row of the drop-down. For example, 48 clicks the 49th entry, "49-Forte".
        QTest::addColumn<int>("chipIndex"); // -1: no chip clicked
        QTest::addColumn<Planned>("expected");
        // Position 34121 is shared by the door, Red, Blue and light-bulb boxes, so the test checks
        // its final value apart from the planned list.
        QTest::addColumn<int>("final34121"); // the shared map byte after Save; -1: untouched

        QTest::newRow("nothing") << QStringList{} << -1 << Planned{} << -1;
        // Both 15s are planned before both 39s, pair by pair, not position by position.
        QTest::newRow("999999 Zenny") << QStringList{"Check1"} << -1
                                      << Planned{{34653, 15}, {34655, 15}, {34654, 39}, {34656, 39}} << -1;
        // HP is kept in two places, 34565–34568 and 60329–60332. All four 15s come first, then all
        // four 39s.
        QTest::newRow("9999 HP") << QStringList{"Check2"} << -1
                                 << Planned{{34565, 15}, {34567, 15}, {60329, 15}, {60331, 15},
                                            {34566, 39}, {34568, 39}, {60330, 39}, {60332, 39}}
                                 << -1;
        QTest::newRow("Max Attack Slot") << QStringList{"Check3"} << -1 << Planned{{34557, 4}} << -1;
        QTest::newRow("Max Rapid Slot") << QStringList{"Check4"} << -1 << Planned{{34558, 4}} << -1;
        QTest::newRow("Max Charge Slot") << QStringList{"Check5"} << -1 << Planned{{34559, 4}} << -1;
        // Besides its own byte, the door also writes 255 into the shared map byte 34121.
        QTest::newRow("Remove Blue Door") << QStringList{"Check6"} << -1 << Planned{{34029, 202}, {34121, 255}}
                                          << 255;
        // Position 340382 is the state's last byte, since positions start at 1; the write must not
        // grow the file.
        QTest::newRow("Remove Ice Floor") << QStringList{"Check7"} << -1 << Planned{{340382, 255}} << -1;
        QTest::newRow("Red") << QStringList{"Check8"} << -1 << Planned{{34121, 64}} << 64;
        QTest::newRow("Blue") << QStringList{"Check9"} << -1 << Planned{{34121, 128}} << 128;
        QTest::newRow("Pass Light Blubs") << QStringList{"Check10"} << -1 << Planned{{34121, 255}} << 255;
        QTest::newRow("Refill Battery Bar") << QStringList{"Check11"} << -1 << Planned{{34990, 255}} << -1;
        // Each enemy's HP is four bytes, written low byte first as 1, 0, 0, 0.
        QTest::newRow("Enemy #1 HP = 1") << QStringList{"Check12"} << -1
                                         << Planned{{60521, 1}, {60522, 0}, {60523, 0}, {60524, 0}} << -1;
        QTest::newRow("Enemy #2 HP = 1") << QStringList{"Check13"} << -1
                                         << Planned{{60713, 1}, {60714, 0}, {60715, 0}, {60716, 0}} << -1;
        QTest::newRow("Enemy #3 HP = 1") << QStringList{"Check14"} << -1
                                         << Planned{{60905, 1}, {60906, 0}, {60907, 0}, {60908, 0}} << -1;
        // Entry 49 has code 150 + 49 = 199.
        QTest::newRow("49-Forte") << QStringList{} << 48 << chip(199) << -1;

        // The map byte 34121: the later of the ticked options wins.
        QTest::newRow("Red then Blue") << QStringList{"Check9", "Check8"} << -1
                                       << Planned{{34121, 64}, {34121, 128}} << 128;
        // The door's 255 at 34121 comes before Red's 64, so 64 is left.
        QTest::newRow("door then Red") << QStringList{"Check8", "Check6"} << -1
                                       << Planned{{34029, 202}, {34121, 255}, {34121, 64}} << 64;
        // The light bulbs come after both colours, so their 255 ends up at 34121.
        QTest::newRow("light bulbs after the colours") << QStringList{"Check10", "Check9", "Check8", "Check6"} << -1
                                                       << Planned{{34029, 202}, {34121, 255}, {34121, 64},
                                                                  {34121, 128}, {34121, 255}}
                                                       << 255;

        // Options across the frames, then the chip last of all.
        QTest::newRow("frames and chip") << QStringList{"Check14", "Check11", "Check7", "Check3"} << 6
                                         << Planned{{34557, 4}, {340382, 255}, {34990, 255},
                                                    {60905, 1}, {60906, 0}, {60907, 0}, {60908, 0},
                                                    {136433, 157}, {136431, 99}}
                                         << -1;
    }
    void saveWritesTheTickedOptionsInOrder()
    {
        QFETCH(QStringList, boxes);
        QFETCH(int, chipIndex);
        QFETCH(Planned, expected);
        QFETCH(int, final34121);
        TempStateFile file(stateSize, "game.sta");

        loadFile(window.get(), *prompter, file.path());
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("VGBA Files (*sta)|*sta") + "|")); // then the further entries
        QCOMPARE(file.bytes(), file.original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        if (chipIndex >= 0)
            clickChip(window.get(), chipIndex);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));

        // Save goes to the file opened by the last Load.
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        // Even with a write to the last position, the file keeps its length.
        QCOMPARE(file.bytes().size(), stateSize);
        // file.at counts positions from 1, while QByteArray::at counts from 0, so
        // original().at(34120) is the original byte at position 34121.
        QCOMPARE(int(file.at(34121)), final34121 < 0 ? int(quint8(file.original().at(34120))) : final34121);
        // Exactly one message is recorded per successful Save, with this exact text.
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    // Entry i of the list ("i-Boss") holds the code 147 + i up to 6 and 150 + i
    // from 7 on, three entries per boss and one for Forte.
    void chipListFollowsTheCodeRule()
    {
        // Entry i takes the name bosses[(i - 1) / 3]. For example, i = 48 gives 47 / 3 = 15,
        // "ElecMan", and i = 49 gives 16, "Forte".
        const QStringList bosses{"PharohMan", "ShadowMan", "MagicMan", "Roll",     "GutsMan",  "ProtoMan",
                                 "WoodMan",   "FireMan",   "NumberMan", "StoneMan", "IceMan",   "SkullMan",
                                 "ClownMan",  "BombMan",   "SharkMan", "ElecMan",  "Forte"};
        auto* combo = control<QComboBox>(window.get(), "Combo1");
        QVERIFY(combo);
        // Sixteen bosses with three entries each, plus Forte: 16 × 3 + 1 = 49.
        QCOMPARE(combo->count(), 49);
        // The step behind the drop-down holds the chosen code, which the test reads directly.
        auto* choice = window->step<ListChoice>("Combo1");
        QVERIFY(choice);
        for (int i = 1; i <= 49; ++i) {
            QCOMPARE(combo->itemText(i - 1), QString("%1-%2").arg(i).arg(bosses[(i - 1) / 3]));
            // The rule jumps between entries 6 and 7: 147 + 6 = 153, then 150 + 7 = 157. So
            // 154–156 never occur, as the next line checks.
            const int code = i <= 6 ? 147 + i : 150 + i;
            QVERIFY(code < 154 || code > 156);
            emit combo->activated(i - 1); // the list's own click signal, to keep 49 popups out of the test
            QCOMPARE(choice->code(), std::optional(code));
            // Each activation replaces the earlier choice, so only the latest chip is planned.
            QCOMPARE(plannedWrites(window.get()), std::optional(chip(code)));
        }
    }

    // Only codes of boss chips are written, should the list ever hold another.
    void onlyBossChipCodesAreWritten_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("written");
        // The written codes are 148–153 and 157–199. Each boundary and the gap 154–156 are tried
        // from both sides.
        QTest::newRow("147") << 147 << false;
        QTest::newRow("148") << 148 << true;
        QTest::newRow("153") << 153 << true;
        QTest::newRow("154") << 154 << false;
        QTest::newRow("156") << 156 << false;
        QTest::newRow("157") << 157 << true;
        QTest::newRow("199") << 199 << true;
        QTest::newRow("200") << 200 << false;
    }
    void onlyBossChipCodesAreWritten()
    {
        QFETCH(int, code);
        QFETCH(bool, written);
        auto* choice = window->step<ListChoice>("Combo1");
        QVERIFY(choice);
        // The list is replaced by a single entry carrying the code under test, so any code can be
        // chosen.
        choice->setItems({{"Chip", code}});
        emit control<QComboBox>(window.get(), "Combo1")->activated(0);
        QCOMPARE(choice->code(), std::optional(code));
        // A code that is refused still yields a plan, only an empty one, not none.
        QCOMPARE(plannedWrites(window.get()), std::optional(written ? chip(code) : Planned{}));
    }

    void theChipChoiceStaysUntilTheWindowIsMadeAgain()
    {
        auto* combo = control<QComboBox>(window.get(), "Combo1");
        QVERIFY(combo);
        QVERIFY(combo->isEditable());
        // The editable box starts with placeholder text that is no entry, and nothing is planned.
        QCOMPARE(combo->currentText(), QString("Robot Master Chips"));
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));

        // Typing, even the text of an entry, chooses nothing.
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), "49-Forte");
        QCOMPARE(combo->currentText(), QString("49-Forte"));
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));

        TempStateFile file(stateSize, "game.sta");
        loadFile(window.get(), *prompter, file.path());
        // Index 0 is "1-PharohMan". Index 47 is entry 48, ElecMan, with code 150 + 48 = 198.
        clickChip(window.get(), 0);
        QCOMPARE(combo->currentText(), QString("1-PharohMan"));
        clickChip(window.get(), 47);
        QCOMPARE(plannedWrites(window.get()), std::optional(chip(198)));

        // Load of another file changes no control.
        TempStateFile other(stateSize, "other.sta");
        // Check3 is ticked before loading to show that Load keeps it. It is unticked afterwards,
        // so the later Saves write only the chip.
        tick(window.get(), "Check3");
        loadFile(window.get(), *prompter, other.path());
        QCOMPARE(combo->currentText(), QString("48-ElecMan"));
        QVERIFY(control<QCheckBox>(window.get(), "Check3")->isChecked());
        QCOMPARE(other.bytes(), other.original());
        tick(window.get(), "Check3", false);

        // Written at every Save, also after the file was changed in between.
        invoke(window.get(), "save");
        // After the first Save, the game changes the chip byte. The second Save must ask before
        // writing, and it writes the chip again over that change.
        other.setAt(136433, 1);
        prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "save");
        QCOMPARE(other.bytes(), other.originalWith(chip(198)));
        // The first file stays untouched, since both Saves go to the file loaded last.
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(prompter->takeMessages(), (QStringList{"!File Saved!", "!File Saved!"}));

        // The window made again (after its close box) has no choice; Save writes
        // nothing into the file it still remembers.
        window.reset(editors::makeRockmanExe(document));
        QCOMPARE(control<QComboBox>(window.get(), "Combo1")->currentText(), QString("Robot Master Chips"));
        const QByteArray before = other.bytes();
        invoke(window.get(), "save");
        QCOMPARE(other.bytes(), before);
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    void windowCommandsAndTexts()
    {
        QCOMPARE(window->objectName(), QString("Form64"));
        QCOMPARE(window->windowTitle(), QString("MegaMan Battle Network/Rockman EXE"));

        // Load, Save and Exit straight on the menu bar.
        QStringList commands;
        for (QAction* a : window->menuBar()->actions())
            commands << a->objectName() + "=" + a->text() + (a->menu() ? " (menu)" : "");
        QCOMPARE(commands, (QStringList{"load=Load", "save=Save", "exit=Exit"}));

        invoke(window.get(), "save"); // before any Load: nothing at all
        // refused checks the prompter's record for the whole attempt: no write and no "File
        // Saved!".
        QVERIFY(refused(*prompter));

        QStringList texts;
        // Frames, tick boxes and named labels are gathered. The file-name label is left out
        // because its text depends on the loaded file.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (auto* frame = qobject_cast<QGroupBox*>(w))
                texts << frame->objectName() + "=" + frame->title();
            else if (auto* box = qobject_cast<QCheckBox*>(w))
                texts << box->objectName() + "=" + box->text();
            else if (auto* label = qobject_cast<QLabel*>(w);
                     label && !label->objectName().isEmpty() && label->objectName() != "fileLine")
                texts << label->objectName() + "=" + label->text();
        }
        // Both lists are sorted, so the order of the children does not matter.
        texts.sort();
        QStringList expected{
            "Frame1=Stats and Equipment",
            "Frame2=Effects *Note #2*",
            "Frame3=Note #1",
            "Frame4=Note #2",
            "Frame5=Chip Changer",
            "Check1=999999 Zenny",
            "Check2=9999 HP *Note #1*",
            "Check3=Max Attack Slot",
            "Check4=Max Rapid Slot",
            "Check5=Max Charge Slot",
            "Check6=Remove Blue Door",
            "Check7=Remove Ice Floor",
            "Check8=Red",
            "Check9=Blue",
            "Check10=Pass Light Blubs",
            "Check11=Refill Battery Bar",
            "Check12=Enemy #1 HP = 1",
            "Check13=Enemy #2 HP = 1",
            "Check14=Enemy #3 HP = 1",
            "Label1=Note the following, the game will most likely reset your HP in a encounter or any given "
            "time, so make sure you save and check the option again.",
            "Label2=Change Road Color:",
            "Label3=If you wish to use the effects then you have to save your progress while in the area you "
            "wish to use the effect changer.",
            "Label4=Chip #1 on the second screen of your chip list will be changed to the following you wish "
            "to have, make sure you save in the menu!",
            "Label5=The first card on the list will be changed to the card you picked above!",
        };
        expected.sort();
        QCOMPARE(texts, expected);
    }
};

QTEST_MAIN(RockmanExeTest)
#include "rockman_exe_test.moc"
