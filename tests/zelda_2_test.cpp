// Zelda 2 (Nintendo): each tick box writes exactly its bytes in its order, all of
// them in box order; buttons, and "File Saved!" in the window.

#include "editors/nes/zelda_2.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int size = 10200; // past the highest position, 10125

} // namespace

class Zelda2Test : public EditorTestCase {
    Q_OBJECT

public:
    // The file is 10200 bytes long, so every position in the rows below exists in it.
    Zelda2Test() : EditorTestCase(editors::makeZelda2, size) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form33"));
        QCOMPARE(window->windowTitle(), QString("Zelda 2: Adventure of Link v1.5"));
        // This window has no menu bar actions, so Load and Save can only be reached through
        // Command1 and Command2.
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + "=" + frame->title();
        // Frames are compared as "name=title" in child order: Options first, then Controls.
        QCOMPARE(frames, (QStringList{"Frame1=Options", "Frame2=Controls"}));
        // The two buttons and the confirmation label all sit inside the Controls frame.
        for (const QString name : {"Command1", "Command2", "Label1"})
            QCOMPARE(control<QWidget>(window.get(), name)->parentWidget()->objectName(), QString("Frame2"));
        QCOMPARE(textOf(window.get(), "Command1"), QString("Load"));
        QCOMPARE(textOf(window.get(), "Command2"), QString("Save"));
        // The label starts empty and is set only by a successful Save.
        QCOMPARE(textOf(window.get(), "Label1"), QString());

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // Queues an empty answer for the next file dialog. The dialog is still shown and its
        // filter is checked, but no file is loaded.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("Nesticle Files (*st?)|*st?") + "|")); // then the further entries
        invoke(window.get(), "Command2");
        // With no file loaded, Save leaves the label empty and is refused, just as it was before
        // any Load.
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(refused(*prompter));
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        // An empty caption in this column skips the check on the box's text and frame; the
        // "nothing ticked" and "everything" rows use that.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << "" << Planned{};
        QTest::newRow("Max Lives") << QStringList{"Check1"} << "Max Lives" << Planned{{9985, 9}};
        QTest::newRow("Max Magic") << QStringList{"Check2"} << "Max Magic" << Planned{{10100, 255}};
        QTest::newRow("Max Life") << QStringList{"Check3"} << "Max Life" << Planned{{10101, 255}};
        // This box writes two bytes, position 10102 first and then 10103.
        QTest::newRow("Max Exp") << QStringList{"Check4"} << "Max Exp" << Planned{{10102, 231}, {10103, 7}};
        QTest::newRow("Max Sword Level") << QStringList{"Check5"} << "Max Sword Level" << Planned{{10104, 8}};
        QTest::newRow("Max Magic Level") << QStringList{"Check6"} << "Max Magic Level" << Planned{{10105, 8}};
        QTest::newRow("Max Life Level") << QStringList{"Check7"} << "Max Life Level" << Planned{{10106, 8}};
        // Eight consecutive positions, 10108 to 10115, each set to 1.
        QTest::newRow("All Magic Spells")
            << QStringList{"Check8"} << "All Magic Spells"
            << Planned{{10108, 1}, {10109, 1}, {10110, 1}, {10111, 1}, {10112, 1}, {10113, 1}, {10114, 1}, {10115, 1}};
        QTest::newRow("All Containers") << QStringList{"Check9"} << "All Containers"
                                        << Planned{{10116, 8}, {10117, 8}};
        QTest::newRow("All Items")
            << QStringList{"Check10"} << "All Items"
            << Planned{{10118, 1}, {10119, 1}, {10120, 1}, {10121, 1}, {10122, 1}, {10123, 1}, {10124, 1}, {10125, 1}};
        // Ticked in another order, the boxes still write from Check1 to Check10:
        // 9985, then 10100 to 10125 without 10107.
        Planned everything{{9985, 9}, {10100, 255}, {10101, 255}, {10102, 231}, {10103, 7},
                           {10104, 8}, {10105, 8}, {10106, 8}};
        // These loops build the expected plan in box order: the spell bytes, then the two
        // container bytes, then the eight item bytes.
        for (int p = 10108; p <= 10115; ++p)
            everything.push_back({p, 1});
        everything.insert(everything.end(), {{10116, 8}, {10117, 8}});
        for (int p = 10118; p <= 10125; ++p)
            everything.push_back({p, 1});
        // The boxes are ticked from Check10 down to Check1, but the expected plan stays in the
        // order Check1 to Check10.
        QTest::newRow("everything") << QStringList{"Check10", "Check9", "Check8", "Check7", "Check6",
                                                   "Check5",  "Check4", "Check3", "Check2", "Check1"}
                                    << "" << everything;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, caption);
        QFETCH(Planned, expected);
        // For a single-box row, this checks that the first box's caption matches the row and that
        // the box sits in the Options frame.
        if (!caption.isEmpty()) {
            auto* box = control<QCheckBox>(window.get(), boxes.front());
            QVERIFY(box);
            QCOMPARE(box->text(), caption);
            QCOMPARE(qobject_cast<QGroupBox*>(box->parentWidget())->title(), QString("Options"));
        }
        loadFile(window.get(), *prompter, file->path(), "Command1");
        // Loading reads the file and leaves every byte as it was.
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // This window confirms through Label1 alone; no message box is shown.
        QVERIFY(prompter->told.empty()); // the label confirms, no message box

        // The label keeps its text through a later Load.
        loadFile(window.get(), *prompter, file->path(), "Command1");
        // A later Load does not clear the label's text.
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

// Runs every private slot of Zelda2Test within one Qt application.
QTEST_MAIN(Zelda2Test)
#include "zelda_2_test.moc"
