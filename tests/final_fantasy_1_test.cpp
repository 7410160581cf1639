// Final Fantasy 1 (Nintendo): each tick box writes exactly its bytes in its order,
// all of them in box order; commands on the menu bar and "!File Saved!" in a message.

#include "editors/nes/final_fantasy_1.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// A file of 600 bytes keeps every planned position, up to 483, inside the file.
constexpr int size = 600; // past the highest position, 483

// `value` at every position from `first` to `last`.
Planned run(int first, int last, quint8 value)
{
    Planned writes;
    // Both ends are included: run(34, 54, 1) gives 21 writes and run(55, 60, 99) gives 6; with
    // first > last the result is empty.
    for (int p = first; p <= last; ++p)
        writes.push_back({p, value});
    return writes;
}

// The concatenation keeps each list's order, so a sum of rows states the exact order in which the
// writes must happen.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The character rows as the game's table gives them.
const Planned character1{{267, 231}, {269, 231}, {268, 7}, {270, 7}, {273, 99}, {274, 99},
                         {275, 99},  {276, 99},  {277, 99}, {289, 99}, {290, 99}, {291, 99}};
// Each character row is the previous one moved 64 positions on (267, 331, 395, 459); the order
// within a row is not ascending (267, 269, 268, 270), and the test holds the editor to that order.
const Planned character2{{331, 231}, {333, 231}, {332, 7}, {334, 7}, {337, 99}, {338, 99},
                         {339, 99},  {340, 99},  {341, 99}, {353, 99}, {354, 99}, {355, 99}};
const Planned character3{{395, 231}, {397, 231}, {396, 7}, {398, 7}, {401, 99}, {402, 99},
                         {403, 99},  {404, 99},  {405, 99}, {417, 99}, {418, 99}, {419, 99}};
const Planned character4{{459, 231}, {461, 231}, {460, 7}, {462, 7}, {465, 99}, {466, 99},
                         {467, 99},  {468, 99},  {469, 99}, {481, 99}, {482, 99}, {483, 99}};
// 21 items set to 1, then 6 set to 99: 27 writes in ascending positions.
const Planned allItems = run(34, 54, 1) + run(55, 60, 99);
const Planned gold{{29, 63}, {30, 66}, {31, 15}};

} // namespace

class FinalFantasy1Test : public EditorTestCase {
    Q_OBJECT

public:
    // The fixture is given the factory and the 600-byte size; window, prompter and file below come
    // from it.
    FinalFantasy1Test() : EditorTestCase(editors::makeFinalFantasy1, size) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form75"));
        QCOMPARE(window->windowTitle(), QString("Final Fantasy 1"));
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text();
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + "=" + frame->title();
        QCOMPARE(frames, (QStringList{"Frame1=Max Character Stats", "Frame2=Options"}));

        // A Save with no file read is refused outright.
        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        // The queued nullopt answers the file dialog as if it were cancelled.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // The filter must start with the Nesticle entry and go on to at least one more entry.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("Nesticle Files (*.st?)|*.st?") + "|")); // then the further entries
        // A cancelled Load sets no file, so Save is still refused.
        invoke(window.get(), "save"); // a cancelled first Load leaves no file
        QVERIFY(refused(*prompter));
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<Planned>("expected");
        // With nothing ticked, Save still runs and reports success but changes no byte.
        QTest::newRow("nothing ticked") << QStringList{} << "" << QStringList{} << Planned{};
        QTest::newRow("Character #1") << QStringList{"Check1"} << "Max Character Stats"
                                      << QStringList{"Character #1 Max Stats"} << character1;
        QTest::newRow("Character #2") << QStringList{"Check2"} << "Max Character Stats"
                                      << QStringList{"Character #2 Max Stats"} << character2;
        QTest::newRow("Character #3") << QStringList{"Check3"} << "Max Character Stats"
                                      << QStringList{"Character #3 Max Stats"} << character3;
        QTest::newRow("Character #4") << QStringList{"Check4"} << "Max Character Stats"
                                      << QStringList{"Character #4 Max Stats"} << character4;
        QTest::newRow("All Items and Maxed") << QStringList{"Check5"} << "Options"
                                             << QStringList{"All Items and Maxed"} << allItems;
        QTest::newRow("999999 Gold") << QStringList{"Check6"} << "Options" << QStringList{"999999 Gold"} << gold;
        // Ticked in another order, the boxes still write from Check1 to Check6.
        QTest::newRow("everything")
            << QStringList{"Check6", "Check5", "Check4", "Check3", "Check2", "Check1"} << "" << QStringList{}
            << character1 + character2 + character3 + character4 + allItems + gold;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, frame);
        QFETCH(QStringList, captions);
        QFETCH(Planned, expected);
        // Captions are checked only for as many boxes as there are captions.
        for (qsizetype i = 0; i < captions.size(); ++i) {
            // A missing box gives null and stops the row before it is used.
            auto* box = control<QCheckBox>(window.get(), boxes[i]);
            QVERIFY(box);
            QCOMPARE(box->text(), captions[i]);
            QCOMPARE(qobject_cast<QGroupBox*>(box->parentWidget())->title(), frame);
        }
        // With no control name given, Load goes through the fixture's default, here the "load"
        // menu action.
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The planned writes are compared before Save, so the order is checked apart from the
        // final file contents.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        // originalWith applies the expected writes to the file's first contents; any other changed
        // byte fails the comparison.
        QCOMPARE(file->bytes(), file->originalWith(expected));
        // The confirmation comes as exactly one message, not as window text.
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }
};

QTEST_MAIN(FinalFantasy1Test)
#include "final_fantasy_1_test.moc"
