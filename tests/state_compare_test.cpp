// Two states compared byte by byte over the console's memories: the counters of
// our test cartridges, made a few frames apart by real cores, are found.

#include "core/state_compare.h"
#include "support/files.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

using Kind = CompareFilter::Kind;

bool finds(const Comparison& comparison, const ComparedByte& wanted)
{
    return std::find(comparison.found.begin(), comparison.found.end(), wanted) != comparison.found.end();
}

} // namespace

Q_DECLARE_METATYPE(ComparedByte)

class StateCompareTest : public QObject {
    Q_OBJECT

private slots:
    // The pairs of tests/fixtures/compare: the counter went up, and each filter
    // keeps it or not as its values say.
    void countersAreFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ComparedByte>("counter");
        QTest::newRow("Nestopia") << "nestopia" << ComparedByte{{Memory::WorkRam, 0x402}, 0x38, 0x3B};
        QTest::newRow("Gambatte") << "gambatte-dmg" << ComparedByte{{Memory::WorkRam, 0x0002}, 0x27, 0x6E};
        QTest::newRow("mGBA") << "mgba" << ComparedByte{{Memory::WorkRam, 0x0002}, 0x9F, 0xCB};
        QTest::newRow("bsnes-mercury") << "bsnes-mercury-balanced" << ComparedByte{{Memory::WorkRam, 0x0300}, 0x3C, 0x3F};
    }
    void countersAreFound()
    {
        QFETCH(QString, name);
        QFETCH(ComparedByte, counter);
        const StateImage before(readFixture("compare/" + name + "-60.state"));
        const StateImage after(readFixture("compare/" + name + "-63.state"));
        QVERIFY(before.isToday() && after.isToday());

        const Comparison up = compareStates(before, after, {Kind::WentUp});
        QVERIFY2(up.whyNot.isEmpty(), qPrintable(up.whyNot));
        QCOMPARE(up.notes, QStringList());
        QVERIFY(finds(up, counter));
        QVERIFY(finds(compareStates(before, after, {Kind::Changed}), counter));
        QVERIFY(finds(compareStates(before, after, {Kind::WasNow, counter.before, counter.after}), counter));
        QVERIFY(!finds(compareStates(before, after, {Kind::WasNow, counter.after, counter.before}), counter));
        QVERIFY(!finds(compareStates(before, after, {Kind::WentDown}), counter));
        QVERIFY(!finds(compareStates(after, before, {Kind::WentUp}), {counter.location, counter.after, counter.before}));
        QVERIFY(finds(compareStates(after, before, {Kind::WentDown}), {counter.location, counter.after, counter.before}));

        // What the cartridge wrote once and never again stays; every byte is
        // either changed or not, in address order.
        const Comparison same = compareStates(before, after, {Kind::Unchanged});
        const Comparison changed = compareStates(before, after, {Kind::Changed});
        QVERIFY(!finds(same, counter));
        const StateMemory memory = stateMemory(before);
        qsizetype total = 0;
        for (const auto& [m, span] : memory.memories)
            total += span.size;
        QCOMPARE(qsizetype(same.found.size() + changed.found.size()), total);
        QVERIFY(std::is_sorted(changed.found.begin(), changed.found.end(), [](const auto& x, const auto& y) {
            return std::pair(x.location.memory, x.location.offset) < std::pair(y.location.memory, y.location.offset);
        }));
    }

    void statesOfTwoConsolesAreRefused()
    {
        const Comparison c = compareStates(StateImage(readFixture("compare/nestopia-60.state")),
                                           StateImage(readFixture("compare/gambatte-dmg-63.state")), {});
        QCOMPARE(c.whyNot, QString("the first is a Nintendo state (Nestopia state) and the second a Game Boy state "
                                   "(Gambatte state)"));
        QVERIFY(c.found.empty());
        const Comparison unread = compareStates(StateImage(readFixture("compare/nestopia-60.state")),
                                                StateImage(readFixture("compare/MANIFEST.md")), {});
        QCOMPARE(unread.whyNot, QString("the second state cannot be read: it is not a state file whose emulator its "
                                        "content names"));
    }

    // A first Game Boy's state and a colour one: 8 KiB of work RAM against 32.
    void memoriesOfDifferentSizesAreSaid()
    {
        const Comparison c = compareStates(StateImage(readFixture("other/gambatte-libretro-dmg.state")),
                                           StateImage(readFixture("other/gambatte-libretro-cgb.state")), {Kind::Unchanged});
        QVERIFY(c.whyNot.isEmpty());
        QVERIFY(c.notes.contains("the work RAM is 8192 bytes in the first state and 32768 in the second: compared "
                                 "over the first 8192"));
        QVERIFY(!c.found.empty() && c.found.back().location.offset < 0x2000);
    }

    // The largest states, Game Boy Advance 256 KiB of work RAM, every byte kept.
    void largeStatesCompareFast()
    {
        const StateImage before(readFixture("compare/mgba-60.state"));
        const StateImage after(readFixture("compare/mgba-63.state"));
        QElapsedTimer timer;
        timer.start();
        const Comparison c = compareStates(before, after, {Kind::Unchanged});
        qInfo("compared 256 KiB keeping %zu bytes in %lld ms", c.found.size(), timer.elapsed());
        QVERIFY(c.found.size() > 0x3F000);
    }

    // Two states of the same emulator data whose work RAM is kept in swapped
    // words compare in the console's order.
    void swappedWordsCompareInTheConsolesOrder()
    {
        StateMemory plain;
        plain.console = Console::Genesis;
        plain.format = "plain";
        plain.memories[Memory::WorkRam] = MemorySpan{0, 4};
        StateMemory swapped = plain;
        swapped.memories[Memory::WorkRam].swapped = true;
        const Comparison c = compareStates(plain, QByteArray("\x01\x02\x03\x04", 4), swapped,
                                           QByteArray("\x02\x01\x04\x09", 4), {Kind::Changed});
        QCOMPARE(c.found.size(), std::size_t(1));
        QCOMPARE(c.found.front(), (ComparedByte{{Memory::WorkRam, 2}, 0x03, 0x09}));
    }
};

QTEST_MAIN(StateCompareTest)
#include "state_compare_test.moc"
