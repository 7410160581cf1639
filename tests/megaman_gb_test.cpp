// MegaMan 1 to 5 on the Game Boy: each tick box writes exactly its bytes in the
// REW layout (A) and in the helloGB layout (B), the file's ending picks the
// layout, and Save confirms in the window's label.

#include "editors/gb/megaman_gb.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <memory>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

// Registers the factory type with Qt's meta-type system so the data tables can carry a factory in
// a column and QFETCH can take it back out.
Q_DECLARE_METATYPE(EditorFactory)

namespace {

// One factory per game. Each builds a window bound to the EditorDocument it is given, and the data
// rows pass these in as values.
const EditorFactory mm1 = editors::makeMegaMan1Gb, mm2 = editors::makeMegaMan2Gb, mm3 = editors::makeMegaMan3Gb,
                    mm4 = editors::makeMegaMan4Gb, mm5 = editors::makeMegaMan5Gb;

// Lists the five games in order so the layout check can go through every window without a data
// table.
const std::vector<EditorFactory> allWindows{mm1, mm2, mm3, mm4, mm5};

constexpr int fileSize = 9000; // past the highest position, 8727

// Returns the text of each named child in the order of the names, not in widget order, so one
// QCOMPARE checks several captions at once.
QStringList childTexts(QWidget* window, const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names)
        texts << textOf(window, name);
    return texts;
}

} // namespace

class MegaManGbTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names a game, a box, its caption and the planned writes in layout A and layout B.
    // Every B position is the A position minus 339; for example 8725 - 339 = 8386. The writes are
    // an ordered list, so the order inside each row is part of what is checked.
    void tickBoxWritesItsBytesInBothLayouts_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Planned>("inA");
        QTest::addColumn<Planned>("inB");

        // An empty box name means nothing is ticked. The plan is then empty in both layouts, but
        // Save still runs and must still set the label.
        QTest::newRow("3 nothing ticked") << mm3 << "" << "" << Planned{} << Planned{};

        QTest::newRow("1 All Weapons") << mm1 << "Check1" << "All Weapons"
                                       << Planned{{8725, 255}, {8726, 255}} << Planned{{8386, 255}, {8387, 255}};
        QTest::newRow("1 ReFill Energy") << mm1 << "Check2" << "ReFill Energy"
                                         << Planned{{8727, 99}} << Planned{{8388, 99}};

        QTest::newRow("2 All Weapons") << mm2 << "Check1" << "All Weapons"
                                       << Planned{{4689, 255}, {4690, 255}} << Planned{{4350, 255}, {4351, 255}};
        QTest::newRow("2 All E-Tanks") << mm2 << "Check2" << "All E-Tanks"
                                       << Planned{{4701, 4}} << Planned{{4362, 4}};

        QTest::newRow("3 All Weapons") << mm3 << "Check1" << "All Weapons"
                                       << Planned{{8462, 255}, {8463, 255}} << Planned{{8123, 255}, {8124, 255}};

        QTest::newRow("4 All Weapons") << mm4 << "Check1" << "All Weapons"
                                       << Planned{{8480, 255}, {8481, 255}} << Planned{{8141, 255}, {8142, 255}};
        QTest::newRow("4 Beat and Wily Letters") << mm4 << "Check2" << "Beat and Wily Letters"
                                                 << Planned{{8619, 255}} << Planned{{8280, 255}};
        QTest::newRow("4 All Energy Tanks") << mm4 << "Check3" << "All Energy Tanks"
                                            << Planned{{8620, 255}} << Planned{{8281, 255}};
        QTest::newRow("4 All Weapon Tanks") << mm4 << "Check4" << "All Weapon Tanks"
                                            << Planned{{8622, 255}} << Planned{{8283, 255}};
        // The two bytes are listed from higher to lower position. Because the list is compared in
        // order, the window must write 8624 before 8623.
        QTest::newRow("4 All Other Items") << mm4 << "Check5" << "All Other Items"
                                           << Planned{{8624, 255}, {8623, 255}} << Planned{{8285, 255}, {8284, 255}};
        QTest::newRow("4 Max PC") << mm4 << "Check6" << "Max PC"
                                  << Planned{{8625, 231}, {8626, 3}} << Planned{{8286, 231}, {8287, 3}};

        // The third byte sits far below the others, yet it keeps the same 339 gap: 4855 - 339 =
        // 4516.
        QTest::newRow("5 All Weapons") << mm5 << "Check1" << "All Weapons"
                                       << Planned{{8465, 255}, {8464, 255}, {4855, 255}}
                                       << Planned{{8126, 255}, {8125, 255}, {4516, 255}};
        QTest::newRow("5 All Crystals") << mm5 << "Check2" << "All Crystals"
                                        << Planned{{8619, 255}} << Planned{{8280, 255}};
        QTest::newRow("5 All Energy Tanks") << mm5 << "Check3" << "All Energy Tanks"
                                            << Planned{{8620, 255}} << Planned{{8281, 255}};
        QTest::newRow("5 All Weapon Tanks") << mm5 << "Check4" << "All Weapon Tanks"
                                            << Planned{{8622, 255}} << Planned{{8283, 255}};
        // The last three bytes form a separate run at 8686 to 8688, written after the pair at 8624
        // and 8623.
        QTest::newRow("5 All Other Items")
            << mm5 << "Check5" << "All Other Items"
            << Planned{{8624, 255}, {8623, 255}, {8686, 255}, {8687, 255}, {8688, 255}}
            << Planned{{8285, 255}, {8284, 255}, {8347, 255}, {8348, 255}, {8349, 255}};
        QTest::newRow("5 Max PC") << mm5 << "Check6" << "Max PC"
                                  << Planned{{8625, 231}, {8626, 3}} << Planned{{8286, 231}, {8287, 3}};
    }
    // One window handles both files in turn. The tick is made once before the first Load and stays
    // set, so the plan is rebuilt for each file from the same boxes and that file's layout.
    void tickBoxWritesItsBytesInBothLayouts()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(Planned, inA);
        QFETCH(Planned, inB);
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));
        // The caption is checked before the tick, so a row that names the wrong box fails on its
        // caption instead of on unexpected bytes.
        if (!box.isEmpty()) {
            QCOMPARE(textOf(window.get(), box), caption);
            tick(window.get(), box);
        }

        // Both files have the same size and differ only in their ending, which alone decides
        // whether A or B positions are used.
        TempStateFile rew(fileSize, "megaman.st1");
        TempStateFile helloGb(fileSize, "megaman.gs1");
        // The pair holds a pointer to the file, so each pass reads and writes the real temporary
        // file rather than a copy.
        for (auto [file, expected] : {std::pair{&rew, inA}, std::pair{&helloGb, inB}}) {
            loadFile(window.get(), prompter, file->path(), "Command1");
            QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
            // The plan is compared before Save, so a wrong position shows up here even if Save
            // would write it correctly.
            QCOMPARE(plannedWrites(window.get()), std::optional(expected));
            invoke(window.get(), "Command2");
            // The file must equal its original except at the planned positions, so any stray write
            // fails this check.
            QCOMPARE(file->bytes(), file->originalWith(expected));
            QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        }
        QVERIFY(prompter.told.empty()); // the label confirms, no message box
    }

    // The two emulators keep the game's memory 339 bytes apart; a slip in one
    // column of a row breaks this. No two options of a window share a byte.
    void layoutAIsLayoutBPlus339()
    {
        // A fresh document and window per game keeps one game's state from leaking into the next
        // check.
        for (EditorFactory factory : allWindows) {
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(factory(document));
            std::set<int> seenA, seenB;
            for (const auto& step : window->steps()) {
                for (const ByteWrite& w : step->declaredWrites()) {
                    // Each declared write knows its position in both layouts, and both are checked
                    // against the same 339 gap.
                    const int a = w.position.in(StateLayout::A), b = w.position.in(StateLayout::B);
                    QVERIFY2(a == b + 339, qPrintable(QString("%1 %2: %3 / %4")
                                                          .arg(window->objectName(), step->key())
                                                          .arg(a)
                                                          .arg(b)));
                    // set::insert reports false in .second when the position is already present,
                    // so a second write to one byte in the same window fails here.
                    QVERIFY2(seenA.insert(a).second, qPrintable(window->objectName() + " writes twice at A " + QString::number(a)));
                    QVERIFY2(seenB.insert(b).second, qPrintable(window->objectName() + " writes twice at B " + QString::number(b)));
                }
            }
        }
    }

    // The layout is picked from the last three characters of the name: "st" or "gs" in either
    // case, then a digit. "savest1" has no dot and still selects A, while "save.st" is too short
    // and "save.sta" does not end in a digit.
    void endingChoosesTheLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layout"); // "A", "B" or "" for none

        QTest::newRow("st0") << "save.st0" << "A";
        QTest::newRow("st9") << "save.st9" << "A";
        QTest::newRow("ST3 upper case") << "SAVE.ST3" << "A";
        QTest::newRow("st3") << "save.st3" << "A";
        QTest::newRow("gs5") << "save.gs5" << "B";
        QTest::newRow("GS2 upper case") << "save.GS2" << "B";
        QTest::newRow("gs0") << "save.gs0" << "B";
        QTest::newRow("sta") << "save.sta" << "";
        QTest::newRow("ss0") << "save.ss0" << "";
        QTest::newRow("gsa") << "save.gsa" << "";
        QTest::newRow("short extension") << "save.st" << "";
        QTest::newRow("no extension, ends in st1") << "savest1" << "A";
    }
    // Both Game Boy 4 boxes are ticked, so the expected writes are the All Weapons row followed by
    // the Max PC row, in that order.
    void endingChoosesTheLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, layout);
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeMegaMan4Gb(document));
        // The string literals become QString values, so tick receives the same type as elsewhere.
        for (const QString box : {"Check1", "Check6"})
            tick(window.get(), box);
        TempStateFile file(fileSize, name);

        loadFile(window.get(), prompter, file.path(), "Command1");
        // Load remembers the path even when the name selects no layout. The refusal comes at Save,
        // not by forgetting the file.
        QCOMPARE(document.rememberedPath, file.path());
        invoke(window.get(), "Command2");

        // With no layout, Save writes nothing and leaves the label as it was, which here is still
        // empty.
        if (layout.isEmpty()) {
            QCOMPARE(file.bytes(), file.original());
            QCOMPARE(textOf(window.get(), "Label1"), QString()); // left as it was
        } else {
            // These are the All Weapons and Max PC bytes from the rows above, joined in step
            // order; the B list is each A position minus 339.
            const Planned expected = layout == "A"
                ? Planned{{8480, 255}, {8481, 255}, {8625, 231}, {8626, 3}}
                : Planned{{8141, 255}, {8142, 255}, {8286, 231}, {8287, 3}};
            QCOMPARE(file.bytes(), file.originalWith(expected));
            QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        }
        // A name of neither emulator is refused at Load and at Save.
        QVERIFY(layout.isEmpty() ? refused(prompter) : prompter.told.empty());
    }

    // The label, once set, stays through later Loads, also of a file that
    // selects no layout; boxes stay ticked and a second Save applies them again.
    void labelAndTicksOutlastASave()
    {
        // Runs the whole sequence against one window, so the label text and the ticked box carry
        // over from step to step.
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(editors::makeMegaMan2Gb(document));
        invoke(window.get(), "Command2"); // before any Load: nothing
        QCOMPARE(textOf(window.get(), "Label1"), QString());

        // The first name ends in "st0" and selects layout A. The second ends in "sta", which
        // selects no layout.
        TempStateFile rew(fileSize, "mm2.st0");
        TempStateFile other(fileSize, "mm2.sta");
        tick(window.get(), "Check2");
        loadFile(window.get(), prompter, rew.path(), "Command1");
        invoke(window.get(), "Command2");
        // Game Boy 2's E-Tanks box writes 4 at 4701 in layout A.
        QCOMPARE(rew.at(4701), quint8(4));

        rew.setAt(4701, 1); // the game used a tank in the meantime
        prompter.answers.push_back(true); // "changed since it was loaded": Save anyway
        invoke(window.get(), "Command2");
        QVERIFY(control<QCheckBox>(window.get(), "Check2")->isChecked());
        // The byte changed on disk is set back to 4, and nothing else differs from the original,
        // so the second Save writes the same plan again.
        QCOMPARE(rew.bytes(), rew.originalWith({{4701, 4}}));

        // Loading a name with no layout still leaves the earlier label in place.
        loadFile(window.get(), prompter, other.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        invoke(window.get(), "Command2");
        // The refused Save touches neither the new file nor the previously loaded one; it does not
        // fall back to the last good path.
        QCOMPARE(other.bytes(), other.original());
        QCOMPARE(rew.bytes(), rew.originalWith({{4701, 4}}));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(refused(prompter));
    }

    // The first two games have two boxes in a "Weapons/Energy" frame. The last two have six boxes
    // in a "Weapons/Items" frame, and the third game has only one box.
    void windowShape_data()
    {
        QTest::addColumn<EditorFactory>("factory");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("optionsFrame");
        QTest::addColumn<QStringList>("boxes");

        QTest::newRow("1") << mm1 << "Form15" << "MegaMan 1 v1.5" << "Weapons/Energy" << QStringList{"Check1", "Check2"};
        QTest::newRow("2") << mm2 << "Form16" << "MegaMan 2 v1.5" << "Weapons/Energy" << QStringList{"Check1", "Check2"};
        QTest::newRow("3") << mm3 << "Form17" << "MegaMan 3 v1.5" << "Weapons/Energy" << QStringList{"Check1"};
        const QStringList six{"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"};
        QTest::newRow("4") << mm4 << "Form18" << "MegaMan 4 v2.0" << "Weapons/Items" << six;
        QTest::newRow("5") << mm5 << "Form19" << "MegaMan 5 v2.0" << "Weapons/Items" << six;
    }
    void windowShape()
    {
        QFETCH(EditorFactory, factory);
        QFETCH(QString, windowName);
        QFETCH(QString, caption);
        QFETCH(QString, optionsFrame);
        QFETCH(QStringList, boxes);
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(factory(document));

        QCOMPARE(window->objectName(), windowName);
        QCOMPARE(window->windowTitle(), caption);
        // findChild returns null when no menu bar exists, so the negation passes only when the
        // window has none.
        QVERIFY(!window->findChild<QMenuBar*>()); // no menu, no Exit command

        QStringList frames;
        for (auto* frame : window->findChildren<QGroupBox*>())
            frames << frame->title();
        // The frame titles are compared in findChildren order, with Controls first.
        QCOMPARE(frames, (QStringList{"Controls", optionsFrame}));
        // Relies on the order just checked: the first group box is Controls, which holds both
        // buttons and the label.
        auto* controls = window->findChildren<QGroupBox*>().first();
        QCOMPARE(childTexts(controls, {"Command1", "Command2", "Label1"}), (QStringList{"Load", "Save", ""}));

        QStringList found, steps;
        // Every box must start unticked, or Save would write bytes the user never chose.
        for (auto* box : window->findChildren<QCheckBox*>()) {
            found << box->objectName();
            QVERIFY(!box->isChecked());
        }
        for (const auto& step : window->steps())
            steps << step->key();
        QCOMPARE(found, boxes);
        // The steps' keys must equal the box names in the same order, because that order is the
        // order in which bytes are written.
        QCOMPARE(steps, boxes); // written in the order shown

        invoke(window.get(), "Command1"); // cancelled
        QCOMPARE(prompter.dialogs.back().dialogName, QString("CommonDialog1"));
        // Only the beginning of the filter is fixed; the separator after it must be there, and
        // anything may follow.
        QVERIFY(prompter.dialogs.back().filter.startsWith(QString("REW Files (*.st?)|*.st?|helloGB Files (*.gs?)|*.gs?") + "|")); // then the further entries
    }
};

// QTEST_MAIN builds the application object and runs each private slot, pairing every _data slot
// with its test.
QTEST_MAIN(MegaManGbTest)
#include "megaman_gb_test.moc"
