// Super Turrican 1/2: one file, the game chosen by the command. Each game's lives
// are read by its Load and written back by its Save with its options.

#include "editors/snes/super_turrican.h"
#include "support/harness.h"

#include <QMenu>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

// Each test function gets a fresh window, scripted prompter and 12000-byte state file from
// EditorTestCase::init; the file is large enough that every position used here, up to 9565,
// already exists, so originalWith never pads.
class SuperTurricanTest : public EditorTestCase {
    Q_OBJECT

public:
    SuperTurricanTest() : EditorTestCase(editors::makeSuperTurrican, 12000) {}

private slots:
    void commands()
    {
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
        // The bar holds exactly two entries: the File menu, shown by its menu's object name, and a
        // plain Exit action.
        QCOMPARE(bar, (QStringList{"file=File", "exit=Exit"}));
        QStringList items;
        for (QAction* a : window->findChild<QMenu*>("file")->actions())
            items << a->objectName() + "=" + a->text();
        QCOMPARE(items, (QStringList{"load1=Load #1", "load2=Load #2", "save1=Save #1", "save2=Save #2"}));

        invoke(window.get(), "save1"); // no file yet: nothing at all
        invoke(window.get(), "save2");
        // refused is false when nothing was told, so this also proves both Saves warned "Nothing
        // was saved" instead of staying silent; it clears those warnings for the next check.
        QVERIFY(refused(*prompter));
        // The prompter's file queue is empty here, so chooseFile records the dialog and answers
        // Cancel.
        invoke(window.get(), "load2");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    void eachGameItsOwnPositions_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("lives");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        // Game 1 keeps lives at 4367 and game 2 at 9563; the lives write is planned even when the
        // value is unchanged, e.g. the untouched row writes back the 5 that was loaded. Rows list
        // writes in Save order, because originalWith applies them in that order.
        QTest::newRow("1 untouched") << 1 << "" << QStringList{} << Planned{{4367, 5}};
        QTest::newRow("1 all") << 1 << "99" << QStringList{"Check2", "Check1"}
                               << Planned{{4367, 99}, {4382, 99}, {4371, 12}};
        QTest::newRow("1 Refill Energy") << 1 << "" << QStringList{"Check2"} << Planned{{4367, 5}, {4371, 12}};
        QTest::newRow("2 untouched") << 2 << "" << QStringList{} << Planned{{9563, 7}};
        QTest::newRow("2 all") << 2 << "0" << QStringList{"Check3", "Check4"}
                               << Planned{{9563, 0}, {9565, 99}, {9559, 12}};
        QTest::newRow("2 Refill Energy") << 2 << "" << QStringList{"Check3"} << Planned{{9563, 7}, {9559, 12}};
    }
    void eachGameItsOwnPositions()
    {
        QFETCH(int, game);
        QFETCH(QString, lives);
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        // setAt also changes the file's original, so originalWith later compares against a file
        // already holding 5 and 7.
        file->setAt(4367, 5);
        file->setAt(9563, 7);
        const QString n = QString::number(game);
        const QString field = game == 1 ? "Text1" : "Text2";
        const QString otherField = game == 1 ? "Text2" : "Text1";
        // The other game's boxes are ticked too: this game's Save never looks at them.
        for (const QString& box : game == 1 ? QStringList{"Check3", "Check4"} : QStringList{"Check1", "Check2"})
            tick(window.get(), box);

        loadFile(window.get(), *prompter, file->path(), "load" + n);
        QCOMPARE(textOf(window.get(), field), QString(game == 1 ? "5" : "7"));
        // Only the loaded game's lives field is filled; the other game's field stays empty.
        QCOMPARE(textOf(window.get(), otherField), QString()); // the other game's box is not read
        if (!lives.isEmpty())
            type(window.get(), field, lives);
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The plan is checked before saving; a stopped plan would come back as nullopt and fail
        // this comparison.
        QCOMPARE(plannedWrites(window.get(), game), std::optional(expected));
        invoke(window.get(), "save" + n);
        // The whole file is compared, so any byte written outside the expected positions fails the
        // test.
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
        // takeMessages already emptied told, so zero here confirms "File Saved!" was the only
        // message.
        QCOMPARE(prompter->told.size(), size_t(0));
    }

    void aSaveOfTheOtherGameWritesNothing()
    {
        // "Save #2" after "Load #1" would put game 2's positions into game 1's state.
        loadFile(window.get(), *prompter, file->path(), "load1");
        type(window.get(), "Text2", "9");
        tick(window.get(), "Check4");
        // The file was loaded as game 1, so Save #2 must refuse and leave every byte as it was.
        invoke(window.get(), "save2");
        QCOMPARE(file->bytes(), file->original());
        QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Load #2\""));
        QVERIFY(messages[0].contains("Nothing was saved"));

        // Nor does a cancelled "Load #2" make the file game 2's.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load2");
        // The cancelled load neither reads the file nor clears the "9" typed earlier.
        QCOMPARE(textOf(window.get(), "Text2"), QString("9"));
        invoke(window.get(), "save2");
        QCOMPARE(file->bytes(), file->original());
        QCOMPARE(prompter->takeMessages().size(), 1);

        // After "Load #2" the same Save writes game 2's positions.
        loadFile(window.get(), *prompter, file->path(), "load2");
        type(window.get(), "Text2", "9");
        invoke(window.get(), "save2");
        QCOMPARE(file->bytes(), file->originalWith({{9563, 9}, {9565, 99}}));
    }

    void anEmptyLivesBoxIsNamed()
    {
        loadFile(window.get(), *prompter, file->path(), "load2");
        // An empty lives box with Check3 ticked must still stop the whole Save, and the warning
        // names the box by its label.
        type(window.get(), "Text2", "");
        tick(window.get(), "Check3");
        invoke(window.get(), "save2");
        QCOMPARE(file->bytes(), file->original());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Lives (Super Turrican 2)\" is empty"));
        QVERIFY(messages[0].contains("Nothing was saved"));
    }
};

QTEST_MAIN(SuperTurricanTest)
#include "super_turrican_test.moc"
