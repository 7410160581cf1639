// What a new player runs into: a wrong file given to the program, a state whose
// name says its game, F1 and Ctrl+Q in whatever window is in front, and fields a
// screen reader names.

#include "app/catalogue.h"
#include "app/game_chooser.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "core/editor_window.h"
#include "support/harness.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Answers "which game?" with Cancel, and counts the questions.
class CountingChooser final : public GameChooser {
public:
    // The chooser is registered for as long as this object lives, which is the body of one test;
    // the destructor clears the registration again.
    CountingChooser() { setGameChooser(this); }
    ~CountingChooser() override { setGameChooser(nullptr); }

    // Counts the calls to choose; games holds the list shown on the last call.
    int asked = 0;
    std::vector<Game> games;

    // Returning no game is the same as the user pressing Cancel.
    std::optional<Game> choose(QWidget*, const QString&, const std::vector<Game>& shown, const QString&) override
    {
        ++asked;
        games = shown;
        return std::nullopt;
    }
};

// A little-endian 32-bit number, as a BMP header holds its size.
QByteArray le32(quint32 n)
{
    // Byte i holds bits 8i to 8i+7. For example, 200 gives the bytes c8 00 00 00.
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((n >> (8 * i)) & 0xFF);
    return bytes;
}

// Encodes a 16×16 red image in memory, so the PNG row gets real PNG bytes and not a hand-made
// header.
QByteArray png()
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The first 512 bytes of a tar archive of one file, "notes.txt".
QByteArray tarHeader()
{
    // Only the name field at offset 0 and the ustar magic at 257 are filled in, where the POSIX
    // tar format puts them; every other byte stays zero.
    QByteArray header(512, '\0');
    header.replace(0, 9, "notes.txt");
    header.replace(257, 6, QByteArray("ustar\0", 6));
    return header;
}

// Windows besides the main window that exist now, shown or hidden.
qsizetype otherWindows()
{
    // Windows closed by their close box are still waiting for deletion, so pending deletes run
    // first and are not counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qsizetype n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<ChildWindow*>(w) != nullptr;
    return n;
}

} // namespace

// Before each test the settings are cleared and a new prompter and main window are made, so
// nothing one test stores reaches the next.
class NewcomerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<MainWindow> main;

    // In the dialog `ask` brings up over the main window, F1 and then Ctrl+Q:
    // whether the dialog named `name` came, and the help showed beside it.
    struct KeysInDialog {
        // Set only if the active modal widget is a dialog with the expected object name.
        bool asked = false;
        // Set only if the help window is shown while the dialog is still shown.
        bool helped = false;
    };
    // ask() is expected to block inside the dialog's modal loop; the zero timer fires from that
    // loop, so the lambda finds the dialog as the active modal widget while seen is still alive.
    KeysInDialog pressHelpAndQuit(const QString& name, const std::function<void()>& ask)
    {
        KeysInDialog seen;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // With no modal dialog in front, both flags stay false.
            if (!dialog)
                return;
            seen.asked = dialog->objectName() == name;
            // F1 is sent only once the dialog is active; if it never becomes active, helped stays
            // false.
            if (QTest::qWaitForWindowActive(dialog))
                QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
            ChildWindow* help = main->navigator().window("helpContents");
            // The help must open beside the dialog, not in its place, so both have to be visible.
            seen.helped = help && help->isVisible() && dialog->isVisible();
            // The help window may have taken activation, so the dialog is made active again before
            // Ctrl+Q.
            dialog->activateWindow();
            if (QTest::qWaitForWindowActive(dialog))
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
            dialog->reject(); // whatever happened, the test goes on
        });
        ask();
        return seen;
    }

