// Opening a state file from outside an editor: named on the command line, dropped
// on the main window, chosen again from the recent files.

#include "app/game_chooser.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "app/recent_files.h"
#include "core/child_window.h"
#include "core/editor_window.h"
#include "support/harness.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Answers "which game?" from a script and records what it was shown.
class ScriptedChooser final : public GameChooser {
public:
    // The chooser is registered for as long as this object lives; cleanup destroys it before the
    // prompter.
    ScriptedChooser() { setGameChooser(this); }
    ~ScriptedChooser() override { setGameChooser(nullptr); }

    // The game chosen (key, part); an empty key cancels.
    QString key;
    // The part of the game to choose, passed to findGame together with key.
    int part = 1;

    // What the last call to choose was given.
    int asked = 0;
    QString path;
    std::vector<Game> games;
    QString hint;

    std::optional<Game> choose(QWidget*, const QString& file, const std::vector<Game>& shown,
                               const QString& said) override
    {
        ++asked;
        path = file;
        games = shown;
        hint = said;
        // An empty key means Cancel; otherwise the game found for key and part is returned.
        return key.isEmpty() ? std::nullopt : findGame(key, part);
    }
};

// A state file whose content starts with `mark`.
std::unique_ptr<TempStateFile> stateFile(const QString& name, const QByteArray& mark)
{
    // 12000 bytes with the mark written over their start; opening with ReadWrite keeps the length,
    // and the run stops if the mark cannot be written.
    auto file = std::make_unique<TempStateFile>(12000, name);
    QFile out(file->path());
    if (!out.open(QIODevice::ReadWrite) || out.write(mark) != mark.size())
        qFatal("cannot mark %s", qPrintable(file->path()));
    return file;
}

QString byteText(const TempStateFile& file, int position)
{
    // The byte at that position as a decimal number, for comparison with the text of an editor
    // field.
    return QString::number(file.at(position));
}

} // namespace

namespace QTest {
// Lets QCOMPARE print a RecentFile as "key/part path"; QTest frees the returned string with
// delete[], so it is allocated by qstrdup.
template <>
inline char* toString(const RecentFile& file)
{
    return qstrdup(qPrintable(QStringLiteral("%1/%2 %3").arg(file.key).arg(file.part).arg(file.path)));
}
}

class OpenFileTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<ScriptedChooser> chooser;
    std::unique_ptr<MainWindow> main;

    // The program as a new run starts it: the main window shown, nothing else.
    void start()
    {
        // The old main window is destroyed before the new one is made; the recent files of a test
        // still show up in the new window.
        main.reset();
        main = std::make_unique<MainWindow>();
        main->show();
    }

    EditorWindow* editor(const QString& key) const
    {
        // Null if the key has no window or the window is not an editor.
        return qobject_cast<EditorWindow*>(main->navigator().window(key));
    }

    // The part's file is loaded, and only that part has it.
    void verifyLoaded(const QString& key, int part, const QString& path)
    {
        EditorWindow* window = editor(key);
        QVERIFY2(window && window->isVisible(), qPrintable(key));
        QVERIFY(!main->isVisible());
        QCOMPARE(window->dialogFileName(), path);
        // 3 - part is the other part: 1 becomes 2, and 2 becomes 1.
        if (key == "st12") { // one file; the Load of a game chooses its table
            QCOMPARE(window->saveLayout(part).has_value(), true);
            QCOMPARE(window->saveLayout(3 - part).has_value(), false);
        } else {
            // For any other window, only the loaded part remembers the path; every other part
            // remembers none.
            for (int p = 1; p <= window->routines(); ++p)
                QCOMPARE(window->document(p).rememberedPath, p == part ? path : QString());
        }
    }

