// The Nintendo Dragon Ball Z editors: every box of the four windows against the
// games' tables, typed out here as the games list them.

#include "editors/nes/dragon_ball_z.h"
#include "support/harness.h"

#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

Q_DECLARE_METATYPE(EditorFactory)

namespace {

// `value` at each position, in order.
Planned at(const std::vector<int>& positions, int value)
{
    Planned writes;
    for (int p : positions)
        writes.push_back({p, quint8(value)});
    return writes;
}

// Joins two plans by appending b to a copy of a, so the writes keep their order.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class DragonBallZNesTest : public QObject {
    Q_OBJECT
private slots:
    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Planned>("expected");
        // The row prefixes 69, 70, 71 and 50 label these four editors.
        const EditorFactory saiyajin = editors::makeDbzAttackOfTheSaiyajin, furiza = editors::makeDbz2LordFuriza,
                            androids = editors::makeDbz3Androids, gaiden = editors::makeDbzZetsuMetsu;

        QTest::newRow("69 nothing") << saiyajin << "" << Planned{};
        // Three positions get 231 and the byte after each gets 7, then one position gets 99.
        // Check2 uses the same pattern, 18 positions further on.
        QTest::newRow("69 1") << saiyajin << "Check1" << at({518, 516, 524}, 231) + at({519, 517, 525}, 7) + at({515}, 99);
        QTest::newRow("69 2") << saiyajin << "Check2" << at({536, 534, 542}, 231) + at({537, 535, 543}, 7) + at({533}, 99);

        // Each entry holds a box, the positions for 231 and the positions for 7. From Check6 on,
        // the third position comes 4 below the first (604 against 608) instead of 6 above it.
        const std::tuple<const char*, std::vector<int>, std::vector<int>> furizaRows[] = {
            {"Check1", {518, 516, 524}, {519, 517, 525}}, {"Check2", {536, 534, 542}, {537, 535, 543}},
            {"Check3", {554, 552, 560}, {555, 553, 561}}, {"Check4", {572, 570, 578}, {573, 571, 579}},
            {"Check5", {590, 588, 596}, {591, 589, 597}}, {"Check6", {608, 606, 604}, {609, 607, 605}},
            {"Check7", {626, 624, 622}, {627, 625, 623}}, {"Check8", {644, 642, 640}, {645, 643, 641}},
            {"Check9", {662, 660, 658}, {663, 661, 659}},
        };
        for (const auto& [box, low, high] : furizaRows)
            QTest::addRow("70 %s", box) << furiza << box << at(low, 231) + at(high, 7);

        // The records are 24 apart, but Check1 is at 844 and Check2 is at the lower 796.
        const std::tuple<const char*, std::vector<int>, std::vector<int>> androidRows[] = {
            {"Check1", {844, 846}, {845, 847}}, {"Check2", {796, 798}, {797, 799}},
            {"Check3", {868, 870}, {869, 871}}, {"Check4", {892, 894}, {893, 895}},
            {"Check5", {916, 918}, {917, 919}}, {"Check6", {940, 942}, {941, 943}},
            {"Check7", {964, 966}, {965, 967}}, {"Check8", {988, 990}, {989, 991}},
            {"Check9", {1012, 1014}, {1013, 1015}},
        };
        for (const auto& [box, low, high] : androidRows)
            QTest::addRow("71 %s", box) << androids << box << at(low, 231) + at(high, 7);

        // Each entry holds two positions for 15, the bytes after them for 39 (the same 15, 39 pair
        // as elsewhere), and one further position for 9. Boxes are 16 apart.
        const std::tuple<const char*, std::vector<int>, std::vector<int>, int> gaidenRows[] = {
            {"Check1", {730, 741}, {731, 742}, 733}, {"Check2", {746, 757}, {747, 758}, 749},
            {"Check3", {762, 773}, {763, 774}, 765}, {"Check4", {778, 789}, {779, 790}, 781},
            {"Check5", {794, 805}, {795, 806}, 797},
        };
        for (const auto& [box, fifteens, thirtyNines, nine] : gaidenRows)
            QTest::addRow("50 %s", box) << gaiden << box << at(fifteens, 15) + at(thirtyNines, 39) + at({nine}, 9);
    }
    void tickBoxWritesItsBytes()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, box);
        QFETCH(Planned, expected);
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        TempStateFile file(2048, "dbz.rt1");
        loadFile(window.get(), prompter, file.path());
        // FWNES files use "*rt?" with no dot.
        QVERIFY(prompter.dialogs.back().filter.startsWith(QString("FWNES Files (*rt?)|*rt?") + "|")); // then the further entries
        if (!box.isEmpty())
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter.takeMessages(), QStringList{"!File Saved!"});
    }

    void everyBoxTickedLeavesTheGapsAlone()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeDbz3Androids(document));
        TempStateFile file(2048, "dbz.rt1");
        loadFile(window.get(), prompter, file.path());
        // All nine boxes are ticked at once, so any write that spilled past its own record would
        // show up in the gap.
        for (int k = 1; k <= 9; ++k)
            tick(window.get(), QStringLiteral("Check%1").arg(k));
        invoke(window.get(), "save");
        // With records 24 apart, 820 is the slot between Check2's record at 796 and Check1's at
        // 844.
        for (int p = 820; p <= 823; ++p) // the record that belongs to no box
            QCOMPARE(file.at(p), quint8(file.original().at(p - 1)));
    }
};

QTEST_MAIN(DragonBallZNesTest)
#include "dragon_ball_z_nes_test.moc"
