// Breath of Fire 1: each tick box writes exactly its bytes, in the game's order
// (character 4 joins before character 3, the technique last); the technique's box
// tells its message when it is ticked; commands sit on the menu bar.

#include "editors/snes/breath_of_fire_1.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The exact text that ticking Check19 tells, compared in full below.
const QString tip = "If your not in battle uncheck this or if your using this to transform with Karn then leave it checked";

// Builds a plan that writes the same value at each given position, in the order listed.
Planned at(std::initializer_list<int> positions, quint8 value)
{
    Planned writes;
    for (int p : positions)
        writes.push_back({p, value});
    return writes;
}

// Concatenates two plans with a's writes first, so a sum reads in the order Save writes.
Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Typed out for characters 1, 2 and 8; the others are the same record 160 bytes on.
const Planned character1 = at({7264, 7266, 7268, 7270}, 15) + at({7265, 7267, 7269, 7271}, 39)
                           + at({7274, 7275, 7276, 7277, 7278, 7279, 7280, 7281, 7283, 7285, 7286, 7287, 7262}, 99);
// Each position here is character1's plus 160: 7264 becomes 7424, and the trailing 7262 becomes
// 7422.
const Planned character2 = at({7424, 7426, 7428, 7430}, 15) + at({7425, 7427, 7429, 7431}, 39)
                           + at({7434, 7435, 7436, 7437, 7438, 7439, 7440, 7441, 7443, 7445, 7446, 7447, 7422}, 99);
// Character 8 is seven records on: 7264 + 7 × 160 = 8384.
const Planned character8 = at({8384, 8386, 8388, 8390}, 15) + at({8385, 8387, 8389, 8391}, 39)
                           + at({8394, 8395, 8396, 8397, 8398, 8399, 8400, 8401, 8403, 8405, 8406, 8407, 8382}, 99);

// Shifts every position of a plan by distance and keeps values and order; moved(character1, 320)
// gives character 3, whose first write lands at 7584.
Planned moved(const Planned& writes, int distance)
{
    Planned result;
    for (const PlannedWrite& w : writes)
        result.push_back({w.position + distance, w.value});
    return result;
}

// One tick box and the plan it alone produces.
struct Row {
    QString box;
    Planned writes;
};

// In the order of writing.
std::vector<Row> rows()
{
    // Check14 comes before Check13 because character 4 joins before character 3; the join records
    // are also 160 bytes apart, at 7348, 7508, 7668 and so on.
    return {
        {"Check1", character1},
        {"Check2", character2},
        {"Check3", moved(character1, 320)},
        {"Check4", moved(character1, 480)},
        {"Check5", moved(character1, 640)},
        {"Check6", moved(character1, 800)},
        {"Check7", moved(character1, 960)},
        {"Check8", character8},
        {"Check9", {{23604, 63}, {23605, 66}, {23606, 15}}},
        {"Check10", {{24754, 255}, {24755, 255}, {24726, 255}, {24727, 255}, {7122, 255}, {7123, 255}}},
        {"Check11", {{23620, 128}}},
        {"Check12", {{7348, 3}, {7349, 2}, {7362, 1}}},
        {"Check14", {{7668, 3}, {7669, 2}, {7682, 3}}},
        {"Check13", {{7508, 3}, {7509, 2}, {7522, 2}}},
        {"Check15", {{7828, 1}, {7842, 4}}},
        {"Check16", {{7988, 1}, {8002, 5}}},
        {"Check17", {{8148, 1}, {8162, 6}}},
        {"Check18", {{8308, 1}, {8322, 7}}},
        {"Check19", {{6645, 5}}},
    };
}

// Lists a frame's tick boxes as "name caption", in the order findChildren returns them.
QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

} // namespace