private slots:
    void init()
    {
        // Clears any stored settings before each test.
        openSettings()->clear();
        prompter = std::make_unique<ScriptedPrompter>();
        main = std::make_unique<MainWindow>();
        main->show();
    }
    void cleanup()
    {
        main.reset();
        prompter.reset();
    }

    // A file that holds no game's state is said to be what it is, and nobody is
    // asked which game it is of.
    void aWrongFileIsSaidInPlainWords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("says");
        // Holds CRLF, LF and a tab; it is reused below as the content after the tar header.
        const QByteArray text = "Chrono Trigger: Crono, Marle, Lucca.\r\nMax HP 999\n\tdone\n";
        QTest::newRow("empty") << "game.zs1" << QByteArray() << "It is empty: no game's state is in it.";
        QTest::newRow("JPEG") << "shot.jpg" << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + QByteArray(600, '\x80')
                              << "It is a JPEG picture: no game's state is in it.";
        // The expected words are checked as a part of the message, so some rows give only a piece
        // of it.
        QTest::newRow("PNG") << "shot.png" << png() << "it is a PNG picture";
        QTest::newRow("GIF") << "a.gif" << QByteArray("GIF89a") + QByteArray(100, '\0')
                             << "It is a GIF picture: no game's state is in it.";
        QTest::newRow("BMP") << "a.bmp" << QByteArray("BM") + le32(200) + QByteArray(194, '\0')
                             << "It is a BMP picture: no game's state is in it.";
        // The file name looks like a state file, but the content alone decides what the message
        // says.
        QTest::newRow("text") << "ct.state" << text << "It is a text file: no game's state is in it.";
        // Non-ASCII UTF-8 text still counts as a text file.
        QTest::newRow("UTF-8 text") << "notes.txt" << QString("Zelda – Oracle of Ages ✓\n").toUtf8()
                                    << "It is a text file: no game's state is in it.";
        // A tar header followed by text gets its own advice: take the state file out of the
        // archive.
        QTest::newRow("tar") << "states.tar" << tarHeader() + text
                             << "It is a tar archive: no game's state is in it as it is. Take the state file out";
        QTest::newRow("ZIP") << "states.zip" << QByteArray("PK\x03\x04\x14\0\0\0", 8) + QByteArray(100, '\0')
                             << "ZIP archive";
        QTest::newRow("xz") << "a.state.xz" << QByteArray("\xfd" "7zXZ\0\0\x04", 8) + QByteArray(100, '\x55')
                            << "It is an xz archive";
    }
    // Writes the row's bytes to a file in a temporary folder and opens it as a state file would be
    // opened.
    void aWrongFileIsSaidInPlainWords()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        CountingChooser chooser;
        main->openStateFile(path);
        // The chooser is never asked for any of these contents.
        QCOMPARE(chooser.asked, 0);
        QCOMPARE(prompter->told.size(), std::size_t(1));
        const QString told = prompter->told.front().text;
        // The message must name the path in the platform's separators as well as the row's words.
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)) && told.contains(says), qPrintable(told));
        // Either of the two general wordings is accepted.
        QVERIFY2(told.contains("no game's state") || told.contains("not a state Varnolith can use"), qPrintable(told));
        QCOMPARE(prompter->told.front().tone, Prompter::Tone::Warning);
        QVERIFY(main->isVisible());
        QCOMPARE(otherWindows(), qsizetype(0));
        // Opening a wrong file leaves its bytes untouched.
        QCOMPARE(contentsOf(path), content);
    }

    // A picture dropped on the main window: said once, nothing asked.
    void aDroppedPictureIsNotAskedAbout()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("screenshot.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("\xff\xd8\xff\xdb" + QByteArray(300, '\x10')) > 0);
        file.close();
        CountingChooser chooser;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &enter);
        // A local file URL is accepted at the drag-enter stage even though its content is a
        // picture.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &drop);
        // The file is opened only after the drop event has been handled, so the check waits for
        // the message.
        QTRY_COMPARE(prompter->told.size(), std::size_t(1));
        QVERIFY2(prompter->told.front().text.contains("JPEG picture"), qPrintable(prompter->told.front().text));
        QCOMPARE(chooser.asked, 0);
    }

    // Binary content with no mark of any emulator may be a classic state: the
    // player is asked, as before.
    void unknownBinaryContentIsStillAskedAbout()
    {
        // 4096 bytes with no mark: the chooser is asked once and no message is given.
        TempStateFile file(4096, "game.zs1");
        CountingChooser chooser;
        main->openStateFile(file.path());
        QCOMPARE(chooser.asked, 1);
        QVERIFY(prompter->told.empty());
    }

    // The words of the file's name bring its game first.
    void theFileNameBringsItsGameFirst_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("common");
        // The rows give the counts: for example, "Final Fantasy II (USA).srm" and "Final Fantasy
        // 2/FF4" share 3, so II is matched with 2; a path's folders add nothing.
        QTest::newRow("the same words") << "Chrono Trigger (USA).state" << "Chrono Trigger" << 2;
        QTest::newRow("other words") << "Chrono Trigger (USA).state" << "Super Mario RPG" << 0;
        QTest::newRow("words of dump names do not count") << "The Legend of Zelda (USA, Europe).state"
                                                          << "Zelda: The Oracle of Ages" << 1;
        QTest::newRow("Mega Man is MegaMan") << "Mega Man 2 (USA).nst" << "MegaMan 2" << 3;
        QTest::newRow("a roman numeral") << "Final Fantasy II (USA).srm" << "Final Fantasy 2/FF4" << 3;
        QTest::newRow("an apostrophe") << "Kirby Super Star (USA).state1" << "Kirby's Super Star" << 3;
        QTest::newRow("a folder's words do not count") << "/home/kirby/states/Chrono Trigger.state"
                                                       << "Kirby's Super Star" << 0;
        QTest::newRow("no words") << "game.zs1" << "Chrono Trigger" << 0;
    }
    void theFileNameBringsItsGameFirst()
    {
        QFETCH(QString, file);
        QFETCH(QString, game);
        QFETCH(int, common);
        // wordsInCommon must return exactly the row's count.
        QCOMPARE(wordsInCommon(file, game), common);
    }

    // Each row lists the key/part of the first games the chooser must show: the game the name
    // matches, then games the mark points to, with ties kept in catalogue order.
    void theChooserListsTheNamedGameFirstThenTheConsole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QStringList>("first"); // key/part of the first games shown
        QTest::newRow("Chrono Trigger, a ZSNES state")
            << "Chrono Trigger (USA).zs1" << QByteArray("ZSNES Save State File V0.6\x1a") << QStringList{"ct/1", "bob/1"};
        QTest::newRow("MegaMan 2 of the Nintendo before the Game Boy's")
            << "Mega Man 2 (USA).sta" << QByteArray("SNSS") << QStringList{"mm2/1", "mm2gb/1", "rmx2se/1", "mm1/1"};
        QTest::newRow("Sonic, no mark: a tie keeps the catalogue's order")
            << "Sonic & Knuckles.gs0" << QByteArray() << QStringList{"son13/1", "son13k/1", "sonk/1", "bob/1"};
        QTest::newRow("Gokuden 2") << "dragon ball z gokuden 2.zs1" << QByteArray()
                                   << QStringList{"dbzg1/2", "dbzg1/1"};
    }
    void theChooserListsTheNamedGameFirstThenTheConsole()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, mark);
        QFETCH(QStringList, first);
        // The mark is written over the start of the 12000-byte file; opening with ReadWrite does
        // not truncate, so the length stays 12000.
        TempStateFile file(12000, name);
        QFile out(file.path());
        QVERIFY(out.open(QIODevice::ReadWrite) && out.write(mark) == mark.size());
        out.close();
        CountingChooser chooser;
        main->openStateFile(file.path());
        QCOMPARE(chooser.asked, 1);
        // Every editable game is offered; only their order depends on the file.
        QCOMPARE(chooser.games.size(), editableGames().size());
        QStringList shown;
        for (qsizetype i = 0; i < first.size(); ++i)
            shown << QStringLiteral("%1/%2").arg(chooser.games[i].key).arg(chooser.games[i].part);
        QCOMPARE(shown, first);
    }

    // F1 opens the help over any window and Escape in the help returns to that
    // window; Ctrl+Q ends the program from it.
    void helpAndQuitFromEveryWindow_data()
    {
        // Each row is the command key of a window to open from the main window.
        QTest::addColumn<QString>("key");
        QTest::newRow("an editor") << "dk1";
        QTest::newRow("an editor with buttons") << "ct";
        QTest::newRow("a converter") << "hex2dec";
        QTest::newRow("About") << "about";
        QTest::newRow("the help") << "helpContents";
    }
    void helpAndQuitFromEveryWindow()
    {
        QFETCH(QString, key);
        invoke(main.get(), key);
        ChildWindow* window = main->navigator().window(key);
        QVERIFY(window && window->isVisible());
        // Keys go to the native window, so it must be active before they are sent.
        QVERIFY(QTest::qWaitForWindowActive(window));

        QTest::keyClick(window->windowHandle(), Qt::Key_F1);
        ChildWindow* help = main->navigator().window("helpContents");
        QVERIFY(help && help->isVisible());
        QVERIFY(window->isVisible());
        QVERIFY(!main->isVisible());
        // When the window is the help itself, F1 leaves it in front and there is no other window
        // to go back to.
        if (help != window) {
            QVERIFY(QTest::qWaitForWindowActive(help));
            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
            QVERIFY(!help->isVisible());
            QVERIFY(window->isVisible()); // back to the window F1 was pressed in
            QVERIFY(!main->isVisible());
            // The help had been active, so the window is made active again before Ctrl+Q is sent
            // to it.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
        }

        QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        // Retried because windows may go away later, through deferred deletion.
        QTRY_COMPARE(otherWindows(), qsizetype(0));
        QVERIFY(!main->isVisible());
    }

    // The "Which Game?" window: F1 shows the help beside it, Ctrl+Q cancels it and
    // ends the program.
    void helpAndQuitFromTheChooser()
    {
        // The test registers no chooser here, and the dialog named gameChooser is expected to come
        // up.
        TempStateFile file(4096, "game.zs1");
        const KeysInDialog seen = pressHelpAndQuit("gameChooser", [&] { main->openStateFile(file.path()); });
        QVERIFY(seen.asked);
        QVERIFY(seen.helped);
        QTRY_COMPARE(otherWindows(), qsizetype(0));
        QVERIFY(!main->isVisible());
    }

    // The list of "Restore a Backup...": the same, and nothing is restored.
    void helpAndQuitFromTheRestoreList()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath("game.state");
        writeFile(state, "the state now");
        // A backup sits beside the state under the state's name plus a time and .bak.
        writeFile(state + ".2026-12-14T21-05-09Z.bak", "a backup");
        // Answers the file question of Restore with the state file.
        prompter->files.push_back(state);
        const KeysInDialog seen = pressHelpAndQuit("restoreBackupDialog", [&] { invoke(main.get(), "restoreBackup"); });
        QVERIFY(seen.asked);
        QVERIFY(seen.helped);
        // Ctrl+Q and the reject leave the state as it was: nothing was restored.
        QCOMPARE(contentsOf(state), QByteArray("the state now"));
        QTRY_COMPARE(otherWindows(), qsizetype(0));
        QVERIFY(!main->isVisible());
    }

    // Every field and list has a name a screen reader says: the caption or the
    // label beside it, never the control's object name.
    void everyFieldHasAnAccessibleName()
    {
        QStringList unnamed;
        // A field is a line edit that is not inside a combo box (an editable combo's own line edit
        // is skipped), a list widget, or a combo box; an empty name, or one equal to the object
        // name, counts as unnamed.
        const auto check = [&](QWidget* window, const QString& where) {
            for (QWidget* w : window->findChildren<QWidget*>()) {
                const bool field = (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()))
                                   || qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w);
                if (!field)
                    continue;
                const QString name = w->accessibleName();
                if (name.isEmpty() || name == w->objectName())
                    unnamed << QStringLiteral("%1: %2 is named \"%3\"").arg(where, w->objectName(), name);
            }
        };
        check(main.get(), "the main window");
        // Each catalogue entry with a factory builds its editor over a fresh document, and the
        // editor is checked without being shown; entries with no factory are skipped.
        for (const CatalogueEntry& entry : catalogueEntries()) {
            if (!entry.factory)
                continue;
            EditorDocument document;
            std::unique_ptr<EditorWindow> editor(entry.factory(document));
            check(editor.get(), entry.key);
        }
        // The converters are not built from catalogue factories, so they are opened through the
        // main window.
        for (const char* key : {"hex2dec", "dec2hex"}) {
            invoke(main.get(), key);
            check(main->navigator().window(key), key);
        }
        // Every unnamed field is reported in one failure message.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
    }
};

QTEST_MAIN(NewcomerTest)
#include "newcomer_test.moc"
