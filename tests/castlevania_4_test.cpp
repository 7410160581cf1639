// Castlevania 4: each tick box writes exactly its bytes; File menu, message
// confirmation and the picture below the options.

#include "editors/snes/castlevania_4.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

using namespace varnolith;
using namespace varnolith::testing;

// Runs each test against a window built by the Castlevania 4 factory, with a loaded file provided
// by EditorTestCase.
class Castlevania4Test : public EditorTestCase {
    Q_OBJECT
public:
    Castlevania4Test() : EditorTestCase(editors::makeCastlevania4, 9000) {}

private slots:
    // Each row lists boxes in tick order and the writes the editor must plan.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        // The timer byte is written twice; 99 stays.
        QTest::newRow("Time (9:99)") << QStringList{"Check1"} << Planned{{8197, 9}, {8197, 99}};
        QTest::newRow("Max Hearts") << QStringList{"Check2"} << Planned{{8198, 63}};
        QTest::newRow("ReFill Health") << QStringList{"Check3"} << Planned{{8200, 255}};
        QTest::newRow("Max Whip") << QStringList{"Check4"} << Planned{{3238, 2}};
        QTest::newRow("Low Enemy Health") << QStringList{"Check5"} << Planned{{4507, 1}};
        // Check3 is ticked before Check2, but the plan lists 8198 before 8200, so the order
        // follows box numbering, not ticking. Byte 8199 lies between the two writes and must keep
        // its original value.
        QTest::newRow("hearts and health, 8199 untouched")
            << QStringList{"Check3", "Check2"} << Planned{{8198, 63}, {8200, 255}};
        // Ticking from Check5 down to Check1 still yields the plan in Check1 to Check5 order,
        // including both timer writes.
        QTest::newRow("everything, ticked backwards")
            << QStringList{"Check5", "Check4", "Check3", "Check2", "Check1"}
            << Planned{{8197, 9}, {8197, 99}, {8198, 63}, {8200, 255}, {3238, 2}, {4507, 1}};
    }
    // Loads, confirms the file starts untouched, ticks, and compares the plan. After saving it
    // expects exactly those writes in the file, a single confirmation message and nothing left in
    // told.
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(file->bytes(), file->original());
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
        QCOMPARE(prompter->told.size(), size_t(0));
    }

    // Check1 plans 9 then 99 at 8197. Both the single-byte check and the whole-file comparison
    // against one write of 99 show that the earlier 9 does not survive.
    void theTimerEndsAt99()
    {
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check1");
        invoke(window.get(), "save");
        QCOMPARE(file->at(8197), quint8(99));
        QCOMPARE(file->bytes(), file->originalWith({{8197, 99}}));
    }

    // Unlike BS Zelda, this only requires the picture to start lower than the frame's top edge,
    // and it also checks the menu's title. The Save, cancelled Load and Save sequence must be
    // refused both times.
    void windowAndCommands()
    {
        QCOMPARE(window->objectName(), QString("Form55"));
        QCOMPARE(window->windowTitle(), QString("Castlevania 4"));
        auto* frame = control<QGroupBox>(window.get(), "Frame1");
        QVERIFY(frame);
        QCOMPARE(frame->title(), QString());
        QStringList boxes;
        for (QCheckBox* box : frame->findChildren<QCheckBox*>())
            boxes << box->objectName() + " " + box->text();
        QCOMPARE(boxes, (QStringList{"Check1 Time (9:99)", "Check2 Max Hearts", "Check3 ReFill Health",
                                     "Check4 Max Whip", "Check5 Low Enemy Health"}));
        auto* picture = control<QLabel>(window.get(), "Picture1");
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(131, 65));
        window->show();
        QVERIFY(picture->mapTo(window.get(), QPoint()).y() > frame->mapTo(window.get(), QPoint()).y());

        auto* menu = window->findChild<QMenu*>("file");
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("File"));
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? "-" : a->objectName() + "=" + a->text());
        QCOMPARE(items, (QStringList{"load=Load", "save=Save", "-", "exit=Exit"}));

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        invoke(window.get(), "save");
        QVERIFY(refused(*prompter));
    }
};

QTEST_MAIN(Castlevania4Test)
#include "castlevania_4_test.moc"
