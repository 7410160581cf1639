// MegaMan: The Wily Wars: the lives box read and written back first, each tick
// box and Wily Tower stage writing exactly its bytes in the game's order, and the
// label that confirms.

#include "editors/genesis/megaman_wily_wars.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int fileSize = 62000; // past the highest position, 61642
// The Lives box is read from this byte at Load and written back to it first at every Save.
constexpr int livesAt = 61362;

// Typed out from the game's table, not computed.
const Planned weaponsMM1{{61371, 1}, {61375, 1}, {61379, 1}, {61383, 1}, {61387, 1}, {61391, 1}, {61395, 1}};
// Weapon flags are 4 apart. The second game has 12 flags, from 61399 to 61443.
const Planned weaponsMM2{{61399, 1}, {61403, 1}, {61407, 1}, {61411, 1}, {61415, 1}, {61419, 1},
                         {61423, 1}, {61427, 1}, {61431, 1}, {61435, 1}, {61439, 1}, {61443, 1}};
// The third game has 11 flags, from 61447 to 61487, still 4 apart.
const Planned weaponsMM3{{61447, 1}, {61451, 1}, {61455, 1}, {61459, 1}, {61463, 1}, {61467, 1},
                         {61471, 1}, {61475, 1}, {61479, 1}, {61483, 1}, {61487, 1}};
// Each refill value of 28 sits 2 below its weapon flag; for example 61369 sits below 61371.
const Planned refillMM1{{61369, 28}, {61373, 28}, {61377, 28}, {61381, 28}, {61385, 28}, {61389, 28}, {61393, 28}};
// The second game's refill has 11 entries. It skips 61417, the energy byte of the flag at 61419.
const Planned refillMM2{{61397, 28}, {61401, 28}, {61405, 28}, {61409, 28}, {61413, 28}, // 61417 left alone
                        {61421, 28}, {61425, 28}, {61429, 28}, {61433, 28}, {61437, 28}, {61441, 28}};
const Planned refillMM3{{61445, 28}, {61449, 28}, {61453, 28}, {61457, 28}, {61461, 28}, {61465, 28},
                        {61469, 28}, {61473, 28}, {61477, 28}, {61481, 28}, {61485, 28}};

// The list index sets the stage value: entry i writes 60 + i at 61170, so the Final Stage at index
// 6 writes 66.
const QStringList stages{"Wily Tower Stage 1", "Wily Tower Stage 2", "Wily Tower Stage 3", "Wily Tower Stage 4",
                         "Wily Tower Stage 5", "Wily Tower Stage 6", "Wily Tower Final Stage"};

// Appends the second list after the first while keeping order and duplicates; the first is taken
// by value so the caller's list is untouched.
Planned operator+(Planned first, const Planned& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Picks the entry of that text in the stage list, as a click on it does.
void pick(QWidget* window, const QString& text)
{
    // QVERIFY and QCOMPARE return from this void helper on failure, so a missing list or an entry
    // that is not unique stops before setCurrentItem.
    auto* list = control<QListWidget>(window, "List1");
    QVERIFY(list);
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found[0]);
}

// Returns the direct parent group box as "objectName title", or an empty string if the control is
// missing or its parent is not a group box.
QString frameOf(QWidget* window, const QString& name)
{
    auto* control = window->findChild<QWidget*>(name);
    auto* frame = control ? qobject_cast<QGroupBox*>(control->parentWidget()) : nullptr;
    return frame ? frame->objectName() + " " + frame->title() : QString();
}

} // namespace

