// Kirby's Super Star: the tick boxes, the two lists with their codes, and the
// "Enable" boxes that unlock the lists and forget what was picked.

#include "editors/snes/kirby_super_star.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int fileSize = 280000; // past the furthest position, 276565

// Picks the entry of that text in a list, as a click on it does.
void pick(QWidget* window, const QString& listName, const QString& text)
{
    // A failed check in this helper returns from it and marks the test failed, so the caller goes
    // on only after a failure has been recorded.
    auto* list = control<QListWidget>(window, listName);
    QVERIFY(list);
    // A list stays disabled until its Enable box is ticked, so picking from a locked list is
    // reported as a failure, not ignored.
    QVERIFY2(list->isEnabled(), qPrintable(listName + " is disabled"));
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // An exact match must be unique, so a misspelt or duplicated name fails here rather than
    // picking the wrong entry.
    QCOMPARE(found.size(), 1);
    // Making the item current stands in for the user's click, which is what the editor treats as a
    // pick.
    list->setCurrentItem(found[0]);
}

// Reads a list's entries in display order; a missing list yields an empty list, so the comparison
// fails with a readable difference instead of a crash.
QStringList entries(QWidget* window, const QString& listName)
{
    QStringList texts;
    auto* list = control<QListWidget>(window, listName);
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Each test gets a fresh window from the Kirby's Super Star factory together with the harness's
// prompter and document.
class KirbySuperStarTest : public EditorTestCase {
    Q_OBJECT

public:
    KirbySuperStarTest() : EditorTestCase(editors::makeKirbysSuperStar) {}

private slots:
    void windowCommandsAndCaptions()
    {
        // The form's object name and caption are compared exactly as the window sets them.
        QCOMPARE(window->objectName(), QString("Form35"));
        QCOMPARE(window->windowTitle(), QString("Kirby's Super Star v1.5"));
        QStringList bar;
        // Each menu action is written as objectName=text, with the & that marks the mnemonic, so
        // both the command names used by invoke and the menu captions are checked.
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text();
        QCOMPARE(bar, (QStringList{"load=&Load", "save=&Save"}));

        // Captions of Check1 to Check9 in order, spelled exactly as the window shows them,
        // misspelling and padding included.
        const QStringList captions{"Max Score",        "Max Lives",
                                   "Max Kirby Energy", "Max Helper Energy",
                                   "Kirby Shots Star", "All Items          (Tresure Hunt)",
                                   "All Powers Gotten", "Max Racing Score",
                                   "Kirby Wins Race"};
        // qobject_cast gives null if Check1's parent is not a group box, which the next check
        // catches before the title is read.
        auto* options = qobject_cast<QGroupBox*>(control<QCheckBox>(window.get(), "Check1")->parentWidget());
        QVERIFY(options);
        QCOMPARE(options->title(), QString("Options"));
        for (int i = 0; i < captions.size(); ++i) {
            auto* box = control<QCheckBox>(window.get(), QString("Check%1").arg(i + 1));
            QVERIFY(box);
            QCOMPARE(box->text(), captions[i]);
            QCOMPARE(box->parentWidget(), options);
        }
        // Exactly ten blanks between "Items" and the parenthesis.
        QVERIFY(textOf(window.get(), "Check6").contains("Items" + QString(10, ' ') + "(Tresure"));

        // Check10 and Check11 are the two Enable boxes, both unticked when the window opens.
        for (const QString& enable : QStringList{"Check10", "Check11"}) {
            QCOMPARE(textOf(window.get(), enable), QString("Enable"));
            QVERIFY(!control<QCheckBox>(window.get(), enable)->isChecked());
        }
        QStringList headings;
        // The headings are searched among every label in the window, so their position is not
        // checked, only that they exist.
        for (QLabel* label : window->findChildren<QLabel*>())
            headings << label->text();
        QVERIFY(headings.contains("Kirby:"));
        QVERIFY(headings.contains("Helper:"));

        // Save before any Load does nothing at all; Load asks with the ZSNES filter.
        invoke(window.get(), "save");
        // With no file loaded, Save must be refused before anything is written or asked.
        QVERIFY(refused(*prompter));
        invoke(window.get(), "load");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // The filter has to start with the ZSNES entry and a "|" that separates it from the
        // further entries, which are left unchecked.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    void listsShowTheirNamesAlphabetically()
    {
        // Both lists are sorted by name, so an entry's position says nothing about the code it
        // writes.
        QCOMPARE(entries(window.get(), "List1"),
                 (QStringList{"Beam", "Bomb", "Copy", "Cutter", "Fighter", "Fire", "Hammer", "Ice", "Jet", "Mike",
                              "Mirror", "Ninja", "Parasol", "Plasma", "Stone", "Suplex", "Sword", "Wheel", "Wing",
                              "Yoyo"}));
        QCOMPARE(entries(window.get(), "List2"),
                 (QStringList{"BioSpark", "Birdon", "Blade Knight", "Bonkers", "Bugzzy", "Burning Leo", "Capsule-J",
                              "Chilly", "Gim", "Kunckle Joe", "Parasol W.Dee", "Plasma Wisp", "Poppy Bros.Jr",
                              "Rocky", "Simirror", "Sir Kibble", "T.A.C", "Waddle Doo", "Wheelie"}));
        // Both lists start locked until their Enable box is ticked.
        QVERIFY(!control<QListWidget>(window.get(), "List1")->isEnabled());
        QVERIFY(!control<QListWidget>(window.get(), "List2")->isEnabled());
    }

    // One row per tick box with the bytes its Save writes; a box with two positions writes two
    // adjacent bytes.
    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        QTest::newRow("Max Score") << QStringList{"Check1"} << Planned{{274603, 255}};
        QTest::newRow("Max Lives") << QStringList{"Check2"} << Planned{{274607, 99}};
        QTest::newRow("Max Kirby Energy") << QStringList{"Check3"} << Planned{{274609, 70}};
        QTest::newRow("Max Helper Energy") << QStringList{"Check4"} << Planned{{274611, 48}};
        QTest::newRow("Kirby Shots Star") << QStringList{"Check5"} << Planned{{274844, 2}};
        QTest::newRow("All Items") << QStringList{"Check6"} << Planned{{276552, 60}};
        QTest::newRow("All Powers Gotten") << QStringList{"Check7"} << Planned{{276565, 19}};
        QTest::newRow("Max Racing Score") << QStringList{"Check8"} << Planned{{276536, 231}, {276537, 7}};
        QTest::newRow("Kirby Wins Race") << QStringList{"Check9"} << Planned{{276533, 255}};
        // Ticked in reverse, applied in the window's order.
        QTest::newRow("all nine")
            << QStringList{"Check9", "Check8", "Check7", "Check6", "Check5", "Check4", "Check3", "Check2", "Check1"}
            << Planned{{274603, 255}, {274607, 99},  {274609, 70},  {274611, 48}, {274844, 2},
                       {276552, 60},  {276565, 19},  {276536, 231}, {276537, 7},  {276533, 255}};
    }
    // Loads a blank file, ticks the boxes, compares the plan, then saves and expects exactly those
    // bytes changed and one "File Saved!" message with that title and text.
    void tickBoxWritesItsBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(fileSize);
        loadFile(window.get(), *prompter, file.path());
        QCOMPARE(file.bytes(), file.original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].title, QString("File Saved!"));
        QCOMPARE(prompter->told[0].text, QString("File Saved!"));
    }

    // Codes typed from the game's tables, not from the editor's.
    void listWritesTheCodeOfThePickedName_data()
    {
        QTest::addColumn<QString>("enable");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("code");
        // Abilities are picked from List1 after ticking Check10 and all write at 274900; only a
        // sample of the entries is covered.
        const auto ability = [](const char* entry, int code) {
            QTest::newRow(entry) << "Check10" << "List1" << entry << 274900 << code;
        };
        ability("Beam", 2);
        ability("Cutter", 1);
        ability("Fire", 9);
        ability("Hammer", 18);
        ability("Mike", 20);
        ability("Mirror", 15);
        ability("Ninja", 4);
        ability("Suplex", 17);
        ability("Wing", 5);
        ability("Yoyo", 3);
        // Helpers use Check11 and List2 and write at 274902.
        const auto helper = [](const char* entry, int code) {
            QTest::newRow(entry) << "Check11" << "List2" << entry << 274902 << code;
        };
        helper("BioSpark", 4);
        helper("Bonkers", 18);
        helper("Kunckle Joe", 6);
        helper("Parasol W.Dee", 19);
        helper("Poppy Bros.Jr", 11);
        helper("Sir Kibble", 1);
        helper("T.A.C", 16);
        helper("Wheelie", 13);
    }
    void listWritesTheCodeOfThePickedName()
    {
        QFETCH(QString, enable);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(int, position);
        QFETCH(int, code);
        TempStateFile file(fileSize);
        loadFile(window.get(), *prompter, file.path());
        tick(window.get(), enable);
        pick(window.get(), list, entry);
        // The code is stored as one unsigned byte, the width Planned holds per position.
        const Planned expected{{position, static_cast<quint8>(code)}};
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        // One byte only: the neighbour after it (274901 or 274903) keeps its value.
        QCOMPARE(file.bytes(), file.originalWith(expected));
        // takeMessages also empties the prompter, so leftover messages cannot leak into later
        // checks.
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
    }

    void enableForgetsThePick()
    {
        TempStateFile file(fileSize);
        loadFile(window.get(), *prompter, file.path());
        auto* list = control<QListWidget>(window.get(), "List1");
        tick(window.get(), "Check10");
        QVERIFY(list->isEnabled());
        pick(window.get(), "List1", "Fire");
        invoke(window.get(), "save");
        // Fire's code, 9, from the data rows above, reached the file.
        QCOMPARE(file.at(274900), quint8(9));

        // Unticked: the list is locked and the pick is gone; Save leaves 274900 alone.
        file.setAt(274900, 77);
        tick(window.get(), "Check10", false);
        QVERIFY(!list->isEnabled());
        QCOMPARE(list->selectedItems().size(), 0);
        // An empty plan, not a missing one: Save can still proceed, it just writes nothing.
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.original());

        // Ticked again: still nothing until a new entry is picked.
        tick(window.get(), "Check10");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));
        pick(window.get(), "List1", "Fire"); // the same name again counts as a new pick
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{274900, 9}}));

        // Each box forgets only its own list.
        tick(window.get(), "Check11");
        pick(window.get(), "List2", "Rocky");
        tick(window.get(), "Check11", false);
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{274900, 9}}));
        tick(window.get(), "Check11");
        pick(window.get(), "List2", "Rocky");
        tick(window.get(), "Check10", false);
        // Rocky's code, 10, is still planned at 274902, while unticking Check10 dropped Fire's
        // write at 274900.
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{274902, 10}}));
    }

    // Focus alone is no pick; a key or a click on an entry is.
    void onlyTheUserPicks()
    {
        // The window has to be shown and exposed so focus changes and mouse clicks reach the
        // lists.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (const QString& name : QStringList{"List1", "List2"}) {
            auto* list = control<QListWidget>(window.get(), name);
            const QString enable = name == "List1" ? "Check10" : "Check11";
            tick(window.get(), enable);
            // Tab focus must neither make an entry current nor plan a write, even right after a
            // forgotten pick.
            list->setFocus(Qt::TabFocusReason);
            QVERIFY(list->hasFocus());
            QCOMPARE(list->currentItem(), nullptr);
            tick(window.get(), enable, false); // and focus after a forgotten pick
            tick(window.get(), enable);
            list->setFocus(Qt::TabFocusReason);
            QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));
        }

        auto* abilities = control<QListWidget>(window.get(), "List1");
        abilities->setFocus(Qt::TabFocusReason);
        // With no current entry, Down makes the first one, Beam, current, and that counts as a
        // pick worth code 2.
        QTest::keyClick(abilities, Qt::Key_Down);
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{274900, 2}})); // "Beam"
        // In the alphabetical list, index 5 is Fire: Beam, Bomb, Copy, Cutter, Fighter, Fire.
        QListWidgetItem* fire = abilities->item(5);
        QCOMPARE(fire->text(), QString("Fire"));
        // The click lands at the centre of Fire's rectangle in viewport coordinates, as a real
        // click would.
        QTest::mouseClick(abilities->viewport(), Qt::LeftButton, {}, abilities->visualItemRect(fire).center());
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{274900, 9}}));
    }

    void everythingKeepsItsStateAcrossSaves()
    {
        TempStateFile file(fileSize);
        loadFile(window.get(), *prompter, file.path());
        tick(window.get(), "Check2");
        tick(window.get(), "Check8");
        tick(window.get(), "Check11");
        pick(window.get(), "List2", "Gim");
        tick(window.get(), "Check10");
        pick(window.get(), "List1", "Jet");
        pick(window.get(), "List1", "Stone"); // the last pick counts
        // The boxes come first in window order, then List1's write at 274900 (Stone, 10) before
        // List2's at 274902 (Gim, 3), even though Gim was picked first.
        const Planned expected{{274607, 99}, {276536, 231}, {276537, 7}, {274900, 10}, {274902, 3}};
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));

        // Changed by the game meanwhile: a second Save applies the same again.
        for (const PlannedWrite& w : expected)
            file.setAt(w.position, 0);
        // The file changed after the Load, so Save asks first; the queued true answers that
        // question with yes.
        prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter->takeMessages(), (QStringList{"File Saved!", "File Saved!"}));

        // A further Load changes no control and forgets no pick.
        loadFile(window.get(), *prompter, file.path());
        QVERIFY(control<QCheckBox>(window.get(), "Check2")->isChecked());
        QVERIFY(control<QListWidget>(window.get(), "List1")->isEnabled());
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
    }
};

QTEST_MAIN(KirbySuperStarTest)
#include "kirby_super_star_test.moc"
