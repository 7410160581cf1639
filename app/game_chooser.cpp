/*
 * Lists the games that have an editor and lets the user pick the one a state file belongs to.
 * Catalogue entries become Game values, and the two-game windows split into one Game per part. For
 * a given file, games are ranked first by console, then by the words the file name shares with
 * each label. GameSearch pairs a filter field with a results list and drives the list from keys
 * typed in the field. The dialog chooser wraps GameSearch and adds a button for the state itself.
 * Callers reach the chooser through gameChooser, which setGameChooser can replace.
 */
#include "app/game_chooser.h"

#include "app/catalogue.h"
#include "app/main_window.h"
#include "core/editor_window.h"
#include "core/prompter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace varnolith {

namespace {

// The windows that hold two games, one per Load: the games in the order of their
// Loads (the halves of Gokuden's window, the Load #1 and #2 of Super Turrican's).
const std::map<QString, QStringList>& twoGameWindows()
{
    // Keyed by catalogue key; a label's position in each list is its part number minus one.
    static const std::map<QString, QStringList> windows{
        {QStringLiteral("dbzg1"),
         {QStringLiteral("Dragon Ball Z: Gokuden 1"), QStringLiteral("Dragon Ball Z: Gokuden 2")}},
        {QStringLiteral("st12"), {QStringLiteral("Super Turrican 1"), QStringLiteral("Super Turrican 2")}},
    };
    return windows;
}

std::vector<Game> buildGames()
{
    std::vector<Game> games;
    for (const CatalogueEntry& entry : catalogueEntries()) {
        if (!entry.factory)
            continue;
        // Such a window gives one Game per Load, all under its key. dbzg1 yields parts 1 and 2,
        // labelled Gokuden 1 and Gokuden 2. The catalogue's own dbzg2 entry has no factory and was
        // skipped above.
        if (auto two = twoGameWindows().find(entry.key); two != twoGameWindows().end()) {
            for (int part = 1; part <= int(two->second.size()); ++part)
                games.push_back({entry.key, part, two->second[part - 1], entry.console});
        } else {
            games.push_back({entry.key, 1, entry.label, entry.console});
        }
    }
    return games;
}


class DialogGameChooser final : public GameChooser {
public:
    std::optional<Game> choose(QWidget* parent, const QString& path, const std::vector<Game>& games,
                               const QString& hint) override
    {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("gameChooser"));
        dialog.setWindowTitle(QObject::tr("Which Game?"));
        giveProgramKeys(dialog, parent);
        auto* layout = new QVBoxLayout(&dialog);
        auto* question = new QLabel(QObject::tr("Which game is \"%1\" a state of?").arg(QFileInfo(path).fileName()));
        question->setObjectName(QStringLiteral("question"));
        question->setToolTip(QDir::toNativeSeparators(path));
        question->setWordWrap(true);
        layout->addWidget(question);
        if (!hint.isEmpty()) {
            auto* shown = new QLabel(hint);
            shown->setObjectName(QStringLiteral("hint"));
            shown->setWordWrap(true);
            layout->addWidget(shown);
        }
        auto* search = new GameSearch(games);
        search->field()->setPlaceholderText(QObject::tr("Type part of the game's name"));
        layout->addWidget(search);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
        // Set by the extra button before it accepts, so an accepted dialog can tell that choice
        // apart from a game picked in the list.
        bool stateItself = false;
        QPushButton* itself = buttons->addButton(QObject::tr("The &State Itself..."), QDialogButtonBox::ActionRole);
        itself->setObjectName(stateItselfKey);
        itself->setToolTip(QObject::tr("Not a game's editor: the file's battery save, its memory for another "
                                       "emulator, cheats, a comparison"));
        QObject::connect(itself, &QPushButton::clicked, &dialog, [&] {
            stateItself = true;
            dialog.accept();
        });
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        // Open is enabled only while a list row is current. The first call leaves it disabled,
        // since a fresh search has no current row.
        const auto enable = [search, open] { open->setEnabled(search->current().has_value()); };
        QObject::connect(search->results(), &QListWidget::currentRowChanged, open, enable);
        enable();
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // Activating a row, or Return in the field, accepts at once.
        QObject::connect(search, &GameSearch::chosen, &dialog, &QDialog::accept);
        // Never larger than the screen (a large font, a small screen): the list scrolls.
        const QScreen* screen = parent ? parent->screen() : dialog.screen();
        // For example, on a screen with 400 x 500 available, the dialog becomes 384 x 452.
        dialog.resize(QSize(440, 480).boundedTo(screen->availableGeometry().size() - QSize(16, 48)));
        // Focus in the field lets GameSearch's filter turn arrow, page and Return keys into moves
        // in the list.
        search->field()->setFocus();
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (stateItself)
            return Game{stateItselfKey, 1, QObject::tr("The state itself")};
        return search->current();
    }
};

DialogGameChooser realChooser;
// Starts as the dialog chooser; setGameChooser can put another one here.
GameChooser* currentChooser = &realChooser;

} // namespace

const std::vector<Game>& editableGames()
{
    static const std::vector<Game> games = buildGames();
    return games;
}

std::optional<Game> findGame(const QString& key, int part)
{
    for (const Game& game : editableGames())
        if (game.key == key && game.part == part)
            return game;
    return std::nullopt;
}

std::vector<Game> gamesFirstOf(std::optional<Console> console)
{
    std::vector<Game> games = editableGames();
    if (console)
        std::stable_partition(games.begin(), games.end(), [&](const Game& g) { return g.console == *console; });
    return games;
}

