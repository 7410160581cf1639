// Windows with more than one pair of read and write routines: two documents in
// one window (each with its own Load, Save and remembered path, one shared
// dialog), and one document whose commands choose the position table.

#include "core/editor_builder.h"
#include "support/harness.h"

#include <QLineEdit>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Two halves; a label confirms both.
EditorWindow* makeTwoDocuments(EditorDocument& document)
{
    EditorBuilder e(document, "Halves", "Halves");
    e.dialog("CommonDialog1", "Sample Files (*zs?)|*zs?");
    e.confirmWith(Confirmation::label("Label1"));
    e.documents(2);
    e.forDocument(1);
    Frame one = e.frame("Frame1", "One");
    one.field("Text1", 3);
    one.cheat("Check1", "Ten", {{10, 1}});
    one.loadButton("Command1", "Load");
    one.saveButton("Command2", "Save");
    e.nextColumn();
    e.forDocument(2);
    Frame two = e.frame("Frame2", "Two");
    two.cheat("Check2", "Twenty", {{20, 2}});
    two.loadButton("Command3", "Load");
    two.saveButton("Command4", "Save");
    two.label("Label1");
    return e.build();
}

// One file, two tables chosen by "Load #1"/"Load #2" and "Save #1"/"Save #2"; a
// box declared before the tables belongs to both, at its position in each.
EditorWindow* makeTablesByCommand(EditorDocument& document)
{
    EditorBuilder e(document, "Tables", "Tables");
    e.dialog("CommonDialog", "Sample Files (*zs?)|*zs?");
    e.confirmWith(Confirmation::message("File Saved!"));
    e.layoutsByCommand();
    e.fileMenu({MenuCommand::load("load1", "Load #1", 1), MenuCommand::load("load2", "Load #2", 2),
                MenuCommand::save("save1", "Save #1", 1), MenuCommand::save("save2", "Save #2", 2)},
               ExitPlacement::OnMenuBar);
    Frame both = e.frame("", "Both");
    both.cheat("Check9", "Shared", {{ab(30, 40), 9}});
    e.forLayout(1);
    Frame one = e.frame("", "Game 1");
    one.field("Text1", 3, {}, "Lives of game 1");
    one.cheat("Check1", "Ten", {{10, 1}});
    e.forLayout(2);
    Frame two = e.frame("", "Game 2");
    two.field("Text2", 5, {}, "Lives of game 2");
    two.cheat("Check2", "Twenty", {{20, 2}});
    return e.build();
}

} // namespace

