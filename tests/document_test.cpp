// What every editor shares: Load, Save, the confirmation styles, the
// all-or-nothing save and the choice of layout by file ending. Driven through a
// small editor declared here, the way a game declares its own.

#include "core/backups.h"
#include "core/editor_builder.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <QLabel>
#include <QLineEdit>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Buttons, a label confirmation, a field at 3 and two options, one writing a
// position twice.
EditorWindow* makeSample(EditorDocument& document)
{
    EditorBuilder e(document, "Sample", "Sample");
    e.dialog("CommonDialog1", "Sample Files (*zs?)|*zs?");
    e.confirmWith(Confirmation::label("Label1"));
    Frame lives = e.frame("Frame1", "Lives");
    lives.field("Text1", 3);
    Frame options = e.frame("Frame2", "Options");
    options.cheat("Check1", "Twice", {{10, 1}, {11, 2}, {10, 3}});
    options.cheat("Check2", "Far", {{40, 77}});
    Frame controls = e.frame("Frame3", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    e.writeOrder({"Check2", "Text1", "Check1"});
    return e.build();
}

// Two layouts of the Nintendo family, a File menu and a message confirmation.
EditorWindow* makeTwoLayouts(EditorDocument& document)
{
    EditorBuilder e(document, "Layouts", "Layouts");
    e.fileMenu(ExitPlacement::OnMenuBar);
    e.dialog("CommonDialog1", "Nesticle Files (*.st?)|*.st?|NESten Files (*.ss?)|*.ss?");
    e.confirmWith(Confirmation::message("File Saved!"));
    e.stateLayouts(LayoutFamily::Nintendo);
    Frame f = e.frame("", "Lives");
    f.field("Text1", ab(20, 4));
    f.cheat("Check1", "All", {{ab(21, 5), 255}});
    return e.build();
}

int slot = 0; // the base the Kinds editor's "Slot" option counts from

// One control of each further kind.
EditorWindow* makeKinds(EditorDocument& document)
{
    EditorBuilder e(document, "Kinds", "Kinds");
    e.menuBarCommands("&Load", "&Save");
    e.confirmWith(Confirmation::message("File Saved!", "File Saved!"));
    e.messageOnCreation("Pick something!");
    Frame f = e.frame("", "Lives");
    f.field("Text1", 1, {.maxLength = 2});
    f.field("Text2", 2, {.offset = 1}, "Count");
    f.cheat("Check1", "Slot", Base{[] { return slot; }, {100, 200}}, {{1, 9}, {3, 8}});
    f.tickButton("Command1", "Refill", {"Check2", "Check3"});
    f.cheat("Check2", "Two", {{20, 2}});
    f.cheat("Check3", "Three", {{30, 3}});
    f.enableBox("Check4", "Enable", {"List1"}, Frame::Forget::Choices);
    f.list("List1", {{"Beam", 2}, {"Bomb", 11}}, codeAt(40));
    f.combo("Combo1", {{"Past", 0}, {"Future", 2}}, codeAt(50), {.mode = ListChoice::Mode::ShownText});
    return e.build();
}

} // namespace

class DocumentTest : public EditorTestCase {
    Q_OBJECT

public:
    DocumentTest() : EditorTestCase(makeSample) {}

private slots:
    void saveWithoutAPathDoesNothing()
    {
        TempStateFile file;
        invoke(window.get(), "Command2");
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());

