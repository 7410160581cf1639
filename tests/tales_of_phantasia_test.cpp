// Tales of Phantasia: every option writes exactly its bytes in its order, the
// period list writes the period it shows, and the statistics table keeps to the
// records' 256-position step apart from the known shifts.

#include "editors/snes/tales_of_phantasia.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenuBar>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The first character's statistics in the order they are written.
const Planned firstCharacterStats{
    {30432, 15}, {30434, 15}, {30436, 15}, {30438, 15}, {30440, 15}, {30442, 15},
    {30453, 15}, {30457, 15}, {30469, 15}, {30474, 15},
    {30433, 39}, {30435, 39}, {30437, 39}, {30439, 39}, {30441, 39}, {30443, 39},
    {30454, 39}, {30458, 39}, {30470, 39}, {30475, 39},
    {30444, 99}, {30459, 99}, {30464, 99}, {30465, 99},
};

// The other characters' records lie 256 positions further on each, every row
// at the same offset in its record.
Planned statsByStep(int character)
{
    Planned writes;
    for (const PlannedWrite& first : firstCharacterStats)
        writes.push_back({first.position + 256 * character, first.value});
    return writes;
}

Planned ones(int first, int last)
{
    Planned writes;
    for (int p = first; p <= last; ++p)
        writes.push_back({p, 1});
    return writes;
}

Planned joined(std::initializer_list<Planned> lists)
{
    Planned all;
    for (const Planned& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

const Planned cless = ones(31909, 31945), mint = ones(31946, 31963), klarth = ones(31978, 31989),
              arche = ones(32010, 32033);
const Planned maxFood{{8344, 255}, {8346, 255}, {8345, 255}, {8347, 255}};      // 65535 twice
const Planned gold{{8391, 127}, {8392, 150}, {8393, 152}, {8394, 0}};           // 9999999
const Planned treasures{{8615, 255}, {8616, 255}, {8617, 255}};
const Planned battles{{8272, 127}, {8273, 150}, {8274, 152}, {8275, 0}};        // 9999999
const Planned enemy[4] = {
    {{36282, 1}, {36284, 1}, {36283, 0}, {36285, 0}},
    {{36538, 1}, {36540, 1}, {36539, 0}, {36541, 0}},
    {{36794, 1}, {36796, 1}, {36795, 0}, {36797, 0}},
    {{37050, 1}, {37052, 1}, {37051, 0}, {37053, 0}},
};

void choosePeriod(QWidget* window, const QString& period)
{
    auto* combo = control<QComboBox>(window, "Combo1");
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(period));
    QCOMPARE(combo->currentText(), period);
}

} // namespace

