// Rockman X3 (the unlicensed Genesis game): nothing is read, each tick box writes
// its one byte in the order of the boxes, and "!File Saved!" confirms.

#include "editors/genesis/rockman_x3_pirate.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QSignalSpy>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Positions start at 1, so 10000 bytes cover the highest position, 9480.
constexpr int fileSize = 10000; // past the highest position, 9480

} // namespace

class RockmanX3PirateTest : public EditorTestCase {
    Q_OBJECT

public:
    // Every slot gets a new window and prompter from the factory.
    RockmanX3PirateTest() : EditorTestCase(editors::makeRockmanX3Pirate) {}

private slots:
    void theWindow()
    {
        QCOMPARE(window->objectName(), QString("Form61"));
        QCOMPARE(window->windowTitle(), QString("Rockman X3 v2.0"));
        QStringList commands;
        for (QAction* action : window->menuBar()->actions())
            commands << action->objectName() + "=" + action->text() + (action->menu() ? " (menu)" : "");
        QCOMPARE(commands, (QStringList{"load=Load", "save=Save", "exit=Exit"}));
        QStringList frames;
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
            frames << frame->objectName() + " " + frame->title();
        QCOMPARE(frames, (QStringList{"Frame1 Weapons", "Frame2 ReFills"}));
        for (const QCheckBox* box : window->findChildren<QCheckBox*>()) {
            QVERIFY(!box->isChecked());
            // mid(5) drops "Check" and leaves the number. Check1–Check6 sit in "Weapons",
            // Check7–Check12 in "ReFills".
            const int n = box->objectName().mid(5).toInt();
            QCOMPARE(qobject_cast<QGroupBox*>(box->parentWidget())->title(), QString(n <= 6 ? "Weapons" : "ReFills"));
        }

        // Save before any Load, and Save after a cancelled Load, must both leave no write and no
        // confirmation.
        invoke(window.get(), "save"); // before any Load: nothing at all
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load");
        invoke(window.get(), "save");
        QVERIFY(refused(*prompter));
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("Genecyst Files (*gs?)|*gs?") + "|")); // then the further entries

        // Exit hides the window and asks for the main window once. The state is kept, so the
        // ticked box is still ticked.
        tick(window.get(), "Check4");
        QSignalSpy wanted(window.get(), &ChildWindow::mainWindowWanted);
        window->show();
        invoke(window.get(), "exit");
        QCOMPARE(wanted.count(), 1);
        QVERIFY(window->isHidden());
        QVERIFY(control<QCheckBox>(window.get(), "Check4")->isChecked());
    }

    void boxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << QStringList{} << Planned{};
        // Weapons write 0 at the odd positions 9469–9479. ReFills list the weapons in reverse and
        // write 28 at the even positions, so Check7, Ray Splasher, pairs with 9470.
        const std::vector<std::tuple<const char*, const char*, const char*, PlannedWrite>> rows{
            {"Weapons Frost Shield", "Check1", "Frost Shield", {9469, 0}},
            {"Weapons Gravity Well", "Check2", "Gravity Well", {9471, 0}},
            {"Weapons Triad Thunder", "Check3", "Triad Thunder", {9473, 0}},
            {"Weapons Spinning Blade", "Check4", "Spinning Blade", {9475, 0}},
            {"Weapons Tornado Fang", "Check5", "Tornado Fang", {9477, 0}},
            {"Weapons Ray Splasher", "Check6", "Ray Splasher", {9479, 0}},
            {"ReFills Ray Splasher", "Check7", "Ray Splasher", {9470, 28}},
            {"ReFills Tornado Fang", "Check8", "Tornado Fang", {9472, 28}},
            {"ReFills Spinning Blade", "Check9", "Spinning Blade", {9474, 28}},
            {"ReFills Triad Thunder", "Check10", "Triad Thunder", {9476, 28}},
            {"ReFills Gravity Well", "Check11", "Gravity Well", {9478, 28}},
            {"ReFills Frost Shield", "Check12", "Frost Shield", {9480, 28}},
        };
        for (const auto& [row, box, caption, write] : rows)
            QTest::newRow(row) << QStringList{box} << QStringList{caption} << Planned{write};
        // Check12 is ticked first, yet Check1's write is planned first, because the order follows
        // the boxes.
        QTest::newRow("Frost Shield in both frames")
            << QStringList{"Check12", "Check1"} << QStringList{"Frost Shield", "Frost Shield"}
            << Planned{{9469, 0}, {9480, 28}};
        QTest::newRow("all twelve, ticked in reverse")
            << QStringList{"Check12", "Check11", "Check10", "Check9", "Check8", "Check7", "Check6", "Check5",
                           "Check4", "Check3", "Check2", "Check1"}
            << QStringList{}
            << Planned{{9469, 0},  {9471, 0},  {9473, 0},  {9475, 0},  {9477, 0},  {9479, 0},
                       {9470, 28}, {9472, 28}, {9474, 28}, {9476, 28}, {9478, 28}, {9480, 28}};
    }
    void boxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, captions);
        QFETCH(Planned, expected);
        // Captions are checked only where a row gives them. The twelve-box row gives none.
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(textOf(window.get(), boxes[i]), captions[i]);
        TempStateFile file(fileSize, "x3.gs0");
        loadFile(window.get(), *prompter, file.path());
        QCOMPARE(file.bytes(), file.original()); // Load reads nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});

        // Boxes stay ticked; a second Save applies them again over the game's changes.
        file.setAt(9470, 3);
        prompter->answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "save");
        QByteArray again = file.originalWith(expected);
        // Only Check7 writes 9470, so without it the game's 3 stays. Index 9469 is position 9470,
        // since QByteArray counts from 0.
        if (!boxes.contains("Check7"))
            again[9470 - 1] = char(3);
        QCOMPARE(file.bytes(), again);
    }
};

QTEST_MAIN(RockmanX3PirateTest)
#include "rockman_x3_pirate_test.moc"