        // A first Load that is cancelled leaves the path empty too.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(document.rememberedPath, QString());
        invoke(window.get(), "Command2");
        QVERIFY(refused(*prompter));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
    }

    void loadShowsTheByteAndSaveWritesItBack()
    {
        TempStateFile file;
        file.setAt(3, 42);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QCOMPARE(prompter->dialogs.back().filter, QString("Sample Files (*zs?)|*zs?"));
        QCOMPARE(textOf(window.get(), "Text1"), QString("42"));

        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.original()); // nothing touched: the file stays as it was
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());

        // The next dialog opens at the remembered file.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().start, file.path());
    }

    void savePerformsTheStepsInTheirOrder()
    {
        TempStateFile file(30);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        type(window.get(), "Text1", " 7 ");
        tick(window.get(), "Check1");
        tick(window.get(), "Check2");
        const std::vector<PlannedWrite> expected{{40, 77}, {3, 7}, {10, 1}, {11, 2}, {10, 3}};
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        prompter->answers.push_back(true); // Yes to lengthening the file
        invoke(window.get(), "Command2");
        QCOMPARE(prompter->questions.size(), 1);
        // What it means first; the numbers behind it in its details.
        QVERIFY2(prompter->questions[0].startsWith("\"" + file.path() + "\" does not look like a state of this game"),
                 qPrintable(prompter->questions[0]));
        QVERIFY(!prompter->questions[0].mid(file.path().size() + 2).contains("40"));
        QCOMPARE(prompter->details[0], "The file is 30 bytes long; this Save writes up to position 40.");
        // The later write to 10 stays; 40 lies past the end and extends the file with zeros.
        QCOMPARE(file.bytes(), file.originalWith(expected));
        QCOMPARE(file.bytes().size(), 40);
        QCOMPARE(file.at(10), quint8(3));
    }

    void aValueThatIsNotAByteSavesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("256") << "256";
        QTest::newRow("-1") << "-1";
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
    }
    void aValueThatIsNotAByteSavesNothing()
    {
        QFETCH(QString, text);
        TempStateFile file;
        loadFile(window.get(), *prompter, file.path(), "Command1");
        tick(window.get(), "Check2"); // planned before the field: still not written
        type(window.get(), "Text1", text);
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString()); // no confirmation
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told[0].title, QString("Varnolith"));
        QVERIFY(prompter->told[0].text.contains("\"Lives\""));
        if (!text.isEmpty())
            QVERIFY(prompter->told[0].text.contains(text));
        QVERIFY(prompter->told[0].text.contains("Nothing was saved"));
        QCOMPARE(textOf(window.get(), "Text1"), text); // the window keeps its contents
    }

    void cancelledLoadReadsTheSameFileAgain()
    {
        TempStateFile x(8, "x.zst");
        TempStateFile y(8, "y.zst");
        x.setAt(3, 11);
        y.setAt(3, 22);
        loadFile(window.get(), *prompter, x.path(), "Command1");
        type(window.get(), "Text1", "99");
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(document.rememberedPath, x.path());
        QCOMPARE(textOf(window.get(), "Text1"), QString("11")); // refreshed, the edit is lost

        // Load of X, then of Y: Save patches Y only.
        loadFile(window.get(), *prompter, y.path(), "Command1");
        type(window.get(), "Text1", "5");
        invoke(window.get(), "Command2");
        QCOMPARE(x.bytes(), x.original());
        QCOMPARE(y.at(3), quint8(5));
    }

    void otherChangesToTheFileSurviveASave()
    {
        TempStateFile file;
        loadFile(window.get(), *prompter, file.path(), "Command1");
        const quint8 atLoad = file.at(3);
        file.setAt(100, 1); // another program writes between Load and Save
        file.setAt(3, 8);
        invoke(window.get(), "Command2"); // No, the default answer: nothing written
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY(prompter->questions[0].contains("has changed since it was loaded"));
        QCOMPARE(file.at(3), quint8(8));
        prompter->answers.push_back(true);
        invoke(window.get(), "Command2"); // the field still shows the byte read at Load
        QCOMPARE(file.at(100), quint8(1));
        QCOMPARE(file.bytes(), file.originalWith({{3, atLoad}}));
    }

    void theLabelKeepsItsConfirmation()
    {
        TempStateFile file;
        loadFile(window.get(), *prompter, file.path(), "Command1");
        invoke(window.get(), "Command2");
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
    }

    void fileProblemsAreReported()
    {
        QTemporaryDir dir;
        // A file that vanished before Load reads nothing and says so; the path is remembered.
        loadFile(window.get(), *prompter, dir.filePath("gone.zst"), "Command1");
        QCOMPARE(document.rememberedPath, dir.filePath("gone.zst"));
        QCOMPARE(prompter->takeMessages().size(), 1);

        // A path that is a folder cannot be saved.
        loadFile(window.get(), *prompter, dir.path(), "Command1");
        prompter->told.clear();
        type(window.get(), "Text1", "1");
        invoke(window.get(), "Command2");
        const QStringList messages = prompter->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(QDir::toNativeSeparators(dir.path())));
        QVERIFY(messages[0].contains("Nothing was saved"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
    }

    // A Save never makes up a file, never waits on one that is not a regular file,
    // asks before lengthening a short one, and keeps a copy of the file as it was.
    void saveKeepsToTheFileThatWasLoaded()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath("pipe.zst");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        loadFile(window.get(), *prompter, pipe, "Command1"); // returns at once
        QVERIFY(refused(*prompter));

        TempStateFile gone(64);
        loadFile(window.get(), *prompter, gone.path(), "Command1");
        QVERIFY(QFile::remove(gone.path()));
        invoke(window.get(), "Command2");
        QVERIFY(!QFileInfo::exists(gone.path()));
        QCOMPARE(prompter->told.size(), size_t(1));
        QVERIFY(prompter->told[0].text.contains("no file was created"));
        prompter->told.clear();

        TempStateFile shortFile(30);
        loadFile(window.get(), *prompter, shortFile.path(), "Command1");
        tick(window.get(), "Check2"); // writes at 40
        invoke(window.get(), "Command2"); // No, the default answer
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY(prompter->questions[0].contains("Save anyway?"));
        QCOMPARE(shortFile.bytes(), shortFile.original());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(prompter->told.empty());

        // The backup holds the file before the first Save of the run, also after a second.
        TempStateFile file(64);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        tick(window.get(), "Check2", false);
        type(window.get(), "Text1", "9");
        invoke(window.get(), "Command2");
        type(window.get(), "Text1", "8");
        invoke(window.get(), "Command2");
        QCOMPARE(file.bytes(), file.originalWith({{3, 8}}));
        const std::vector<Backup> backups = backupsOf(file.path());
        QCOMPARE(backups.size(), size_t(1));
        QFile backup(backups.front().path);
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), file.original());
        QCOMPARE(prompter->questions.size(), 1); // a long enough file asks nothing
    }

    void aPositionPastTheEndShowsNothing()
    {
        TempStateFile file(2);
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QCOMPARE(textOf(window.get(), "Text1"), QString());
        QVERIFY(prompter->told.empty());
    }

    void layoutsFollowTheEndingOfTheLastLoad()
    {
        EditorDocument doc;
        std::unique_ptr<EditorWindow> w(makeTwoLayouts(doc));
        TempStateFile a(32, "game.ST3");
        TempStateFile b(32, "game.ss9");
        TempStateFile neither(32, "game.st0");
        a.setAt(20, 7);
        b.setAt(4, 9);

        loadFile(w.get(), *prompter, a.path());
        QCOMPARE(w->rememberedEnding(), QString("st3"));
        QCOMPARE(textOf(w.get(), "Text1"), QString("7"));
        tick(w.get(), "Check1");
        invoke(w.get(), "save");
        QCOMPARE(a.bytes(), a.originalWith({{20, 7}, {21, 255}}));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});

        loadFile(w.get(), *prompter, b.path());
        QCOMPARE(textOf(w.get(), "Text1"), QString("9"));
        invoke(w.get(), "save");
        QCOMPARE(b.bytes(), b.originalWith({{4, 9}, {5, 255}}));

        // An ending of neither list: nothing read, and Save writes and shows nothing.
        type(w.get(), "Text1", "3");
        loadFile(w.get(), *prompter, neither.path());
        QCOMPARE(doc.rememberedPath, neither.path());
        QCOMPARE(textOf(w.get(), "Text1"), QString("3"));
        prompter->told.clear();
        invoke(w.get(), "save");
        QCOMPARE(neither.bytes(), neither.original());
        QVERIFY(refused(*prompter));
    }

    void fieldsKeepWhatTheyRead()
    {
        EditorDocument doc;
        std::unique_ptr<EditorWindow> w(makeKinds(doc));
        QCOMPARE(prompter->takeMessages(), QStringList{"Pick something!"});
        TempStateFile file(8);
        file.setAt(1, 120);
        file.setAt(2, 5);
        loadFile(w.get(), *prompter, file.path());
        QCOMPARE(textOf(w.get(), "Text1"), QString("120")); // shown whole despite the limit of 2
        QCOMPARE(textOf(w.get(), "Text2"), QString("4"));   // the file holds the shown number plus one
        invoke(w.get(), "save");
        QCOMPARE(file.bytes(), file.original());
        QCOMPARE(prompter->told.back().title, QString("File Saved!"));

        type(w.get(), "Text1", "123"); // typing stops at two characters
        type(w.get(), "Text2", "99");
        QCOMPARE(textOf(w.get(), "Text1"), QString("12"));
        QCOMPARE(plannedWrites(w.get()), std::optional(Planned{{1, 12}, {2, 100}}));
    }

    void buttonsListsAndBases()
    {
        EditorDocument doc;
        std::unique_ptr<EditorWindow> w(makeKinds(doc));
        type(w.get(), "Text1", "0");
        type(w.get(), "Text2", "0");
        const Planned fields{{1, 0}, {2, 1}};
        QCOMPARE(plannedWrites(w.get()), std::optional(fields));

        // The refill button only ticks.
        invoke(w.get(), "Command1");
        QVERIFY(control<QCheckBox>(w.get(), "Check2")->isChecked());
        QVERIFY(control<QCheckBox>(w.get(), "Check3")->isChecked());
        tick(w.get(), "Check2", false);
        tick(w.get(), "Check3", false);

        // Positions counted from the base the window shows at Save.
        tick(w.get(), "Check1");
        slot = 200;
        QCOMPARE(plannedWrites(w.get()), std::optional(Planned{{1, 0}, {2, 1}, {201, 9}, {203, 8}}));
        tick(w.get(), "Check1", false);

        // The list starts disabled; a pick is written, and Enable forgets it.
        auto* list = control<QListWidget>(w.get(), "List1");
        QVERIFY(!list->isEnabled());
        tick(w.get(), "Check4");
        QVERIFY(list->isEnabled());
        list->setCurrentRow(1);
        QCOMPARE(plannedWrites(w.get()), std::optional(Planned{{1, 0}, {2, 1}, {40, 11}}));
        tick(w.get(), "Check4", false);
        QCOMPARE(plannedWrites(w.get()), std::optional(fields));
        tick(w.get(), "Check4");
        QCOMPARE(plannedWrites(w.get()), std::optional(fields));

        // A drop-down whose shown text picks the value, 0 included.
        auto* combo = control<QComboBox>(w.get(), "Combo1");
        QCOMPARE(combo->currentText(), QString());
        combo->setCurrentIndex(0);
        QCOMPARE(plannedWrites(w.get()), std::optional(Planned{{1, 0}, {2, 1}, {50, 0}}));
    }
};

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
