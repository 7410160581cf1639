/*
 * A window that opens one state file, lists its facts and offers four tabbed actions on it:
 * exporting or importing the battery save, copying its memory into another state, writing cheats,
 * and comparing it with an earlier state. Opening a file sets the shared fields: path_ (absolute
 * path), loaded_ (its bytes as read or last saved), image_ (parsed from those bytes), cheats_ and
 * comparison_. Actions that change a file go through saveChange, then report, which reloads
 * loaded_ and image_ and redraws when the written file is the open one. Actions that only read the
 * state reread it from disk through currentImage, not image_, so they see what the file holds now.
 */
#include "app/state_window.h"

#include "core/cheats.h"
#include "core/prompter.h"
#include "core/state_file.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace varnolith {

namespace {

// The most bytes of a comparison the list shows; a filter finds the rest.
constexpr int shownFound = 5000;

// Sets both names and returns the same pointer, so a widget can be built, named and stored in one
// expression.
template <class T>
T* named(T* widget, const char* name, const QString& accessibleName)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

QPushButton* button(const QString& text, const char* name)
{
    // The accessible name drops mnemonic ampersands and a literal "...": "&Export .srm..." gives
    // "Export .srm". The button has no parent until a layout takes it.
    return named(new QPushButton(text), name, QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
}

QLabel* note(const QString& text, const char* name)
{
    // The accessible name is the label's first text; callers whose text changes later set a fixed
    // accessible name themselves.
    auto* label = named(new QLabel(text), name, text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// `path` with another ending: "game.state" gives "game.srm".
QString besides(const QString& path, const QString& ending)
{
    // completeBaseName drops only the last suffix, so "/saves/a.b.state" with ".srm" gives
    // "/saves/a.b.srm" in the same folder.
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + ending);
}

// A code of the console's raw memory cheats, for the player to see their form.
QString exampleCode(Console console)
{
    // Only shown as placeholder text in the codes box; a console outside the switch gets an empty
    // example.
    switch (console) {
    case Console::SuperNintendo: return QStringLiteral("7E0DBE03");
    case Console::Nintendo: return QStringLiteral("0400:FF");
    case Console::GameBoy: return QStringLiteral("01FF84D3");
    case Console::GameBoyAdvance: return QStringLiteral("32000224 0004");
    case Console::Genesis: return QStringLiteral("FFFE20:00C8");
    }
    return {};
}

bool sameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a file that does not exist, so a new file about to be created
    // never counts as the same; symbolic links and relative paths resolve to one name before
    // comparing.
    const QString x = QFileInfo(a).canonicalFilePath();
    return !x.isEmpty() && x == QFileInfo(b).canonicalFilePath();
}

} // namespace

// Builds the menu, the file row, the five tabs and the result line; the closing showState runs
// with no image, which disables every tab but the first.
StateWindow::StateWindow()
{
    setObjectName(QStringLiteral("stateWindow"));
    setWindowTitle(tr("State File"));

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("file"));
    QAction* open = file->addAction(tr("&Open a State..."));
    open->setObjectName(QStringLiteral("openState"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &StateWindow::chooseFile);
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"));
    exit->setObjectName(QStringLiteral("exit"));
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(exit, &QAction::triggered, this, &ChildWindow::returnToMain);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);

    auto* fileRow = new QHBoxLayout;
    fileName_ = note(tr("No state is open."), "fileName");
    fileName_->setAccessibleName(tr("State file"));
    fileRow->addWidget(fileName_, 1);
    QPushButton* openButton = button(tr("&Open..."), "openButton");
    connect(openButton, &QPushButton::clicked, this, &StateWindow::chooseFile);
    fileRow->addWidget(openButton);
    column->addLayout(fileRow);

