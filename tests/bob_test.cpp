// B.O.B: the lives counter is read at Load and written back first at every Save;
// each weapon and gadget box writes 99 at its position. A count read from the
// file is shown whole even where typing stops at two characters.

#include "editors/snes/bob.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Each test makes its own 4096-byte state file, which holds every position written below, the
// highest being 3663.
constexpr int size = 4096;
// The lives byte: Load shows it in Text1, and every Save writes Text1's number back here before
// any tick box's byte, even when nothing is ticked.
constexpr int livesAt = 3649;

} // namespace

// Built on the shared editor harness with editors::makeBob as the factory; it passes no file size
// and creates a TempStateFile inside each test instead.
class BobTest : public EditorTestCase {
    Q_OBJECT

public:
    BobTest() : EditorTestCase(editors::makeBob) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form26"));
        QCOMPARE(window->windowTitle(), QString("B.O.B v2.0"));
        // Bob has no menu bar commands: Load and Save are the buttons Command1 and Command2,
        // pressed through invoke.
        QVERIFY(window->menuBar()->actions().isEmpty());
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + " " + frame->title();
        QCOMPARE(frames, (QStringList{"Frame1 Weapons/ReFills", "Frame2 Remos", "Frame3 Lifes", "Frame4 Controls"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Check1", "Gun"},           {"Check2", "3-Shot Gun"}, {"Check3", "Fire Gun"},
            {"Check4", "Missile Gun"},   {"Check5", "Elec Gun"},   {"Check6", "Wave Gun"},
            {"Check7", "Time Stopper"},  {"Check8", "Shield"},     {"Check9", "Umbrella"},
            {"Check10", "Coil"},         {"Check11", "Chopter"},   {"Check12", "Bomb"},
            {"Text1", ""},               {"Command1", "Load"},     {"Command2", "Save"},
            {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        for (int n = 1; n <= 6; ++n) // each weapon with its picture beside it, in its frame
            QVERIFY(control<QGroupBox>(window.get(), "Frame1")->findChild<QLabel*>(QString("Picture%1").arg(n)));
        QVERIFY(control<QGroupBox>(window.get(), "Frame2")->findChild<QLabel*>("Picture7"));
        QVERIFY(control<QGroupBox>(window.get(), "Frame3")->findChild<QLineEdit*>("Text1"));
        QCOMPARE(window->findChildren<QLineEdit*>().size(), 1); // the 99 is no box

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        // Queues a cancelled file choice so that Load opens its dialog but loads nothing, letting
        // the test read the dialog's name and filter.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*.zs?") + "|")); // then the further entries
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        // With no box ticked, Save still writes the lives byte, so the plan is exactly the loaded
        // 5 at livesAt.
        QTest::newRow("nothing ticked: lives written back") << QStringList{} << Planned{{livesAt, 5}};
        // Weapons Check1 to Check6 sit at 3658 to 3663, and gadgets Check7 to Check12 at 3613 to
        // 3618; each ticked box writes 99 at its position.
        const std::pair<const char*, int> rows[] = {
            {"Check1", 3658},  {"Check2", 3659},  {"Check3", 3660},  {"Check4", 3661},
            {"Check5", 3662},  {"Check6", 3663},  {"Check7", 3613},  {"Check8", 3614},
            {"Check9", 3615},  {"Check10", 3616}, {"Check11", 3617}, {"Check12", 3618},
        };
        Planned all{{livesAt, 5}};
        QStringList allBoxes;
        for (const auto& [box, position] : rows) {
            // Every expected plan starts with the lives write, because Save puts it first.
            QTest::newRow(box) << QStringList{box} << Planned{{livesAt, 5}, {position, 99}};
            all.push_back({position, 99});
            // Prepending ticks the boxes in reverse table order, yet the expected plan keeps table
            // order, so write order follows the boxes, not the order of ticking.
            allBoxes.prepend(box);
        }
        // Bomb is ticked before Gun, but Gun's 3658 still comes before Bomb's 3618.
        QTest::newRow("Gun and Bomb") << QStringList{"Check12", "Check1"}
                                      << Planned{{livesAt, 5}, {3658, 99}, {3618, 99}};
        QTest::newRow("everything, lives first") << allBoxes << all;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        file.setAt(livesAt, 5);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // Load only reads: the file is byte for byte as it was written.
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Text1"), QString("5"));
        for (const QString& box : boxes)
            tick(window.get(), box);
        // plannedWrites gives the writes Save would make, or an empty optional where Save refuses,
        // as the empty and letter rows of livesTypedAndRead expect.
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        // Bob reports a successful Save on Label1 rather than through the prompter, so no message
        // is expected.
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // Typing stops at two characters; a larger count read from the file is
    // shown whole and written back unchanged.
    void livesTypedAndRead_data()
    {
        QTest::addColumn<int>("inFile");
        QTest::addColumn<QString>("typed"); // nothing typed when null
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::optional<Planned>>("expected");
        QTest::newRow("99 typed") << 5 << "99" << "99" << std::optional(Planned{{livesAt, 99}});
        // Typing is cut at two characters: of "123" only "12" reaches the box, and 12 is written.
        QTest::newRow("a third digit is refused") << 5 << "123" << "12" << std::optional(Planned{{livesAt, 12}});
        // A count read from the file is shown in full, so 150 keeps all three digits and is
        // written back as 150.
        QTest::newRow("150 read, shown whole") << 150 << QString() << "150" << std::optional(Planned{{livesAt, 150}});
        QTest::newRow("255 read, shown whole") << 255 << QString() << "255" << std::optional(Planned{{livesAt, 255}});
        // An empty or non-numeric lives box makes Save refuse: no plan, no write, and one message
        // naming the "Lifes" frame.
        QTest::newRow("emptied") << 5 << "" << "" << std::optional<Planned>();
        QTest::newRow("letters") << 5 << "ab" << "ab" << std::optional<Planned>();
    }
    void livesTypedAndRead()
    {
        QFETCH(int, inFile);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(std::optional<Planned>, expected);
        TempStateFile file(size);
        // quint8 keeps every inFile value in one byte; 255 is the largest the rows use.
        file.setAt(livesAt, quint8(inFile));
        loadFile(window.get(), *prompter, file.path(), "Command1");
        if (!typed.isNull())
            type(window.get(), "Text1", typed);
        QCOMPARE(textOf(window.get(), "Text1"), shown);
        // Check1 is ticked so that a refused Save has a weapon byte it must also leave unwritten.
        tick(window.get(), "Check1");
        if (expected)
            expected->push_back({3658, 99});
        QCOMPARE(plannedWrites(window.get()), expected);
        invoke(window.get(), "Command2");
        if (expected) {
            QCOMPARE(file.bytes(), file.originalWith(*expected));
            QVERIFY(prompter->told.empty());
        } else {
            QCOMPARE(file.bytes(), file.original());
            // A refused Save leaves Label1 empty instead of reporting success.
            QCOMPARE(textOf(window.get(), "Label1"), QString());
            const QStringList messages = prompter->takeMessages();
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages[0].contains("\"Lifes\""));
        }
    }

    // After the close box the lives box is empty again: a Save without a new
    // Load changes nothing and says why.
    void reopenedWindowSavesNothingWithEmptyLives()
    {
        TempStateFile file(size);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        // The fresh window is built over the same document but starts with an empty lives box.
        window.reset(editors::makeBob(document));
        // Check12 is ticked so that the refused Save has a byte it must leave unwritten.
        tick(window.get(), "Check12");
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(prompter->takeMessages().size(), 1);
    }
};

QTEST_MAIN(BobTest)
#include "bob_test.moc"
