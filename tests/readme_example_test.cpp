// The example of the README's "Adding an editor", compiled and driven. The README
// shows the lines between the two markers exactly; the test checks that too.

// README example begins
#include "core/editor_builder.h"

namespace varnolith::editors {

// Example Quest (ZSNES): two tick boxes, and the level, which is read and written back.
EditorWindow* makeExampleQuest(EditorDocument& document)
{
    EditorBuilder e(document, "FormExample", "Example Quest");
    e.fileMenu();                                     // File > Load, Save, Exit
    e.dialog("CommonDialog1", "ZSNES Files (*zs?)|*zs?");
    e.positionsOf(ClassicFormat::Zsnes);              // positions of ZSNES files
    e.confirmWith(Confirmation::message("File Saved!"));
    Frame options = e.frame("Frame1", "Options");
    options.cheat("Check1", "9999 Lives", {{1200, 15}, {1201, 39}});  // 9999, low byte first
    options.cheat("Check2", "99 Coins", {{1300, 153}});               // 99 in BCD
    options.field("Text1", 1400, {.maxLength = 3}, "Level");
    return e.build();
}

}
// README example ends

#include "support/harness.h"

#include <QFile>

using namespace varnolith;
using namespace varnolith::testing;

class ReadmeExampleTest : public EditorTestCase {
    Q_OBJECT
public:
    ReadmeExampleTest() : EditorTestCase(editors::makeExampleQuest, 2000) {}

private slots:
    void opensLoadsAndSaves()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->objectName(), QString("FormExample"));
        QCOMPARE(window->windowTitle(), QString("Example Quest"));

        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(textOf(window.get(), "Text1"), QString::number(file->at(1400)));
        tick(window.get(), "Check1");
        tick(window.get(), "Check2");
        type(window.get(), "Text1", "42");
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith({{1200, 15}, {1201, 39}, {1300, 153}, {1400, 42}}));
        QCOMPARE(prompter->takeMessages(), QStringList{"File Saved!"});
    }

    void theReadmeShowsThisExample()
    {
        QFile self(QStringLiteral(VARNOLITH_SOURCE_DIR "/tests/readme_example_test.cpp"));
        QFile readme(QStringLiteral(VARNOLITH_SOURCE_DIR "/README.md"));
        QVERIFY(self.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString source = QString::fromUtf8(self.readAll());
        const QString begins = QStringLiteral("// README example begins\n"), ends = QStringLiteral("// README example ends");
        const qsizetype from = source.indexOf(begins) + begins.size();
        const QString example = source.mid(from, source.indexOf(ends, from) - from);
        QVERIFY(example.contains("makeExampleQuest"));
        QVERIFY2(QString::fromUtf8(readme.readAll()).contains("```cpp\n" + example + "```\n"),
                 "the README's \"Adding an editor\" shows another example than tests/readme_example_test.cpp");
    }
};

QTEST_MAIN(ReadmeExampleTest)
#include "readme_example_test.moc"