    tabs_ = named(new QTabWidget, "tabs", tr("What to do"));
    // facts_ holds only a stretch; showState inserts each new form above it at index 0, so the
    // facts stay at the top of the page.
    facts_ = named(new QWidget, "facts", tr("This State"));
    auto* factsColumn = new QVBoxLayout(facts_);
    factsColumn->addStretch();
    tabs_->addTab(facts_, tr("&This State"));
    tabs_->addTab(makeBatteryPage(), tr("&Battery Save"));
    tabs_->addTab(makeProgressPage(), tr("Carry Pro&gress"));
    tabs_->addTab(makeCheatsPage(), tr("&Cheats"));
    tabs_->addTab(makeComparePage(), tr("Co&mpare"));
    column->addWidget(tabs_, 1);

    result_ = note(QString(), "result");
    result_->setAccessibleName(tr("What was done"));
    column->addWidget(result_);

    setCentralWidget(body);
    resize(640, 520);
    showState();
}

QWidget* StateWindow::makeBatteryPage()
{
    // The size row and the note start empty; showState fills them and decides whether each is
    // shown for the opened file.
    auto* page = named(new QWidget, "batteryPage", tr("Battery Save"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(note(tr("The battery save is the game's own save, kept in the cartridge's RAM. Export writes it "
                              "as the .srm file emulators keep beside the game; Import puts an .srm file into this "
                              "state."),
                           "batteryHelp"));
    batteryNote_ = note(QString(), "batteryNote");
    batteryNote_->setAccessibleName(tr("Why there is no battery save"));
    column->addWidget(batteryNote_);
    auto* sizeRow = new QHBoxLayout;
    sizeLabel_ = new QLabel(tr("Cartridge RAM size:"));
    sramSize_ = named(new QComboBox, "sramSize", tr("Cartridge RAM size"));
    sizeLabel_->setBuddy(sramSize_);
    sizeRow->addWidget(sizeLabel_);
    sizeRow->addWidget(sramSize_);
    sizeRow->addStretch();
    column->addLayout(sizeRow);
    auto* buttons = new QHBoxLayout;
    exportSram_ = button(tr("&Export .srm..."), "exportSram");
    importSram_ = button(tr("&Import .srm..."), "importSram");
    connect(exportSram_, &QPushButton::clicked, this, &StateWindow::exportSram);
    connect(importSram_, &QPushButton::clicked, this, &StateWindow::importSram);
    buttons->addWidget(exportSram_);
    buttons->addWidget(importSram_);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    return page;
}

QWidget* StateWindow::makeProgressPage()
{
    auto* page = named(new QWidget, "progressPage", tr("Carry Progress"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(note(tr("Copy this state's memory into another state of the same game, made by another "
                              "emulator or another version of it."),
                           "progressHelp"));
    column->addWidget(note(copyMemoryAdvice(), "progressAdvice"));
    auto* row = new QHBoxLayout;
    QPushButton* copy = button(tr("Copy &Into Another State..."), "copyMemory");
    connect(copy, &QPushButton::clicked, this, &StateWindow::copyInto);
    row->addWidget(copy);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return page;
}

QWidget* StateWindow::makeCheatsPage()
{
    auto* page = named(new QWidget, "cheatsPage", tr("Cheats"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(note(tr("Cheats written into this state once: the values stay, and the game plays on "
                              "normally. Paste codes, one cheat a line, or open a cheat file."),
                           "cheatsHelp"));
    // Tab moves focus onwards instead of typing a tab character into the codes.
    codes_ = named(new QPlainTextEdit, "cheatCodes", tr("Cheat codes"));
    codes_->setTabChangesFocus(true);
    codes_->setMaximumHeight(90);
    column->addWidget(codes_);
    auto* readRow = new QHBoxLayout;
    QPushButton* read = button(tr("&Read Codes"), "readCodes");
    QPushButton* open = button(tr("Open Cheat Fi&le..."), "openCheatFile");
    connect(read, &QPushButton::clicked, this, &StateWindow::readCodes);
    connect(open, &QPushButton::clicked, this, &StateWindow::openCheatFile);
    readRow->addWidget(read);
    readRow->addWidget(open);
    readRow->addStretch();
    column->addLayout(readRow);
    // Rows are built by showCheats in the order of cheats_, and applyCheats maps row i back to
    // cheats_[i].
    cheatList_ = named(new QTreeWidget, "cheatList", tr("Cheats to apply"));
    cheatList_->setHeaderLabels({tr("Cheat"), tr("Code"), tr("Note")});
    cheatList_->setRootIsDecorated(false);
    cheatList_->setAlternatingRowColors(true);
    column->addWidget(cheatList_, 1);
    auto* applyRow = new QHBoxLayout;
    QPushButton* apply = button(tr("&Apply Ticked Cheats"), "applyCheats");
    QPushButton* save = button(tr("&Save List as Cheat File..."), "saveCheatFile");
    connect(apply, &QPushButton::clicked, this, &StateWindow::applyCheats);
    connect(save, &QPushButton::clicked, this, &StateWindow::saveCheatFile);
    applyRow->addWidget(apply);
    applyRow->addWidget(save);
    applyRow->addStretch();
    column->addLayout(applyRow);
    return page;
}

QWidget* StateWindow::makeComparePage()
{
    auto* page = named(new QWidget, "comparePage", tr("Compare"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(note(tr("Find where the game keeps a value: compare an earlier state of the same game with "
                              "this one."),
                           "compareHelp"));
    auto* otherRow = new QHBoxLayout;
    otherState_ = note(tr("Earlier state: none chosen"), "otherState");
    otherState_->setAccessibleName(tr("Earlier state"));
    QPushButton* choose = button(tr("&Earlier State..."), "chooseOther");
    connect(choose, &QPushButton::clicked, this, &StateWindow::chooseOther);
    otherRow->addWidget(otherState_, 1);
    otherRow->addWidget(choose);
    column->addLayout(otherRow);

    auto* filterRow = new QHBoxLayout;
    filter_ = named(new QComboBox, "compareFilter", tr("Which bytes"));
    using Kind = CompareFilter::Kind;
    // Each entry carries its Kind as an int; compare() casts the current item's data back to the
    // Kind.
    filter_->addItem(tr("Changed"), int(Kind::Changed));
    filter_->addItem(tr("Did not change"), int(Kind::Unchanged));
    filter_->addItem(tr("Went up"), int(Kind::WentUp));
    filter_->addItem(tr("Went down"), int(Kind::WentDown));
    filter_->addItem(tr("Was, now"), int(Kind::WasNow));
    was_ = named(new QSpinBox, "wasValue", tr("Was"));
    now_ = named(new QSpinBox, "nowValue", tr("Now"));
    // One byte: both values and, below, the value to write are kept within 0 to 255.
    for (QSpinBox* box : {was_, now_})
        box->setRange(0, 255);
    auto* wasLabel = new QLabel(tr("was"));
    auto* nowLabel = new QLabel(tr("now"));
    wasLabel->setBuddy(was_);
    nowLabel->setBuddy(now_);
    // Was and now matter only for the "Was, now" filter, so they are enabled only then; it is
    // called once here because the signal fires only on a later change.
    const auto valuesShown = [this, wasLabel, nowLabel] {
        const bool shown = filter_->currentData().toInt() == int(CompareFilter::Kind::WasNow);
        for (QWidget* w : std::initializer_list<QWidget*>{was_, now_, wasLabel, nowLabel})
            w->setEnabled(shown);
    };
    connect(filter_, &QComboBox::currentIndexChanged, this, valuesShown);
    valuesShown();
    QPushButton* run = button(tr("Com&pare"), "compareButton");
    connect(run, &QPushButton::clicked, this, &StateWindow::compare);
    filterRow->addWidget(filter_);
    filterRow->addWidget(wasLabel);
    filterRow->addWidget(was_);
    filterRow->addWidget(nowLabel);
    filterRow->addWidget(now_);
    filterRow->addStretch();
    filterRow->addWidget(run);
    column->addLayout(filterRow);

    // Rows are the first entries of comparison_.found in order, which selectedFound relies on to
    // map a row to its byte.
    found_ = named(new QTreeWidget, "compareList", tr("Bytes found"));
    found_->setHeaderLabels({tr("Address"), tr("Memory"), tr("Earlier"), tr("Now")});
    found_->setRootIsDecorated(false);
    found_->setAlternatingRowColors(true);
    found_->setUniformRowHeights(true);
    // A byte chosen offers its value now, to change from.
    connect(found_, &QTreeWidget::currentItemChanged, this, [this] {
        if (const std::optional<ComparedByte> found = selectedFound())
            newValue_->setValue(found->after);
    });
    column->addWidget(found_, 1);
    foundCount_ = note(QString(), "foundCount");
    foundCount_->setAccessibleName(tr("How many bytes were found"));
    column->addWidget(foundCount_);

    auto* writeRow = new QHBoxLayout;
    auto* valueLabel = new QLabel(tr("&Value:"));
    newValue_ = named(new QSpinBox, "newValue", tr("Value"));
    newValue_->setRange(0, 255);
    valueLabel->setBuddy(newValue_);
    QPushButton* write = button(tr("&Write Into This State"), "writeValue");
    QPushButton* add = button(tr("Add as C&heat"), "addCheat");
    connect(write, &QPushButton::clicked, this, &StateWindow::writeFound);
    connect(add, &QPushButton::clicked, this, &StateWindow::addFoundAsCheat);
    writeRow->addWidget(valueLabel);
    writeRow->addWidget(newValue_);
    writeRow->addWidget(write);
    writeRow->addWidget(add);
    writeRow->addStretch();
    column->addLayout(writeRow);
    return page;
}

// On failure it warns and returns false, leaving the previous file, cheats and comparison in
// place. On success the path is made absolute, so later rereads do not depend on the working
// folder.
bool StateWindow::openFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString error;
    const std::optional<FileContents> contents = readStateFile(absolute, &error);
    if (!contents) {
        warn(tr("Could not open \"%1\":\n%2").arg(native(absolute), error));
        return false;
    }
    path_ = absolute;
    // The raw bytes are kept beside the parsed image; saveChange receives them together with the
    // path for each change to this file.
    loaded_ = contents->bytes;
    image_ = std::make_unique<StateImage>(contents->bytes);
    // Cheats and comparison results belong to the previous file and are dropped; the chosen
    // earlier state in otherPath_ is kept.
    cheats_.clear();
    comparison_ = {};
    showCheats();
    found_->clear();
    foundCount_->clear();
    showState();
    say({});
    return true;
}

void StateWindow::chooseFile()
{
    // The dialog starts at the open file; nothing changes when the dialog is dismissed.
    if (const auto path = prompter().chooseFile(this, QStringLiteral("stateDialog"), tr("All Files|*"), path_))
        openFile(*path);
}

void StateWindow::showState()
{
    // The facts of this file on a form of their own, in place of the last one's.
    delete factsForm_;
    factsForm_ = new QWidget;
    auto* form = new QFormLayout(factsForm_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    static_cast<QVBoxLayout*>(facts_->layout())->insertWidget(0, factsForm_);
    // With nothing open only the facts page stays usable.
    if (!image_) {
        for (int page = 1; page < tabs_->count(); ++page)
            tabs_->setTabEnabled(page, false);
        return;
    }
    const StateMemory memory = stateMemory(*image_);
    const std::vector<StateFact> facts = stateFacts(*image_);
    codes_->setPlaceholderText(tr("One cheat a line, such as %1").arg(exampleCode(memory.console)));
    const QString name = QFileInfo(path_).fileName();
    setWindowTitle(tr("State File - %1").arg(name));
    // The console name is added only when the memory could be read, since whyNone holds the reason
    // when it could not.
    fileName_->setText(memory.whyNone.isEmpty()
                           ? tr("%1: %2 (%3)").arg(name, facts.front().value, consoleName(memory.console))
                           : tr("%1: %2").arg(name, facts.front().value));
    fileName_->setToolTip(native(path_));
    for (const StateFact& fact : facts) {
        auto* value = note(fact.value, "fact");
        // Each fact's label gets an object name of "fact" and the fact name without spaces: "Game
        // title" gives "factGametitle".
        value->setObjectName(QStringLiteral("fact") + QString(fact.name).remove(QLatin1Char(' ')));
        value->setAccessibleName(fact.name);
        form->addRow(fact.name + QLatin1Char(':'), value);
    }
    // What cannot be read is said on the first page; the others need the memory.
    for (int page = 1; page < tabs_->count(); ++page)
        tabs_->setTabEnabled(page, memory.whyNone.isEmpty());

    const BatteryRam ram = batteryRam(*image_);
    // The note is shown only when the state has no battery save, and both battery buttons are
    // enabled only when it has one.
    batteryNote_->setText(ram.whyNone.isEmpty() ? QString() : tr("No battery save: %1.").arg(ram.whyNone));
    batteryNote_->setVisible(!ram.whyNone.isEmpty());
    exportSram_->setEnabled(ram.whyNone.isEmpty());
    importSram_->setEnabled(ram.whyNone.isEmpty());
    sramSize_->clear();
    // The size is asked for only when a battery save exists but its size is not known. The first
    // item, "Choose", has no data, and each other item carries its size as a qsizetype.
    const bool askSize = ram.whyNone.isEmpty() && !ram.sizeKnown;
    if (askSize) {
        sramSize_->addItem(tr("Choose"));
        for (const qsizetype size : ram.sizes)
            sramSize_->addItem(sizeText(size), QVariant::fromValue(size));
        sramSize_->setToolTip(tr("The state does not say how much of its save buffer the cartridge has: the "
                                 "game's cartridge header does (8 KiB for most games)."));
    }
    sizeLabel_->setVisible(askSize);
    sramSize_->setVisible(askSize);
}

// Rereads the file on each call, so an action works on its present contents; on failure it warns
// and returns nothing.
std::optional<StateImage> StateWindow::currentImage()
{
    QString error;
    const std::optional<FileContents> contents = readStateFile(path_, &error);
    if (!contents) {
        warn(tr("Could not read \"%1\":\n%2").arg(native(path_), error));
        return std::nullopt;
    }
    return StateImage(contents->bytes);
}

void StateWindow::say(const QStringList& lines)
{
    // An empty list clears the result line.
    result_->setText(lines.join(QLatin1Char('\n')));
}

void StateWindow::warn(const QString& text)
{
    prompter().tell(this, applicationName, text, Prompter::Tone::Warning);
}

// Written gives one line per change, prefixed with the file name, and then a Saved line naming the
// backup if one was made. Cancelled and Refused or Damaged return early without reloading
// anything; the last two clear the result line and show the message as a warning.
void StateWindow::report(const ChangeSaved& saved, const QString& path)
{
    using Kind = SaveTransaction::Outcome::Kind;
    const SaveTransaction::Outcome& outcome = saved.outcome;
    const QString name = QFileInfo(path).fileName();
    QStringList lines;
    switch (outcome.kind) {
    case Kind::Written:
        for (const QString& line : saved.done)
            lines << QStringLiteral("%1: %2").arg(name, line);
        lines << (outcome.backup.isEmpty() ? tr("Saved.")
                                           : tr("Saved. Backup: %1").arg(QFileInfo(outcome.backup).fileName()));
        break;
    case Kind::Unchanged: lines << tr("Nothing to save: %1 already holds it.").arg(name); break;
    case Kind::Cancelled: return say({tr("Nothing was saved.")});
    case Kind::Refused:
    case Kind::Damaged:
        say({});
        return warn(outcome.message);
    }
    // Only a write to the open file reloads it, so the next change passes current bytes: copying
    // into another state leaves this one as it was.
    if (sameFile(path, path_)) {
        loaded_ = outcome.bytes;
        image_ = std::make_unique<StateImage>(outcome.bytes);
        showState();
    }
    say(lines);
}

void StateWindow::exportSram()
{
    const std::optional<StateImage> image = currentImage();
    if (!image)
        return;
    std::optional<qsizetype> size;
    // A size is passed only when the size row is shown and a real size is chosen; "Choose" has no
    // data and leaves size empty.
    if (!sramSize_->isHidden() && sramSize_->currentData().isValid())
        size = sramSize_->currentData().value<qsizetype>();
    // The save is built before the output is chosen, so a refusal is shown without a file dialog.
    const BatterySave save = exportBatterySave(*image, size);
    if (!save.whyNot.isEmpty())
        return warn(tr("No battery save was written:\n%1.").arg(save.whyNot));
    const auto out = prompter().chooseNewFile(this, QStringLiteral("sramDialog"),
                                              tr("Battery saves|*.srm|All Files|*"), besides(path_, ".srm"));
    if (!out)
        return;
    // Writing the .srm over the state file itself is refused before anything is written.
    if (sameFile(*out, path_))
        return warn(tr("\"%1\" is the state itself: choose another file for the battery save.").arg(native(*out)));
    QString error;
    if (!writeWholeFile(*out, save.bytes, &error))
        return warn(tr("Could not write \"%1\":\n%2").arg(native(*out), error));
    QStringList lines{tr("Battery save written: %1, %2.").arg(native(*out), sizeText(save.bytes.size()))};
    if (!save.note.isEmpty())
        lines << tr("Note: %1.").arg(save.note);
    say(lines);
}

void StateWindow::importSram()
{
    // The .srm file is read with the same whole-file reader as states, then put into the open
    // state through saveChange.
    const auto in = prompter().chooseFile(this, QStringLiteral("sramDialog"),
                                          tr("Battery saves|*.srm;*.sav|All Files|*"), besides(path_, ".srm"));
    if (!in)
        return;
    QString error;
    const std::optional<FileContents> srm = readStateFile(*in, &error);
    if (!srm)
        return warn(tr("Could not read \"%1\":\n%2").arg(native(*in), error));
    // report gets path_, so the window reloads the state once the import is written.
    report(saveChange(path_, loaded_, [&](const StateImage& image) { return importBatterySave(image, srm->bytes); },
                      this, true),
           path_);
}

void StateWindow::copyInto()
{
    // The source is reread from disk; the target is read only by saveChange.
    const std::optional<StateImage> image = currentImage();
    if (!image)
        return;
    const auto target = prompter().chooseFile(this, QStringLiteral("targetDialog"), tr("All Files|*"), path_);
    if (!target)
        return;
    // Copying a state into itself is refused.
    if (sameFile(*target, path_))
        return warn(tr("Choose another state: the memory is copied from this one."));
    // No loaded bytes exist for the target, so std::nullopt is passed in their place.
    report(saveChange(*target, std::nullopt,
                      [&](const StateImage& into) { return copyMemory(*image, into, false); }, this, true),
           *target);
}

void StateWindow::readCodes()
{
    // Codes are read for the open state's console, so nothing happens with no file open. The list
    // is replaced, not added to, and each problem becomes a line of the result.
    if (!image_)
        return;
    QStringList problems;
    cheats_ = cheatsOfText(codes_->toPlainText(), stateMemory(*image_).console, &problems);
    showCheats();
    say(problems);
}

void StateWindow::openCheatFile()
{
    if (!image_)
        return;
    const auto path = prompter().chooseFile(this, QStringLiteral("cheatDialog"), tr("Cheat files|*.cht|All Files|*"),
                                            {});
    if (!path)
        return;
    QString error;
    const std::optional<FileContents> file = readStateFile(*path, &error);
    if (!file)
        return warn(tr("Could not read \"%1\":\n%2").arg(native(*path), error));
    // A file above largestCheatFile is refused before it is parsed.
    if (file->bytes.size() > largestCheatFile)
        return warn(tr("\"%1\" is larger than any cheat file.").arg(native(*path)));
    QStringList problems;
    cheats_ = cheatsOfFile(file->bytes, stateMemory(*image_).console, &problems);
    showCheats();
    say(problems);
}

// Rebuilds the list from cheats_, one row per cheat in order. A cheat that can be written is
// checkable and starts ticked as its enabled flag says; one that cannot is selectable but disabled
// and never gets a check state, which checkState reports as unchecked.
void StateWindow::showCheats()
{
    cheatList_->clear();
    for (const OfferedCheat& cheat : cheats_) {
        auto* item = new QTreeWidgetItem(cheatList_, {cheat.name, cheat.code, cheat.writes.whyNot});
        if (cheat.writes.whyNot.isEmpty()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, cheat.enabled ? Qt::Checked : Qt::Unchecked);
        } else {
            // It cannot be applied: listed with the reason, never ticked.
            item->setFlags(Qt::ItemIsSelectable);
            item->setToolTip(2, cheat.writes.whyNot);
        }
    }
    // Only the first two columns fit their contents; the note column takes the rest of the width.
    cheatList_->resizeColumnToContents(0);
    cheatList_->resizeColumnToContents(1);
}

// Row i is cheats_[i] because every change to cheats_ is followed by showCheats; only ticked rows
// are applied, whatever the enabled flags hold.
void StateWindow::applyCheats()
{
    if (!image_)
        return;
    std::vector<OfferedCheat> chosen;
    for (int i = 0; i < cheatList_->topLevelItemCount(); ++i)
        if (cheatList_->topLevelItem(i)->checkState(0) == Qt::Checked)
            chosen.push_back(cheats_[std::size_t(i)]);
    if (chosen.empty())
        return say({tr("Tick the cheats to apply.")});
    // The codes were read for the console of the state as it was opened.
    const Console console = stateMemory(*image_).console;
    std::vector<RefusedCheat> refused;
    const ChangeSaved saved = saveChange(
        path_, loaded_,
        [&](const StateImage& image) {
            if (stateMemory(image).console != console)
                return StateChange{StateEdit::refuse(tr("The file now holds a state of another console: open it "
                                                        "again.")),
                                   {}};
            CheatsApplied applied = applyOfferedCheats(image, chosen);
            // Refused cheats are taken out of the lambda so they can be listed after report, which
            // rewrites the result line.
            refused = applied.application.refused;
            return applied.change;
        },
        this, true);
    report(saved, path_);
    if (refused.empty())
        return;
    // The line report wrote is kept and each refused cheat is added below it.
    QStringList lines{result_->text()};
    for (const RefusedCheat& r : refused)
        lines << tr("Not applied: \"%1\": %2").arg(r.name, r.reason);
    say(lines);
}

void StateWindow::saveCheatFile()
{
    // Every cheat in the list is considered, ticked or not. Address cheats and cheats with no code
    // are left out with a reason; only cheats with a code go into the file.
    CheatList list;
    for (const OfferedCheat& cheat : cheats_) {
        if (cheat.addressCheat)
            list.leftOut.push_back({cheat.name, tr("an address cheat, kept in its own cheat file")});
        else if (cheat.code.isEmpty())
            list.leftOut.push_back({cheat.name, cheat.whyNoCode});
        else
            list.cheats.push_back({cheat.name, cheat.code});
    }
    if (list.cheats.empty())
        return say({tr("No cheat in the list has a code to save.")});
    const auto out = prompter().chooseNewFile(this, QStringLiteral("cheatFileDialog"),
                                              tr("Cheat files|*.cht|All Files|*"), besides(path_, ".cht"));
    if (!out)
        return;
    if (sameFile(*out, path_))
        return warn(tr("\"%1\" is the state itself: choose another file for the cheats.").arg(native(*out)));
    QString error;
    // The file is written as UTF-8 text built from the state's file name and the list.
    if (!writeWholeFile(*out, cheatFile(QFileInfo(path_).fileName(), list).toUtf8(), &error))
        return warn(tr("Could not write \"%1\":\n%2").arg(native(*out), error));
    say({tr("Cheat file written: %1, %2 cheats.").arg(native(*out)).arg(list.cheats.size())});
}

void StateWindow::chooseOther()
{
    // The dialog starts at the last earlier state, or at the open file when none was chosen; the
    // file is read only when Compare runs.
    const auto path = prompter().chooseFile(this, QStringLiteral("otherDialog"), tr("All Files|*"),
                                            otherPath_.isEmpty() ? path_ : otherPath_);
    if (!path)
        return;
    otherPath_ = QFileInfo(*path).absoluteFilePath();
    otherState_->setText(tr("Earlier state: %1").arg(QFileInfo(otherPath_).fileName()));
    otherState_->setToolTip(native(otherPath_));
}

// Reads the open state again and then the earlier state, and compares them in that order, earlier
// first. The console is kept in comparedConsole_ so that later addresses and cheats for these
// bytes use the console they were found in.
void StateWindow::compare()
{
    if (otherPath_.isEmpty())
        return say({tr("Choose the earlier state first.")});
    const std::optional<StateImage> image = currentImage();
    if (!image)
        return;
    QString error;
    const std::optional<FileContents> other = readStateFile(otherPath_, &error);
    if (!other)
        return warn(tr("Could not read \"%1\":\n%2").arg(native(otherPath_), error));
    CompareFilter filter;
    filter.kind = CompareFilter::Kind(filter_->currentData().toInt());
    filter.was = quint8(was_->value());
    filter.now = quint8(now_->value());
    comparison_ = compareStates(StateImage(other->bytes), *image, filter);
    comparedConsole_ = stateMemory(*image).console;
    found_->clear();
    // A refusal leaves the list and count empty and shows the reason.
    if (!comparison_.whyNot.isEmpty()) {
        foundCount_->clear();
        return warn(tr("These states cannot be compared: %1.").arg(comparison_.whyNot));
    }
    QList<QTreeWidgetItem*> items;
    // At most shownFound rows are made: 12000 bytes found gives 5000 rows, and the count line says
    // 12000 with the hint to filter.
    for (std::size_t i = 0; i < comparison_.found.size() && i < std::size_t(shownFound); ++i) {
        const ComparedByte& b = comparison_.found[i];
        items << new QTreeWidgetItem({addressText(comparedConsole_, b.location), memoryName(b.location.memory),
                                      byteShown(b.before), byteShown(b.after)});
    }
    found_->addTopLevelItems(items);
    // Selecting the first row fills the value box with its current value through
    // currentItemChanged.
    if (!items.isEmpty())
        found_->setCurrentItem(items.front());
    QStringList lines;
    const std::size_t count = comparison_.found.size();
    lines << (count == 1 ? tr("1 byte found.") : tr("%1 bytes found.").arg(count));
    if (count > std::size_t(shownFound))
        lines.back() +=
            QLatin1Char(' ') + tr("The first %1 are shown: narrow them down with a filter.").arg(shownFound);
    for (const QString& line : comparison_.notes)
        lines << line.left(1).toUpper() + line.mid(1) + QLatin1Char('.');
    foundCount_->setText(lines.join(QLatin1Char('\n')));
}

std::optional<ComparedByte> StateWindow::selectedFound() const
{
    // With no current item indexOfTopLevelItem gives -1; a row past the end of comparison_.found
    // also gives nothing.
    const int row = found_->indexOfTopLevelItem(found_->currentItem());
    if (row < 0 || std::size_t(row) >= comparison_.found.size())
        return std::nullopt;
    return comparison_.found[std::size_t(row)];
}

void StateWindow::writeFound()
{
    const std::optional<ComparedByte> found = selectedFound();
    if (!found)
        return say({tr("Choose a byte in the list first.")});
    const quint8 value = quint8(newValue_->value());
    // The chosen value goes into the open state at the byte's location through the same save and
    // report path as the other changes.
    report(saveChange(path_, loaded_,
                      [&](const StateImage& image) { return writeByte(image, found->location, value); }, this, true),
           path_);
}

void StateWindow::addFoundAsCheat()
{
    const std::optional<ComparedByte> found = selectedFound();
    if (!found)
        return say({tr("Choose a byte in the list first.")});
    // The new cheat is only added to the list; nothing is written until the cheats are applied or
    // saved as a cheat file.
    cheats_.push_back(cheatForByte(comparedConsole_, found->location, quint8(newValue_->value())));
    showCheats();
    const OfferedCheat& cheat = cheats_.back();
    // The result line gives the cheat's code, or the reason it has none for cheat files.
    say({cheat.code.isEmpty()
             ? tr("Added to the cheats: \"%1\". It has no code for cheat files: %2.").arg(cheat.name, cheat.whyNoCode)
             : tr("Added to the cheats: \"%1\", %2.").arg(cheat.name, cheat.code)});
}

}
