/*
 * Runs the program's main window: a banner, a search over every editable game, and menus whose
 * entries open child windows through navigator_, which builds each window from a factory
 * registered under a key. A state file from Open, a drop or the command line goes through
 * openStateFile, which checks it and, if it is small enough, reads and recognises it so that the
 * games of its console come first. The chooser's answer then opens either that game's editor with
 * the file loaded or the state window. Editors report each Load, which feeds the recent files; a
 * recent file reopens with its own game, and no question is asked.
 */
#include "app/main_window.h"

#include "app/about_window.h"
#include "app/catalogue.h"
#include "app/converters.h"
#include "app/game_chooser.h"
#include "app/help_window.h"
#include "app/navigator.h"
#include "app/pictures.h"
#include "app/recent_files.h"
#include "app/restore_backup.h"
#include "app/state_window.h"
#include "formats/state.h"
#include "core/prompter.h"
#include "core/not_a_state.h"
#include "core/state_file.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace varnolith {

namespace {

// The first local file of a drag, if it carries one.
QString droppedFile(const QMimeData* data)
{
    // Non-local URLs are passed over. No data, no URLs or no local one give an empty string, which
    // both drag handlers take as a refusal.
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                return url.toLocalFile();
    return {};
}

// What a file's content shows, for the game chooser: the console whose games come
// first, and a line that says so.
std::pair<std::optional<Console>, QString> contentHint(const Recognition& found)
{
    // A state from today's emulators names its console itself, while a classic one is known by its
    // emulator, whose console consoleOf gives. Any other result, including a classic one with no
    // emulator, gives no console and no line, so the chooser orders the games by the file's name
    // alone.
    if (found.kind == Recognition::Kind::Today) {
        const Console console = found.state->core.console;
        return {console, QObject::tr("It holds a %1: the %2 games come first.")
                             .arg(found.state->description(), consoleName(console))};
    }
    if (found.kind == Recognition::Kind::Classic && found.classic) {
        const Console console = consoleOf(*found.classic);
        return {console, QObject::tr("It looks like a %1 state: the %2 games come first.")
                             .arg(emulatorName(*found.classic), consoleName(console))};
    }
    return {std::nullopt, {}};
}

} // namespace

