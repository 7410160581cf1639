// Castlevania X: each tick box writes exactly its bytes, the score first
// whatever the order on screen; buttons and the label confirmation.

#include "editors/snes/castlevania_x.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>

using namespace varnolith;
using namespace varnolith::testing;

// Runs each test against a window built by the Castlevania X factory, which uses buttons rather
// than a File menu.
class CastlevaniaXTest : public EditorTestCase {
    Q_OBJECT
public:
    CastlevaniaXTest() : EditorTestCase(editors::makeCastlevaniaX, 4000) {}

private slots:
    // 99 in BCD is 9 × 16 + 9 = 153. The score writes 255 to 3252 and 3253 only, and 3251 keeps
    // its original value.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        QTest::newRow("Max Score, 3251 untouched") << QStringList{"Check1"} << Planned{{3252, 255}, {3253, 255}};
        QTest::newRow("Max Hearts, 99 in BCD") << QStringList{"Check2"} << Planned{{3254, 153}};
        QTest::newRow("Max Lives, 99 in BCD") << QStringList{"Check3"} << Planned{{3250, 153}};
        // The boxes appear on screen as Check2, Check3, Check1, yet the plan puts Check1's score
        // writes first, then Check2's and then Check3's, following box numbering.
        QTest::newRow("all three, score first")
            << QStringList{"Check2", "Check3", "Check1"} << Planned{{3252, 255}, {3253, 255}, {3254, 153}, {3250, 153}};
    }
    // Loading goes through the Command1 button and saving through Command2. The confirmation is
    // expected in Label1 rather than from the prompter, so told must stay empty.
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(file->bytes(), file->original());
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // Checks that there is no menu bar and that there are two titled frames. The check boxes are
    // found in the same order as their vertical positions. Save before any Load, and Save after a
    // cancelled Load, must leave Label1 empty, and the first Save must open no dialog.
    void windowAndCommands()
    {
        QCOMPARE(window->objectName(), QString("Form27"));
        QCOMPARE(window->windowTitle(), QString("Castlevania X v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        auto* options = control<QGroupBox>(window.get(), "Frame1");
        auto* controls = control<QGroupBox>(window.get(), "Frame2");
        QVERIFY(options && controls);
        QCOMPARE(options->title(), QString("Options"));
        QCOMPARE(controls->title(), QString("Controls"));
        QStringList boxes;
        for (QCheckBox* box : options->findChildren<QCheckBox*>())
            boxes << box->objectName() + " " + box->text();
        QCOMPARE(boxes, (QStringList{"Check2 Max Hearts", "Check3 Max Lives", "Check1 Max Score"}));
        QCOMPARE(control<QPushButton>(controls, "Command1")->text(), QString("Load"));
        QCOMPARE(control<QPushButton>(controls, "Command2")->text(), QString("Save"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        window->show();
        QVERIFY(controls->mapTo(window.get(), QPoint()).y() > options->mapTo(window.get(), QPoint()).y());
        auto y = [&](const char* name) { return control<QCheckBox>(window.get(), name)->y(); };
        QVERIFY(y("Check2") < y("Check3") && y("Check3") < y("Check1"));

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        invoke(window.get(), "Command2");
        QCOMPARE(textOf(window.get(), "Label1"), QString());
    }
};

QTEST_MAIN(CastlevaniaXTest)
#include "castlevania_x_test.moc"
