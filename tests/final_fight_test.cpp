// Final Fight: three single-byte cheats, written in the order of the boxes.

#include "editors/snes/final_fight.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

// Each slot uses the window and prompter that EditorTestCase builds from makeFinalFight.
class FinalFightTest : public EditorTestCase {
    Q_OBJECT

public:
    FinalFightTest() : EditorTestCase(editors::makeFinalFight) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form40"));
        QCOMPARE(window->windowTitle(), QString("Final Fight v1.0"));
        QVERIFY(window->menuBar()->actions().isEmpty());
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + " " + frame->title();
        QCOMPARE(frames, (QStringList{"Frame1 Options", "Frame2 Controls"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Check1", "Max Health"}, {"Check2", "Max Lives"}, {"Check3", "Boss Death"},
            {"Command1", "Load"},     {"Command2", "Save"},    {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        // Picture1 is looked up as a QLabel; the null check comes before its size is read.
        auto* picture = control<QLabel>(window.get(), "Picture1");
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(131, 65));
        // Shown first so any layout has placed the children before y positions are compared.
        window->show();
        QVERIFY(picture->y() > control<QGroupBox>(window.get(), "Frame2")->y()); // below the controls
        // An empty answer is queued for the file prompt that Command1 raises, so the recorded
        // dialog's name and filter can be checked.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    // The nothing-ticked row expects an empty plan and a file saved unchanged.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        QTest::newRow("Max Health") << QStringList{"Check1"} << Planned{{6440, 80}};
        QTest::newRow("Max Lives") << QStringList{"Check2"} << Planned{{6530, 9}};
        QTest::newRow("Boss Death") << QStringList{"Check3"} << Planned{{7688, 1}};
        // Ticked as Check3, Check2, Check1, yet expected in box order, so writes follow the form's
        // boxes and not the ticking.
        QTest::newRow("all three") << QStringList{"Check3", "Check2", "Check1"}
                                   << Planned{{6440, 80}, {6530, 9}, {7688, 1}};
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        // 8000 bytes, enough for the highest position, 7688.
        TempStateFile file(8000);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // Loading alone must not touch the file, so every later difference comes from Save.
        QCOMPARE(file.bytes(), file.original());
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The plan is checked before Save, then the saved file must equal the original with
        // exactly those writes.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // Nothing may have been told through the prompter during load or save.
        QVERIFY(prompter->told.empty());
    }
};

QTEST_MAIN(FinalFightTest)
#include "final_fight_test.moc"
