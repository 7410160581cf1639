// Hidden holders: bytes a Load reads and a Save writes elsewhere, in no control
// the user sees. A window that has read nothing since it was made writes nothing.
// Also the drawn pictures of a frame.

#include "core/editor_builder.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QLabel>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Two holders filled from 10 and 11; "Copy" writes 1 at 20, then the byte from 11
// at 21 and the byte from 10 at 22. "Other" is an ordinary option declared before it.
EditorWindow* makeCopier(EditorDocument& document)
{
    EditorBuilder e(document, "FormT", "Copier");
    e.dialog("CommonDialog1", "Files (*)|*");
    e.confirmWith(Confirmation::label("Label1"));
    HiddenHolder* first = e.holder("Text1", 10);
    HiddenHolder* second = e.holder("Text2", 11);
    Frame options = e.frame("Frame1", "Options");
    options.cheat("Check1", "Other", {{5, 9}});
    options.cheat("Check2", "Copy", {{20, 1}}, {{21, second}, {22, first}});
    options.picture("Picture1", QSize(40, 20), "B");
    Frame controls = e.frame("Frame2", "Controls");
    controls.loadButton("Command1", "Load");
    controls.saveButton("Command2", "Save");
    controls.label("Label1");
    return e.build();
}

} // namespace

class HiddenHolderTest : public EditorTestCase {
    Q_OBJECT

public:
    HiddenHolderTest() : EditorTestCase(makeCopier) {}

private slots:
    void heldBytesAreCopiedAtSave_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<std::optional<Planned>>("expected");
        QTest::newRow("loaded, copy") << 64 << true << QStringList{"Check2"}
                                      << std::optional(Planned{{20, 1}, {21, 34}, {22, 12}});
        QTest::newRow("loaded, both in declared order") << 64 << true << QStringList{"Check2", "Check1"}
                                                        << std::optional(Planned{{5, 9}, {20, 1}, {21, 34}, {22, 12}});
        QTest::newRow("loaded, copy unticked") << 64 << true << QStringList{"Check1"}
                                               << std::optional(Planned{{5, 9}});
        QTest::newRow("never loaded, copy unticked") << 64 << false << QStringList{"Check1"}
                                                     << std::optional(Planned{{5, 9}});
        // Nothing read: the whole Save stops, also the option before it.
        QTest::newRow("never loaded, copy") << 64 << false << QStringList{"Check1", "Check2"}
                                            << std::optional<Planned>();
        // Position 11 lies past the end: there is nothing to carry.
        QTest::newRow("file too short") << 10 << true << QStringList{"Check2"} << std::optional<Planned>();
    }
    void heldBytesAreCopiedAtSave()
    {
        QFETCH(int, fileSize);
        QFETCH(bool, loaded);
        QFETCH(QStringList, boxes);
        QFETCH(std::optional<Planned>, expected);
        TempStateFile file(fileSize);
        if (fileSize > 10)
            file.setAt(11, 34);
        file.setAt(10, 12);
        const QByteArray before = file.bytes();
        if (loaded)
            loadFile(window.get(), *prompter, file.path(), "Command1");
        else
            document.rememberedPath = file.path(); // a file chosen before the window was last closed
        QCOMPARE(file.bytes(), before); // the holders only read
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), expected);
        invoke(window.get(), "Command2");
        if (expected) {
            QByteArray after = before;
            for (const PlannedWrite& w : *expected) {
                if (after.size() < w.position)
                    after.resize(w.position, 0);
                after[w.position - 1] = char(w.value);
            }
            QCOMPARE(file.bytes(), after);
            QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
            QVERIFY(prompter->told.empty());
        } else {
            QCOMPARE(file.bytes(), before);
            QCOMPARE(textOf(window.get(), "Label1"), QString());
            const QStringList messages = prompter->takeMessages();
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages[0].contains("\"Copy\""));
            QVERIFY(messages[0].contains("Nothing was saved"));
        }
    }

    // A later Load carries the new file's bytes; a reopened window carries none.
    void aLaterLoadRefreshesAndAReopenedWindowForgets()
    {
        TempStateFile a(64), b(64);
        a.setAt(10, 1);
        a.setAt(11, 2);
        b.setAt(10, 3);
        b.setAt(11, 4);
        loadFile(window.get(), *prompter, a.path(), "Command1");
        loadFile(window.get(), *prompter, b.path(), "Command1");
        tick(window.get(), "Check2");
        QCOMPARE(plannedWrites(window.get()), std::optional(Planned{{20, 1}, {21, 4}, {22, 3}}));

        window.reset(makeCopier(document)); // the close box, then the catalogue again
        QCOMPARE(document.rememberedPath, b.path());
        tick(window.get(), "Check2");
        QCOMPARE(plannedWrites(window.get()), std::nullopt);
    }

    void holdersDeclareTheirWritesWithoutAValue()
    {
        auto* copy = window->step<CheatOption>("Check2");
        QVERIFY(copy);
        QCOMPARE(copy->declaredWrites().size(), size_t(3));
        QCOMPARE(copy->declaredWrites()[1].position, Place(21));
        QCOMPARE(copy->declaredWrites()[1].value, -1);
        QVERIFY(window->step<HiddenHolder>("Text1"));
        QVERIFY(window->step<HiddenHolder>("Text1")->declaredWrites().empty());
        QVERIFY(!window->findChild<QWidget*>("Text1")); // no control at all
    }

    void picturesHaveTheirSize()
    {
        auto* picture = control<QLabel>(window.get(), "Picture1");
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(40, 20));
        QCOMPARE(picture->pixmap().size(), QSize(40, 20));
    }
};

QTEST_MAIN(HiddenHolderTest)
#include "hidden_holder_test.moc"
