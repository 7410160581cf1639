// Secret of Evermore: each tick box writes exactly its bytes, in the order of the
// boy's boxes, the dog's boxes and the equipment and money; the label confirms.

#include "editors/snes/secret_of_evermore.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int fileSize = 24000;

// Builds one write of value for each position from first to last inclusive, in rising order; for
// example run(12073, 12080, 255) gives eight writes, and first greater than last gives none.
Planned run(int first, int last, quint8 value)
{
    Planned writes;
    for (int p = first; p <= last; ++p)
        writes.push_back({p, value});
    return writes;
}

// Appends b after a and keeps the order of each; a is taken by value, so the caller's operands
// stay unchanged and chained sums read left to right.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One tick box with its caption and the exact writes a Save performs when only that box is ticked.
struct Row {
    // The box's object name, used both to find the control and to build the strings that boxesIn
    // compares.
    const char* box;
    const char* caption;
    // Two-byte values go low byte first: 9999 is 39 * 256 + 15, so 15 then 39, and 999 is 3 * 256
    // + 231; Hit Points puts each byte at two positions.
    Planned writes;
};

// Every box in the order a Save performs them.
const std::vector<Row> rows = {
    {"Check1", "Max Level (99)", {{5732, 99}}},
    {"Check2", "Hit Points (999)", {{5705, 231}, {23239, 231}, {5706, 3}, {23240, 3}}},
    {"Check3", "Max Attack (9999)", {{5715, 15}, {5716, 39}}},
    {"Check4", "Max Defense (9999)", {{5717, 15}, {5718, 39}}},
    {"Check5", "Max Magic Defense (9999)", {{5719, 15}, {5720, 39}}},
    {"Check6", "Max Evade% (9999)", {{5721, 15}, {5722, 39}}},
    {"Check7", "Max Hit% (9999)", {{5723, 15}, {5724, 39}}},
    {"Check16", "Max Level (99)", {{5806, 99}}},
    {"Check15", "Hit Points (999)", {{5779, 231}, {23413, 231}, {5780, 3}, {23414, 3}}},
    {"Check14", "Max Attack (9999)", {{5789, 15}, {5790, 39}}},
    {"Check13", "Max Defense (9999)", {{5791, 15}, {5792, 39}}},
    {"Check12", "Max Magic Defense (9999)", {{5793, 15}, {5794, 39}}},
    {"Check11", "Max Evade% (9999)", {{5795, 15}, {5796, 39}}},
    {"Check10", "Max Hit% (9999)", {{5797, 15}, {5798, 39}}},
    {"Check24", "All Items and Equipment", run(12081, 12123, 255) + run(12073, 12080, 255) + run(12588, 12611, 255)},
    {"Check17", "Max Talons (9999)", {{5850, 15}, {5851, 39}}},
    {"Check18", "Max Jewels (9999)", {{5853, 15}, {5854, 39}}},
    {"Check19", "Max Gold Money (9999)", {{5856, 15}, {5857, 39}}},
    {"Check20", "Max Credits (9999)", {{5859, 15}, {5860, 39}}},
};

// Lists "objectName caption" for every check box under frame, in the order findChildren returns
// them, so the comparison pins both the set of boxes and their order.
QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

// Builds the same "box caption" strings for the table rows first to last inclusive, to compare
// against boxesIn.
QStringList rowsOf(int first, int last)
{
    QStringList boxes;
    for (int i = first; i <= last; ++i)
        boxes << QString(rows[i].box) + " " + rows[i].caption;
    return boxes;
}

} // namespace

class SecretOfEvermoreTest : public EditorTestCase {
    Q_OBJECT

public:
    // The harness is given the factory and the file size; fileSize is also checked after each
    // Save.
    SecretOfEvermoreTest() : EditorTestCase(editors::makeSecretOfEvermore, fileSize) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form25"));
        QCOMPARE(window->windowTitle(), QString("Secret of Evermore v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QVERIFY(window->findChildren<QLineEdit*>().isEmpty()); // the values are the program's own

        // The frames are indexed below in the order findChildren returns them, and the titles
        // comparison fixes which index is which frame.
        const auto frames = window->findChildren<QGroupBox*>();
        QStringList titles;
        for (const QGroupBox* frame : frames)
            titles << frame->title();
        QCOMPARE(titles, (QStringList{"The Boy", "The Dog", "Equipment and Money", "Controls"}));
        // Rows 0 to 6 are the boy, 7 to 13 the dog and 14 to 18 the equipment and money, so the
        // slices must match the table's order exactly.
        QCOMPARE(boxesIn(frames[0]), rowsOf(0, 6));
        QCOMPARE(boxesIn(frames[1]), rowsOf(7, 13));
        QCOMPARE(boxesIn(frames[2]), rowsOf(14, 18));
        QCOMPARE(control<QPushButton>(frames[3], "Command1")->text(), QString("Load"));
        QCOMPARE(control<QPushButton>(frames[3], "Command2")->text(), QString("Save"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // Every box starts unticked, so no write is planned before the user acts.
        for (const QCheckBox* box : window->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // An empty answer stands for the user cancelling the file choice.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
        invoke(window.get(), "Command2"); // a cancelled first Load leaves nothing to save
        QCOMPARE(textOf(window.get(), "Label1"), QString());
    }

    // One row per box with only that box ticked, plus a row with none and a row with all of them.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        Planned all;
        QStringList allBoxes;
        for (const Row& row : rows) {
            QTest::addRow("%s %s", row.box, row.caption) << QStringList{row.box} << row.writes;
            // The expected sum is built in table order while the ticking list is built backwards.
            all = all + row.writes;
            allBoxes.prepend(row.box); // ticked in reverse: the order of writing is the table's
        }
        QTest::newRow("everything") << allBoxes << all;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        // Load opens the harness file through the Command1 button, answering the file dialog with
        // the given path.
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The plan is checked before Save, so a wrong order shows here rather than only as wrong
        // bytes.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        // originalWith applies the expected writes to the original bytes, so any write outside the
        // plan fails this comparison.
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(file->bytes().size(), fileSize);
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // Success is shown only in Label1, with no message through the prompter.
        QVERIFY(prompter->told.empty());
    }

    // A second Load after a Save keeps "File Saved!" in the label instead of clearing it.
    void theLabelKeepsItsConfirmationAfterALoad()
    {
        loadFile(window.get(), *prompter, file->path(), "Command1");
        invoke(window.get(), "Command2");
        QCOMPARE(file->bytes(), file->original());
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));

        // Closed and opened again: an empty label, unticked boxes, the same file.
        tick(window.get(), "Check1");
        // A fresh window on the same document starts with an empty label and unticked boxes, so
        // the Check1 tick before the reset does not carry over.
        window.reset(editors::makeSecretOfEvermore(document));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(!control<QCheckBox>(window.get(), "Check1")->isChecked());
        tick(window.get(), "Check20");
        invoke(window.get(), "Command2");
        // Only Check20's two bytes are written, which shows the new window saves to the same file
        // without a Load of its own.
        QCOMPARE(file->bytes(), file->originalWith({{5859, 15}, {5860, 39}}));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

QTEST_MAIN(SecretOfEvermoreTest)
#include "secret_of_evermore_test.moc"