private slots:
    void init()
    {
        // Clears stored settings, so the recent list starts empty in every test.
        openSettings()->clear();
        prompter = std::make_unique<ScriptedPrompter>();
        chooser = std::make_unique<ScriptedChooser>();
        start();
    }
    void cleanup()
    {
        main.reset();
        chooser.reset();
        prompter.reset();
    }

    // The game chosen opens with the file loaded by the Load of its part; the
    // games of the console the content shows come first.
    void aFileOnTheCommandLineOpensInTheChosenEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("part");
        // The key of the first game the chooser must list.
        QTest::addColumn<QString>("firstShown");
        // When the field is empty, no byte of the file is checked.
        QTest::addColumn<QString>("field"); // a box that shows a byte of the file
        QTest::addColumn<int>("position");
        QTest::newRow("ZSNES state, MegaMan X") << "game.zs1" << QByteArray("ZSNES Save State File V0.6\x1a")
                                                << "mmx" << 1 << "bob" << "Text1" << 11156;
        QTest::newRow("no mark, Super Turrican 2") << "st.zs2" << QByteArray() << "st12" << 2 << "bob" << "Text2"
                                                   << 9563;
        QTest::newRow("Gokuden 2, the window's second half") << "g2.zs1" << QByteArray() << "dbzg1" << 2 << "bob"
                                                             << QString() << 0;
        QTest::newRow("GST content, Sonic") << "game.gs0" << QByteArray("GST\x40\xe0") << "son13" << 1 << "mmtww"
                                            << QString() << 0;
        QTest::newRow("SNSS content, MegaMan 2") << "mm2.sta" << QByteArray("SNSS") << "mm2" << 1 << "dbzapts"
                                                 << QString() << 0;
    }
    void aFileOnTheCommandLineOpensInTheChosenEditor()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, mark);
        QFETCH(QString, key);
        QFETCH(int, part);
        QFETCH(QString, firstShown);
        QFETCH(QString, field);
        QFETCH(int, position);
        const auto file = stateFile(name, mark);
        const QByteArray contents = file->bytes();
        chooser->key = key;
        chooser->part = part;

        // As main() names it: relative to the folder the program started in.
        const QString before = QDir::currentPath();
        QDir::setCurrent(QFileInfo(file->path()).absolutePath());
        main->openStateFile(name);
        QDir::setCurrent(before);

        QCOMPARE(chooser->asked, 1);
        // The chooser receives the absolute path, not the relative name given.
        QCOMPARE(chooser->path, file->path());
        QCOMPARE(chooser->games.size(), editableGames().size());
        QCOMPARE(chooser->games.front().key, firstShown);
        // Gokuden 2 is a game of its own there, in the window of Gokuden 1.
        QVERIFY(std::find(chooser->games.begin(), chooser->games.end(), *findGame("dbzg1", 2))
                != chooser->games.end());
        verifyLoaded(key, part, file->path());
        if (!field.isEmpty())
            QCOMPARE(textOf(editor(key), field), byteText(*file, position));
        // Opening the file does not change its bytes.
        QCOMPARE(file->bytes(), contents);
        // The opened file goes to the front of the recent list, with the chosen key and part.
        QCOMPARE(main->recentFiles().list().front(), (RecentFile{key, part, file->path()}));
        QVERIFY(prompter->told.empty());
    }

    void cancelOpensNothing()
    {
        // With no key set, the chooser cancels.
        const auto file = stateFile("game.zs1", {});
        main->openStateFile(file->path());
        QCOMPARE(chooser->asked, 1);
        QVERIFY(main->isVisible());
        // No editable game has a window after Cancel.
        for (const Game& game : editableGames())
            QVERIFY(!main->navigator().window(game.key));
        QVERIFY(main->recentFiles().list().empty());
    }

    // What cannot be a state file is said, and nothing is asked.
    void whatCannotBeOpenedIsSaid_data()
    {
        // An empty name leaves only the temporary folder itself.
        QTest::addColumn<QString>("inside"); // the path inside a temporary folder
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << "gone.zs1" << "does not exist";
        QTest::newRow("folder") << "" << "folder";
    }
    void whatCannotBeOpenedIsSaid()
    {
        QFETCH(QString, inside);
        QFETCH(QString, says);
        QTemporaryDir dir;
        // A game is set so that asking would open an editor; the test checks that nobody is asked.
        chooser->key = "mmx";
        main->openStateFile(dir.filePath(inside));
        QCOMPARE(chooser->asked, 0);
        QCOMPARE(prompter->told.size(), size_t(1));
        QCOMPARE(prompter->told.front().tone, Prompter::Tone::Warning);
        QVERIFY2(prompter->told.front().text.contains("Could not open"), qPrintable(prompter->told.front().text));
        QVERIFY2(prompter->told.front().text.contains(says), qPrintable(prompter->told.front().text));
        QVERIFY(main->isVisible());
    }

    void aDroppedFileOpens()
    {
        const auto file = stateFile("game.zs1", {});
        chooser->key = "mmx";

        QMimeData web;
        web.setUrls({QUrl("https://example.org/game.zs1")});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        // Acceptance is cleared first, so only the window's own handler can set it.
        refused.setAccepted(false);
        QCoreApplication::sendEvent(main.get(), &refused);
        QVERIFY(!refused.isAccepted()); // not a local file

        QMimeData local;
        local.setUrls({QUrl::fromLocalFile(file->path())});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(main.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(chooser->asked, 1); // once the drop is over
        verifyLoaded("mmx", 1, file->path());
        QCOMPARE(textOf(editor("mmx"), "Text1"), byteText(*file, 11156));
    }

    // A Load records its game and file, also in the second part of a two-game
    // window; a new run opens the file again in that part.
    void openRecentOpensTheSameGameAgain_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("load");
        QTest::addColumn<int>("part");
        QTest::newRow("MegaMan X") << "mmx" << "Command1" << 1;
        // Loading through Command3 records part 2 of dbzg1.
        QTest::newRow("Gokuden 2") << "dbzg1" << "Command3" << 2;
        // st12 has its own Load button for each part: load1 and load2.
        QTest::newRow("Super Turrican 2") << "st12" << "load2" << 2;
        QTest::newRow("Super Turrican 1") << "st12" << "load1" << 1;
    }
    void openRecentOpensTheSameGameAgain()
    {
        QFETCH(QString, key);
        QFETCH(QString, load);
        QFETCH(int, part);
        const auto older = stateFile("older.zs1", {});
        const auto file = stateFile("game.zs1", {});
        // An older entry is listed first, so the new Load must push in ahead of it.
        main->recentFiles().add({"mmx", 1, older->path()});
        invoke(main.get(), key);
        loadFile(editor(key), *prompter, file->path(), load);
        // The editor returns to the main window before the list is read.
        editor(key)->returnToMain();
        QCOMPARE(main->recentFiles().list(),
                 (std::vector<RecentFile>{{key, part, file->path()}, {"mmx", 1, older->path()}}));

        // A new run: the recent entries must come back in the new main window.
        start();
        auto* item = main->findChild<QAction*>("recent1");
        QVERIFY(item);
        // The & puts the mnemonic on the digit; the text shows the file's name and the label of
        // the game.
        QCOMPARE(item->text(), "&1  game.zs1 (" + findGame(key, part)->label + ")");
        // The tooltip shows the full path in the platform's separators.
        QCOMPARE(QDir::fromNativeSeparators(item->toolTip()), file->path());
        invoke(main.get(), "recent1");
        verifyLoaded(key, part, file->path());
        QVERIFY(prompter->told.empty());
    }

    void aMissingRecentFileIsSaidAndRemoved()
    {
        auto gone = stateFile("gone.zs1", {});
        const QString path = gone->path();
        const auto kept = stateFile("kept.zs1", {});
        main->recentFiles().add({"mmx", 1, kept->path()});
        main->recentFiles().add({"ct", 1, path});
        // gone is dropped after its path is listed, so recent1, the newest entry (ct), names a
        // file that is expected to be missing.
        gone.reset();

        invoke(main.get(), "recent1");
        QVERIFY(!main->navigator().window("ct"));
        QVERIFY(main->isVisible());
        // Exactly one message is given, naming the path and saying the entry was removed.
        const QStringList said = prompter->takeMessages();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().contains(QDir::toNativeSeparators(path)) && said.front().contains("removed"),
                 qPrintable(said.front()));
        QCOMPARE(main->recentFiles().list(), (std::vector<RecentFile>{{"mmx", 1, kept->path()}}));
        QCOMPARE(main->findChild<QAction*>("recent1")->toolTip(), QDir::toNativeSeparators(kept->path()));
        // Only one entry is left, so there is no second menu item.
        QVERIFY(!main->findChild<QAction*>("recent2"));

        invoke(main.get(), "clearRecent");
        QVERIFY(main->recentFiles().list().empty());
        QVERIFY(!main->findChild<QAction*>("recent1"));
        // With the list empty, the noRecent placeholder and Clear Recent are both disabled.
        QVERIFY(!main->findChild<QAction*>("noRecent")->isEnabled());
        QVERIFY(!main->findChild<QAction*>("clearRecent")->isEnabled());
    }

    // Ten pairs at most, newest first, each pair once.
    void theListKeepsTheTenNewest()
    {
        // After 12 adds the list is 12 down to 3; re-adding mmx/5 moves it to the front, and ct/5
        // is a different pair, so it is added and 3 falls off: ct/5, mmx/5, 12, 11, 10, 9, 8, 7,
        // 6, 4.
        RecentFiles& recent = main->recentFiles();
        for (int i = 1; i <= 12; ++i)
            recent.add({"mmx", 1, QStringLiteral("/states/%1.zs1").arg(i)});
        recent.add({"mmx", 1, "/states/5.zs1"});
        recent.add({"ct", 1, "/states/5.zs1"});
        std::vector<RecentFile> expected{{"ct", 1, "/states/5.zs1"}, {"mmx", 1, "/states/5.zs1"}};
        for (int i : {12, 11, 10, 9, 8, 7, 6, 4})
            expected.push_back({"mmx", 1, QStringLiteral("/states/%1.zs1").arg(i)});
        QCOMPARE(recent.list(), expected);
        // Ten file items plus a separator and Clear Recent make 12.
        QCOMPARE(main->findChild<QMenu*>("recent")->actions().size(), 10 + 2); // a separator, Clear Recent
        // The tenth item puts its mnemonic on the 0 of 10; it is 4.zs1 of mmx.
        QCOMPARE(main->findChild<QAction*>("recent10")->text(), QString("1&0  4.zs1 (MegaMan X)"));
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot, with init and cleanup around
// each one.
QTEST_MAIN(OpenFileTest)
#include "open_file_test.moc"
