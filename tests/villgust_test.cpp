// Villgust: the nine characters' statistics and the GP write exactly their bytes
// in order; the records' 64-byte step is held against the first character's
// positions and the bases, typed out below.

#include "editors/snes/villgust.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Save must keep the file at exactly this size; 6000 bytes lies past the highest position written,
// 5463.
constexpr int fileSize = 6000;

// The first character's max statistics in the order written.
const Planned firstCharacter{
    {4885, 63}, {4904, 63}, {4905, 63}, {4906, 63}, {4907, 63},
    {4888, 15}, {4891, 15}, {4897, 15}, {4902, 15}, {4911, 15},
    {4889, 39}, {4892, 39}, {4898, 39}, {4903, 39}, {4912, 39},
};
// The records are 64 bytes apart: 4885 + 64 = 4949, and 4885 + 8 × 64 = 5397 for the ninth
// character.
const int bases[9] = {4885, 4949, 5013, 5077, 5141, 5205, 5269, 5333, 5397};

// Moves each of the first character's positions by bases[character] − bases[0] and keeps the value
// and order. For character 1, 4904 becomes 4904 − 4885 + 4949 = 4968.
Planned statsOf(int character)
{
    Planned writes;
    for (const PlannedWrite& w : firstCharacter)
        writes.push_back({w.position - bases[0] + bases[character], w.value});
    return writes;
}

// The GP writes come in this order, 5460, 5462, 5461, 5463, not in ascending order, and the plan
// must match it exactly.
const Planned gp{{5460, 15}, {5462, 15}, {5461, 39}, {5463, 39}};

} // namespace

class VillgustTest : public EditorTestCase {
    Q_OBJECT

public:
    VillgustTest() : EditorTestCase(editors::makeVillgust, fileSize) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form57"));
        QCOMPARE(window->windowTitle(), QString("Villgust v1.5"));
        QStringList bar;
        // Each action becomes "name=text", with " (menu)" added if it opens a submenu, so the
        // comparison also shows that none of the three does.
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text() + (a->menu() ? " (menu)" : "");
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));

        const auto frames = window->findChildren<QGroupBox*>();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0]->title(), QString());
        QStringList boxes;
        // All ten boxes start unticked and are listed in child order, Check1 to Check10.
        for (QCheckBox* box : frames[0]->findChildren<QCheckBox*>()) {
            QVERIFY(!box->isChecked());
            boxes << box->objectName() + " " + box->text();
        }
        QStringList expected;
        for (int c = 1; c <= 9; ++c)
            expected << QString("Check%1 Character %1 Max Stats").arg(c);
        expected << "Check10 Max GP";
        QCOMPARE(boxes, expected);

        // Without a loaded file, Save opens no dialog and is refused.
        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        QVERIFY(refused(*prompter));
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // Only the first filter entry is fixed; anything after the next "|" is left unchecked.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
    }

    // Gives one row per box, one with nothing ticked and one with everything ticked.
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        Planned all;
        QStringList allBoxes;
        for (int c = 0; c < 9; ++c) {
            QTest::addRow("Character %d Max Stats", c + 1) << QStringList{QString("Check%1").arg(c + 1)} << statsOf(c);
            const Planned stats = statsOf(c);
            all.insert(all.end(), stats.begin(), stats.end());
            // Prepending makes the tick order Check10, Check9 … Check1. The expected plan,
            // however, stays in box order (characters 1–9, then GP), so the writes follow box
            // order and not the order of ticking.
            allBoxes.prepend(QString("Check%1").arg(c + 1));
        }
        QTest::newRow("Max GP") << QStringList{"Check10"} << gp;
        all.insert(all.end(), gp.begin(), gp.end());
        allBoxes.prepend("Check10");
        QTest::newRow("everything, ticked in reverse") << allBoxes << all;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path());
        // Loading only reads the file; every byte still matches the original.
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        // Save writes into the file in place and never changes its length.
        QCOMPARE(file->bytes().size(), fileSize);
        // Each Save confirms with exactly one message box, shown with this text and title.
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].text, QString("!File Saved!"));
        QCOMPARE(prompter->told[0].title, QString("Varnolith"));
    }

    // Ticks without a Load first, and plannedWrites still returns a plan.
    void theLastCharacterStaysInsideItsRecord()
    {
        tick(window.get(), "Check9");
        const auto writes = plannedWrites(window.get());
        QVERIFY(writes);
        // The first character's positions run from offset 0 (4885) to offset 27 (4912), so the
        // ninth record covers 5397 to 5424, within its 64 bytes.
        for (const PlannedWrite& w : *writes)
            QVERIFY2(w.position >= 5397 && w.position <= 5424, qPrintable(QString::number(w.position)));
        // The first write is 4885 moved to base 5397, and the last is 4912 − 4885 + 5397 = 5424.
        QCOMPARE(writes->front().position, 5397);
        QCOMPARE(writes->back().position, 5424);
    }
};

// Runs each private slot in declaration order inside one Qt application.
QTEST_MAIN(VillgustTest)
#include "villgust_test.moc"
