// Seiken Densetsu 3: max statistics per party slot, gold, and the class of each
// slot chosen through a character list and its class list.

#include "editors/snes/seiken_densetsu_3.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Slot 1's max statistics in the order written.
const Planned slotOneStats = {
    {129542, 231}, {129544, 231}, {129558, 231}, {129560, 231}, {129755, 231}, {129757, 231},
    {129623, 231}, {129631, 231}, {129633, 231}, {129639, 231}, {129647, 231}, {129649, 231},
    {129543, 3},   {129545, 3},   {129559, 3},   {129561, 3},   {129756, 3},   {129758, 3},
    {129624, 3},   {129632, 3},   {129634, 3},   {129640, 3},   {129648, 3},   {129650, 3},
    {129546, 99},  {129547, 99},  {129548, 99},  {129549, 99},  {129550, 99},  {129551, 99},
    {129630, 99},  {129646, 99},  {129573, 98},
};

// Three consecutive bytes written in this order when Max Gold is ticked.
const Planned gold = {{14392, 65}, {14393, 53}, {14394, 152}};

// The entries of the character lists Combo1 to Combo3; Combo4 to Combo6 are the class lists and
// start empty.
const QStringList characterNames = {"Duran", "Angela", "Hawk", "Kevin", "Carlie", "Lise"};
const QStringList classLists = {"Combo4", "Combo5", "Combo6"};
// The first three entries are the character lists, so allLists[slot - 1] is slot's character list.
const QStringList allLists = {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6"};

// Copies writes with every position shifted by distance; slots 2 and 3 are slot 1 moved by 768 and
// 1536, for example 129542 + 768 = 130310.
Planned movedBy(const Planned& writes, int distance)
{
    Planned moved;
    for (const PlannedWrite& w : writes)
        moved.push_back({w.position + distance, w.value});
    return moved;
}

// Concatenates the lists in the order given.
Planned joined(std::initializer_list<Planned> lists)
{
    Planned all;
    for (const Planned& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

// Returns the item texts of the named combo box, or an empty list when no such control exists.
QStringList entries(QWidget* window, const QString& name)
{
    QStringList texts;
    if (auto* combo = control<QComboBox>(window, name))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

// Picks an entry of a drop-down list the way the user does: it becomes the shown
// entry and the list reports it as activated (also when it was shown already).
void choose(QWidget* window, const QString& name, const QString& text)
{
    auto* combo = control<QComboBox>(window, name);
    QVERIFY2(combo, qPrintable(name));
    // A disabled list fails the test instead of being changed behind the user's back.
    QVERIFY2(combo->isEnabled(), qPrintable(name + " is disabled"));
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(name + " has no entry " + text));
    // Setting the index alone does not emit activated, so the signal is emitted by hand below.
    combo->setCurrentIndex(index);
    // Emitted even when index was already current, which re-choosing the same character relies on.
    emit combo->activated(index);
}

} // namespace

class SeikenDensetsu3Test : public EditorTestCase {
    Q_OBJECT

public:
    // 132000 is the file size the harness creates; slot 3's last class byte at 131113 lies inside
    // it.
    SeikenDensetsu3Test() : EditorTestCase(editors::makeSeikenDensetsu3, 132000) {}


    // Checks the plan, saves, compares the whole file against the original with the writes
    // applied, and expects exactly one "!File Saved!" message.
    void expectSaved(const Planned& expected)
    {
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

private slots:
    void windowCommandsAndStartingState()
    {
        QCOMPARE(window->objectName(), QString("Form60"));
        QCOMPARE(window->windowTitle(), QString("Seiken Densetsu 3 v2.0"));
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text();
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));

        // Five boxes, each checked for its caption and for starting unticked.
        const std::pair<const char*, const char*> boxes[] = {
            {"Check1", "Character 1 Max Stats"}, {"Check2", "Character 2 Max Stats"},
            {"Check3", "Character 3 Max Stats"}, {"Check4", "Max Gold"}, {"Check5", "Enable Class Change"}};
        for (const auto& [name, caption] : boxes) {
            auto* box = control<QCheckBox>(window.get(), name);
            QVERIFY2(box, name);
            QCOMPARE(box->text(), QString(caption));
            QVERIFY(!box->isChecked());
        }
        for (const QString& name : allLists) {
            auto* combo = control<QComboBox>(window.get(), name);
            QVERIFY2(combo, qPrintable(name));
            QVERIFY2(!combo->isEnabled(), qPrintable(name));
            // An index of -1 means no entry is shown.
            QCOMPARE(combo->currentIndex(), -1);
            // The class lists hold nothing until a character is chosen; the character lists
            // already hold all six names.
            QCOMPARE(entries(window.get(), name), classLists.contains(name) ? QStringList{} : characterNames);
        }

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing

        // The Enable box enables the six lists and disables them again.
        tick(window.get(), "Check5");
        for (const QString& name : allLists)
            QVERIFY2(control<QComboBox>(window.get(), name)->isEnabled(), qPrintable(name));
        tick(window.get(), "Check5", false);
        for (const QString& name : allLists)
            QVERIFY2(!control<QComboBox>(window.get(), name)->isEnabled(), qPrintable(name));
    }

    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Planned>("expected");
        // The empty box name means nothing is ticked, so Save must leave the file unchanged.
        QTest::newRow("nothing ticked") << "" << Planned{};
        QTest::newRow("Character 1 Max Stats") << "Check1" << slotOneStats;
        QTest::newRow("Character 2 Max Stats") << "Check2" << movedBy(slotOneStats, 768);
        QTest::newRow("Character 3 Max Stats") << "Check3" << movedBy(slotOneStats, 1536);
        QTest::newRow("Max Gold") << "Check4" << gold;
    }
    void tickBoxWritesItsBytes()
    {
        QFETCH(QString, box);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path());
        if (!box.isEmpty())
            tick(window.get(), box);
        expectSaved(expected);
    }

    // Rows of slots 2 and 3 typed out on their own, not derived from slot 1's.
    void otherSlotsStatsRows_data()
    {
        QTest::addColumn<QString>("box");
        // order is the 1-based place of the write in the slot's 33 planned writes.
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        // 130310 is slot 1's first position plus 768, typed out here so a wrong shift in movedBy
        // cannot hide a wrong editor.
        QTest::newRow("2 row 1") << "Check2" << 1 << 130310 << 231;
        QTest::newRow("2 row 5") << "Check2" << 5 << 130523 << 231;
        QTest::newRow("2 row 18") << "Check2" << 18 << 130526 << 3;
        QTest::newRow("2 row 31") << "Check2" << 31 << 130398 << 99;
        QTest::newRow("2 row 33") << "Check2" << 33 << 130341 << 98;
        QTest::newRow("3 row 7") << "Check3" << 7 << 131159 << 231;
        QTest::newRow("3 row 13") << "Check3" << 13 << 131079 << 3;
        QTest::newRow("3 row 24") << "Check3" << 24 << 131186 << 3;
        QTest::newRow("3 row 30") << "Check3" << 30 << 131087 << 99;
        QTest::newRow("3 row 33") << "Check3" << 33 << 131109 << 98;
    }
    void otherSlotsStatsRows()
    {
        QFETCH(QString, box);
        QFETCH(int, order);
        QFETCH(int, position);
        QFETCH(int, value);
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), box);
        const auto planned = plannedWrites(window.get());
        QVERIFY(planned);
        // Slots 2 and 3 plan exactly as many writes as slot 1.
        QCOMPARE(planned->size(), size_t(33));
        QCOMPARE(planned->at(order - 1).position, position);
        QCOMPARE(int(planned->at(order - 1).value), value);
    }

    // Each character's classes, in rank order, and one class chosen in some slot.
    void classChoiceWritesItsRank_data()
    {
        // A slot from 1 to 3 selects character list Combo1 to Combo3 and class list Combo4 to
        // Combo6.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QString>("chosen");
        // The value written is the class's zero-based place in its list, for example Duelist,
        // seventh, gives 6 and Grandevina, fourth, gives 3; the position for slots 2 and 3 is
        // 129577 plus 768 and 1536.
        QTest::addColumn<Planned>("expected");
        QTest::newRow("Duran in 1")
            << 1 << "Duran"
            << QStringList{"Fighter", "Knight", "Gladiator", "Paladin", "Lord", "Sword Master", "Duelist"}
            << "Duelist" << Planned{{129577, 6}};
        QTest::newRow("Angela in 2")
            << 2 << "Angela"
            << QStringList{"Magician", "Sorceress", "Devlar", "Grandevina", "Arch Mage", "Rune Master", "Magus"}
            << "Grandevina" << Planned{{130345, 3}};
        QTest::newRow("Hawk in 3")
            << 3 << "Hawk"
            << QStringList{"Thief", "Ranger", "Ninja", "Wanderer", "Rogue", "Ninja Master", "Night Blade"}
            << "Thief" << Planned{{131113, 0}};
        QTest::newRow("Kevin in 1")
            << 1 << "Kevin"
            << QStringList{"Grappler", "Monk", "Berserker", "God Hand", "Warrior Monk", "Dervish", "Death Hand"}
            << "Warrior Monk" << Planned{{129577, 4}};
        QTest::newRow("Carlie in 2")
            << 2 << "Carlie"
            << QStringList{"Cleric", "Priestess", "Enchantress", "Bishop", "Sage", "Necromancer", "Evil Shaman"}
            << "Sage" << Planned{{130345, 4}};
        QTest::newRow("Lise in 3")
            << 3 << "Lise"
            << QStringList{"Amazoness", "Valkyrie", "Rune Maiden", "Vanadies", "Star Lancer", "Dragon Master",
                           "Fenrir Knight"}
            << "Fenrir Knight" << Planned{{131113, 6}};
    }
    void classChoiceWritesItsRank()
    {
        QFETCH(int, slot);
        QFETCH(QString, character);
        QFETCH(QStringList, classes);
        QFETCH(QString, chosen);
        QFETCH(Planned, expected);
        const QString characterList = allLists[slot - 1];
        const QString classList = classLists[slot - 1];
        loadFile(window.get(), *prompter, file->path());
        // Ticking the Enable box first is required, because choose refuses a disabled list.
        tick(window.get(), "Check5");

        choose(window.get(), characterList, character);
        QCOMPARE(entries(window.get(), classList), classes);
        // Filling the class list selects none of its entries.
        QCOMPARE(control<QComboBox>(window.get(), classList)->currentIndex(), -1);
        // Only the chosen slot's class list is filled; the other two stay empty.
        for (const QString& other : classLists)
            if (other != classList)
                QCOMPARE(entries(window.get(), other), QStringList{});
        // A character without a class plans no write.
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{})); // a character alone writes nothing

        choose(window.get(), classList, chosen);
        expectSaved(expected);
    }

    void choosingACharacterForgetsTheSlotsClass()
    {
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check5");
        // Hawk with Ninja gives rank 2 at 129577, and Carlie with Sage gives rank 4 at 130345.
        choose(window.get(), "Combo1", "Hawk");
        choose(window.get(), "Combo4", "Ninja");
        choose(window.get(), "Combo2", "Carlie");
        choose(window.get(), "Combo5", "Sage");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{129577, 2}, {130345, 4}}));

        // The same character again: the class list starts afresh and slot 2 writes nothing.
        choose(window.get(), "Combo2", "Carlie");
        // Choosing Carlie again clears the shown class but refills the same seven entries.
        QCOMPARE(control<QComboBox>(window.get(), "Combo5")->currentIndex(), -1);
        QCOMPARE(entries(window.get(), "Combo5").size(), 7);
        // Only slot 1's class is saved, because slot 2 lost its class.
        expectSaved({{129577, 2}});

        // Another character: its own classes, and still nothing for slot 2 until one is chosen.
        choose(window.get(), "Combo5", "Bishop");
        choose(window.get(), "Combo2", "Kevin");
        // Kevin's list replaces Carlie's, so the Bishop chosen just before is dropped.
        QCOMPARE(entries(window.get(), "Combo5").first(), QString("Grappler"));
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{129577, 2}}));
        // Monk, second in Kevin's list, is rank 1.
        choose(window.get(), "Combo5", "Monk");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{129577, 2}, {130345, 1}}));
    }

    // Disabling the lists only stops choosing; the shown class still plans and saves its write.
    void untickingEnableKeepsTheChosenClass()
    {
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check5");
        choose(window.get(), "Combo3", "Lise");
        choose(window.get(), "Combo6", "Valkyrie");
        tick(window.get(), "Check5", false);
        QVERIFY(!control<QComboBox>(window.get(), "Combo6")->isEnabled());
        QCOMPARE(control<QComboBox>(window.get(), "Combo6")->currentText(), QString("Valkyrie"));
        // Valkyrie is Lise's second class, so rank 1 goes to slot 3's byte at 131113.
        expectSaved({{131113, 1}});
        tick(window.get(), "Check5");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{131113, 1}}));
    }

    // Stats of slots 1, 2, 3, the gold, then the classes of slots 1, 2, 3, whatever
    // the order of choosing; everything stays for the next Save and the next Load.
    void everythingInItsOrderAndAgain()
    {
        loadFile(window.get(), *prompter, file->path());
        // The boxes are ticked out of order, and the slots are chosen 3, 1, 2, while the expected
        // writes stay in slot order.
        for (const char* box : {"Check3", "Check1", "Check4", "Check2", "Check5"})
            tick(window.get(), box);
        choose(window.get(), "Combo3", "Angela");
        choose(window.get(), "Combo6", "Magus");
        choose(window.get(), "Combo1", "Duran");
        choose(window.get(), "Combo4", "Fighter");
        choose(window.get(), "Combo2", "Hawk");
        choose(window.get(), "Combo5", "Night Blade");
        // Magus and Night Blade are seventh (6) and Fighter is first (0); the class bytes follow
        // slot order, not the order of choosing.
        const Planned expected = joined({slotOneStats, movedBy(slotOneStats, 768), movedBy(slotOneStats, 1536), gold,
                                         Planned{{129577, 0}, {130345, 6}, {131113, 6}}});
        expectSaved(expected);

        // Another program changes written bytes; a second Save writes them again.
        file->setAt(129542, 1);
        file->setAt(131113, 2);
        // The answer is queued before the Save that asks the question.
        prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "save");
        // The second Save writes the whole plan again, not only the bytes that changed.
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});

        // Load changes no control.
        loadFile(window.get(), *prompter, file->path());
        // The reload leaves every tick and choice in place, so the plan is the same as before.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        QCOMPARE(control<QComboBox>(window.get(), "Combo5")->currentText(), QString("Night Blade"));
    }
};

QTEST_MAIN(SeikenDensetsu3Test)
#include "seiken_densetsu_3_test.moc"
