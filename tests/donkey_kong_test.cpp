// Donkey Kong 1 to 3: each tick box writes exactly its bytes.

#include "editors/snes/donkey_kong.h"
#include "support/harness.h"

#include <QMenu>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

// Registers the factory type with Qt's meta-type system so that addColumn<EditorFactory> and
// QFETCH can carry a factory in each data row.
Q_DECLARE_METATYPE(EditorFactory)

class DonkeyKongTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names one editor, one box to tick, and the exact list of (position, byte) writes
    // that box should produce. Two-byte values are stored low byte first: 15 + 39 × 256 = 9999,
    // which matches the row names.
    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Planned>("expected");
        // The three games share box names, such as Check1, so each row picks the window through
        // its factory.
        const EditorFactory dk1 = editors::makeDonkeyKong1, dk2 = editors::makeDonkeyKong2,
                            dk3 = editors::makeDonkeyKong3;
        // An empty box name means nothing is ticked, so the plan is empty and Save must leave the
        // file unchanged.
        QTest::newRow("1 nothing ticked") << dk1 << "" << Planned{};
        QTest::newRow("1 9999 Lives") << dk1 << "Check1" << Planned{{4505, 15}, {4506, 39}};
        QTest::newRow("1 9999 Bananas") << dk1 << "Check2" << Planned{{4511, 15}, {4512, 39}};
        QTest::newRow("1 3 Letters") << dk1 << "Check3" << Planned{{4515, 3}};
        QTest::newRow("1 2 Gold Ostrichs") << dk1 << "Check4" << Planned{{4502, 3}};
        QTest::newRow("1 2 Gold Rhinos") << dk1 << "Check5" << Planned{{4503, 3}};
        QTest::newRow("1 2 Gold Sharks") << dk1 << "Check6" << Planned{{4504, 3}};
        QTest::newRow("2 9999 Lives") << dk2 << "Check1" << Planned{{5330, 15}, {5331, 39}};
        // 153 is 0x99, so its two hex digits read 99. Gold Coins, by contrast, store 99 as a plain
        // byte.
        QTest::newRow("2 99 Bananas") << dk2 << "Check2" << Planned{{5503, 153}};
        QTest::newRow("2 99 Gold Coins") << dk2 << "Check3" << Planned{{5342, 99}};
        QTest::newRow("2 3 Letters") << dk2 << "Check4" << Planned{{5398, 3}};
        QTest::newRow("3 9999 Lives") << dk3 << "Check1" << Planned{{4591, 15}, {4592, 39}};
        QTest::newRow("3 99 Bananas") << dk3 << "Check2" << Planned{{4589, 153}};
        QTest::newRow("3 99 Sliver Coins") << dk3 << "Check3" << Planned{{4579, 99}};
        QTest::newRow("3 3 Letters") << dk3 << "Check4" << Planned{{4593, 3}};
    }
    void tickBoxWritesItsBytes()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, box);
        QFETCH(Planned, expected);
        ScriptedPrompter prompter;
        EditorDocument document;
        // The document is declared before the window, so it outlives the window, which unique_ptr
        // deletes at the end of the test.
        std::unique_ptr<EditorWindow> window(factory(document));
        TempStateFile file(6000);

        loadFile(window.get(), prompter, file.path());
        QCOMPARE(file.bytes(), file.original()); // Load reads and changes nothing
        // Ticking is skipped for the empty row, because there is no box called "".
        if (!box.isEmpty())
            tick(window.get(), box);
        // The plan is checked before saving, so a wrong position fails here, apart from any fault
        // in the write step.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        // The file after saving equals the original with only the planned bytes changed, so Save
        // touches no other byte.
        QCOMPARE(file.bytes(), file.originalWith(expected));
        // Exactly one message is expected; takeMessages also clears them.
        QCOMPARE(prompter.takeMessages(), QStringList{"!File Saved!"});
    }

    // Uses the Donkey Kong 2 window to check the shared behaviour: refusing to save before any
    // Load, the Load dialog, and the File menu.
    void commandsAndDialog()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeDonkeyKong2(document));
        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(prompter));
        invoke(window.get(), "load");
        QCOMPARE(prompter.dialogs.back().dialogName, QString("CommonDialog1"));
        // These games use the pattern "*zs?" with no dot; the fighting-game editors use "*.zs?".
        QVERIFY(prompter.dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        auto* file = window->findChild<QMenu*>("file");
        QVERIFY(file);
        QCOMPARE(file->title(), QString("File"));
        QStringList items;
        // A separator is recorded as "-" so that its place in the menu is checked along with the
        // named actions.
        for (QAction* a : file->actions())
            items << (a->isSeparator() ? "-" : a->objectName() + "=" + a->text());
        QCOMPARE(items, (QStringList{"load=Load", "save=Save", "-", "exit=Exit"}));
    }
};

QTEST_MAIN(DonkeyKongTest)
#include "donkey_kong_test.moc"
