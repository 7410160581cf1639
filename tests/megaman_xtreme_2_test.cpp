// MegaMan Xtreme 2: the five counters read and written back, each option's bytes
// in REW (st0..st9) and helloGB (gs0..gs9) files, and the choice between them.

#include "editors/gb/megaman_xtreme_2.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <memory>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

Q_DECLARE_METATYPE(std::optional<StateLayout>)

namespace {

// Object names of the five counter line edits, in the same order as fieldsA and fieldsB, so index
// i here pairs with index i of either position list.
const QStringList fieldBoxes{"Text1", "Text2", "Text3", "Text4", "Text5"};
// Lives, then the four capsule boxes from left to right.
const QList<int> fieldsA{8921, 9063, 9062, 9061, 9060};
// The same five counters for layout B. Each entry is layout A's minus 339, except the lives, which
// sit 341 lower: 8921 - 8580 = 341, while 9063 - 8724 = 339. layoutsDifferByTheirOffset checks
// this gap against what the editor itself declares.
const QList<int> fieldsB{8580, 8724, 8723, 8722, 8721};

// Returns a reference to one of the two namespace-level lists, so a caller may keep it, as
// countersShowWhatWasReadWhole does with `positions`, for the whole test without copying.
const QList<int>& fieldPositions(StateLayout layout)
{
    return layout == StateLayout::A ? fieldsA : fieldsB;
}

// The writes of the five boxes as Load filled them from `file`.
Planned fieldsAsRead(const TempStateFile& file, StateLayout layout)
{
    // Pairs each counter position with the byte already in the file there. The result is the
    // writes a Save makes when the counters are left as loaded, in the order fieldPositions gives,
    // which is the order plannedWrites is expected to report them.
    Planned writes;
    for (int position : fieldPositions(layout))
        writes.push_back({position, file.at(position)});
    return writes;
}

// Concatenates two Planned lists, keeping the first list's writes before the second's. `first` is
// taken by value, so the caller's left operand is copied and extended, not changed. It builds the
// expectation "counters, then options".
Planned operator+(Planned first, const Planned& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Bundles one editor window with its prompter and document. Members are built in declaration
// order, so the prompter and document exist before makeMegaManXtreme2 gets the document, and they
// are destroyed after the window. Each test, and each loop pass, makes a new Session, so no tick
// or loaded file carries over.
struct Session {
    ScriptedPrompter prompter;
    EditorDocument document;
    std::unique_ptr<EditorWindow> window{editors::makeMegaManXtreme2(document)};
    // Raw pointer for the harness helpers; it is valid only while this Session lives.
    EditorWindow* w() const { return window.get(); }
};

} // namespace

class MegaManXtreme2Test : public QObject {
    Q_OBJECT
private slots:
    // Each row names a tick box, its expected caption, and the bytes ticking it adds in layout A
    // (REW) and layout B (helloGB). The "nothing ticked" row has an empty box name, so only the
    // five counter writes are expected. Every B position here is its A position minus 339, for
    // example Giga Crush at 8930 and 8591.
    void optionWritesItsBytes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Planned>("writesA");
        QTest::addColumn<Planned>("writesB");
        QTest::newRow("nothing ticked") << "" << "" << Planned{} << Planned{};
        QTest::newRow("Giga Crush") << "Check1" << "Giga Crush" << Planned{{8930, 255}} << Planned{{8591, 255}};
        QTest::newRow("Ray Claw") << "Check2" << "Ray Claw" << Planned{{8931, 255}} << Planned{{8592, 255}};
        QTest::newRow("Marine Tornado")
            << "Check3" << "Marine Tornado" << Planned{{8932, 255}} << Planned{{8593, 255}};
        QTest::newRow("Triad Thunder")
            << "Check4" << "Triad Thunder" << Planned{{8933, 255}} << Planned{{8594, 255}};
        QTest::newRow("Fire Wave") << "Check5" << "Fire Wave" << Planned{{8934, 255}} << Planned{{8595, 255}};
        QTest::newRow("Strike Chain")
            << "Check6" << "Strike Chain" << Planned{{8935, 255}} << Planned{{8596, 255}};
        QTest::newRow("Home Bee") << "Check7" << "Home Bee" << Planned{{8936, 255}} << Planned{{8597, 255}};
        QTest::newRow("Sonic Slicer")
            << "Check8" << "Sonic Slicer" << Planned{{8937, 255}} << Planned{{8598, 255}};
        QTest::newRow("All Armor") << "Check9" << "All Armor/2 Tanks/      Zero Giga Attack(X/Z)"
                                   << Planned{{8951, 255}} << Planned{{8612, 255}};
        // Some options write more than one byte. Planned is compared as a sequence, so the order
        // inside each list is also the order plannedWrites must report.
        QTest::newRow("Refill Tanks") << "Check10" << "Refill Tanks(X/Z)" << Planned{{8924, 255}, {8925, 255}}
                                      << Planned{{8585, 255}, {8586, 255}};
        QTest::newRow("Max Energy Bar")
            << "Check11" << "Max Energy Bar(X/Z)" << Planned{{8952, 32}} << Planned{{8613, 32}};
        QTest::newRow("Tornado Fang")
            << "Check12" << "Tornado Fang" << Planned{{8938, 255}} << Planned{{8599, 255}};
        QTest::newRow("Refill Energy Bar")
            << "Check13" << "Refill Energy Bar(X/Z)" << Planned{{9109, 32}} << Planned{{8770, 32}};
        QTest::newRow("Refill Weapon Energy")
            << "Check14" << "Refill Weapon Energy(Z)" << Planned{{8929, 28}} << Planned{{8590, 28}};
        QTest::newRow("Zero's weapons")
            << "Check15" << "All of Zero's Weapon's" << Planned{{8980, 255}} << Planned{{8641, 255}};
        QTest::newRow("0Time") << "Check16" << "0Time" << Planned{{8978, 0}, {8979, 0}}
                               << Planned{{8639, 0}, {8640, 0}};
    }
    void optionWritesItsBytes()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(Planned, writesA);
        QFETCH(Planned, writesB);
        // Runs the same row against one file of each layout; the extensions st4 and gs7 select A
        // and B. A new Session per pass keeps the first pass's tick out of the second.
        for (const auto& [name, layout] : {std::pair{"game.st4", StateLayout::A}, {"game.gs7", StateLayout::B}}) {
            Session s;
            // 10000 bytes lie beyond the highest position these rows use, 9109.
            TempStateFile file(10000, name);
            loadFile(s.w(), s.prompter, file.path());
            // A Load must not change the file, so bytes() is compared with original() before any
            // Save.
            QCOMPARE(file.bytes(), file.original());
            if (!box.isEmpty()) {
                // The caption is checked before ticking, so a row tied to the wrong box fails here
                // rather than at the byte comparison.
                QCOMPARE(control<QCheckBox>(s.w(), box)->text(), caption);
                tick(s.w(), box);
            }
            // The five boxes are always written first, then the ticked option.
            const Planned expected = fieldsAsRead(file, layout) + (layout == StateLayout::A ? writesA : writesB);
            // The expected writes are checked twice: here as planned before the Save, and on the
            // file after it.
            QCOMPARE(plannedWrites(s.w()), std::optional(expected));
            invoke(s.w(), "save");
            // originalWith(expected) is the original content with each planned write applied, so
            // any byte outside the plan must stay as it was.
            QCOMPARE(file.bytes(), file.originalWith(expected));
            QCOMPARE(s.prompter.takeMessages(), QStringList{"File Saved!"});
            // The tick must survive the Save.
            if (!box.isEmpty())
                QVERIFY(control<QCheckBox>(s.w(), box)->isChecked());
        }
    }

    // Ticks all sixteen boxes in number order. The options' writes are expected in the order
    // Check1..Check16, after the counters. There are 18 writes because Refill Tanks and 0Time
    // write two bytes each, the same 18 counted in layoutsDifferByTheirOffset.
    void allOptionsInTheirOrder()
    {
        Session s;
        // The .st1 ending selects layout A, so fieldsAsRead uses fieldsA below.
        TempStateFile file(10000, "game.st1");
        loadFile(s.w(), s.prompter, file.path());
        for (int n = 1; n <= 16; ++n)
            tick(s.w(), QStringLiteral("Check%1").arg(n));
        const Planned options{{8930, 255}, {8931, 255}, {8932, 255}, {8933, 255}, {8934, 255}, {8935, 255},
                              {8936, 255}, {8937, 255}, {8951, 255}, {8924, 255}, {8925, 255}, {8952, 32},
                              {8938, 255}, {9109, 32},  {8929, 28},  {8980, 255}, {8978, 0},   {8979, 0}};
        QCOMPARE(plannedWrites(s.w()), std::optional(fieldsAsRead(file, StateLayout::A) + options));
    }

    // A Load followed by a Save with nothing touched leaves the file as it was, also
    // for bytes with more digits than the boxes let the user type.
    void countersShowWhatWasReadWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<StateLayout>>("layout");
        QTest::newRow("REW") << "save.st0" << std::optional(StateLayout::A);
        QTest::newRow("helloGB") << "save.gs3" << std::optional(StateLayout::B);
    }
    void countersShowWhatWasReadWhole()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<StateLayout>, layout);
        Session s;
        TempStateFile file(10000, name);
        const QList<int>& positions = fieldPositions(*layout);
        // 128 and 200 have three digits and 35 has two. That is more than the lives box (two
        // characters) or a capsule box (one) accepts by typing, yet the Load must show them whole.
        const QList<int> stored{128, 35, 7, 200, 0};
        for (int i = 0; i < 5; ++i)
            file.setAt(positions[i], quint8(stored[i]));

        loadFile(s.w(), s.prompter, file.path());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(textOf(s.w(), fieldBoxes[i]), QString::number(stored[i]));
        invoke(s.w(), "save");
        QCOMPARE(s.prompter.takeMessages(), QStringList{"File Saved!"});
        // With nothing typed or ticked, the Save writes each counter's own byte back, so the file
        // is unchanged.
        QCOMPARE(file.bytes(), file.original());

        // Typing is still limited: two characters for the lives, one for each capsule box.
        const QStringList typed{"123", "35", "9", "04", "5"};
        // What each box keeps after typing: "123" becomes "12", "35" becomes "3", "04" becomes
        // "0". The expected text starts from what was typed, not from the loaded value.
        const QStringList shown{"12", "3", "9", "0", "5"};
        for (int i = 0; i < 5; ++i) {
            type(s.w(), fieldBoxes[i], typed[i]);
            QCOMPARE(textOf(s.w(), fieldBoxes[i]), shown[i]);
        }
        // Only the five counters are written, since no box is ticked here. "04", cut to "0", gives
        // the value 0.
        const Planned expected{{positions[0], 12}, {positions[1], 3}, {positions[2], 9}, {positions[3], 0},
                               {positions[4], 5}};
        QCOMPARE(plannedWrites(s.w()), std::optional(expected));
        invoke(s.w(), "save");
        QCOMPARE(file.bytes(), file.originalWith(expected));
    }

    // A box that does not hold a byte stops the Save before anything is written.
    void counterThatIsNotAByteWritesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // Rows cover an empty lives box, a minus sign, an empty last capsule box and a letter.
        // Each must stop the Save even though Check1 is ticked.
        QTest::newRow("lives empty") << "Text1" << "";
        QTest::newRow("lives negative") << "Text1" << "-1";
        QTest::newRow("last capsule box empty") << "Text5" << "";
        QTest::newRow("capsule box letter") << "Text3" << "x";
    }
    void counterThatIsNotAByteWritesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        Session s;
        // The .gs1 ending selects layout B.
        TempStateFile file(10000, "game.gs1");
        loadFile(s.w(), s.prompter, file.path());
        tick(s.w(), "Check1");
        // Check1 is ticked first so that a Save going ahead would have its byte to write. The
        // unchanged file then shows that not even that byte was written.
        type(s.w(), box, text);
        // The box keeps the invalid text exactly, so the refusal comes from the Save itself and
        // not from the input limit.
        QCOMPARE(textOf(s.w(), box), text);
        invoke(s.w(), "save");
        QCOMPARE(file.bytes(), file.original());
        // Exactly one message, in the Warning tone, and therefore no "File Saved!" confirmation.
        QCOMPARE(s.prompter.told.size(), size_t(1));
        QCOMPARE(s.prompter.told.front().tone, Prompter::Tone::Warning);
    }

    void layoutChosenByEnding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<StateLayout>>("layout");
        // The `none` rows are endings other than st or gs followed by one digit: a letter after
        // the prefix, another prefix, or only two letters. Upper-case endings pick the same layout
        // as lower-case ones.
        const std::optional<StateLayout> none, a = StateLayout::A, b = StateLayout::B;
        QTest::newRow("st0") << "game.st0" << a;
        QTest::newRow("ST3") << "game.ST3" << a;
        QTest::newRow("st9") << "game.st9" << a;
        QTest::newRow("gs2") << "game.gs2" << b;
        QTest::newRow("GS2") << "game.GS2" << b;
        QTest::newRow("gs9") << "game.gs9" << b;
        QTest::newRow("sta") << "game.sta" << none;
        QTest::newRow("ss1") << "game.ss1" << none;
        QTest::newRow("gsa") << "game.gsa" << none;
        QTest::newRow("two-letter extension") << "game.st" << none;
    }
    void layoutChosenByEnding()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<StateLayout>, layout);
        Session s;
        TempStateFile file(10000, name);
        loadFile(s.w(), s.prompter, file.path());
        // Check16 gives the Save something to write besides the counters, so a refused Save shows
        // up as unchanged bytes.
        tick(s.w(), "Check16");
        if (!layout) {
            for (const QString& box : fieldBoxes)
                QCOMPARE(textOf(s.w(), box), QString()); // nothing read
            // Valid values are typed into every box, so a refusal can only come from the
            // unrecognized ending, not from invalid counters.
            for (const QString& box : fieldBoxes)
                type(s.w(), box, "1");
            invoke(s.w(), "save");
            QCOMPARE(file.bytes(), file.original());
            QVERIFY(refused(s.prompter));
            return;
        }
        const QList<int>& positions = fieldPositions(*layout);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(textOf(s.w(), fieldBoxes[i]), QString::number(file.at(positions[i])));
        const Planned time = *layout == StateLayout::A ? Planned{{8978, 0}, {8979, 0}} : Planned{{8639, 0}, {8640, 0}};
        invoke(s.w(), "save");
        QCOMPARE(file.bytes(), file.originalWith(fieldsAsRead(file, *layout) + time));
        QCOMPARE(s.prompter.takeMessages(), QStringList{"File Saved!"});
    }

    // REW files hold everything 339 bytes further than helloGB files, the lives 341;
    // and no two controls share a byte.
    void layoutsDifferByTheirOffset()
    {
        Session s;
        std::set<int> seenA, seenB;
        int count = 0;
        // Walks every step the window declares and every write each step declares, turning each
        // position into its place in both layouts.
        for (const auto& step : s.w()->steps()) {
            for (const ByteWrite& write : step->declaredWrites()) {
                const int a = write.position.in(StateLayout::A), b = write.position.in(StateLayout::B);
                // Text1 is the lives box, whose gap is 341; every other write has a gap of 339,
                // matching fieldsA and fieldsB.
                QCOMPARE(a - b, step->key() == "Text1" ? 341 : 339);
                // insert(...).second is false for a position already seen, so a shared byte fails
                // the test and the message names the step's key.
                QVERIFY2(seenA.insert(a).second, qPrintable(step->key()));
                QVERIFY2(seenB.insert(b).second, qPrintable(step->key()));
                ++count;
            }
        }
        // Five counters plus the 18 option writes from allOptionsInTheirOrder.
        QCOMPARE(count, 5 + 18);
    }

    void windowAndCommands()
    {
        Session s;
        QCOMPARE(s.w()->objectName(), QString("Form77"));
        QCOMPARE(s.w()->windowTitle(), QString("MegaMan/Rockman Xtreme 2: Soul Eraser"));
        QStringList commands;
        for (QAction* action : s.w()->menuBar()->actions())
            commands << action->objectName() + "=" + action->text() + (action->menu() ? " (menu)" : "");
        QCOMPARE(commands, (QStringList{"load=Load", "save=Save", "exit=Exit"}));
        QStringList frames;
        for (auto* frame : s.w()->findChildren<QGroupBox*>())
            frames << frame->title();
        // The comparison is order-sensitive, so the group boxes must be found in this order.
        QCOMPARE(frames, (QStringList{"Lives/Energy Capsules(X/Z)", "Options", "Weapons/ReFills"}));
        for (const QString& box : fieldBoxes)
            QCOMPARE(textOf(s.w(), box), QString());

        invoke(s.w(), "save"); // before any Load: nothing at all
        QVERIFY(refused(s.prompter));
        s.prompter.files.push_back(std::nullopt); // a first Load cancelled: still no file
        invoke(s.w(), "load");
        invoke(s.w(), "save");
        QVERIFY(refused(s.prompter));
        // The cancelled Load still opened a dialog; its name and filter are checked.
        QCOMPARE(s.prompter.dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(s.prompter.dialogs.back().filter.startsWith(QString("REW Files (*.st?)|*.st?|helloGB Files (*.gs?)|*.gs?") + "|")); // then the further entries

        // The lives box alone on top, the capsule boxes below it in one row, left to right.
        s.w()->show();
        // Widget positions can be compared only once the window is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(s.w()));
        // Maps each line edit's top-left corner into window coordinates, so boxes inside different
        // parents can be compared.
        auto at = [&](const QString& box) { return control<QLineEdit>(s.w(), box)->mapTo(s.w(), QPoint()); };
        // Starts at index 1. Each capsule box lies below the lives box and level with Text2, and
        // from Text3 on each one lies to the right of the one before.
        for (int i = 1; i < 5; ++i) {
            QVERIFY(at(fieldBoxes[i]).y() > at("Text1").y());
            QCOMPARE(at(fieldBoxes[i]).y(), at("Text2").y());
            if (i > 1)
                QVERIFY(at(fieldBoxes[i]).x() > at(fieldBoxes[i - 1]).x());
        }

        // The spy is set up before Exit so that its single emission is counted.
        QSignalSpy wanted(s.w(), &ChildWindow::mainWindowWanted);
        invoke(s.w(), "exit");
        QCOMPARE(wanted.count(), 1);
        // Exit hides the window, and the window stays usable afterwards.
        QVERIFY(s.w()->isHidden());
    }
};

QTEST_MAIN(MegaManXtreme2Test)
#include "megaman_xtreme_2_test.moc"
