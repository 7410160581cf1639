// Dragon Ball Z: Legend of the Super Saiyan: the record options follow the
// party position shown beside the scroll bar, the character list writes the
// game's number, and the whole-game options come last.

#include "editors/snes/dragon_ball_z_rpg.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <memory>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

const QString creationMessage = "Pick the position of the character you want to edit!!";

// The first byte of each party position, 1 to 9, as the game lays them out.
const int partyBase[10] = {0, 5909, 5941, 5973, 6005, 6037, 6069, 6101, 6133, 6165};

void showPosition(QWidget* window, int k)
{
    auto* scroll = control<QScrollBar>(window, "HScroll1");
    QVERIFY(scroll);
    scroll->setValue(k);
    QCOMPARE(textOf(window, "Label1"), QString::number(k));
}

void pickCharacter(QWidget* window, const QString& name)
{
    auto* list = control<QListWidget>(window, "List1");
    QVERIFY(list);
    const auto found = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found[0]);
}

} // namespace

class DragonBallZRpgTest : public EditorTestCase {
    Q_OBJECT

public:
    DragonBallZRpgTest() : EditorTestCase(editors::makeDragonBallZRpg) {}

private slots:
    void init()
    {
        EditorTestCase::init();
        prompter->told.clear(); // the message every creation shows
    }