class RoutinesTest : public EditorTestCase {
    Q_OBJECT

public:
    RoutinesTest() : EditorTestCase(makeTwoDocuments) {}

private slots:
    void eachDocumentLoadsAndSavesItsOwnFile()
    {
        TempStateFile x(32, "x.zs1");
        TempStateFile y(32, "y.zs2");
        x.setAt(3, 42);
        QCOMPARE(window->routines(), 2);

        loadFile(window.get(), *prompter, x.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString("42"));
        invoke(window.get(), "Command4"); // the second half has no file yet: nothing at all
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(refused(*prompter));

        loadFile(window.get(), *prompter, y.path(), "Command3");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QCOMPARE(document.rememberedPath, x.path());
        QCOMPARE(window->document(2).rememberedPath, y.path());

        tick(window.get(), "Check1");
        tick(window.get(), "Check2");
        QCOMPARE(plannedWrites(window.get(), 1), std::optional(Planned{{3, 42}, {10, 1}}));
        QCOMPARE(plannedWrites(window.get(), 2), std::optional(Planned{{20, 2}}));
        invoke(window.get(), "Command4");
        QCOMPARE(y.bytes(), y.originalWith({{20, 2}}));
        QCOMPARE(x.bytes(), x.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        invoke(window.get(), "Command2");
        QCOMPARE(x.bytes(), x.originalWith({{3, 42}, {10, 1}}));
        QCOMPARE(y.bytes(), y.originalWith({{20, 2}}));
    }

    void aCancelledLoadKeepsTheHalfsOwnFile()
    {
        TempStateFile x(32, "x.zs1");
        TempStateFile y(32, "y.zs2");
        loadFile(window.get(), *prompter, x.path(), "Command1");

        // The dialog is shared, but a cancel in the second half does not give it the
        // first half's file; it opens where the last file was chosen.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command3");
        QCOMPARE(prompter->dialogs.back().start, x.path());
        QCOMPARE(window->document(2).rememberedPath, QString());
        tick(window.get(), "Check2");
        invoke(window.get(), "Command4");
        QCOMPARE(x.bytes(), x.original());

        loadFile(window.get(), *prompter, y.path(), "Command3");
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1"); // the first half keeps x
        QCOMPARE(document.rememberedPath, x.path());
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command3"); // the second keeps y
        QCOMPARE(window->document(2).rememberedPath, y.path());
        QCOMPARE(prompter->dialogs.back().start, y.path());
    }

    void bothPathsOutliveTheWindow()
    {
        TempStateFile x(32, "x.zs1");
        TempStateFile y(32, "y.zs2");
        loadFile(window.get(), *prompter, x.path(), "Command1");
        loadFile(window.get(), *prompter, y.path(), "Command3");
        window.reset(); // the close box destroys the controls; the document stays

        window.reset(makeTwoDocuments(document));
        tick(window.get(), "Check2");
        invoke(window.get(), "Command4");
        QCOMPARE(y.bytes(), y.originalWith({{20, 2}}));
        // The first half's box is empty again: its Save stops and says so.
        invoke(window.get(), "Command2");
        QCOMPARE(x.bytes(), x.original());
        QVERIFY(prompter->told.back().text.contains("Nothing was saved"));
    }

    void theCommandChoosesTheTable()
    {
        EditorDocument doc;
        std::unique_ptr<EditorWindow> w(makeTablesByCommand(doc));
        TempStateFile file(64);
        file.setAt(3, 7);
        file.setAt(5, 8);

        loadFile(w.get(), *prompter, file.path(), "load2");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog"));
        QCOMPARE(textOf(w.get(), "Text1"), QString()); // game 1's box is not read
        QCOMPARE(textOf(w.get(), "Text2"), QString("8"));
        tick(w.get(), "Check1");
        tick(w.get(), "Check2");
        tick(w.get(), "Check9");
        QCOMPARE(plannedWrites(w.get(), 2), std::optional(Planned{{40, 9}, {5, 8}, {20, 2}}));
        invoke(w.get(), "save2");
        QCOMPARE(file.bytes(), file.originalWith({{40, 9}, {5, 8}, {20, 2}}));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});

        loadFile(w.get(), *prompter, file.path(), "load1");
        QCOMPARE(textOf(w.get(), "Text1"), QString("7"));
        invoke(w.get(), "save1");
        QCOMPARE(file.bytes(), file.originalWith({{40, 9}, {5, 8}, {20, 2}, {30, 9}, {3, 7}, {10, 1}}));
    }

    void aSaveWritesOnlyToAFileItsOwnLoadChose()
    {
        EditorDocument doc;
        std::unique_ptr<EditorWindow> w(makeTablesByCommand(doc));
        TempStateFile file(64);
        invoke(w.get(), "save1"); // no file: nothing at all
        QVERIFY(refused(*prompter));

        loadFile(w.get(), *prompter, file.path(), "load1");
        type(w.get(), "Text2", "5");
        tick(w.get(), "Check2");
        invoke(w.get(), "save2");
        QCOMPARE(file.bytes(), file.original());
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains("\"Save #2\""));
        QVERIFY(messages[0].contains("\"Load #2\""));
        QVERIFY(messages[0].contains("Nothing was saved"));

        // A cancelled "Load #2" neither reads the file with the other table nor
        // lets "Save #2" write to it.
        prompter->files.push_back(std::nullopt);
        invoke(w.get(), "load2");
        QCOMPARE(doc.rememberedPath, file.path());
        QCOMPARE(textOf(w.get(), "Text2"), QString("5"));
        invoke(w.get(), "save2");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(prompter->takeMessages().size(), 1);

        // "Save #1" still writes to the file "Load #1" chose; a cancelled "Load #1"
        // reads it again.
        type(w.get(), "Text1", "9");
        prompter->files.push_back(std::nullopt);
        invoke(w.get(), "load1");
        QCOMPARE(textOf(w.get(), "Text1"), QString(QString::number(file.at(3))));
        invoke(w.get(), "save1");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});

        // The box of the other table, empty, stops its Save by name.
        loadFile(w.get(), *prompter, file.path(), "load2");
        type(w.get(), "Text2", "");
        invoke(w.get(), "save2");
        const QStringList stopped = prompter->takeMessages();
        QCOMPARE(stopped.size(), 1);
        QVERIFY(stopped[0].contains("\"Lives of game 2\" is empty"));
        QVERIFY(stopped[0].contains("Nothing was saved"));
        QCOMPARE(file.bytes(), file.original());
    }
};

QTEST_MAIN(RoutinesTest)
#include "routines_test.moc"
