// Zelda 3: bombs, small keys and arrows are read on Load and written back first;
// each tick box writes its bytes in the game's order, the armour before the
// shield; "All Items" never touches the bomb count.

#include "editors/snes/zelda_3.h"
#include "support/harness.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <memory>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Each count position, the highest being 65419, lies below this length, while the "file too short"
// row uses 1000 bytes, which ends before all three.
constexpr int size = 66000; // a state file long enough for every position
// The three counts' positions; a Save always writes them in this order, bombs, small keys, arrows,
// ahead of any tick box's bytes.
constexpr int bombsAt = 65367, keysAt = 65411, arrowsAt = 65419;

// The three counts as a Save writes them first, with the values of a file
// prepared by prepare().
const Planned counts{{bombsAt, 10}, {keysAt, 2}, {arrowsAt, 30}};

// Gives the counts the values that `counts` lists, so the writes a Save plans for them match every
// expected list built from `counts`.
void prepare(TempStateFile& file)
{
    file.setAt(bombsAt, 10);
    file.setAt(keysAt, 2);
    file.setAt(arrowsAt, 30);
}

// Builds one expected plan: the three count writes, then `writes` in the order given; the plans
// are compared as ordered lists, so order matters.
Planned countsThen(const Planned& writes)
{
    Planned all = counts;
    all.insert(all.end(), writes.begin(), writes.end());
    return all;
}

// "All Items" as the game's table gives it, position by position.
const Planned allItems{
    {65364, 4}, {65365, 2}, {65376, 2}, {65379, 2}, {65383, 2}, {65384, 2}, {65366, 1}, {65368, 1},
    {65369, 1}, {65370, 1}, {65371, 1}, {65372, 1}, {65373, 1}, {65374, 1}, {65375, 1}, {65377, 1},
    {65378, 1}, {65380, 1}, {65381, 1}, {65382, 1}, {65385, 1}, {65386, 1}, {65387, 1}, {65388, 1}};

} // namespace