class MegaManWilyWarsTest : public EditorTestCase {
    Q_OBJECT

public:
    // No size is passed, so the fixture's default file is used; the tests here make their own
    // files of fileSize.
    MegaManWilyWarsTest() : EditorTestCase(editors::makeMegaManWilyWars) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form29"));
        QCOMPARE(window->windowTitle(), QString("MM:The Wily Wars v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit

        // Each entry gives a control name, its caption and the name and title of its frame. The
        // Wily Tower E-Tanks box shares its frame with the stage list.
        const std::vector<std::tuple<QString, QString, QString>> controls{
            {"Text1", "", "Frame1 Lives(MM1,2,3,WT)"},
            {"Check1", "All Weapons (MM1)", "Frame2 Weapons"},
            {"Check2", "All Weapons (MM2)", "Frame2 Weapons"},
            {"Check3", "All Weapons (MM3)", "Frame2 Weapons"},
            {"Command1", "Load", "Frame3 Controls"},
            {"Command2", "Save", "Frame3 Controls"},
            {"Label1", "", "Frame3 Controls"},
            {"Check4", "All Weapons (MM1)", "Frame4 ReFill Weapons"},
            {"Check5", "All Weapons (MM2)", "Frame4 ReFill Weapons"},
            {"Check6", "All Weapons (MM3)", "Frame4 ReFill Weapons"},
            {"Check7", "Max E-Tanks (MM2)", "Frame5 Energy Tanks"},
            {"Check8", "Max E-Tanks (MM3)", "Frame5 Energy Tanks"},
            {"List1", "", "Frame6 Wily Tower"},
            {"Check9", "Max E-Tanks", "Frame6 Wily Tower"},
            {"Check10", "Enable Ice Floor", "Frame7 Fun Codes"},
            {"Check11", "Disable Ice Floor", "Frame7 Fun Codes"}};
        for (const auto& [name, caption, frame] : controls) {
            // The list has no single caption, so only its frame is checked.
            if (name != "List1")
                QCOMPARE(textOf(window.get(), name), caption);
            QCOMPARE(frameOf(window.get(), name), frame);
        }
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 11);

        auto* list = control<QListWidget>(window.get(), "List1");
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        QCOMPARE(entries, stages);
        // With nothing selected, no stage bytes are planned.
        QVERIFY(list->selectedItems().isEmpty());

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // An empty file answer makes the dialog act as cancelled, so no path is remembered.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("Genecyst Files (*gs?)|*gs?") + "|")); // then the further entries
        invoke(window.get(), "Command2"); // a first Load cancelled: still no file
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(refused(*prompter));
    }

    // The lives (7 in the file) come first, then the ticked boxes and the stage in
    // the game's order, whatever the order of the ticks.
    void choicesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<Planned>("expected");
        const Planned lives{{livesAt, 7}};

