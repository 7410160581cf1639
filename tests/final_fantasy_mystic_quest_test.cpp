// Final Fantasy Mystic Quest: each tick box writes exactly its bytes, typed out
// here position by position, in the order of the boxes.

#include "editors/snes/final_fantasy_mystic_quest.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Length of each temporary state file; the highest planned position, 7380, lies inside it.
constexpr int size = 8000;

// Max GP sets the four bytes 6808 to 6811 to 255.
const Planned maxGp{{6808, 255}, {6809, 255}, {6810, 255}, {6811, 255}};

// Player 1's writes in the order the editor makes them; 7252 appears twice, 99 first and 255
// after, and both writes belong to the expected plan.
const Planned player1{
    {7204, 41},  {7208, 15},  {7209, 21},  {7210, 15},  {7211, 21},  {7212, 255}, {7213, 255}, {7214, 255},
    {7215, 255}, {7216, 255}, {7217, 255}, {7222, 255}, {7223, 255}, {7224, 255}, {7225, 255}, {7226, 127},
    {7227, 127}, {7228, 127}, {7229, 127}, {7236, 99},  {7237, 255}, {7239, 255}, {7241, 255}, {7242, 255},
    {7243, 128}, {7244, 255}, {7245, 255}, {7252, 99},  {7252, 255}};

// Not a shifted copy of player1: its first writes sit 127, 127, 128 and 129 bytes after player1's
// (7204 to 7331, 7209 to 7337, 7210 to 7339), so it is typed out in full.
const Planned player2{
    {7331, 41},  {7335, 15},  {7337, 21},  {7339, 15},  {7340, 21},  {7341, 255}, {7342, 255},
    {7343, 255}, {7344, 255}, {7345, 255}, {7363, 255}, {7365, 255}, {7367, 255}, {7369, 255},
    {7370, 255}, {7371, 128}, {7372, 255}, {7373, 255}, {7380, 99}};

// Appends b after a, keeping the order the comparisons depend on.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class FinalFantasyMysticQuestTest : public EditorTestCase {
    Q_OBJECT

public:
    FinalFantasyMysticQuestTest() : EditorTestCase(editors::makeFinalFantasyMysticQuest) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form44"));
        QCOMPARE(window->windowTitle(), QString("Final Fantasy Mystic Quest v1.0"));
        QVERIFY(window->menuBar()->actions().isEmpty());
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + " " + frame->title();
        QCOMPARE(frames, (QStringList{"Frame1 Options", "Frame2 Controls"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Check1", "Max GP"},   {"Check2", "Player 1 (ALL STATS)"}, {"Check3", "Player 2 (ALL STATS)"},
            {"Command1", "Load"},   {"Command2", "Save"},               {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        // Three check boxes in all, matching the three captions checked above.
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 3);
        // An empty answer is queued for the file prompt that Command1 raises, so the recorded
        // dialog's name and filter can be checked.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        QTest::newRow("Max GP") << QStringList{"Check1"} << maxGp;
        QTest::newRow("Player 1") << QStringList{"Check2"} << player1;
        QTest::newRow("Player 2") << QStringList{"Check3"} << player2;
        // Ticked in reverse, yet the expected writes run Check1, Check2, Check3, so the plan
        // follows box order rather than tick order.
        QTest::newRow("all three") << QStringList{"Check3", "Check2", "Check1"} << maxGp + player1 + player2;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original());
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The plan is compared before Save; the saved bytes must then be the original with those
        // writes applied in sequence, so 7252 ends as 255.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
        // Only Player 1 writes 7252, so this check runs just for rows that tick Check2.
        if (boxes.contains("Check2"))
            QCOMPARE(file.at(7252), quint8(255)); // the later of two writes stays
    }
};

QTEST_MAIN(FinalFantasyMysticQuestTest)
#include "final_fantasy_mystic_quest_test.moc"
