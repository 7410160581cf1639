// The two Oracle windows: each box's bytes, and the menu byte that two boxes and
// the ring box share.

#include "editors/gb/zelda_oracle.h"
#include "support/harness.h"

#include <QComboBox>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

// Lets an EditorFactory be stored in and fetched from a QTest data column.
Q_DECLARE_METATYPE(EditorFactory)

class ZeldaOracleTest : public QObject {
    Q_OBJECT
private slots:
    // Rows named "66" use the Seasons window, rows named "67" the Ages window.
    void choicesWriteTheirBytes_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("ringBox"); // the text the Seasons drop-down shows
        QTest::addColumn<Planned>("expected");
        const EditorFactory seasons = editors::makeZeldaOracleOfSeasons, ages = editors::makeZeldaOracleOfAges;
        // The text the Seasons drop-down shows before any change; leaving it so plans no write.
        const QString initial = "Ring Box";

        // Unlike Zelda 3, nothing ticked means an empty plan: these windows write no count bytes
        // of their own.
        QTest::newRow("66 nothing") << seasons << QStringList{} << initial << Planned{};
        QTest::newRow("66 All Items") << seasons << QStringList{"Check1"} << initial
                                      << Planned{{10508, 255}, {10507, 255}, {10510, 255}, {10511, 255},
                                                 {10512, 255}, {10542, 153}};
        QTest::newRow("66 Heart Pieces") << seasons << QStringList{"Check2"} << initial << Planned{{10520, 4}};
        QTest::newRow("66 Max Hearts") << seasons << QStringList{"Check3"} << initial << Planned{{10519, 64}};
        QTest::newRow("66 ReFill Hearts") << seasons << QStringList{"Check4"} << initial << Planned{{10518, 64}};
        QTest::newRow("66 Max Rupee") << seasons << QStringList{"Check5"} << initial << Planned{{10521, 99}};
        QTest::newRow("66 All Essences") << seasons << QStringList{"Check6"} << initial << Planned{{10543, 255}};
        QTest::newRow("66 Enable Menu") << seasons << QStringList{"Check7"} << initial << Planned{{10559, 4}};
        // Both menu boxes write 10559: Check7's 4, then Check8's 1, in that order, whatever the
        // order of ticking.
        QTest::newRow("66 both menu boxes, Disable last")
            << seasons << QStringList{"Check7", "Check8"} << initial << Planned{{10559, 4}, {10559, 1}};
        // The ring box's write to 10559 comes after both tick boxes' writes.
        QTest::newRow("66 ring box last")
            << seasons << QStringList{"Check7", "Check8"} << "L-2" << Planned{{10559, 4}, {10559, 1}, {10559, 2}};
        // L-1 writes 1 and L-3 writes 3 to the shared byte 10559.
        QTest::newRow("66 L-1") << seasons << QStringList{} << "L-1" << Planned{{10559, 1}};
        QTest::newRow("66 L-3") << seasons << QStringList{} << "L-3" << Planned{{10559, 3}};
        // The entry text must match exactly: "l-2" is no entry, so nothing is planned.
        QTest::newRow("66 typed in lower case") << seasons << QStringList{} << "l-2" << Planned{};
        QTest::newRow("66 emptied") << seasons << QStringList{} << "" << Planned{};

        // Each Ages row has an empty ring-box text; the drop-down step below runs only where a
        // Combo1 exists.
        QTest::newRow("67 nothing") << ages << QStringList{} << "" << Planned{};
        QTest::newRow("67 All Items") << ages << QStringList{"Check1"} << ""
                                      << Planned{{10515, 255}, {10516, 255}, {10518, 255}, {10519, 255},
                                                 {10520, 255}, {10521, 255}, {10545, 99}};
        QTest::newRow("67 Heart Pieces") << ages << QStringList{"Check2"} << "" << Planned{{10528, 4}};
        QTest::newRow("67 Max Hearts") << ages << QStringList{"Check3"} << "" << Planned{{10526, 64}};
        QTest::newRow("67 ReFill Hearts") << ages << QStringList{"Check4"} << "" << Planned{{10527, 64}};
        QTest::newRow("67 Max Rupee") << ages << QStringList{"Check5"} << "" << Planned{{10529, 99}};
        QTest::newRow("67 All Ages") << ages << QStringList{"Check6"} << "" << Planned{{10547, 255}};
        QTest::newRow("67 5 Ring Boxes") << ages << QStringList{"Check7"} << ""
                                         << Planned{{10554, 255}, {10555, 255}, {10556, 255}, {10557, 255},
                                                    {10558, 255}};
    }
    void choicesWriteTheirBytes()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QStringList, boxes);
        QFETCH(QString, ringBox);
        QFETCH(Planned, expected);
        // Each row builds a new document, prompter and window from its factory.
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        TempStateFile file(12000, "zelda.sta"); // any name: the ending plays no part
        loadFile(window.get(), prompter, file.path());
        for (const QString& box : boxes)
            tick(window.get(), box);
        // Only a window with a Combo1 gets this step: it must first show "Ring Box", then the
        // row's text is set as if typed.
        if (auto* combo = window->findChild<QComboBox*>("Combo1")) {
            QCOMPARE(combo->currentText(), QString("Ring Box"));
            combo->setEditText(ringBox);
        }
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        // Exactly one message follows the Save: the text given here.
        QCOMPARE(prompter.takeMessages(), QStringList{"!File Saved!"});
    }

    // No file is loaded here; the plan below is read from the window straight after it is built.
    void ringBoxEntries()
    {
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeZeldaOracleOfSeasons(document));
        auto* combo = control<QComboBox>(window.get(), "Combo1");
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        // "Ring Box" is not among the entries: it is only the text shown before a choice.
        QCOMPARE(entries, (QStringList{"L-1", "L-2", "L-3"}));
        combo->setCurrentIndex(1); // picking an entry shows its text
        // Index 1 is "L-2", which plans 2 at 10559, the same as typing "L-2".
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{10559, 2}}));
    }
};

QTEST_MAIN(ZeldaOracleTest)
#include "zelda_oracle_test.moc"
