// Breath of Fire 2: the tick boxes and their bytes, the order of a full Save, the
// Great Bird byte, and the name letters with Convert.

#include "editors/snes/breath_of_fire_2.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int fileSize = 26000; // past the last position the editor writes
// The Great Bird byte: Load ticks Check26 for each nonzero value the tests use (2, 3, 5 and 255)
// and leaves it clear for 0; Save writes the byte only once the box has been moved.
constexpr int greatBird = 25069;

// The first letter of each character's name, as the game lays them out.
const int nameStarts[9] = {24052, 24116, 24180, 24244, 24308, 24372, 24436, 24500, 24564};

// Maps name box 1 to 36 onto its byte, four letters per character: the character is (box - 1) / 4
// and the letter (box - 1) % 4, so box 6 gives 24116 + 1 = 24117 and box 9 gives 24180.
int namePosition(int box) // 1 to 36
{
    return nameStarts[(box - 1) / 4] + (box - 1) % 4;
}

// The object name of name box number box, Text1 to Text36.
QString boxName(int box)
{
    return QStringLiteral("Text%1").arg(box);
}

// The statistics families, from their bases and patterns as the game lays them out.
Planned inBattle(int slot)
{
    // The four in-battle records are 160 bytes apart.
    const int b = QList<int>{7260, 7420, 7580, 7740}[slot - 1];
    // Each record gets 15 at its even offsets 0 to 6 and 39 at its odd offsets 1 to 7, with all
    // the 15s listed first.
    return {{b, 15}, {b + 2, 15}, {b + 4, 15}, {b + 6, 15}, {b + 1, 39}, {b + 3, 39}, {b + 5, 39}, {b + 7, 39}};
}

Planned outOfBattle(int character)
{
    // Out-of-battle records are 64 bytes apart, and 99 goes at the start s itself.
    const int s = QList<int>{24059, 24123, 24187, 24251, 24315, 24379, 24443, 24507, 24571}[character - 1];
    Planned writes{{s, 99}};
    for (int d : {1, 3, 5, 7, 27, 29, 31})
        writes.push_back({s + d, 15});
    for (int d : {2, 4, 6, 8, 28, 30, 32})
        writes.push_back({s + d, 39});
    // The 255s land at s + 10, 11, 12, 33, 34 and 36; for character 1, where s = 24059, the last
    // three are 24092, 24093 and 24095.
    for (int d : {10, 11, 12, 33, 34, 36})
        writes.push_back({s + d, 255});
    return writes;
}

// Character 7 keeps its third 255 two bytes further on.
const Planned outOfBattle7{
    {24443, 99},
    {24444, 15}, {24446, 15}, {24448, 15}, {24450, 15}, {24470, 15}, {24472, 15}, {24474, 15},
    {24445, 39}, {24447, 39}, {24449, 39}, {24451, 39}, {24471, 39}, {24473, 39}, {24475, 39},
    {24453, 255}, {24454, 255}, {24457, 255}, {24476, 255}, {24477, 255}, {24479, 255},
};

// Enemy records are 128 bytes apart; each gets 1 at its base and 0 in the three bytes after it.
Planned enemy(int e)
{
    const int b = QList<int>{8284, 8412, 8540, 8668, 8796, 8924}[e - 1];
    return {{b, 1}, {b + 1, 0}, {b + 2, 0}, {b + 3, 0}};
}

// Concatenates two plans with a's writes first, so a sum reads in the order Save writes.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The question Convert asks; the tests show that answering no leaves every box as it was.
const QString convertQuestion =
    "Do you really wanna convert? If there is text in every box then press yes if not then press no.";
// The one message told after Convert is answered yes.
const QString convertWarning = "Do not press it again! Save before going on.";

} // namespace

class BreathOfFire2Test : public EditorTestCase {
    Q_OBJECT

public:
    BreathOfFire2Test() : EditorTestCase(editors::makeBreathOfFire2, fileSize) {}


    QCheckBox* box(const QString& name) { return control<QCheckBox>(window.get(), name); }

