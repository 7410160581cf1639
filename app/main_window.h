#pragma once

#include "core/child_window.h"

class QMenu;

class QDialog;

namespace varnolith {

class EditorWindow;
class GameSearch;
class Navigator;
class RecentFiles;
struct CatalogueMenu;
struct Game;
struct RecentFile;

// The program's first window and its hub: a banner, the catalogue menu and a
// search field over the games. It opens state files (File > Open..., Open Recent,
// a file dropped on it or named on the command line) in their games' editors. It
// holds no file of its own; its Exit and close box end the program.
class MainWindow : public PlacedWindow {
    Q_OBJECT
public:
    MainWindow();

    Navigator& navigator() { return *navigator_; }
    RecentFiles& recentFiles() { return *recent_; }

    // Asks which game the state file at `path` is of, those of the console its
    // content shows first, and opens that game's editor with the file loaded.
    // Nothing opens when the user cancels, nor for a file that cannot be read
    // (a message says why).
    void openStateFile(const QString& path);
    // Opens the game's editor and loads `path` into it, as its Load would (for
    // the chooser's stateItselfKey, the state window).
    void openGame(const Game& game, const QString& path);
    // Opens the window of the state file itself (StateWindow) on `path`.
    void openStateItself(const QString& path);
    // The main window is hidden while another window is open: F1 (help) and
    // Ctrl+Q (quit) work there as they do here. Every window opened from here
    // gets them; a dialog asks for them.
    void addProgramKeys(QWidget* window);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void addCatalogueMenu(QMenu* parent, const CatalogueMenu& menu);
    QAction* addEntry(QMenu* menu, const QString& key, const QString& label);
    void addSearch();
    void chooseStateFile();
    void openRecent(const RecentFile& file);
    void fillRecentMenu();
    void watch(const QString& key, EditorWindow* editor);

    Navigator* navigator_;
    RecentFiles* recent_;
    QMenu* recentMenu_ = nullptr;
    GameSearch* search_ = nullptr;
    QAction* help_ = nullptr;
    QAction* exit_ = nullptr;
};

// A dialog asked over `parent`: window-modal, so that the help (F1) stays usable
// beside it, and, over the main window, with F1 and Ctrl+Q, which closes the
// dialog and ends the program.
void giveProgramKeys(QDialog& dialog, QWidget* parent);

}
