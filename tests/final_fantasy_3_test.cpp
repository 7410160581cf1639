// Final Fantasy 3: each box writes exactly its bytes, in ascending order.

#include "editors/snes/final_fantasy_3.h"
#include "support/harness.h"

#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Consecutive bytes from `first`.
Planned block(int first, std::initializer_list<int> values)
{
    // Positions rise by one from first, one per value: block(9338, {255, 255}) writes 9338 and
    // 9339.
    Planned writes;
    for (int v : values)
        writes.push_back({first++, quint8(v)});
    return writes;
}

// 99, then 231 and 3 four times over: nine consecutive bytes.
const std::initializer_list<int> nineBytes = {99, 231, 3, 231, 3, 231, 3, 231, 3};

} // namespace

class FinalFantasy3Test : public QObject {
    Q_OBJECT
private slots:
    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing") << "" << Planned{};
        // Terra's row is the first seven bytes of the nine-byte pattern, at 8732 to 8738.
        QTest::newRow("Terra, seven bytes") << "Check1" << block(8732, {99, 231, 3, 231, 3, 231, 3});
        // The starts lie 36 to 38 positions apart (8769, 8806, 8842, 8880), so each is listed
        // rather than computed.
        const std::pair<const char*, int> nine[] = {
            {"Check2", 8769}, {"Check3", 8806}, {"Check4", 8842}, {"Check5", 8880}, {"Check6", 8917},
            {"Check7", 8954}, {"Check8", 8990}, {"Check9", 9028}, {"Check10", 9065}, {"Check11", 9102},
            {"Check12", 9139}, {"Check13", 9176}, {"Check14", 9212}, {"Check15", 9250}, {"Check16", 9288},
        };
        // Each row is named after its box and writes the nine-byte pattern from its own start.
        for (const auto& [box, first] : nine)
            QTest::newRow(box) << box << block(first, nineBytes);
        QTest::newRow("Max GP Points") << "Check17" << block(9332, {255, 255, 255, 255});
        QTest::newRow("Max Steps Taken") << "Check18" << block(9338, {255, 255});
        // Check19 and Check21 get no row here.
        QTest::newRow("All Espers") << "Check20" << Planned{{9853, 255}};
        QTest::newRow("Best Airship") << "Check22" << Planned{{10955, 6}};
        QTest::newRow("Max Coarl") << "Check23" << Planned{{11235, 99}};
        QTest::newRow("Max EXP Won") << "Check24" << block(15177, {255, 255, 255, 255});
        QTest::newRow("Max Gold Won") << "Check25" << block(15186, {255, 255, 255, 255});
    }
    void tickBoxWritesItsBytes()
    {
        QFETCH(QString, box);
        QFETCH(Planned, expected);
        // Each row builds its own prompter, document, window and 16000-byte file, so no state
        // carries over between rows; 16000 lies past the highest position, 15189.
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeFinalFantasy3(document));
        TempStateFile file(16000);
        loadFile(window.get(), prompter, file.path(), "Command1");
        // The empty box name of the "nothing" row ticks no box.
        if (!box.isEmpty())
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        // Success is shown in the label.
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

QTEST_MAIN(FinalFantasy3Test)
#include "final_fantasy_3_test.moc"