// navigator_ and recent_ exist before the body runs, because the menus below register factories
// with navigator_ and fill the recent menu from recent_.
MainWindow::MainWindow()
    : navigator_(new Navigator(this))
    , recent_(new RecentFiles(this))
{
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Varnolith (v" VARNOLITH_VERSION ")"));
    setWindowIcon(applicationIcon());
    setAcceptDrops(true);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* banner = new QLabel;
    banner->setObjectName("Picture2");
    banner->setPixmap(picture("banner", {400, 97}));
    banner->setFixedSize(400, 97);
    layout->addWidget(banner);
    setCentralWidget(central);
    // addSearch adds its box to centralWidget()'s layout, so it must come after setCentralWidget;
    // the box sits under the banner.
    addSearch();

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("file");
    file->setToolTipsVisible(true);
    QAction* open = file->addAction(tr("&Open..."));
    open->setObjectName("open");
    open->setShortcut(QKeySequence::Open);
    open->setToolTip(tr("Open a state file: Varnolith asks which game it is of"));
    connect(open, &QAction::triggered, this, &MainWindow::chooseStateFile);
    QAction* openState = file->addAction(tr("Open a &State..."));
    openState->setObjectName("openState");
    openState->setToolTip(tr("Open a state file itself: its battery save, its memory for another emulator, cheats, "
                             "a comparison"));
    // Registered under the key the chooser answers with, so openGame and the Open a State action
    // both reach the one StateWindow through navigator_.
    navigator_->add(stateItselfKey, [] { return new StateWindow; });
    connect(openState, &QAction::triggered, this, [this] {
        // Cancelling the dialog gives nothing, and nothing opens. A chosen file goes straight to
        // the state window, and no game is asked for.
        if (const auto path = prompter().chooseFile(this, "stateDialog", tr("All Files|*"), {}))
            openStateItself(*path);
    });
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName("recent");
    recentMenu_->setToolTipsVisible(true);
    // Another run may have changed the list since.
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    connect(recent_, &RecentFiles::changed, this, &MainWindow::fillRecentMenu);
    fillRecentMenu();
    file->addSeparator();
    QAction* restore = file->addAction(tr("Restore a &Backup..."));
    restore->setObjectName("restoreBackup");
    restore->setToolTip(tr("Put a state file's backup (.bak) back in its place"));
    connect(restore, &QAction::triggered, this, [this] { restoreBackup(this); });
    file->addSeparator();
    // help_ and exit_ are kept because addProgramKeys copies their text and shortcut into every
    // child window and forwards to them.
    exit_ = addEntry(file, "exit", "Exit");
    exit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit_, &QAction::triggered, navigator_, &Navigator::quit);

    QMenu* editors = menuBar()->addMenu(editorCatalogue().label);
    editors->setObjectName(editorCatalogue().key);
    addCatalogueMenu(editors, editorCatalogue());

    QMenu* utilities = menuBar()->addMenu("Utilities");
    utilities->setObjectName("utilities");
    utilities->setToolTipsVisible(true);
    // These factories are added before addEntry, which connects an entry only if navigator_->has
    // its key at that moment. Added later, the entries would do nothing; the same holds for help
    // and about below.
    navigator_->add("hex2dec", [] { return new HexToDecWindow; });
    navigator_->add("dec2hex", [] { return new DecToHexWindow; });
    addEntry(utilities, "hex2dec", "Hex2Dec")->setToolTip(tr("Turn a hexadecimal address into a decimal number"));
    addEntry(utilities, "dec2hex", "Dec2Hex")->setToolTip(tr("Turn a decimal number into a hexadecimal address"));

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("help");
    navigator_->add("helpContents", [] { return new HelpWindow; });
    navigator_->add("about", [] { return new AboutWindow; });
    help_ = addEntry(help, "helpContents", tr("Varnolith &Help"));
    help_->setShortcut(QKeySequence(Qt::Key_F1));
    addEntry(help, "about", "About");

    // Every window navigator_ builds, whatever its key, gets the F1 and Ctrl+Q keys. Windows that
    // are editors also feed the recent files.
    connect(navigator_, &Navigator::built, this, [this](const QString& key, ChildWindow* window) {
        addProgramKeys(window);
        if (auto* editor = qobject_cast<EditorWindow*>(window))
            watch(key, editor);
    });

    // With a fixed size constraint the window always takes its layout's size hint and cannot be
    // resized by hand. It grows when the search results show and shrinks again when they hide.
    this->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::addProgramKeys(QWidget* window)
{
    // The actions are children of the target window, so they go with it. F1 there triggers the
    // main window's help entry, which opens the help through navigator_.
    auto* help = new QAction(help_->text(), window);
    help->setObjectName("helpKey");
    help->setShortcut(help_->shortcut());
    connect(help, &QAction::triggered, help_, &QAction::trigger);
    auto* quit = new QAction(exit_->text(), window);
    quit->setObjectName("quitKey");
    quit->setShortcut(exit_->shortcut());
    // Once the key press is over: quitting closes the window it was pressed in.
    connect(quit, &QAction::triggered, exit_, &QAction::trigger, Qt::QueuedConnection);
    window->addActions({help, quit});
}

// Every dialog becomes window-modal, even one without a main window as parent; only a dialog with
// one also gets F1 and Ctrl+Q. Its Ctrl+Q rejects the dialog at once and triggers Exit queued, so
// the dialog is closed before quitting begins.
void giveProgramKeys(QDialog& dialog, QWidget* parent)
{
    dialog.setWindowModality(Qt::WindowModal);
    auto* main = qobject_cast<MainWindow*>(parent);
    if (!main)
        return;
    main->addProgramKeys(&dialog);
    if (auto* quit = dialog.findChild<QAction*>(QStringLiteral("quitKey")))
        QObject::connect(quit, &QAction::triggered, &dialog, &QDialog::reject);
}

void MainWindow::addSearch()
{
    // editableGames() gives one entry per Load for a window of two games. A choice opens its
    // window by game.key, whatever its part.
    search_ = new GameSearch(editableGames());
    QLineEdit* field = search_->field();
    field->setPlaceholderText(tr("Find a game (Ctrl+F)"));
    field->setToolTip(tr("Type part of a game's name; the arrow keys choose among the games found and Return "
                         "opens its editor."));
    QListWidget* results = search_->results();
    results->setToolTip(tr("A double click or Return opens the game's editor."));
    results->hide();
    // The results list shows only while the field holds text, so an empty search leaves the window
    // the size of banner and field.
    connect(field, &QLineEdit::textChanged, results, [results](const QString& text) {
        results->setVisible(!text.isEmpty());
    });
    connect(search_, &GameSearch::chosen, this, [this](const Game& game) {
        // Clearing first also hides the list through textChanged, so the main window is back at
        // its small size when the editor opens.
        search_->field()->clear();
        navigator_->open(game.key);
    });

    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(search_);
    centralWidget()->layout()->addWidget(box);

    auto* find = new QAction(tr("Find a Game"), this);
    find->setObjectName("find");
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, field, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    addAction(find);
}