class TalesOfPhantasiaTest : public QObject {
    Q_OBJECT
private slots:
    void saveWritesTheChosenOptions_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("period");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing chosen") << QStringList{} << "" << Planned{};
        // The other characters' statistics are checked against the first's by the record step.
        for (int c = 0; c < 5; ++c)
            QTest::addRow("Character %d Max Stats", c + 1)
                << QStringList{QString("Check%1").arg(c + 1)} << "" << statsByStep(c);
        QTest::newRow("Cless") << QStringList{"Check6"} << "" << cless;
        QTest::newRow("Mint") << QStringList{"Check7"} << "" << mint;
        QTest::newRow("Klarth") << QStringList{"Check8"} << "" << klarth;
        QTest::newRow("Arche") << QStringList{"Check9"} << "" << arche;
        QTest::newRow("all four skills") << QStringList{"Check9", "Check7", "Check6", "Check8"} << ""
                                         << joined({cless, mint, klarth, arche});
        QTest::newRow("Max Food") << QStringList{"Check10"} << "" << maxFood;
        QTest::newRow("9999999 Gold") << QStringList{"Check11"} << "" << gold;
        QTest::newRow("Max Treasures") << QStringList{"Check12"} << "" << treasures;
        QTest::newRow("9999999 Battles") << QStringList{"Check13"} << "" << battles;
        QTest::newRow("Past writes 0") << QStringList{} << "Past" << Planned{{8377, 0}};
        QTest::newRow("Present") << QStringList{} << "Present" << Planned{{8377, 1}};
        QTest::newRow("Future") << QStringList{} << "Future" << Planned{{8377, 2}};
        for (int k = 0; k < 4; ++k)
            QTest::addRow("Enemy %d HP = 1", k + 1) << QStringList{QString("Check%1").arg(14 + k)} << "" << enemy[k];
        QStringList all;
        for (int i = 17; i >= 1; --i)
            all << QString("Check%1").arg(i);
        QTest::newRow("everything, in the write order")
            << all << "Present"
            << joined({statsByStep(0), statsByStep(1), statsByStep(2), statsByStep(3), statsByStep(4),
                       cless, mint, klarth, arche, maxFood, gold, Planned{{8377, 1}}, treasures, battles,
                       enemy[0], enemy[1], enemy[2], enemy[3]});
    }
    void saveWritesTheChosenOptions()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, period);
        QFETCH(Planned, expected);
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeTalesOfPhantasia(document));
        TempStateFile file(40000);

        loadFile(window.get(), prompter, file.path());
        QCOMPARE(file.bytes(), file.original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        if (!period.isEmpty())
            choosePeriod(window.get(), period);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter.told.size(), size_t(1));
        QCOMPARE(prompter.told[0].text, QString("!File Saved!"));
        QCOMPARE(prompter.told[0].title, QString("Varnolith"));
    }

    // The second and third characters' two 9999 statistics land whole at +21/+22
    // and +25/+26 of their records, and the third's 99 at 30971 is not overwritten.
    void secondAndThirdCharactersGet9999Whole()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeTalesOfPhantasia(document));
        TempStateFile file(40000);
        loadFile(window.get(), prompter, file.path());
        tick(window.get(), "Check2");
        tick(window.get(), "Check3");
        invoke(window.get(), "save");
        for (int low : {30709, 30713, 30965, 30969}) {
            QCOMPARE(file.at(low), quint8(15));
            QCOMPARE(file.at(low + 1), quint8(39));
        }
        QCOMPARE(file.at(30971), quint8(99));
        QCOMPARE(file.at(30711), quint8(file.original().at(30711 - 1))); // no longer written
    }

    void choicesSurviveLoadAndSave()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeTalesOfPhantasia(document));
        TempStateFile file(40000);
        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(prompter));

        tick(window.get(), "Check12");
        choosePeriod(window.get(), "Past");
        loadFile(window.get(), prompter, file.path());
        QVERIFY(control<QCheckBox>(window.get(), "Check12")->isChecked());
        QCOMPARE(control<QComboBox>(window.get(), "Combo1")->currentText(), QString("Past"));
        invoke(window.get(), "save");

        // The game changes the bytes again; a second Save writes them once more.
        file.setAt(8377, 2);
        file.setAt(8616, 7);
        prompter.answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "save");
        QCOMPARE(file.at(8377), quint8(0));
        QCOMPARE(file.at(8616), quint8(255));
        QVERIFY(control<QCheckBox>(window.get(), "Check12")->isChecked());
        QCOMPARE(prompter.takeMessages(), (QStringList{"!File Saved!", "!File Saved!"}));
    }

    void windowCommandsAndCaptions()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeTalesOfPhantasia(document));
        QCOMPARE(window->objectName(), QString("Form59"));
        QCOMPARE(window->windowTitle(), QString("Tales of Phantasia v2.0"));

        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text() + (a->menu() ? " (menu)" : "");
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));

        invoke(window.get(), "load");
        QCOMPARE(prompter.dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter.dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries

        QStringList frames;
        for (QGroupBox* g : window->findChildren<QGroupBox*>())
            frames << g->title();
        QCOMPARE(frames, (QStringList{"Character Stats", "Skills", "Options", "Enemy Stats"}));

        QStringList captions;
        for (int i = 1; i <= 17; ++i) {
            auto* box = control<QCheckBox>(window.get(), QString("Check%1").arg(i));
            QVERIFY(box);
            QVERIFY(!box->isChecked());
            captions << box->text();
        }
        QCOMPARE(captions, (QStringList{
                               "Character 1 Max Stats", "Character 2 Max Stats", "Character 3 Max Stats",
                               "Character 4 Max Stats", "Character 5 Max Stats", "All Skills for Cless",
                               "All Skills for Mint", "All Skills for Klarth", "All Skills for Arche",
                               "Max Food", "9999999 Gold", "Max Treasures", "9999999 Battles",
                               "Enemy 1 HP = 1", "Enemy 2 HP = 1", "Enemy 3 HP = 1", "Enemy 4 HP = 1"}));

        auto* combo = control<QComboBox>(window.get(), "Combo1");
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QString());
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        QCOMPARE(entries, (QStringList{"Past", "Present", "Future"}));
    }
};

QTEST_MAIN(TalesOfPhantasiaTest)
#include "tales_of_phantasia_test.moc"