// EditorTestCase builds the window from makeZelda3 and supplies the `window` and `prompter`
// members that every slot here uses.
class Zelda3Test : public EditorTestCase {
    Q_OBJECT

public:
    Zelda3Test() : EditorTestCase(editors::makeZelda3) {}

private slots:
    // Checks names, captions and layout, then how Save and Load behave before any file is loaded.
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form21"));
        QCOMPARE(window->windowTitle(), QString("Zelda 3: A Link to the Past v2.0"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        // The frame titles are compared in the order findChildren returns them.
        QCOMPARE(frames, (QStringList{"Items", "Controls", "Miscellaneous"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Command1", "Load"},
            {"Command2", "Save"},
            {"Label4", ""},
            {"Text6", ""},
            {"Text7", ""},
            {"Text8", ""},
            {"Check7", "Max Money"},
            {"Check8", "All Pendants"},
            {"Check1", "All Items"},
            {"Check2", "ReFill Hearts and Magic"},
            {"Check3", "All Hearts and Magic"},
            {"Check4", "Max Sword Level"},
            {"Check5", "Max Shield Level"},
            {"Check6", "Max Armor Level"},
            {"Check9", "Dungeon Items"},
            {"Check10", "Max Abilities"}};
        // The label and the three count boxes are empty until a file is loaded.
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);

        // Each count has its heading right above it.
        window->show();
        const std::vector<std::pair<QString, QString>> headings{
            {"Text6", "Bombs"}, {"Text7", "Small Keys"}, {"Text8", "Arrows"}};
        for (const auto& [name, heading] : headings) {
            auto* box = control<QLineEdit>(window.get(), name);
            // A point centred on the box and half a box height above its top edge, in window
            // coordinates; the widget found there must be the heading label.
            const QPoint above = box->mapTo(window.get(), QPoint(box->width() / 2, -box->height() / 2));
            auto* label = qobject_cast<QLabel*>(window->childAt(above));
            // The message carries the box name, so a failure says which count lacks its heading.
            QVERIFY2(label, qPrintable(name));
            QCOMPARE(label->text(), heading);
        }

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        // With no Save done, Label4 does not read "File Saved!".
        QCOMPARE(textOf(window.get(), "Label4"), QString());
        // Queues a cancelled file choice, so Load opens its dialog and then gets no file.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // The filter must begin with the ZSNES entry and continue past its "|", so at least one
        // more entry follows it.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
    }

    // Positions and values typed out from the game's table, the counts first.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        // Even with nothing ticked, the plan holds the three count writes.
        QTest::newRow("nothing ticked") << QStringList{} << counts;
        QTest::newRow("All Items") << QStringList{"Check1"} << countsThen(allItems);
        QTest::newRow("ReFill Hearts and Magic")
            << QStringList{"Check2"} << countsThen({{65409, 160}, {65410, 128}});
        QTest::newRow("All Hearts and Magic") << QStringList{"Check3"} << countsThen({{65408, 160}});
        QTest::newRow("Max Sword Level") << QStringList{"Check4"} << countsThen({{65389, 4}});
        QTest::newRow("Max Shield Level") << QStringList{"Check5"} << countsThen({{65390, 3}});
        QTest::newRow("Max Armor Level") << QStringList{"Check6"} << countsThen({{65391, 2}});
        QTest::newRow("Max Money") << QStringList{"Check7"} << countsThen({{65396, 231}, {65397, 7}});
        QTest::newRow("All Pendants") << QStringList{"Check8"} << countsThen({{65416, 7}});
        QTest::newRow("Dungeon Items") << QStringList{"Check9"}
                                       << countsThen({{65401, 255}, {65403, 255}, {65405, 255}});
        QTest::newRow("Max Abilities") << QStringList{"Check10"} << countsThen({{65421, 255}});
        // Ticked shield first, yet the plan writes the armour byte 65391 before the shield byte
        // 65390.
        QTest::newRow("armour before shield") << QStringList{"Check5", "Check6"}
                                              << countsThen({{65391, 2}, {65390, 3}});
        // Everything, ticked in reverse: the order stays the game's.
        Planned everything = countsThen(allItems);
        // Appended in the same order as the single rows above, armour before shield, although the
        // boxes below are ticked from Check10 down to Check1.
        everything.insert(everything.end(), {{65409, 160}, {65410, 128}, {65408, 160}, {65389, 4}, {65391, 2},
                                             {65390, 3}, {65396, 231}, {65397, 7}, {65416, 7}, {65401, 255},
                                             {65403, 255}, {65405, 255}, {65421, 255}});
        QTest::newRow("everything") << QStringList{"Check10", "Check9", "Check8", "Check7", "Check6", "Check5",
                                                   "Check4", "Check3", "Check2", "Check1"}
                                    << everything;
    }
    // Loads the prepared file, ticks the row's boxes, compares the planned writes, then saves and
    // compares the whole file.
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        prepare(file);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original()); // Load only reads
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The plan must exist, since plannedWrites gives an optional, and must equal the expected
        // list, entry by entry and in order.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        // Every byte outside the expected positions must be as it was before Load.
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(file.at(65422), quint8(file.original().at(65422 - 1))); // no option writes there
        // A good Save reports through Label4 and sends nothing through the prompter.
        QCOMPARE(textOf(window.get(), "Label4"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // "All Items" covers the item bytes 65364 to 65388 except the bomb count,
    // so a number of bombs typed by the user survives it.
    void allItemsLeavesTheBombsAlone()
    {
        // The file is not prepared here; only positions and the bomb byte's survival are checked,
        // not values set by prepare().
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        type(window.get(), "Text6", "50");
        tick(window.get(), "Check1");
        const auto planned = plannedWrites(window.get());
        QVERIFY(planned);
        // The three count writes plus the 24 writes of allItems.
        QCOMPARE(planned->size(), std::size_t(3 + 24));
        std::set<int> items;
        // Skips the three count writes and collects the positions All Items writes.
        for (auto w = planned->begin() + 3; w != planned->end(); ++w)
            items.insert(w->position);
        std::set<int> expected;
        // 65364 to 65388 is 25 positions; dropping bombsAt (65367) leaves 24, the same count as
        // the size check above.
        for (int p = 65364; p <= 65388; ++p)
            if (p != bombsAt)
                expected.insert(p);
        QCOMPARE(items, expected);
        invoke(window.get(), "Command2");
        // The typed 50 reaches the bomb byte, since only the count write touches it.
        QCOMPARE(file.at(bombsAt), quint8(50));
        // 65366 and 65368 sit on either side of the bomb byte, and All Items still writes 1 to
        // both.
        QCOMPARE(file.at(65366), quint8(1));
        QCOMPARE(file.at(65368), quint8(1));
    }

    void countsAreReadAndWrittenBack()
    {
        TempStateFile file(size);
        prepare(file);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // Load shows each count byte as decimal text.
        QCOMPARE(textOf(window.get(), "Text6"), QString("10"));
        QCOMPARE(textOf(window.get(), "Text7"), QString("2"));
        QCOMPARE(textOf(window.get(), "Text8"), QString("30"));
        invoke(window.get(), "Command2"); // nothing touched: the file stays as it was
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label4"), QString("File Saved!"));

        type(window.get(), "Text6", "99");
        // " 9 " with spaces is accepted and saved as 9; 255 below is the largest byte value and is
        // accepted too.
        type(window.get(), "Text7", " 9 ");
        type(window.get(), "Text8", "255");
        invoke(window.get(), "Command2");
        // All three typed counts reach the file; nothing else changes.
        QCOMPARE(file.bytes(), file.originalWith({{bombsAt, 99}, {keysAt, 9}, {arrowsAt, 255}}));

        // A later Load shows the file's counts again and keeps the label.
        file.setAt(keysAt, 0);
        // Loads again after the key byte was set to 0 outside the editor.
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text6"), QString("99"));
        QCOMPARE(textOf(window.get(), "Text7"), QString("0"));
        QCOMPARE(textOf(window.get(), "Text8"), QString("255"));
        // Load leaves Label4 as the last Save set it.
        QCOMPARE(textOf(window.get(), "Label4"), QString("File Saved!"));
    }

    // The counts are always written, so a count that is not a byte (including
    // one a file too short could not show) saves nothing at all.
    void countsThatAreNotAByteSaveNothing_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // The count's heading, in quotes, which the single message must contain.
        QTest::addColumn<QString>("named");
        QTest::newRow("bombs emptied") << size << "Text6" << "" << "\"Bombs\"";
        // 256 is one past the largest byte value.
        QTest::newRow("small keys 256") << size << "Text7" << "256" << "\"Small Keys\"";
        QTest::newRow("arrows -1") << size << "Text8" << "-1" << "\"Arrows\"";
        QTest::newRow("arrows letters") << size << "Text8" << "abc" << "\"Arrows\"";
        // At 1000 bytes the file ends before every count position, so the counts stay empty after
        // Load and nothing is typed.
        QTest::newRow("file too short") << 1000 << "Text6" << QString() << "\"Bombs\"";
    }
    void countsThatAreNotAByteSaveNothing()
    {
        QFETCH(int, fileSize);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, named);
        TempStateFile file(fileSize);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // Only full-length files have text typed; the short file keeps its empty box.
        if (fileSize == size)
            type(window.get(), box, text);
        QCOMPARE(textOf(window.get(), box), text);
        // Two options are ticked so that the check shows a bad count blocks their writes as well.
        tick(window.get(), "Check1");
        tick(window.get(), "Check10");
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.original());
        // Label4 stays empty, as no Save succeeded.
        QCOMPARE(textOf(window.get(), "Label4"), QString());
        const QStringList messages = prompter->takeMessages();
        // Exactly one message, naming the count and saying that nothing was saved.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(named), qPrintable(messages[0]));
        QVERIFY(messages[0].contains("Nothing was saved"));
    }
};

QTEST_MAIN(Zelda3Test)
#include "zelda_3_test.moc"