class BreathOfFire1Test : public EditorTestCase {
    Q_OBJECT
public:
    BreathOfFire1Test() : EditorTestCase(editors::makeBreathOfFire1, 30000) {}

private slots:
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        Planned all;
        QStringList allBoxes;
        for (const Row& row : rows()) {
            QTest::newRow(qPrintable(row.box)) << QStringList{row.box} << row.writes;
            all = all + row.writes;
            // Prepending ticks the boxes in reverse, so the full row also shows that the write
            // order does not follow the tick order.
            allBoxes.prepend(row.box);
        }
        // Ticking 3 before 4 still yields 4's writes first.
        QTest::newRow("3 and 4: 4 joins first")
            << QStringList{"Check13", "Check14"}
            << Planned{{7668, 3}, {7669, 2}, {7682, 3}, {7508, 3}, {7509, 2}, {7522, 2}};
        QTest::newRow("everything, in the game's order") << allBoxes << all;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        // Loads the harness's shared file; the file's content before Load is left to the harness.
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(file->bytes(), file->original());
        for (const QString& box : boxes)
            tick(window.get(), box);
        prompter->told.clear(); // the technique's own message
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        // Breath of Fire 1 confirms a Save through the prompter, with the message "!File Saved!".
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    void everyCharacterJoinsInHisPlace()
    {
        loadFile(window.get(), *prompter, file->path());
        // Ticks Check12 to Check18, which are characters 2 to 8.
        for (int c = 12; c <= 18; ++c)
            tick(window.get(), QString("Check%1").arg(c));
        invoke(window.get(), "save");
        int place = 1;
        // Each join record's place byte lies 160 bytes after the previous one and receives the
        // character's number less one: character 2 writes 1 at 7362, and character 8 writes 7 at
        // 8322.
        for (int position : {7362, 7522, 7682, 7842, 8002, 8162, 8322})
            QCOMPARE(file->at(position), quint8(place++));
    }

    // No Load comes first: the message is told at the moment of ticking, before any file is open.
    void theTechniqueTellsItsMessageAtOnce()
    {
        tick(window.get(), "Check19");
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].text, tip);
        QCOMPARE(prompter->told[0].title, QString("Varnolith"));
        QCOMPARE(prompter->told[0].tone, Prompter::Tone::Plain);
        prompter->told.clear();
        tick(window.get(), "Check19", false); // unticking says nothing
        QVERIFY(prompter->told.empty());
        // The window is shown so that a real mouse click reaches the box.
        window->show();
        clickBox(window.get(), "Check19");
        // The click ticks the box again and tells the tip once more.
        QCOMPARE(prompter->takeMessages(), QStringList{tip});
        // Nothing else changed; Save writes the technique and confirms.
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            QCOMPARE(box->isChecked(), box->objectName() == "Check19");
        // A Load after the tick keeps it, so the Save that follows writes the technique's byte and
        // nothing else.
        loadFile(window.get(), *prompter, file->path());
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith({{6645, 5}}));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    void windowAndCommands()
    {
        QCOMPARE(window->objectName(), QString("Form56"));
        QCOMPARE(window->windowTitle(), QString("Breath of Fire 1 v2.0"));
        QStringList bar;
        for (QAction* a : window->menuBar()->actions())
            bar << a->objectName() + "=" + a->text() + (a->menu() ? " (menu)" : "");
        // Load, Save and Exit are plain menu bar actions; a submenu would have added " (menu)" to
        // its entry.
        QCOMPARE(bar, (QStringList{"load=Load", "save=Save", "exit=Exit"}));

        auto* stats = control<QGroupBox>(window.get(), "Frame1");
        auto* misc = control<QGroupBox>(window.get(), "Frame2");
        auto* members = control<QGroupBox>(window.get(), "Frame3");
        QVERIFY(stats && misc && members);
        QCOMPARE(stats->title(), QString());
        QCOMPARE(misc->title(), QString());
        QCOMPARE(members->title(), QString("Enable Character?"));
        QStringList statBoxes;
        for (int k = 1; k <= 8; ++k)
            statBoxes << QString("Check%1 Character %1 Max Stats").arg(k);
        // The unnamed stats frame holds Check1 to Check8 in order, each caption carrying the box's
        // own number.
        QCOMPARE(boxesIn(stats), statBoxes);
        QCOMPARE(boxesIn(misc), (QStringList{"Check9 Add Warp Locations", "Check10 All Dragons and Old Nina",
                                             "Check11 Enable Karn Forms", "Check19 Gobi's Tech above land"}));
        QCOMPARE(boxesIn(members), (QStringList{"Check12 2", "Check13 3", "Check14 4", "Check15 5", "Check16 6",
                                                "Check17 7", "Check18 8"}));
        QVERIFY(control<QLabel>(window.get(), "Picture1"));
        QVERIFY(prompter->told.empty()); // no message on opening

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        // A cancelled Load dialog loads nothing, so Save is still refused.
        invoke(window.get(), "save");
        QVERIFY(refused(*prompter));
    }
};

QTEST_MAIN(BreathOfFire1Test)
#include "breath_of_fire_1_test.moc"