    // Queues the answer to Convert's question, then presses Command1, the Convert button.
    void convert(bool yes = true)
    {
        prompter->answers.push_back(yes);
        invoke(window.get(), "Command1");
    }

private slots:
    void tickBoxWritesItsBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Planned>("expected");
        // With nothing ticked the plan is empty, and Save still confirms.
        QTest::newRow("nothing ticked") << "" << "" << Planned{};
        for (int k = 1; k <= 4; ++k)
            QTest::addRow("in battle %d", k) << QString("Check%1").arg(k) << QString("Character %1 Max Stats").arg(k)
                                              << inBattle(k);
        // Out-of-battle boxes run from Check7 for character 1 to Check15 for character 9, that is
        // k + 6.
        for (int k = 1; k <= 9; ++k)
            QTest::addRow("out of battle %d", k) << QString("Check%1").arg(k + 6)
                                                  << QString("Character %1 Max Stats").arg(k)
                                                  << (k == 7 ? outOfBattle7 : outOfBattle(k));
        // Enemy boxes are Check30 to Check35, that is e + 29.
        for (int e = 1; e <= 6; ++e)
            QTest::addRow("enemy %d", e) << QString("Check%1").arg(e + 29) << QString("Enemy %1 HP = 1").arg(e)
                                          << enemy(e);
        QTest::newRow("rod") << "Check5" << "Max Rod and Fish PO." << Planned{{7840, 0}, {7846, 0}};
        QTest::newRow("coins") << "Check6" << "9999999 Coins"
                               << Planned{{23546, 15}, {23548, 15}, {23547, 39}, {23549, 39}};
        QTest::newRow("Bow") << "Check16" << "Bow's Shaman's" << Planned{{25236, 31}, {25237, 0}, {25238, 16}};
        QTest::newRow("Rand") << "Check17" << "Rand's Shaman's" << Planned{{25239, 159}, {25240, 59}, {25241, 5}};
        QTest::newRow("Katt") << "Check18" << "Katt's Shaman's" << Planned{{25242, 32}, {25243, 68}, {25244, 2}};
        QTest::newRow("Nina") << "Check19" << "Nina's Shaman's" << Planned{{25245, 191}, {25246, 127}, {25247, 13}};
        QTest::newRow("Jean") << "Check20" << "Jean's Shaman's" << Planned{{25248, 22}, {25249, 40}, {25250, 1}};
        QTest::newRow("Sten") << "Check21" << "Sten's Shaman's" << Planned{{25251, 159}, {25252, 59}, {25253, 5}};
        QTest::newRow("Spar") << "Check22" << "Spar's Shaman's" << Planned{{25254, 42}, {25255, 124}, {25256, 6}};
        QTest::newRow("max shamans") << "Check23" << "Max Shaman's" << Planned{{25257, 255}};
        QTest::newRow("bank") << "Check24" << "9999999 Bank Coins"
                              << Planned{{24032, 15}, {24034, 15}, {24033, 39}, {24035, 39}};
        QTest::newRow("township") << "Check25" << "TownShip Level Max" << Planned{{25076, 195}, {25077, 130}};
        QTest::newRow("tenants") << "Check27" << "Max Tenants H1,2,3,4"
                                 << Planned{{25087, 222}, {25088, 123}, {25089, 119}, {25090, 11}};
        QTest::newRow("warp") << "Check28" << "Full Warp List"
                              << Planned{{25220, 255}, {25221, 255}, {25222, 255}, {25223, 255}};
        QTest::newRow("time") << "Check36" << "Time 0:00:00"
                              << Planned{{25276, 0}, {25277, 0}, {25278, 0}, {25279, 0}};
        QTest::newRow("battles") << "Check37" << "9999 Battles Fought" << Planned{{25281, 15}, {25282, 39}};
        QTest::newRow("died") << "Check38" << "Group Died 0 Times" << Planned{{25283, 0}, {25284, 0}};
        QTest::newRow("fishing") << "Check39" << "9999 Times Fishing" << Planned{{25285, 15}, {25286, 39}};
        QTest::newRow("hunting") << "Check40" << "9999 Times Hunting" << Planned{{25287, 15}, {25288, 39}};
        QTest::newRow("treasures") << "Check41" << "255 Tresures" << Planned{{25289, 255}};
        QTest::newRow("dressers") << "Check42" << "Gone thru 0 Dressers" << Planned{{25290, 0}, {25291, 0}};
        // Medicine shares 25291 with the dressers row, and both write 0 there.
        QTest::newRow("medicine") << "Check43" << "0 Medicine Bought" << Planned{{25291, 0}, {25292, 0}};
    }
    void tickBoxWritesItsBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(Planned, expected);
        // A loaded bird value of 3 ticks Check26, and since the box stays untouched no row gets a
        // bird write.
        file->setAt(greatBird, 3);
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(file->bytes(), file->original()); // Load changes nothing
        if (!name.isEmpty()) {
            QCOMPARE(box(name)->text(), caption);
            tick(window.get(), name);
        }
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected)); // 24455 stays for character 7
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    void everythingIsWrittenInTheOrderOfTheOptions()
    {
        // No bird at Load, so with every box ticked Save writes 3 to the bird byte.
        file->setAt(greatBird, 0);
        // Name letters 65 to 100 put a letter in every box for Convert to turn into a code.
        for (int i = 1; i <= 36; ++i)
            file->setAt(namePosition(i), quint8(64 + i));
        loadFile(window.get(), *prompter, file->path());
        // Ticks every box directly, Enable (Check29) and Great Bird (Check26) included.
        for (QCheckBox* b : window->findChildren<QCheckBox*>())
            b->setChecked(true);
        // Convert turns each letter into its code, so the 36 name bytes can be saved; box i then
        // holds 64 + i.
        convert();

        Planned expected;
        // The plan follows the order of the options: in-battle stats, rod and coins, out-of-battle
        // stats, shamans, bank and township, then the bird, tenants and warp list.
        for (int k = 1; k <= 4; ++k)
            expected = expected + inBattle(k);
        expected = expected + Planned{{7840, 0}, {7846, 0}, {23546, 15}, {23548, 15}, {23547, 39}, {23549, 39}};
        for (int k = 1; k <= 9; ++k)
            expected = expected + (k == 7 ? outOfBattle7 : outOfBattle(k));
        expected = expected
            + Planned{{25236, 31}, {25237, 0}, {25238, 16}, {25239, 159}, {25240, 59}, {25241, 5},
                      {25242, 32}, {25243, 68}, {25244, 2}, {25245, 191}, {25246, 127}, {25247, 13},
                      {25248, 22}, {25249, 40}, {25250, 1}, {25251, 159}, {25252, 59}, {25253, 5},
                      {25254, 42}, {25255, 124}, {25256, 6}, {25257, 255},
                      {24032, 15}, {24034, 15}, {24033, 39}, {24035, 39}, {25076, 195}, {25077, 130},
                      {greatBird, 3}, // ticked now, no bird at Load
                      {25087, 222}, {25088, 123}, {25089, 119}, {25090, 11},
                      {25220, 255}, {25221, 255}, {25222, 255}, {25223, 255}};
        // The name bytes come after the warp list and are written back unchanged, 65 to 100.
        for (int i = 1; i <= 36; ++i)
            expected.push_back({namePosition(i), quint8(64 + i)});
        for (int e = 1; e <= 6; ++e)
            expected = expected + enemy(e);
        // The closing statistics write 25291 twice, once for dressers and once for medicine.
        expected = expected
            + Planned{{25276, 0}, {25277, 0}, {25278, 0}, {25279, 0}, {25281, 15}, {25282, 39}, {25283, 0},
                      {25284, 0}, {25285, 15}, {25286, 39}, {25287, 15}, {25288, 39}, {25289, 255}, {25290, 0},
                      {25291, 0}, {25291, 0}, {25292, 0}};
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
    }

    void greatBirdByte_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("tickedAtLoad");
        QTest::addColumn<QList<bool>>("clicks"); // the box's states the user sets, in turn
        QTest::addColumn<int>("written");       // -1: nothing written; -2: the Save stops
        QTest::newRow("bird, untouched") << 3 << true << QList<bool>{} << -1;
        // Unticking a loaded 3 writes 0; ticking it again restores 3.
        QTest::newRow("bird, unticked") << 3 << true << QList<bool>{false} << 0;
        QTest::newRow("bird, unticked and ticked again") << 3 << true << QList<bool>{false, true} << 3;
        // Unticking a loaded 255 writes 252, three less.
        QTest::newRow("255, unticked") << 255 << true << QList<bool>{false} << 252;
        QTest::newRow("no bird, untouched") << 0 << false << QList<bool>{} << -1;
        // Ticking the box with no bird loaded writes 3.
        QTest::newRow("no bird, ticked") << 0 << false << QList<bool>{true} << 3;
        QTest::newRow("no bird, ticked and unticked") << 0 << false << QList<bool>{true, false} << 0;
        QTest::newRow("2, untouched") << 2 << true << QList<bool>{} << -1;
        // A loaded 2 ticks the box, but unticking it stops the Save with a message naming the box.
        QTest::newRow("2, unticked") << 2 << true << QList<bool>{false} << -2;
    }
    void greatBirdByte()
    {
        QFETCH(int, loaded);
        QFETCH(bool, tickedAtLoad);
        QFETCH(QList<bool>, clicks);
        QFETCH(int, written);
        file->setAt(greatBird, quint8(loaded));
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(box("Check26")->text(), QString("Have Great Bird"));
        QCOMPARE(box("Check26")->isChecked(), tickedAtLoad);
        for (bool state : clicks)
            tick(window.get(), "Check26", state);
        tick(window.get(), "Check37"); // an option planned before it: written only with it

        const Planned option{{25281, 15}, {25282, 39}};
        for (int save = 0; save < 2; ++save) { // a second Save writes the same
            invoke(window.get(), "save");
            const QStringList messages = prompter->takeMessages();
            // A stopped Save leaves the file as it was loaded, Check37's bytes included: nothing
            // is written.
            if (written == -2) {
                QCOMPARE(file->bytes(), file->original());
                QCOMPARE(messages.size(), 1);
                QVERIFY(messages[0].contains("Have Great Bird"));
                QVERIFY(messages[0].contains("Nothing was saved"));
            } else {
                // The value comes from the Load and the box, not from the previous Save: with 255
                // unticked, both Saves write 252.
                const Planned bird = written < 0 ? Planned{} : Planned{{greatBird, quint8(written)}};
                QCOMPARE(file->bytes(), file->originalWith(bird + option));
                QCOMPARE(messages, QStringList{"!File Saved!"});
            }
        }
    }

    void greatBirdFollowsTheBoxAcrossSaves()
    {
        file->setAt(greatBird, 0);
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check26");
        invoke(window.get(), "save");
        QCOMPARE(file->at(greatBird), quint8(3));
        tick(window.get(), "Check26", false); // taken away again without a new Load
        invoke(window.get(), "save");
        QCOMPARE(file->at(greatBird), quint8(0));
        QCOMPARE(prompter->takeMessages(), (QStringList{"!File Saved!", "!File Saved!"}));

        // A new Load starts afresh from the byte in the file.
        file->setAt(greatBird, 5);
        loadFile(window.get(), *prompter, file->path());
        QVERIFY(box("Check26")->isChecked());
        // A loaded 5 ticks the box; left untouched, the Save writes 5 back unchanged.
        invoke(window.get(), "save");
        QCOMPARE(file->at(greatBird), quint8(5));
    }

    void withoutALoadedByteTheBirdIsNotWritten()
    {
        // A file that ends before the byte: the box stays unticked and nothing is written for it.
        TempStateFile small(100);
        // A 100-byte file ends long before the bird byte at 25069.
        loadFile(window.get(), *prompter, small.path());
        QVERIFY(!box("Check26")->isChecked());
        QCOMPARE(textOf(window.get(), "Text1"), QString());
        invoke(window.get(), "save");
        QCOMPARE(small.bytes(), small.original());
        // The Save still confirms, even though nothing was written.
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});

        // After the close box the window starts afresh while the file is remembered.
        loadFile(window.get(), *prompter, file->path());
        window.reset(editors::makeBreathOfFire2(document));
        // Without a new Load, Check41 writes 255 at 25289 into the remembered file.
        tick(window.get(), "Check41");
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith({{25289, 255}}));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});

        // Asking for the bird there has nothing to add it to: the Save stops and says so.
        tick(window.get(), "Check26");
        invoke(window.get(), "save");
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("load the file first"));
        // The file keeps only the earlier Save's byte.
        QCOMPARE(file->bytes(), file->originalWith({{25289, 255}}));
    }

    void loadShowsNameLettersAsCharacters()
    {
        // The bytes cover plain letters, a byte above 127, zero, 233 and a digit; namePosition
        // places each one at its box's position.
        const std::pair<int, quint8> bytes[] = {{1, 'R'}, {2, 'y'}, {3, 128}, {4, 0}, {5, 233}, {36, '7'}};
        for (auto [b, value] : bytes)
            file->setAt(namePosition(b), value);
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(textOf(window.get(), "Text1"), QString("R"));
        QCOMPARE(textOf(window.get(), "Text2"), QString("y"));
        QCOMPARE(textOf(window.get(), "Text3"), QString(QChar(0x20AC))); // the euro sign
        // Byte 0 is shown as the NUL character, not as an empty box.
        QCOMPARE(textOf(window.get(), "Text4"), QString(QChar(0)));
        QCOMPARE(textOf(window.get(), "Text5"), QString(QChar(0xE9)));
        QCOMPARE(textOf(window.get(), "Text36"), QString("7"));

        // Without "Enable" the boxes can't be edited and are not written, whatever they hold.
        for (int i = 1; i <= 36; ++i)
            QVERIFY(!control<QLineEdit>(window.get(), boxName(i))->isEnabled());
        // Text set directly on a disabled box is not planned: with Enable unticked the plan stays
        // empty.
        control<QLineEdit>(window.get(), "Text6")->setText("200");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{}));
        tick(window.get(), "Check29");
        for (int i = 1; i <= 36; ++i)
            QVERIFY(control<QLineEdit>(window.get(), boxName(i))->isEnabled());
        tick(window.get(), "Check29", false);
        QVERIFY(!control<QLineEdit>(window.get(), "Text1")->isEnabled());

        convert(); // works on disabled boxes too
        // Convert replaces each letter with its byte as a decimal number: "R" is 82, U+20AC is
        // 128, NUL is 0 and U+00E9 is 233.
        QCOMPARE(textOf(window.get(), "Text1"), QString("82"));
        QCOMPARE(textOf(window.get(), "Text3"), QString("128"));
        QCOMPARE(textOf(window.get(), "Text4"), QString("0"));
        QCOMPARE(textOf(window.get(), "Text5"), QString("233"));
    }

    void convertedNamesAreSavedAsCodes()
    {
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check29");
        // Letters can't be saved before Convert; the message names the box.
        invoke(window.get(), "save");
        QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("Text1"));
        QVERIFY(messages[0].contains("Convert"));
        QCOMPARE(file->bytes(), file->original());

        convert(false); // No changes nothing
        QCOMPARE(prompter->questions, QStringList{convertQuestion});
        QVERIFY(prompter->told.empty());
        // Answering no leaves Text1 holding the loaded letter itself.
        QCOMPARE(textOf(window.get(), "Text1"), QString(QChar(file->at(24052))));

        convert();
        QCOMPARE(prompter->questions.last(), convertQuestion);
        // Yes tells exactly one message, with the title "Varnolith": the warning.
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].title, QString("Varnolith"));
        QCOMPARE(prompter->takeMessages(), QStringList{convertWarning});
        Planned names;
        for (int i = 1; i <= 36; ++i) {
            const quint8 code = file->at(namePosition(i));
            // After Convert each box shows its file byte as a decimal number.
            QCOMPARE(textOf(window.get(), boxName(i)), QString::number(code));
            names.push_back({namePosition(i), code});
        }
        // With Enable ticked, the plan writes the 36 name bytes in box order and nothing else.
        QCOMPARE(plannedWrites(window.get()), std::optional(names));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->original()); // every letter written back as it was
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});

        // A second Convert leaves the codes alone.
        convert();
        // The second Convert changes nothing: each box still shows its file byte.
        for (int i = 1; i <= 36; ++i)
            QCOMPARE(textOf(window.get(), boxName(i)), QString::number(file->at(namePosition(i))));
    }

    void aLoadedDigitIsALetterToo()
    {
        // The letter "7" is the byte 55: a Save before Convert must not write 7.
        file->setAt(namePosition(36), '7');
        // Load shows byte 55 as the letter "7", which looks like a code but counts as a letter.
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check29");
        for (int i = 1; i <= 35; ++i)
            type(window.get(), boxName(i), "1"); // codes typed by the user
        invoke(window.get(), "save");
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        // The Save refuses and names Text36, the loaded letter, while Text1 to Text35 hold typed
        // codes.
        QVERIFY(messages[0].contains("\"Text36\""));
        QCOMPARE(file->bytes(), file->original());

        type(window.get(), "Text36", "7"); // a code the user types is a number
        invoke(window.get(), "save");
        // The typed "7" is the code 7, so byte 7 is written.
        QCOMPARE(file->at(namePosition(36)), quint8(7));
    }

    void convertKeepsCodesAndLeavesEmptyBoxesEmpty()
    {
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check29");
        type(window.get(), "Text1", "Hx"); // typed letters count as letters; the first one is converted
        type(window.get(), "Text2", "");
        convert();
        // H becomes 72, and the x after it is dropped.
        QCOMPARE(textOf(window.get(), "Text1"), QString("72"));
        QCOMPARE(textOf(window.get(), "Text2"), QString());

        // A code typed over a code stays a code; a letter typed into the empty box is converted.
        type(window.get(), "Text1", "7");
        type(window.get(), "Text2", "B");
        type(window.get(), "Text3", "65");
        convert();
        // Text1 keeps 7 because typed digits are a code, B becomes 66, and the typed 65 stays 65.
        QCOMPARE(textOf(window.get(), "Text1"), QString("7"));
        QCOMPARE(textOf(window.get(), "Text2"), QString("66"));
        QCOMPARE(textOf(window.get(), "Text3"), QString("65"));

        // An empty box stops the Save and is named.
        type(window.get(), "Text9", "");
        // Clears the two Convert warnings so that only the Save's refusal remains.
        prompter->told.clear();
        invoke(window.get(), "save");
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Text9\""));
        QVERIFY(messages[0].contains("empty"));
        QCOMPARE(file->bytes(), file->original());

        type(window.get(), "Text9", "0");
        invoke(window.get(), "save");
        // Only four bytes change: Text1 to 7, Text2 to 66, Text3 to 65 and Text9 to 0 at 24180;
        // every other box holds its file byte as a code.
        QCOMPARE(file->bytes(), file->originalWith({{24052, 7}, {24053, 66}, {24054, 65}, {24180, 0}}));

        // Load fills the boxes with letters again, and Convert converts them.
        loadFile(window.get(), *prompter, file->path());
        // Load shows byte 7 as the character with that code, so Text1 holds a letter again.
        QCOMPARE(textOf(window.get(), "Text1"), QString(QChar(7)));
        convert();
        QCOMPARE(textOf(window.get(), "Text1"), QString("7"));
        QCOMPARE(textOf(window.get(), "Text2"), QString("66"));
    }

    void everyByteSurvivesLoadConvertAndSave()
    {
        // Enable is ticked once, before any file is loaded.
        tick(window.get(), "Check29");
        // Eight rounds, with first at 0, 36, … 252, each filling the 36 boxes with first to first
        // + 35; values past 255 are held at 255, so the last round gives 252 to 255 and then 255
        // for the remaining boxes.
        for (int first = 0; first < 256; first += 36) {
            for (int i = 1; i <= 36; ++i)
                file->setAt(namePosition(i), quint8(std::min(first + i - 1, 255)));
            loadFile(window.get(), *prompter, file->path());
            convert();
            for (int i = 1; i <= 36; ++i)
                QCOMPARE(textOf(window.get(), boxName(i)), QString::number(std::min(first + i - 1, 255)));
            invoke(window.get(), "save");
            // Every byte is written back as read, so the file matches its contents before the
            // Save.
            QCOMPARE(file->bytes(), file->original());
        }
    }

    void windowAndCommands()
    {
        QCOMPARE(window->objectName(), QString("Form58"));
        QCOMPARE(window->windowTitle(), QString("Breath of Fire 2 v2.0"));
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text();
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));
        const std::pair<const char*, const char*> frames[] = {
            {"Frame1", "In-Battle Stats"}, {"Frame2", "Options"}, {"Frame3", "Out Battle Stats"},
            {"Frame4", "Full Shaman's List"}, {"Frame5", "Character Name Changing"}};
        for (auto [name, caption] : frames)
            QCOMPARE(control<QGroupBox>(window.get(), name)->title(), QString(caption));
        // Check29, captioned "Enable", unlocks the 36 name boxes; Command1 is the Convert button.
        QCOMPARE(box("Check29")->text(), QString("Enable"));
        QCOMPARE(textOf(window.get(), "Command1"), QString("Convert"));

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // The filter begins with the ZSNES entry written "*zs?", with no dot before the pattern.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }
};

QTEST_MAIN(BreathOfFire2Test)
#include "breath_of_fire_2_test.moc"
