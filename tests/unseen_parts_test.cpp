// What a window holds without showing it: file dialogs that no command uses,
// and tick boxes that only a button ticks, which the Save that writes them
// unticks again.

#include "core/editor_builder.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QLabel>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Load uses the second of two dialogs; a hidden refill is written last.
EditorWindow* makeSample(EditorDocument& document)
{
    // Each call below adds a part in order, and the test expects fileDialogs() to list the three
    // dialogs in that same order, so moving a declaration changes what the first test compares
    // against.
    EditorBuilder e(document, "Sample", "Sample");
    // A dialog added with extraDialog is listed by fileDialogs() but never opened: Load shows only
    // CommonDialog2.
    e.extraDialog("CommonDialog1", "Other Files (*.zs?)|*.zs?");
    // This is the dialog the Load button opens, and the test checks both its name and this filter
    // when it appears.
    e.dialog("CommonDialog2", "Sample Files (*.zs?)|*.zs?");
    // Declared with only a name; the expected list pairs it with no filter text.
    e.extraDialog("CommonDialog3");
    // After a successful Save, Label1 reads "File Saved!"; a refused Save leaves it alone and a
    // message is shown instead.
    e.confirmWith(Confirmation::label("Label1"));
    Frame f = e.frame("", "Lives");
    // Text1 is tied to position 3, so once a file is loaded the plan always includes {3, value in
    // the field}, even when no box is ticked.
    f.field("Text1", 3);
    // Ticking Check1 adds the write {10, 1} after the field's write.
    f.cheat("Check1", "Visible", {{10, 1}});
    // Command1 only ticks Check2 and writes nothing itself; the next successful Save clears the
    // tick again.
    f.tickButton("Command1", "Refill", {"Check2"});
    f.loadButton("Command2", "Load");
    f.saveButton("Command3", "Save");
    f.label("Label1");
    // Declared after the frame, so its two writes come last in the plan, after Text1 and Check1.
    e.hiddenCheat("Check2", "Check2", {{20, 28}, {21, 29}});
    return e.build();
}

} // namespace

class UnseenPartsTest : public EditorTestCase {
    Q_OBJECT
public:
    // The second argument is the size of the sample file, as fileSize is in the Villgust test; 64
    // bytes covers position 21, the highest one written here.
    UnseenPartsTest() : EditorTestCase(makeSample, 64) {}

private slots:
    void dialogsNoCommandUsesHaveTheirNames()
    {
        const std::vector<FileDialogDeclaration> expected{{"CommonDialog1", "Other Files (*.zs?)|*.zs?"},
                                                          {"CommonDialog2", "Sample Files (*.zs?)|*.zs?"},
                                                          {"CommonDialog3", ""}};
        QVERIFY(window->fileDialogs() == expected);
        QCOMPARE(window->loadDialogName(), QString("CommonDialog2"));
        window->show();
        // Showing the window opens no dialog, including the two extra ones.
        QVERIFY(prompter->dialogs.empty()); // nothing shows by itself
        loadFile(window.get(), *prompter, file->path(), "Command2");
        QCOMPARE(prompter->dialogs.size(), size_t(1));
        QCOMPARE(prompter->dialogs[0].dialogName, QString("CommonDialog2"));
        QCOMPARE(prompter->dialogs[0].filter, QString("Sample Files (*.zs?)|*.zs?"));
    }

    void aHiddenOptionIsWrittenByTheNextSaveOnly()
    {
        window->show();
        auto* hidden = control<QCheckBox>(window.get(), "Check2");
        QVERIFY(hidden);
        QVERIFY(!hidden->isVisible());
        QVERIFY(!hidden->isChecked());
        loadFile(window.get(), *prompter, file->path(), "Command2");
        // Kept so the later plans can expect Text1 to write back the value it was loaded with.
        const quint8 lives = file->at(3);
        // The plan still holds {3, lives}, but writing the loaded value back leaves every byte
        // equal to the original.
        invoke(window.get(), "Command3"); // nothing asked for: nothing changes
        QCOMPARE(file->bytes(), file->original());

        invoke(window.get(), "Command1");
        QVERIFY(hidden->isChecked());
        QVERIFY(!hidden->isVisible());
        tick(window.get(), "Check1");
        // The order is field, visible box, hidden box: {3}, {10}, {20}, {21}.
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{3, lives}, {10, 1}, {20, 28}, {21, 29}}));
        invoke(window.get(), "Command3");
        QCOMPARE(file->bytes(), file->originalWith({{10, 1}, {20, 28}, {21, 29}}));
        // Written once: the next Save writes the visible option only.
        QVERIFY(!hidden->isChecked());
        QVERIFY(control<QCheckBox>(window.get(), "Check1")->isChecked());
        // The hidden writes have gone from the plan because Check2 is no longer ticked.
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{3, lives}, {10, 1}}));
    }

    void aSaveThatWritesNothingKeepsTheHiddenOption()
    {
        loadFile(window.get(), *prompter, file->path(), "Command2");
        invoke(window.get(), "Command1");
        // The field does not accept this value, so the next Save writes nothing and shows one
        // message.
        type(window.get(), "Text1", "256");
        invoke(window.get(), "Command3");
        QCOMPARE(file->bytes(), file->original());
        QCOMPARE(prompter->takeMessages().size(), 1);
        // A refused Save keeps the hidden tick, so the next good Save still writes it.
        QVERIFY(control<QCheckBox>(window.get(), "Check2")->isChecked());

        type(window.get(), "Text1", "7");
        invoke(window.get(), "Command3");
        // Position 3 now holds 7, and the hidden option is written along with it on this first
        // successful Save.
        QCOMPARE(file->bytes(), file->originalWith({{3, 7}, {20, 28}, {21, 29}}));
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(!control<QCheckBox>(window.get(), "Check2")->isChecked());
    }
};

// QTEST_MAIN builds the Qt application and runs each private slot once, in the order declared.
QTEST_MAIN(UnseenPartsTest)
#include "unseen_parts_test.moc"
