// Final Fantasy 2 (Japanese, Nintendo): each tick box writes exactly its bytes in
// its order, all of them in box order; buttons, and "File Saved!" in the window.

#include "editors/nes/final_fantasy_2j.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// A file of 600 bytes keeps every planned position, up to 496, inside the file.
constexpr int size = 600; // past the highest position, 496

// The concatenation keeps order, so the sums below state the exact order of writing.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Four times 9999 (15, 39) from `c`.
Planned nines(int c)
{
    // Eight bytes from c, with 15 and 39 taking turns: nines(265) covers 265 to 272.
    return {{c, 15}, {c + 1, 39}, {c + 2, 15}, {c + 3, 39}, {c + 4, 15}, {c + 5, 39}, {c + 6, 15}, {c + 7, 39}};
}

// Each listed position gets 255, in the order listed.
Planned fulls(std::initializer_list<int> positions)
{
    Planned writes;
    for (int p : positions)
        writes.push_back({p, 255});
    return writes;
}

// The character rows as the game's table gives them.
const Planned character1 = nines(265) + fulls({279, 280, 281, 289, 290, 291, 292, 293, 294, 299}) + Planned{{305, 231}};
// The rows start 64 apart (265, 329, 393, 457) but their later positions are not all shifted by
// 64, so each row is written out in full.
const Planned character2 = nines(329) + fulls({343, 344, 345, 353, 354, 355, 356, 357, 358, 362}) + Planned{{369, 231}};
const Planned character3 = nines(393) + fulls({407, 408, 409, 417, 418, 419, 420, 421, 422, 426}) + Planned{{433, 231}};
// The fourth row has eleven 255 bytes against ten for the others, and its last byte, at 496, is
// the highest position in the file.
const Planned character4 =
    nines(457) + fulls({471, 472, 473, 481, 482, 483, 484, 485, 486, 490, 491}) + Planned{{496, 231}};

} // namespace

class FinalFantasy2jTest : public EditorTestCase {
    Q_OBJECT

public:
    // The fixture is given the Japanese factory and the 600-byte size; window, prompter and file
    // come from it.
    FinalFantasy2jTest() : EditorTestCase(editors::makeFinalFantasy2Japanese, size) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form47"));
        QCOMPARE(window->windowTitle(), QString("Final Fantasy 2(Jap) v2.0"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + "=" + frame->title();
        // The frames are compared in the order findChildren returns them, which puts Frame2 first.
        QCOMPARE(frames, (QStringList{"Frame2=Options", "Frame1=Character Stats", "Frame3=Controls"}));
        // Load, Save and the status label all sit inside the Controls frame.
        for (const QString name : {"Command1", "Command2", "Label1"})
            QCOMPARE(control<QWidget>(window.get(), name)->parentWidget()->objectName(), QString("Frame3"));
        QCOMPARE(textOf(window.get(), "Command1"), QString("Load"));
        QCOMPARE(textOf(window.get(), "Command2"), QString("Save"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());

        // Before any Load, Save leaves the label empty.
        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        // The queued nullopt cancels the file dialog.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // This filter is "*st?", with no dot, unlike the "*.st?" of the Final Fantasy 1 editor.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("Nesticle Files (*st?)|*st?") + "|")); // then the further entries
        // After a cancelled Load, Save is still refused and the label stays empty.
        invoke(window.get(), "Command2");
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(refused(*prompter));
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << "" << QStringList{} << Planned{};
        // The options write near the start of the file, the boat its first byte.
        QTest::newRow("Best Boat") << QStringList{"Check1"} << "Options" << QStringList{"Best Boat"}
                                   << Planned{{1, 2}};
        QTest::newRow("Best Airship") << QStringList{"Check2"} << "Options" << QStringList{"Best Airship"}
                                      << Planned{{5, 4}};
        // One box writes two different values: 255 at 27 and 11 at 28.
        QTest::newRow("All Abilities") << QStringList{"Check3"} << "Options" << QStringList{"All Abilities"}
                                       << Planned{{27, 255}, {28, 11}};
        // The three bytes 29 to 31 are each set to 255.
        QTest::newRow("Max GP") << QStringList{"Check4"} << "Options" << QStringList{"Max GP"}
                                << Planned{{29, 255}, {30, 255}, {31, 255}};
        QTest::newRow("Character 1") << QStringList{"Check5"} << "Character Stats" << QStringList{"Character 1"}
                                     << character1;
        QTest::newRow("Character 2") << QStringList{"Check6"} << "Character Stats" << QStringList{"Character 2"}
                                     << character2;
        QTest::newRow("Character 3") << QStringList{"Check7"} << "Character Stats" << QStringList{"Character 3"}
                                     << character3;
        QTest::newRow("Character 4") << QStringList{"Check8"} << "Character Stats" << QStringList{"Character 4"}
                                     << character4;
        // Ticked in another order, the boxes still write from Check1 to Check8.
        QTest::newRow("everything")
            << QStringList{"Check8", "Check7", "Check6", "Check5", "Check4", "Check3", "Check2", "Check1"} << ""
            << QStringList{}
            << Planned{{1, 2}, {5, 4}, {27, 255}, {28, 11}, {29, 255}, {30, 255}, {31, 255}} + character1 +
                   character2 + character3 + character4;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, frame);
        QFETCH(QStringList, captions);
        QFETCH(Planned, expected);
        // Captions are checked only for as many boxes as there are captions, so "everything"
        // checks writes alone.
        for (qsizetype i = 0; i < captions.size(); ++i) {
            auto* box = control<QCheckBox>(window.get(), boxes[i]);
            QVERIFY(box);
            QCOMPARE(box->text(), captions[i]);
            QCOMPARE(qobject_cast<QGroupBox*>(box->parentWidget())->title(), frame);
        }
        // Load is the "Command1" button here, not the fixture's default control.
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        // The planned writes are compared before Save, so the order of writing is checked, not
        // only the result.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        // Any byte changed beyond the expected writes fails this comparison.
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        // Success is shown only in the label; no message may be queued.
        QVERIFY(prompter->told.empty()); // the label confirms, no message box

        // The label keeps its text through a later Load.
        loadFile(window.get(), *prompter, file->path(), "Command1");
        // Load does not clear the label, so "File Saved!" stays after the reload.
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }
};

QTEST_MAIN(FinalFantasy2jTest)
#include "final_fantasy_2j_test.moc"
