// Messages an editor shows of its own accord: a message when a tick box becomes
// ticked, and a confirmation shown while the saved file is still open. Also the
// fixed picture a window may carry.

#include "core/editor_builder.h"
#include "core/state_file.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Whether this process holds `path` open now; nothing where the system does not say.
std::optional<bool> heldOpen(const QString& path)
{
    // /proc/self/fd holds one symbolic link per descriptor this process has open. Where that
    // directory does not exist, the answer is unknown.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    if (!descriptors.exists())
        return std::nullopt;
    // The canonical path is used so it can equal the resolved, absolute targets of the descriptor
    // links.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    // System entries are included and . and .. are skipped, so every descriptor link is examined.
    for (const QFileInfo& fd : descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == wanted)
            return true;
    return false;
}

// Answers nothing; notes, for every message, the file's bytes and whether it is open.
class Watcher final : public Prompter {
public:
    // Installs itself as the prompter when built and clears it when destroyed, so it must outlive
    // every prompt the test triggers.
    explicit Watcher(QString path) : path_(std::move(path)) { setPrompter(this); }
    ~Watcher() override { setPrompter(nullptr); }

    struct Seen {
        QString text;
        QByteArray bytes;
        std::optional<bool> open;
    };
    std::vector<Seen> seen;
    // Paths handed out by chooseFile in order; an empty queue acts as a cancelled dialog.
    std::deque<QString> files;

    std::optional<QString> chooseFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        if (files.empty())
            return std::nullopt;
        QString f = files.front();
        files.pop_front();
        return f;
    }
    void tell(QWidget*, const QString&, const QString& text, Tone) override
    {
        QByteArray bytes;
        {
            // The file is read inside its own scope so this QFile is closed before heldOpen looks.
            // Otherwise the check would find the Watcher's own handle.
            QFile file(path_);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        seen.push_back({text, bytes, heldOpen(path_)});
    }
    // Every question is answered no.
    bool ask(QWidget*, const QString&, const QString&, bool) override { return false; }

private:
    QString path_;
};

// Builds a small editor: Check1 writes 30 at 3 and 50 at 5, Check2 writes 40 at 4, plus a 131x65
// picture and a message tied to ticking Check2. `confirmation` chooses how the Save's message is
// shown.
EditorWindow* makeSample(EditorDocument& document, const Confirmation& confirmation)
{
    EditorBuilder e(document, "Form99", "Sample");
    e.menuBarCommands("Load", "Save", "Exit");
    e.dialog("CommonDialog1", "All (*)|*");
    e.confirmWith(confirmation);
    Frame options = e.frame("Frame1", "");
    options.cheat("Check1", "One", {{3, 30}, {5, 50}});
    options.cheat("Check2", "Two", {{4, 40}});
    options.picture("Picture1", QSize(131, 65), "Credits");
    e.messageWhenTicked("Check2", "Mind the second option");
    return e.build();
}

} // namespace

class MessagesTest : public QObject {
    Q_OBJECT
private slots:
    void aSaveRunsItsHookOnceEverythingIsWrittenAndBeforeClosing()
    {
        TempStateFile temp(16);
        QByteArray seen;
        std::optional<bool> open;
        int calls = 0;
        // The hook records the file's content and whether it is open at the moment it runs;
        // `calls` shows it runs once.
        const auto outcome = replaceStateFile(temp.path(), temp.original(), temp.originalWith({{2, 9}, {20, 7}}), [&] {
            ++calls;
            seen = temp.bytes();
            open = heldOpen(temp.path());
        }).outcome;
        QCOMPARE(outcome, WriteOutcome::Written);
        QCOMPARE(calls, 1);
        QCOMPARE(seen, temp.originalWith({{2, 9}, {20, 7}}));
        // The open check is skipped where heldOpen cannot tell.
        if (open)
            QVERIFY(*open);
        const auto afterwards = heldOpen(temp.path());
        if (afterwards)
            QVERIFY(!*afterwards);

        // A file that cannot be opened: no hook.
        QVERIFY(replaceStateFile(QDir::tempPath(), {}, "x", [&] { ++calls; }).outcome == WriteOutcome::Untouched);
        QCOMPARE(calls, 1);
    }

    void confirmationWhileOpen_data()
    {
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("after closing") << false;
        QTest::newRow("while open") << true;
    }
    void confirmationWhileOpen()
    {
        QFETCH(bool, whileOpen);
        TempStateFile temp(16);
        Watcher watcher(temp.path());
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(makeSample(
            document, whileOpen ? Confirmation::messageWhileOpen("!File Saved!") : Confirmation::message("!File Saved!")));
        watcher.files.push_back(temp.path());
        invoke(window.get(), "load");
        // Ticking Check1 makes the Save write 30 at 3 and 50 at 5.
        tick(window.get(), "Check1");
        invoke(window.get(), "save");

        QCOMPARE(watcher.seen.size(), size_t(1));
        QCOMPARE(watcher.seen[0].text, QString("!File Saved!"));
        // Every byte is in the file when the message shows, in both styles.
        QCOMPARE(watcher.seen[0].bytes, temp.originalWith({{3, 30}, {5, 50}}));
        // Where descriptors can be inspected, the file must be open when the message shows exactly
        // in the while-open style.
        if (watcher.seen[0].open)
            QCOMPARE(*watcher.seen[0].open, whileOpen);
        QCOMPARE(temp.bytes(), temp.originalWith({{3, 30}, {5, 50}}));
    }

    void aTickBoxTellsItsMessageWhenTicked()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(makeSample(document, Confirmation::message("File Saved!")));
        // Check1 has no message of its own, so ticking it tells nothing.
        tick(window.get(), "Check1"); // a box without a message
        QVERIFY(prompter.told.empty());
        tick(window.get(), "Check2");
        QCOMPARE(prompter.told.size(), size_t(1));
        QCOMPARE(prompter.told[0].text, QString("Mind the second option"));
        QCOMPARE(prompter.told[0].title, QString("Varnolith"));
        QCOMPARE(prompter.told[0].tone, Prompter::Tone::Plain);
        QVERIFY(control<QCheckBox>(window.get(), "Check2")->isChecked());
        QVERIFY(control<QCheckBox>(window.get(), "Check1")->isChecked());
        // Passing false unticks, and no message is told.
        tick(window.get(), "Check2", false); // unticking says nothing
        QCOMPARE(prompter.told.size(), size_t(1));
        prompter.told.clear();
        window->show();
        // Check2 was unticked just before, so this click on the shown window ticks it again and
        // its message is told a second time.
        clickBox(window.get(), "Check2");
        QCOMPARE(prompter.takeMessages(), QStringList{"Mind the second option"});
    }

    void aPictureHasItsSize()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(makeSample(document, Confirmation::message("File Saved!")));
        auto* picture = control<QLabel>(window.get(), "Picture1");
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(131, 65));
        // Both the label and its pixmap must be 131x65.
        QCOMPARE(picture->pixmap().size(), QSize(131, 65));
    }
};

QTEST_MAIN(MessagesTest)
#include "messages_test.moc"