namespace {

QStringList nameWords(const QString& name)
{
    static const std::map<QString, QString> numerals{{"ii", "2"}, {"iii", "3"}, {"iv", "4"}, {"v", "5"}, {"vi", "6"}};
    QStringList words;
    QString word;
    // The trailing space makes the loop end on a separator, so the last word is kept too: "Final
    // Fantasy II" gives final, fantasy, 2.
    for (const QChar c : name + QLatin1Char(' ')) {
        if (c.isLetterOrNumber()) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            const auto numeral = numerals.find(word);
            words << (numeral != numerals.end() ? numeral->second : word);
            word.clear();
        }
    }
    return words;
}

} // namespace

int wordsInCommon(const QString& fileName, const QString& gameName)
{
    // Words of dump names, folders and endings, which tell no game from another.
    static const QStringList ignored{"the", "of", "a", "an", "and", "to", "in", "usa", "europe", "japan", "world",
                                     "en", "ja", "fr", "de", "es", "it", "rev", "beta", "proto", "state", "states",
                                     "save", "auto"};
    const QStringList game = nameWords(gameName);
    // completeBaseName drops only the last extension, so "game.state.sfc" keeps "state", which the
    // ignored list then skips.
    QStringList words = nameWords(QFileInfo(fileName).completeBaseName());
    int common = 0;
    // Only the file's words are filtered. A word found among the game's words scores one;
    // otherwise, a pair joined into one of the game's words scores two and consumes both. "Mega
    // Man X2.sfc" against "MegaMan X2" scores 2 for megaman plus 1 for x2, giving 3.
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (ignored.contains(words[i]))
            continue;
        if (game.contains(words[i])) {
            ++common;
        } else if (i + 1 < words.size() && game.contains(words[i] + words[i + 1])) {
            common += 2;
            ++i;
        }
    }
    return common;
}

std::vector<Game> gamesFor(const QString& fileName, std::optional<Console> console)
{
    std::vector<Game> games = gamesFirstOf(console);
    // Higher scores come first, and ties keep the console-first order. Each comparison scores both
    // labels again.
    std::stable_sort(games.begin(), games.end(), [&](const Game& a, const Game& b) {
        return wordsInCommon(fileName, a.label) > wordsInCommon(fileName, b.label);
    });
    return games;
}

GameSearch::GameSearch(std::vector<Game> games, QWidget* parent)
    : QWidget(parent)
    , games_(std::move(games))
    , field_(new QLineEdit)
    , results_(new QListWidget)
{
    field_->setObjectName(QStringLiteral("search"));
    field_->setAccessibleName(tr("Find a game"));
    // The clear button shows only over text: it is made (its icon looked up in
    // the icon theme, slow enough to delay the start) when the first text comes.
    connect(field_, &QLineEdit::textChanged, field_, [field = field_] { field->setClearButtonEnabled(true); },
            Qt::SingleShotConnection);
    field_->installEventFilter(this);
    results_->setObjectName(QStringLiteral("searchResults"));
    results_->setAccessibleName(tr("Games found"));
    // The keys that move in the list are typed in the field.
    results_->setFocusPolicy(Qt::NoFocus);
    results_->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    layout->addWidget(results_);
    connect(field_, &QLineEdit::textChanged, this, &GameSearch::filter);
    connect(results_, &QListWidget::itemActivated, this, &GameSearch::chooseCurrent);
    // Starts with every game listed and none current.
    filter({});
}

std::optional<Game> GameSearch::current() const
{
    const int row = results_->currentRow();
    // shown_ matches the list's rows one to one, so a row indexes it directly; row -1 (no current
    // row) gives nothing.
    if (row < 0 || row >= int(shown_.size()))
        return std::nullopt;
    return shown_[row];
}

void GameSearch::filter(const QString& text)
{
    const QString wanted = text.simplified();
    shown_.clear();
    results_->clear();
    for (const Game& game : games_) {
        // A case-insensitive substring test, so an empty or all-space text matches every label.
        if (!game.label.contains(wanted, Qt::CaseInsensitive))
            continue;
        shown_.push_back(game);
        results_->addItem(QStringLiteral("%1 (%2)").arg(game.label, consoleName(game.console)));
    }
    // Nothing is chosen before the user types or moves in the list.
    results_->setCurrentRow(shown_.empty() || wanted.isEmpty() ? -1 : 0);
}

void GameSearch::chooseCurrent()
{
    if (const std::optional<Game> game = current())
        emit chosen(*game);
}

bool GameSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int rows = results_->count();
    // A page is the number of rows that fit in the list's height, less one, and at least one. A
    // list 300 high with rows 20 high moves 14.
    const int page = std::max(1, results_->height() / std::max(1, results_->sizeHintForRow(0)) - 1);
    int row = results_->currentRow();
    switch (key->key()) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseCurrent();
        return true;
    case Qt::Key_Escape:
        // With an empty field, Escape is left unhandled and goes on to the field and beyond, where
        // a dialog can close. With text, Escape only clears it.
        if (field_->text().isEmpty())
            return false;
        field_->clear();
        return true;
    default:
        return false;
    }
    // From no current row, Up gives -2 and is clamped to the first row. An empty list stays as it
    // is, but the key is still consumed.
    if (rows > 0)
        results_->setCurrentRow(std::clamp(row, 0, rows - 1));
    return true;
}

GameChooser& gameChooser()
{
    return *currentChooser;
}

void setGameChooser(GameChooser* replacement)
{
    // Passing null puts the dialog chooser back.
    currentChooser = replacement ? replacement : &realChooser;
}

}