// An entry whose key navigator_ does not know gets no connection here: its caller connects it, as
// with Open and Exit, or it does nothing.
QAction* MainWindow::addEntry(QMenu* menu, const QString& key, const QString& label)
{
    QAction* action = menu->addAction(label);
    action->setObjectName(key);
    if (navigator_->has(key))
        connect(action, &QAction::triggered, navigator_, [this, key] { navigator_->open(key); });
    return action;
}

void MainWindow::addCatalogueMenu(QMenu* parent, const CatalogueMenu& menu)
{
    parent->setToolTipsVisible(true);
    // At each level, submenus are added before entries, and the recursion reaches any depth.
    for (const CatalogueMenu& sub : menu.menus) {
        QMenu* submenu = parent->addMenu(sub.label);
        submenu->setObjectName(sub.key);
        addCatalogueMenu(submenu, sub);
    }
    for (const CatalogueEntry& entry : menu.entries) {
        if (entry.factory) {
            // The document outlives every window built for it, so the remembered
            // path survives the close box.
            navigator_->add(entry.key, [factory = entry.factory, document = std::make_shared<EditorDocument>()] {
                return factory(*document);
            });
        }
        QAction* action = addEntry(parent, entry.key, entry.label);
        // An entry with a window whose editor is not written yet cannot be chosen;
        // an entry without a window stays in the menu and does nothing. Its game
        // is edited in another game's window, which the tooltip names.
        action->setEnabled(entry.window.isEmpty() || entry.factory);
        // A two-game window lists each of its games under the game's own label and the window's
        // key. A game found here with this entry's label therefore has as its key the window that
        // edits it, and the tooltip gives that window's catalogue label.
        if (entry.window.isEmpty()) {
            for (const Game& game : editableGames())
                if (game.label == entry.label)
                    if (const auto owner = catalogueEntry(game.key))
                        action->setToolTip(
                            tr("Edited in the window of \"%1\", which holds both games: choose \"%1\".")
                                .arg(owner->label));
        }
    }
}

void MainWindow::watch(const QString& key, EditorWindow* editor)
{
    // Every file a Load has read joins the recent files, with the game whose Load
    // read it.
    connect(editor, &EditorWindow::loaded, this, [this, key](const QString& path, int routine) {
        // Only files that still pass notAStateFile are remembered. routine is the Load that read
        // the file, and it is stored as the part findGame later matches.
        if (notAStateFile(path).isEmpty())
            recent_->add({key, routine, path});
    });
}

void MainWindow::openGame(const Game& game, const QString& path)
{
    // The state-itself answer is no catalogue key, so it goes to the state window rather than to
    // an editor.
    if (game.key == stateItselfKey)
        return openStateItself(path);
    // The window is opened first so that window(game.key) finds it already built. If it is not an
    // EditorWindow, nothing is loaded into it.
    navigator_->open(game.key);
    if (auto* editor = qobject_cast<EditorWindow*>(navigator_->window(game.key)))
        editor->openFile(path, game.part);
}

void MainWindow::openStateItself(const QString& path)
{
    navigator_->open(stateItselfKey);
    if (auto* window = qobject_cast<StateWindow*>(navigator_->window(stateItselfKey)))
        window->openFile(path);
}

