// The three Sonic windows: the same boxes write the same bytes, high byte first.

#include "editors/genesis/sonic.h"
#include "support/harness.h"

#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

// Registered so that editor factories can be a column of test data.
Q_DECLARE_METATYPE(EditorFactory)

class SonicTest : public QObject {
    Q_OBJECT
private slots:
    // Three windows × seven cases make 21 rows: the same boxes must write the same bytes in every
    // window.
    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        const std::pair<const char*, EditorFactory> windows[] = {
            {"Form41", editors::makeSonic13},
            {"Form42", editors::makeSonic13Knuckles},
            {"Form43", editors::makeSonicAndKnuckles},
        };
        // Values are written high byte first: rings 3, 231 are 3 × 256 + 231 = 999, and score 15,
        // 66, 63 are 15 × 65536 + 66 × 256 + 63 = 999999.
        const std::tuple<const char*, QStringList, Planned> cases[] = {
            {"nothing", {}, {}},
            {"Spheres Needed", {"Check1"}, {{67762, 1}}},
            {"Max Emeralds", {"Check2"}, {{74793, 7}}},
            {"Max Rings", {"Check3"}, {{74393, 3}, {74394, 231}}},
            {"Low Timer", {"Check4"}, {{74396, 0}, {74397, 0}}},
            {"Max Score", {"Check5"}, {{74400, 15}, {74401, 66}, {74402, 63}}},
            // Neighbours, 74395 left alone.
            {"Rings and Timer", {"Check3", "Check4"}, {{74393, 3}, {74394, 231}, {74396, 0}, {74397, 0}}},
        };
        for (const auto& [window, factory] : windows)
            for (const auto& [name, boxes, expected] : cases)
                QTest::addRow("%s %s", window, name) << factory << boxes << expected;
    }
    void tickBoxWritesItsBytes()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        // At 80000 bytes, the file reaches past the highest offset written, 74402.
        TempStateFile file(80000, "sonic.gs0");
        loadFile(window.get(), prompter, file.path(), "Command1");
        // Loading by itself must leave the file unchanged.
        QCOMPARE(file.bytes(), file.original());
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The planned writes are checked before saving, then the saved file must differ from the
        // original only in them.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter.told.empty());
        // The open dialog's filter must start with the GS0 entry, with further entries after it.
        QVERIFY(prompter.dialogs.back().filter.startsWith(QString("GS0 Files (*gs?)|*gs?") + "|")); // then the further entries
    }
};

QTEST_MAIN(SonicTest)
#include "sonic_test.moc"
