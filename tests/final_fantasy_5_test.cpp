// Final Fantasy 5: each tick box writes exactly its bytes, in the order of the
// boxes; "All Abilities" after "All Jobs" leaves 255 at 5383.

#include "editors/snes/final_fantasy_5.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Length of each temporary state file; every planned position, up to 5496 for All Magic, lies
// inside it.
constexpr int size = 6000;

// Writes value at each position from first to last inclusive, in rising order; run(5467, 5469,
// 255) gives three writes, and last below first gives none.
Planned run(int first, int last, quint8 value)
{
    Planned writes;
    for (int p = first; p <= last; ++p)
        writes.push_back({p, value});
    return writes;
}

// Appends b after a, keeping the order that both plannedWrites and the saved file are compared
// against.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Values at every second position from `first`.
Planned everySecond(int first, std::initializer_list<int> values)
{
    Planned writes;
    for (int v : values) {
        writes.push_back({first, quint8(v)});
        first += 2;
    }
    return writes;
}

Planned allJobs()
{
    // One list of 22 values feeds the first three groups, so each ends 42 bytes after its start
    // (5208 to 5250); the group at 5341 gets only the first 21 values, ending at 5381, before 5382
    // and 5383 take 5.
    const auto s = {97, 113, 113, 49, 81, 80, 33, 65, 113, 113, 113, 113, 96, 66, 67, 69, 84, 54, 54, 50, 19, 5};
    return run(5204, 5206, 255) + everySecond(5208, s) + everySecond(5252, s) + everySecond(5297, s)
           + everySecond(5341, {97, 113, 113, 49, 81, 80, 33, 65, 113, 113, 113, 113, 96, 66, 67, 69, 84, 54, 54,
                                50, 19})
           + Planned{{5382, 5}, {5383, 5}};
}

// Puts 99 at b, alternates 15 and 39 from b + 4 to b + 11, then four 255s from fourFrom; callers
// pass fourFrom = b + 34, except Galuf/Cara, whose 4567 is b + 33.
Planned stats(int b, int fourFrom)
{
    return Planned{{b, 99},      {b + 4, 15}, {b + 5, 39},  {b + 6, 15}, {b + 7, 39},
                   {b + 8, 15},  {b + 9, 39}, {b + 10, 15}, {b + 11, 39}}
           + run(fourFrom, fourFrom + 3, 255);
}

} // namespace

class FinalFantasy5Test : public EditorTestCase {
    Q_OBJECT

public:
    FinalFantasy5Test() : EditorTestCase(editors::makeFinalFantasy5) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form46"));
        QCOMPARE(window->windowTitle(), QString("Final Fantasy 5 v2.0"));
        QVERIFY(window->menuBar()->actions().isEmpty());
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + " " + frame->title();
        QCOMPARE(frames, (QStringList{"Frame1 Character Stats", "Frame2 Options", "Frame3 Controls"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Check1", "Hero (Max Stats)"}, {"Check2", "Lenna (Max Stats)"}, {"Check3", "Galuf/Cara (Max Stats)"},
            {"Check4", "Faris (Max Stats)"}, {"Check6", "All Jobs"},         {"Check7", "Max GP"},
            {"Check8", "All Magic"},         {"Check9", "All Abilities"},    {"Command1", "Load"},
            {"Command2", "Save"},            {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 8);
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
        // Rows give boxes in tick order, while the expected writes follow box number from Check1
        // up: the everything row ticks Check9 first yet expects the stats first.
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        QTest::newRow("Hero") << QStringList{"Check1"} << stats(4374, 4408);
        QTest::newRow("Lenna") << QStringList{"Check2"} << stats(4454, 4488);
        QTest::newRow("Galuf/Cara, one byte earlier") << QStringList{"Check3"} << stats(4534, 4567);
        QTest::newRow("Faris") << QStringList{"Check4"} << stats(4614, 4648);
        QTest::newRow("All Jobs") << QStringList{"Check6"} << allJobs();
        QTest::newRow("Max GP") << QStringList{"Check7"} << run(5467, 5469, 255);
        QTest::newRow("All Magic skips 5475") << QStringList{"Check8"}
                                              << Planned{{5474, 255}} + run(5476, 5496, 255);
        QTest::newRow("All Abilities") << QStringList{"Check9"} << run(5383, 5463, 255);
        // Position 5383 is written twice, 5 by All Jobs and then 255 by All Abilities, because All
        // Abilities comes later in the plan even though it was ticked first.
        QTest::newRow("All Abilities after All Jobs") << QStringList{"Check9", "Check6"}
                                                      << allJobs() + run(5383, 5463, 255);
        QTest::newRow("everything")
            << QStringList{"Check9", "Check8", "Check7", "Check6", "Check4", "Check3", "Check2", "Check1"}
            << stats(4374, 4408) + stats(4454, 4488) + stats(4534, 4567) + stats(4614, 4648) + allJobs()
                   + run(5467, 5469, 255) + Planned{{5474, 255}} + run(5476, 5496, 255) + run(5383, 5463, 255);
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
        // The writes are checked before Save runs, then the saved bytes must equal the original
        // with exactly those writes applied in order.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // With All Jobs and Galuf/Cara ticked, the gaps stay as loaded: odd bytes between values, 5251
    // after the first group, 5295 and 5296 before the third, 5340 before the fourth, and 4571 just
    // past the 255s ending at 4570.
    void whatTheOptionsLeaveAlone()
    {
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        tick(window.get(), "Check6");
        tick(window.get(), "Check3");
        invoke(window.get(), "Command2");
        for (int p : {5207, 5209, 5251, 5295, 5296, 5340, 4571})
            QCOMPARE(file.at(p), quint8(file.original()[p - 1]));
        // Without All Abilities, 5383 keeps the 5 that All Jobs writes.
        QCOMPARE(file.at(5383), quint8(5));
        QCOMPARE(file.at(4570), quint8(255));
    }
};

QTEST_MAIN(FinalFantasy5Test)
#include "final_fantasy_5_test.moc"
