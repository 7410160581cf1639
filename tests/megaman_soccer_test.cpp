// MegaMan Soccer: the scores are read and written back; two players may play as Wily.

#include "editors/snes/megaman_soccer.h"
#include "support/harness.h"

#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

// The fixture is built from the soccer factory and a 6000-byte file. It supplies window, prompter
// and file to each slot.
class MegaManSoccerTest : public EditorTestCase {
    Q_OBJECT

public:
    MegaManSoccerTest() : EditorTestCase(editors::makeMegaManSoccer, 6000) {}

private slots:
    // The menu must hold exactly these actions, named and captioned, in this order.
    void commands()
    {
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text();
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));
        invoke(window.get(), "save"); // no file: the empty scores are never converted
        QVERIFY(refused(*prompter));
        invoke(window.get(), "load");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    // The first score is at 5840 and the second at 5872, and both are always written, even when
    // untouched. Check1 writes 20 at 5408 and Check2 writes 20 at 5448. In "both Wily" Check2 is
    // ticked first, yet 5408 still comes before 5448, so the write order does not follow the order
    // of the ticks.
    void scoresAndWily_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("untouched") << "" << "" << QStringList{} << Planned{{5840, 3}, {5872, 1}};
        QTest::newRow("scores") << "9" << "12" << QStringList{} << Planned{{5840, 9}, {5872, 12}};
        QTest::newRow("player 1 Wily") << "" << "" << QStringList{"Check1"}
                                       << Planned{{5840, 3}, {5872, 1}, {5408, 20}};
        QTest::newRow("both Wily") << "0" << "255" << QStringList{"Check2", "Check1"}
                                   << Planned{{5840, 0}, {5872, 255}, {5408, 20}, {5448, 20}};
    }
    void scoresAndWily()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        // The bytes are set before Load so the score boxes must show 3 and 1, which proves they
        // are read from the file.
        file->setAt(5840, 3);
        file->setAt(5872, 1);
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(textOf(window.get(), "Text1"), QString("3"));
        QCOMPARE(textOf(window.get(), "Text2"), QString("1"));
        if (!first.isEmpty())
            type(window.get(), "Text1", first);
        if (!second.isEmpty())
            type(window.get(), "Text2", second);
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        // Exactly one message is recorded, the confirmation, in the form the harness stores it.
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
        QCOMPARE(prompter->told.size(), size_t(0));
    }

    // 300 does not fit in a byte (0 to 255). The whole Save stops, including the ticked Wily box,
    // and the single message names the field and says nothing was saved.
    void aScoreThatIsNotAByteSavesNothing()
    {
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check1");
        type(window.get(), "Text2", "300");
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->original());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Second score\""));
        QVERIFY(messages[0].contains("Nothing was saved"));
    }
};

QTEST_MAIN(MegaManSoccerTest)
#include "megaman_soccer_test.moc"
