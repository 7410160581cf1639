#pragma once

#include "core/memory.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;

namespace varnolith {

class EditorWindow;

// A game whose editor opens: the catalogue entry of the editor's window and, for
// a window that serves two games with a Load each (Gokuden 1 and 2, Super
// Turrican 1 and 2), which of its Loads is this game's.
struct Game {
    QString key;
    int part = 1;
    QString label;
    Console console = Console::SuperNintendo;

    friend bool operator==(const Game& a, const Game& b) { return a.key == b.key && a.part == b.part; }
};

// Every game an editor opens, in the catalogue's order; a window of two games
// gives one game per Load, under the games' own names.
const std::vector<Game>& editableGames();
std::optional<Game> findGame(const QString& key, int part = 1);
// Every game, those of `console` first, each group in the catalogue's order.
std::vector<Game> gamesFirstOf(std::optional<Console> console);
// The games for a file named `fileName`: first those whose names share the most
// words with it ("Chrono Trigger (USA).state" puts Chrono Trigger first), then
// as gamesFirstOf(console) orders them.
std::vector<Game> gamesFor(const QString& fileName, std::optional<Console> console);
// How many words of a file's name are words of a game's name: letters and
// digits, in any case; roman numerals II to VI count as digits, and two words
// that make one of the game's ("Mega Man", "MegaMan") count as two. Words that
// name no game (the, of, USA, state...) do not count.
int wordsInCommon(const QString& fileName, const QString& gameName);


// A search field over a list of games: the list holds the games whose name
// contains the text typed (in any case); the arrow keys in the field move in the
// list, and Return, a double click or Enter in the list choose.
class GameSearch : public QWidget {
    Q_OBJECT
public:
    explicit GameSearch(std::vector<Game> games, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QListWidget* results() const { return results_; }
    // The game selected in the list, if any.
    std::optional<Game> current() const;

signals:
    void chosen(const Game& game);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter(const QString& text);
    void chooseCurrent();

    std::vector<Game> games_;
    std::vector<Game> shown_;
    QLineEdit* field_;
    QListWidget* results_;
};

// What asks which game a state file is of. The program shows a window with a
// GameSearch; tests put a scripted one in its place.
class GameChooser {
public:
    virtual ~GameChooser() = default;

    // `games` in the order to show them; `hint` says what the file's content
    // showed (may be empty). Nothing when the user cancels.
    virtual std::optional<Game> choose(QWidget* parent, const QString& path, const std::vector<Game>& games,
                                       const QString& hint) = 0;
};

// The answer of a chooser whose player opens the state itself (its battery save,
// memory, cheats: the state window) rather than a game's editor.
inline const QString stateItselfKey = QStringLiteral("stateItself");

GameChooser& gameChooser();

// Puts another chooser in place (not owned); nullptr restores the real window.
void setGameChooser(GameChooser* replacement);

}