        QTest::newRow("nothing") << QStringList{} << "" << lives;
        QTest::newRow("Weapons MM1") << QStringList{"Check1"} << "" << lives + weaponsMM1;
        QTest::newRow("Weapons MM2") << QStringList{"Check2"} << "" << lives + weaponsMM2;
        QTest::newRow("Weapons MM3") << QStringList{"Check3"} << "" << lives + weaponsMM3;
        QTest::newRow("ReFill MM1") << QStringList{"Check4"} << "" << lives + refillMM1;
        QTest::newRow("ReFill MM2") << QStringList{"Check5"} << "" << lives + refillMM2;
        QTest::newRow("ReFill MM3") << QStringList{"Check6"} << "" << lives + refillMM3;
        QTest::newRow("Max E-Tanks (MM2)") << QStringList{"Check7"} << "" << lives + Planned{{61640, 4}};
        QTest::newRow("Max E-Tanks (MM3)") << QStringList{"Check8"} << "" << lives + Planned{{61641, 99}};
        QTest::newRow("Max E-Tanks (Wily Tower)") << QStringList{"Check9"} << "" << lives + Planned{{61642, 99}};
        QTest::newRow("Enable Ice Floor") << QStringList{"Check10"} << "" << lives + Planned{{61171, 2}};
        QTest::newRow("Disable Ice Floor") << QStringList{"Check11"} << "" << lives + Planned{{61171, 0}};
        // Check10 writes 2 and Check11 then writes 0 at the same byte. Both writes happen in that
        // order, so the last one, 0, is what stays.
        QTest::newRow("both ice boxes: disable wins")
            << QStringList{"Check11", "Check10"} << "" << lives + Planned{{61171, 2}, {61171, 0}};
        // For example, Stage 3 has index 2, so it writes 62 at 61170 and then 3 at 61168.
        for (int i = 0; i < stages.size(); ++i)
            QTest::newRow(qPrintable(stages[i]))
                << QStringList{} << stages[i] << lives + Planned{{61170, quint8(60 + i)}, {61168, 3}};
        // The boxes are ticked in reverse, yet the writes keep the fixed order. The stage pair
        // comes between the MM3 E-Tanks byte and the Wily Tower E-Tanks byte, and the two ice
        // writes come last.
        QTest::newRow("everything")
            << QStringList{"Check11", "Check10", "Check9", "Check8", "Check7", "Check6", "Check5", "Check4",
                           "Check3", "Check2", "Check1"}
            << "Wily Tower Final Stage"
            << lives + weaponsMM1 + weaponsMM2 + weaponsMM3 + refillMM1 + refillMM2 + refillMM3
                   + Planned{{61640, 4}, {61641, 99}, {61170, 66}, {61168, 3}, {61642, 99}, {61171, 2}, {61171, 0}};
    }
    void choicesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, stage);
        QFETCH(Planned, expected);
        TempStateFile file(fileSize, "wily.gs0");
        // Lives are set to 7 before Load, so the box must show 7 and Save must write 7 back.
        file.setAt(livesAt, 7);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original()); // Load only reads
        QCOMPARE(textOf(window.get(), "Text1"), QString("7"));
        for (const QString& box : boxes)
            tick(window.get(), box);
        if (!stage.isEmpty())
            pick(window.get(), stage);
        QCOMPARE(file.bytes(), file.original()); // a pick writes nothing by itself
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty()); // the label confirms, no message box
    }

    // The refill of the second game's weapons skips one weapon's energy; the
    // "Weapons" box of the same caption sets that weapon's flag.
    void secondGameRefillLeaves61417()
    {
        // A fresh file for each check keeps earlier Saves from mixing in.
        TempStateFile file(fileSize, "wily.gs1");
        loadFile(window.get(), *prompter, file.path(), "Command1");
        tick(window.get(), "Check5");
        invoke(window.get(), "Command2");
        // original() is indexed from zero, so the same byte is found there at 61417 - 1. The byte
        // must be unchanged after the refill.
        QCOMPARE(file.at(61417), quint8(file.original().at(61417 - 1)));
        QCOMPARE(file.at(61413), quint8(28));
        QCOMPARE(file.at(61421), quint8(28));
        // Unticking Check5 ensures the next Save writes only Check2's flags.
        tick(window.get(), "Check5", false);
        tick(window.get(), "Check2");
        invoke(window.get(), "Command2");
        // 61419 is the flag paired with the skipped energy byte 61417, and the Weapons box does
        // set it.
        QCOMPARE(file.at(61419), quint8(1));
    }

    // Lives come back as read; a later choice of stage replaces the earlier one;
    // a text that is not a byte stops the Save before anything is written; the
    // label, once set, stays through later Loads.
    void livesStageAndLabel()
    {
        TempStateFile file(fileSize, "wily.gs2");
        // 200 fits in a byte, so it reads back as text and a plain Save writes the same value
        // again.
        file.setAt(livesAt, 200);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("200"));
        invoke(window.get(), "Command2");
        // Writing back the same lives value leaves the file byte-for-byte unchanged, yet the label
        // still confirms.
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));

        pick(window.get(), "Wily Tower Stage 2");
        pick(window.get(), "Wily Tower Stage 5");
        type(window.get(), "Text1", "9");
        invoke(window.get(), "Command2");
        // Stage 5 has index 4, so 64 is written. The earlier pick of Stage 2, which would give 61,
        // leaves no trace.
        const Planned saved{{livesAt, 9}, {61170, 64}, {61168, 3}};
        QCOMPARE(file.bytes(), file.originalWith(saved));

        TempStateFile other(fileSize, "wily.gs3");
        loadFile(window.get(), *prompter, other.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // Load refreshes Lives from the new file, while the stage selection and the label stay.
        QCOMPARE(textOf(window.get(), "Text1"), QString::number(other.at(livesAt)));
        QCOMPARE(control<QListWidget>(window.get(), "List1")->currentItem()->text(), QString("Wily Tower Stage 5"));
        // An empty text, 256 and a non-number each stop Save with one warning and leave the file
        // untouched.
        for (const QString text : {"", "256", "lots"}) {
            type(window.get(), "Text1", text);
            invoke(window.get(), "Command2");
            QCOMPARE(other.bytes(), other.original());
        }
        QCOMPARE(prompter->told.size(), size_t(3));
        for (const auto& told : prompter->told)
            QCOMPARE(told.tone, Prompter::Tone::Warning);
        // The earlier file keeps exactly its last saved bytes.
        QCOMPARE(file.bytes(), file.originalWith(saved));
    }
};

QTEST_MAIN(MegaManWilyWarsTest)
#include "megaman_wily_wars_test.moc"
