// Final Fantasy 2: each tick box writes exactly its bytes in the order of the
// boxes; "Airship" copies the two bytes Load read, crossed over, and a window
// that has read nothing since it was opened saves nothing with it.

#include "editors/snes/final_fantasy_2.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int size = 10000;

Planned run(int first, int last, quint8 value)
{
    Planned writes;
    for (int p = first; p <= last; ++p)
        writes.push_back({p, value});
    return writes;
}

Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A party slot's record, typed out from its first byte.
Planned slot(int b)
{
    return Planned{{b, 99},          {b + 5, 15},  {b + 6, 39},  {b + 7, 15}, {b + 8, 39},
                   {b + 9, 15},      {b + 10, 39}, {b + 11, 15}, {b + 12, 39}}
           + run(b + 13, b + 17, 255) + run(b + 53, b + 56, 255);
}

} // namespace

class FinalFantasy2Test : public EditorTestCase {
    Q_OBJECT

public:
    FinalFantasy2Test() : EditorTestCase(editors::makeFinalFantasy2) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form48"));
        QCOMPARE(window->windowTitle(), QString("Final Fantasy 2 v2.0"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + " " + frame->title();
        QCOMPARE(frames, (QStringList{"Frame1 Character Stats", "Frame2 Options", "Frame3 Controls"}));
        const std::vector<std::pair<QString, QString>> captions{
            {"Check1", "Character 1(Max Stats)"}, {"Check2", "Character 2(Max Stats)"},
            {"Check3", "Character 3(Max Stats)"}, {"Check4", "Character 4(Max Stats)"},
            {"Check5", "Character 5(Max Stats)"}, {"Check6", "All Cecil Magic"},
            {"Check7", "All Rydia Magic"},        {"Check8", "All Tellah Magic"},
            {"Check9", "All Rosa Magic"},         {"Check10", "All FuSoYa Magic"},
            {"Check11", "Max GP"},                {"Check12", "Vehicle"},
            {"Check15", "Hovercraft"},            {"Check16", "Airship"},
            {"Command1", "Load"},                 {"Command2", "Save"},
            {"Label1", ""}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(textOf(window.get(), name), caption);
        QVERIFY(window->findChildren<QLineEdit*>().isEmpty()); // the carried bytes are never shown
        QCOMPARE(window->findChildren<QCheckBox*>().size(), 14);

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        const Planned airship{{9020, 1}, {9021, 34}, {9022, 12}};
        const std::vector<std::pair<QString, Planned>> rows{
            {"Check1", slot(7190)},
            {"Check2", slot(7254)},
            // Character 3 typed out in full: 7318, 7323 to 7335 and 7371 to 7374.
            {"Check3", Planned{{7318, 99}, {7323, 15}, {7324, 39}, {7325, 15}, {7326, 39}, {7327, 15},
                               {7328, 39}, {7329, 15}, {7330, 39}}
                           + run(7331, 7335, 255) + run(7371, 7374, 255)},
            {"Check4", slot(7382)},
            {"Check5", slot(7446)},
            {"Check6", run(8563, 8611, 255)},
            {"Check7", run(8612, 8682, 255)},
            {"Check8", run(8684, 8731, 255)},
            {"Check9", run(8732, 8755, 255)},
            {"Check10", run(8804, 8851, 255)},
            {"Check11", Planned{{8884, 255}, {8885, 255}, {8886, 255}, {8984, 6}}},
            {"Check12", Planned{{8998, 1}}},
            {"Check15", Planned{{9016, 1}}},
            {"Check16", airship},
        };
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        Planned all;
        QStringList allBoxes;
        for (const auto& [box, writes] : rows) {
            QTest::newRow(qPrintable(box)) << QStringList{box} << writes;
            all = all + writes;
            allBoxes.prepend(box); // ticked in reverse: the order of writing is the boxes' order
        }
        QTest::newRow("everything") << allBoxes << all;
        QTest::newRow("Rydia and Tellah leave 8683") << QStringList{"Check8", "Check7"}
                                                      << run(8612, 8682, 255) + run(8684, 8731, 255);
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        TempStateFile file(size);
        file.setAt(8986, 12);
        file.setAt(8987, 34);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(file.bytes(), file.original()); // Load only reads
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    // The bytes carried are those of the last Load; after the close box the window
    // has read nothing, and a Save with "Airship" writes nothing at all and says why.
    void airshipCopiesOnlyWhatThisWindowRead()
    {
        TempStateFile first(size), second(size);
        first.setAt(8986, 12);
        first.setAt(8987, 34);
        second.setAt(8986, 200);
        second.setAt(8987, 0);
        loadFile(window.get(), *prompter, first.path(), "Command1");
        loadFile(window.get(), *prompter, second.path(), "Command1");
        tick(window.get(), "Check16");
        invoke(window.get(), "Command2");
        QCOMPARE(second.bytes(), second.originalWith({{9020, 1}, {9021, 0}, {9022, 200}}));
        QCOMPARE(first.bytes(), first.original());

        window.reset(editors::makeFinalFantasy2(document)); // the close box, then the catalogue again
        QCOMPARE(document.rememberedPath, second.path());
        const QByteArray before = second.bytes();
        tick(window.get(), "Check1");
        tick(window.get(), "Check16");
        invoke(window.get(), "Command2");
        QCOMPARE(second.bytes(), before);
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Airship\""));
        QVERIFY(messages[0].contains("Load the file"));
        QVERIFY(messages[0].contains("Nothing was saved"));

        // Without "Airship" the reopened window saves as usual; a new Load makes it work again.
        tick(window.get(), "Check16", false);
        invoke(window.get(), "Command2");
        QCOMPARE(second.bytes()[7190 - 1], char(99));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        tick(window.get(), "Check1", false);
        tick(window.get(), "Check16");
        loadFile(window.get(), *prompter, second.path(), "Command1");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{9020, 1}, {9021, 0}, {9022, 200}}));
    }

    // A file too short to hold both carried bytes has nothing to copy.
    void airshipWithAFileTooShort()
    {
        TempStateFile file(8986);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        tick(window.get(), "Check16");
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(prompter->takeMessages().size(), 1);
    }
};

QTEST_MAIN(FinalFantasy2Test)
#include "final_fantasy_2_test.moc"