    void eachOptionWritesItsBytes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << 1 << "" << Planned{};
        QTest::newRow("Max Level at 1") << 1 << "Check1" << Planned{{5910, 99}};
        QTest::newRow("Hit Points at 2") << 2 << "Check2" << Planned{{5943, 231}, {5944, 3}};
        QTest::newRow("Max Hit Points at 3") << 3 << "Check3" << Planned{{5982, 231}, {5983, 3}};
        QTest::newRow("Ki Points at 5") << 5 << "Check4" << Planned{{6041, 231}, {6042, 3}};
        QTest::newRow("Max Ki Points at 7") << 7 << "Check5" << Planned{{6112, 231}, {6113, 3}};
        QTest::newRow("BP Points at 9") << 9 << "Check6" << Planned{{6171, 255}, {6172, 255}};
        QTest::newRow("No Random Battles") << 4 << "Check10" << Planned{{3261, 0}};
        QTest::newRow("Max Zeni") << 6 << "Check9" << Planned{{3528, 231}, {3529, 7}};
        QTest::newRow("All Cards at Max")
            << 8 << "Check8"
            << Planned{{3415, 8}, {3416, 8}, {3421, 8}, {3422, 8}, {3427, 8}, {3428, 8}, {3433, 8}, {3434, 8},
                       {3439, 8}, {3440, 8}, {3417, 5}, {3423, 5}, {3429, 5}, {3435, 5}, {3441, 5}};
    }
    void eachOptionWritesItsBytes()
    {
        QFETCH(int, position);
        QFETCH(QString, box);
        QFETCH(Planned, expected);
        TempStateFile file(7000);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original());
        showPosition(window.get(), position);
        if (!box.isEmpty())
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label2"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // Everything at once: the record's options, its character, then the
    // whole-game options from the last box up.
    void writeOrder()
    {
        TempStateFile file(7000);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        showPosition(window.get(), 4);
        for (const char* box : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8",
                                "Check9", "Check10"})
            tick(window.get(), box);
        pickCharacter(window.get(), "Vegeta");
        const Planned expected{
            {6006, 99},  {6007, 231}, {6008, 3},   {6014, 231}, {6015, 3},   {6009, 231}, {6010, 3},
            {6016, 231}, {6017, 3},   {6011, 255}, {6012, 255}, {6005, 15},  {3261, 0},   {3528, 231},
            {3529, 7},   {3415, 8},   {3416, 8},   {3421, 8},   {3422, 8},   {3427, 8},   {3428, 8},
            {3433, 8},   {3434, 8},   {3439, 8},   {3440, 8},   {3417, 5},   {3423, 5},   {3429, 5},
            {3435, 5},   {3441, 5}};
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
    }

    // The base of each position, against the game's table.
    void characterGoesToTheShownPosition_data()
    {
        QTest::addColumn<int>("position");
        for (int k = 1; k <= 9; ++k)
            QTest::addRow("position %d", k) << k;
    }
    void characterGoesToTheShownPosition()
    {
        QFETCH(int, position);
        tick(window.get(), "Check7");
        pickCharacter(window.get(), "Dende");
        showPosition(window.get(), position); // the position may be chosen after the character
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{partyBase[position], 84}}));
        tick(window.get(), "Check2");
        QCOMPARE(plannedWrites(window.get()),
                 std::optional(Planned{{partyBase[position] + 2, 231},
                                       {partyBase[position] + 3, 3},
                                       {partyBase[position], 84}}));
    }

    void characterCodes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("first") << 0 << "Ape Gohan" << 16;
        QTest::newRow("Blue Saibamen") << 3 << "Blue Saibamen" << 3;
        QTest::newRow("Dende") << 8 << "Dende" << 84;
        QTest::newRow("Freeza Form4") << 15 << "Freeza Form4" << 56;
        QTest::newRow("Freeza Henchman #6") << 21 << "Freeza Henchman #6" << 23;
        QTest::newRow("Goku") << 29 << "Goku" << 57;
        QTest::newRow("last of the left half") << 31 << "Gold Ape Vegeta" << 79;
        QTest::newRow("first of the right half") << 32 << "Gold Saibamen" << 4;
        QTest::newRow("Radditz") << 48 << "Radditz" << 2;
        QTest::newRow("SSJ Goku") << 53 << "SSJ Goku" << 59;
        QTest::newRow("Yajirobe") << 58 << "Yajirobe" << 83;
        QTest::newRow("last") << 63 << "Zarbon Monster #3" << 33;
    }
    void characterCodes()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(int, code);
        auto* list = control<QListWidget>(window.get(), "List1");
        QCOMPARE(list->count(), 64);
        QCOMPARE(list->item(row)->text(), name);
        tick(window.get(), "Check7");
        list->setCurrentRow(row);
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{5909, quint8(code)}}));
    }

    // The whole table: names in alphabetical order, each once, and the codes
    // exactly the game's character numbers 2 to 57, 59, 61, 63, 75, 76, 79, 83, 84.
    void characterTableIsComplete()
    {
        auto* list = control<QListWidget>(window.get(), "List1");
        for (int row = 1; row < list->count(); ++row)
            QVERIFY2(list->item(row - 1)->text() < list->item(row)->text(), qPrintable(list->item(row)->text()));

        std::set<int> expected{59, 61, 63, 75, 76, 79, 83, 84};
        for (int code = 2; code <= 57; ++code)
            expected.insert(code);
        std::set<int> codes;
        for (const ByteWrite& w : window->step("List1")->declaredWrites()) {
            QCOMPARE(w.position.in(StateLayout::A), 5909);
            QVERIFY2(codes.insert(w.value).second, qPrintable(QString("code %1 twice").arg(w.value)));
        }
        QCOMPARE(codes, expected);
    }

    // The list starts disabled; every change of the Enable box forgets a pick.
    void enableBoxForgetsTheCharacter()
    {
        auto* list = control<QListWidget>(window.get(), "List1");
        QVERIFY(!list->isEnabled());
        tick(window.get(), "Check7");
        QVERIFY(list->isEnabled());
        pickCharacter(window.get(), "Piccolo");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{5909, 61}}));
        tick(window.get(), "Check7", false);
        QVERIFY(!list->isEnabled());
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));
        tick(window.get(), "Check7");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));

        // Picked again after re-enabling, it is written again.
        pickCharacter(window.get(), "Krillin");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{5909, 10}}));
    }

    // Boxes and the character stay after Save: the next Save applies them to
    // whichever position is shown then.
    void oneSavePerPosition()
    {
        TempStateFile file(7000);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        tick(window.get(), "Check1");
        tick(window.get(), "Check7");
        pickCharacter(window.get(), "Goku");
        invoke(window.get(), "Command2");
        showPosition(window.get(), 2);
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith({{5910, 99}, {5909, 57}, {5942, 99}, {5941, 57}}));
    }

    void windowAsCreated()
    {
        QCOMPARE(window->objectName(), QString("Form24"));
        QCOMPARE(window->windowTitle(), QString("Dragon Ball Z: Legend Of The Super Saiyan v2.0"));
        auto* scroll = control<QScrollBar>(window.get(), "HScroll1");
        QCOMPARE(scroll->orientation(), Qt::Horizontal);
        QCOMPARE(scroll->minimum(), 1);
        QCOMPARE(scroll->maximum(), 9);
        QCOMPARE(scroll->value(), 1);
        QCOMPARE(textOf(window.get(), "Label1"), QString("1"));
        QCOMPARE(textOf(window.get(), "Label2"), QString());

        const std::map<QString, QString> captions{
            {"Frame1", "Position"}, {"Frame2", "Controls"}, {"Frame3", "Options"}, {"Frame4", "Miscellaneous"},
            {"Command1", "Load"}, {"Command2", "Save"}, {"Check1", "Max Level (99)"},
            {"Check2", "Hit Points (999)"}, {"Check3", "Max Hit Points (999)"}, {"Check4", "Ki Points (999)"},
            {"Check5", "Max Ki Points (999)"}, {"Check6", "BP Points (65535)"},
            {"Check7", "Enable        Character Change"}, {"Check8", "All Cards at Max"},
            {"Check9", "Max Zeni(Money)"}, {"Check10", "No Random Battles"}};
        for (const auto& [name, caption] : captions) {
            if (auto* frame = window->findChild<QGroupBox*>(name))
                QCOMPARE(frame->title(), caption);
            else
                QCOMPARE(textOf(window.get(), name), caption);
        }
        for (const char* box : {"Check1", "Check5", "Check7", "Check10"})
            QVERIFY(!control<QCheckBox>(window.get(), box)->isChecked());

        // Before any Load, Save does nothing at all.
        invoke(window.get(), "Command2");
        QCOMPARE(textOf(window.get(), "Label2"), QString());
        QVERIFY(refused(*prompter));
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zst") + "|")); // then the further entries
    }

    // Each creation greets the user before the window shows, with a fresh window.
    void creationMessageAtEachCreation()
    {
        EditorDocument doc;
        std::unique_ptr<EditorWindow> first(editors::makeDragonBallZRpg(doc));
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].title, QString("Varnolith"));
        QCOMPARE(prompter->told[0].tone, Prompter::Tone::Plain);
        QCOMPARE(prompter->takeMessages(), QStringList{creationMessage});
        QVERIFY(!first->isVisible());

        TempStateFile file(7000);
        loadFile(first.get(), *prompter, file.path(), "Command1");
        showPosition(first.get(), 5);
        tick(first.get(), "Check1");
        first.reset(); // the close box destroys the controls; the document stays

        std::unique_ptr<EditorWindow> again(editors::makeDragonBallZRpg(doc));
        QCOMPARE(prompter->takeMessages(), QStringList{creationMessage});
        QCOMPARE(textOf(again.get(), "Label1"), QString("1"));
        QCOMPARE(control<QScrollBar>(again.get(), "HScroll1")->value(), 1);
        QVERIFY(!control<QCheckBox>(again.get(), "Check1")->isChecked());
        tick(again.get(), "Check1");
        invoke(again.get(), "Command2"); // still the file chosen before the close
        QCOMPARE(file.bytes(), file.originalWith({{5910, 99}}));
    }

    // Load reads nothing and changes no control; the label keeps its confirmation.
    void loadChangesNothing()
    {
        TempStateFile file(7000);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.original()); // nothing ticked: the file stays as it was

        showPosition(window.get(), 6);
        tick(window.get(), "Check3");
        tick(window.get(), "Check7");
        pickCharacter(window.get(), "Nappa");
        const auto before = plannedWrites(window.get());
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString("6"));
        QCOMPARE(textOf(window.get(), "Label2"), QString("File Saved!"));
        QVERIFY(control<QListWidget>(window.get(), "List1")->isEnabled());
        QCOMPARE(plannedWrites(window.get()), before);
        QCOMPARE(before, std::optional(Planned{{6078, 231}, {6079, 3}, {6069, 14}}));
        QVERIFY(prompter->told.empty());
    }
};

QTEST_MAIN(DragonBallZRpgTest)
#include "dragon_ball_z_rpg_test.moc"