void MainWindow::openStateFile(const QString& path)
{
    // The path is made absolute once, so the messages, the chooser and the editor all see the same
    // path whatever the working directory is.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const auto cannot = [&](const QString& why) {
        prompter().tell(this, applicationName,
                        tr("Could not open \"%1\":\n%2").arg(QDir::toNativeSeparators(absolute), why),
                        Prompter::Tone::Warning);
    };
    if (const QString problem = notAStateFile(absolute); !problem.isEmpty())
        return cannot(problem);
    // A file larger than any state is not looked into; the editors tell what
    // they find in it.
    std::pair<std::optional<Console>, QString> hint;
    // Above largestStateFile the file is neither read nor recognised. hint then keeps no console
    // and an empty line, and the games are ordered by the file's name alone.
    if (QFileInfo(absolute).size() <= largestStateFile) {
        QString error;
        // On a read failure the text readStateFile left in error is shown, and no game is asked
        // for.
        const std::optional<FileContents> contents = readStateFile(absolute, &error);
        if (!contents)
            return cannot(error);
        // What no editor can use is said, and no game asked for.
        const Recognition found = recognise(contents->bytes);
        if (const std::optional<NoState> no = noStateIn(contents->bytes, found))
            return cannot(no->why);
        hint = contentHint(found);
    }
    // gamesFor puts first the games that share the most name words with the file, then those of
    // the hinted console. A cancel gives nothing, and nothing opens.
    if (const auto game = gameChooser().choose(this, absolute, gamesFor(absolute, hint.first), hint.second))
        openGame(*game, absolute);
}

void MainWindow::chooseStateFile()
{
    if (const auto path = prompter().chooseFile(this, "openDialog", tr("All Files|*"), {}))
        openStateFile(*path);
}

void MainWindow::fillRecentMenu()
{
    // The item chosen may be the one that changed the list: it goes once its
    // signal is over.
    for (QAction* action : recentMenu_->actions()) {
        // Each old action leaves the menu and its parent but is deleted only later. One whose
        // triggered signal is still running, such as Clear Recent, is therefore not destroyed
        // under it.
        recentMenu_->removeAction(action);
        action->setParent(nullptr);
        action->deleteLater();
    }
    const std::vector<RecentFile> files = recent_->list();
    int number = 0;
    for (const RecentFile& file : files) {
        ++number;
        const auto game = findGame(file.key, file.part);
        // A & in a file name is doubled so that it shows as itself rather than marking a menu
        // shortcut.
        const QString name = QFileInfo(file.path).fileName().replace('&', "&&");
        // The first nine entries get the mnemonics 1 to 9, and the tenth shows as 10 with 0 as its
        // key. For number 3 the label starts with &3; for number 10 it starts with 1&0.
        const QString shortcut = number < 10 ? QStringLiteral("&%1").arg(number) : QStringLiteral("1&0");
        QAction* action = recentMenu_->addAction(QStringLiteral("%1  %2 (%3)").arg(shortcut, name, game->label));
        action->setObjectName(QStringLiteral("recent%1").arg(number));
        action->setToolTip(QDir::toNativeSeparators(file.path));
        connect(action, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    if (files.empty()) {
        QAction* none = recentMenu_->addAction(tr("No Recent Files"));
        none->setObjectName("noRecent");
        none->setEnabled(false);
    }
    // The separator and Clear Recent are always present. Clear is disabled when the list is empty,
    // and then No Recent Files is the only other line.
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(tr("&Clear Recent"));
    clear->setObjectName("clearRecent");
    clear->setEnabled(!files.empty());
    connect(clear, &QAction::triggered, recent_, &RecentFiles::clear);
}

void MainWindow::openRecent(const RecentFile& file)
{
    // A recent file that has gone, or is no longer a state, is dropped from the list before the
    // warning is shown.
    if (const QString problem = notAStateFile(file.path); !problem.isEmpty()) {
        recent_->remove(file);
        prompter().tell(this, applicationName,
                        tr("Could not open \"%1\":\n%2\n\nIt is removed from the recent files.")
                            .arg(QDir::toNativeSeparators(file.path), problem),
                        Prompter::Tone::Warning);
        return;
    }
    // A recent file skips the chooser and opens with the game and Load that last read it. An entry
    // whose game findGame no longer finds opens nothing.
    if (const auto game = findGame(file.key, file.part))
        openGame(*game, file.path);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Typing while the window has the focus, not its search field, goes into it.
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) {
        search_->field()->setFocus(Qt::OtherFocusReason);
        // The same key event is passed on, so the key that moved the focus also becomes the
        // field's first character.
        QCoreApplication::sendEvent(search_->field(), event);
        return;
    }
    PlacedWindow::keyPressEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance the drag is refused and no drop arrives; a drag that carries only
    // non-local URLs is refused here.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Once the drop is over: the program the file came from waits until then.
    QTimer::singleShot(0, this, [this, path] { openStateFile(path); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program: the close is accepted, and the rest is left to
    // navigator_->quit, the same slot Exit uses.
    event->accept();
    navigator_->quit();
}

}
