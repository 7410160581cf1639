/*
 * Loads a state file into the window's declared controls and saves their values back into it. A
 * Load takes a path from the dialog, a drop or a caller, reads it into a StateImage, chooses a
 * position table, lets each step read its byte, and ticks the boxes whose writes the file already
 * holds. A Save plans the steps' writes in a table, turns them into file indices and hands them to
 * a SaveTransaction, then refreshes the marks and the file line. Routines tie each Load/Save pair
 * to a held document and, when chosen by command, to a fixed table; held_ keeps per document the
 * confirmed path, its ending and the routine that last loaded it.
 */
#include "core/editor_window.h"

#include "core/emulators.h"
#include "core/not_a_state.h"
#include "core/prompter.h"
#include "core/save_transaction.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTime>
#include <QUrl>
#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <algorithm>

namespace varnolith {

// Starts with one routine over the window's own document; loadedBy 0 names no routine, since
// routines count from 1.
EditorWindow::EditorWindow(EditorDocument& document)
    : document_(document)
    , routines_(1)
    , held_{{&document, {}, {}, 0}}
{
    // Lets dragEnterEvent and dropEvent open a single local file.
    setAcceptDrops(true);
}

// Grows document_.others to count - 1, so that with the window's own document there are count.
// held_ and routines_ are then rebuilt from scratch, which drops any earlier held state. Routine n
// + 1 works on held document n: with count 3, held_ is [own, others 1, others 2] and the three
// routines use documents 0, 1 and 2.
void EditorWindow::holdDocuments(int count)
{
    while (int(document_.others.size()) < count - 1)
        document_.others.emplace_back();
    held_.resize(1);
    routines_.assign(1, Routine{});
    for (auto it = document_.others.begin(); int(held_.size()) < count; ++it) {
        held_.push_back({&*it, {}, {}, 0});
        Routine routine;
        routine.document = int(held_.size()) - 1;
        routines_.push_back(routine);
    }
}

// Replaces every routine with two on the window's own document, sharing its remembered path:
// routine 1 uses table A, routine 2 uses table B.
void EditorWindow::chooseLayoutsByCommand()
{
    routines_.assign(2, Routine{});
    routines_[0].layout = StateLayout::A;
    routines_[1].layout = StateLayout::B;
}

// The plain Load and Save are those of routine 1.
void EditorWindow::load()
{
    loadRoutine(1);
}

void EditorWindow::save()
{
    saveRoutine(1);
}

void EditorWindow::loadRoutine(int number)
{
    loadWith(number, std::nullopt);
}

// Routine numbers outside 1..routines() are ignored rather than indexing past routines_.
void EditorWindow::openFile(const QString& path, int routine)
{
    if (routine >= 1 && routine <= routines())
        loadWith(routine, path);
}

void EditorWindow::loadWith(int number, const std::optional<QString>& preset)
{
    const Routine& routine = routines_.at(number - 1);
    Held& held = held_[routine.document];
    EditorDocument& document = *held.document;
    QString& path = document.rememberedPath;
    // The dialog opens at this document's file, or at the file last chosen in it.
    const auto chosen = preset ? preset
                               : prompter().chooseFile(this, dialogName_, dialogFilter(),
                                                       path.isEmpty() ? dialogFileName_ : path);
    // A cancelled dialog keeps the file name it had: the file last confirmed in it
    // (for this document, where the window has several and shares the dialog).
    if (chosen) {
        // dialogFileName_ is shared by every document, so a document with no path of its own opens
        // the dialog at the file chosen last in any of them.
        dialogFileName_ = *chosen;
        held.confirmed = *chosen;
    }
    // On a cancel this restores the document's last confirmed file, not whatever the dialog
    // showed.
    path = held.confirmed;

    if (routine.layout) {
        // A cancelled Load of one game never takes over the file chosen for the other.
        if (!chosen && held.loadedBy != number)
            return;
        held.loadedBy = number;
    } else if (family_ != LayoutFamily::Single) {
        // The ending is taken again at every Load; chooseLayout refuses to save while it is empty.
        held.ending = layoutEnding(path);
    }
    // The previous file's bytes, image, description and last event are dropped before reading, so
    // a failed read leaves nothing of them behind. The file line now reports this document.
    document.seen.reset();
    document.seenImage.reset();
    document.format.clear();
    document.lastEvent.clear();
    lineDocument_ = &document;
    // No file was ever confirmed for this document: only the line is refreshed.
    if (path.isEmpty()) {
        showFileLine();
        return;
    }

    // An empty ByteAt makes every mark of this routine show "not held", so a read that fails
    // leaves no stale ticks.
    markWhatTheFileHolds({}, StateLayout::A, number);
    // readState has already complained when it returns nothing.
    if (const std::shared_ptr<const StateImage> image = readState(document)) {
        document.seen = image->file();
        document.seenImage = image;
        QString why;
        // For a routine with a fixed table, loadedBy was just set to number, so only a family
        // window can refuse here, on an ending it does not know.
        if (const auto layout = chooseLayout(number, *image, &why)) {
            readFields(*image, *layout, number);
            noteEvent(document, tr("loaded %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm"))));
            emit loaded(path, number);
        } else {
            complain(why + QStringLiteral("\n\n") + tr("Nothing was read."));
        }
    }
    showFileLine();
}

// With a classic format, the filters for that console's other state files are appended after
// filter_ with the same "|" separator. "today" is true when the format's memory map has blocks.
QString EditorWindow::dialogFilter() const
{
    const std::optional<ClassicFormat> format = classicFormat();
    if (!format)
        return filter_;
    const bool today = !memoryMap(*format).blocks.empty();
    const QString further = furtherDialogFilters(consoleOf(*format), today);
    return filter_.isEmpty() ? further : filter_ + QLatin1Char('|') + further;
}

// Empty when no file is remembered, or when a fixed-table routine's file was loaded by the other
// routine. Otherwise the table follows from the family and the file's ending.
std::optional<StateLayout> EditorWindow::saveLayout(int number) const
{
    const Routine& routine = routines_.at(number - 1);
    const Held& held = held_[routine.document];
    if (held.document->rememberedPath.isEmpty())
        return std::nullopt;
    if (routine.layout)
        return held.loadedBy == number ? routine.layout : std::nullopt;
    return layoutFor(family_, held.ending);
}

// Falls back to the routine's own table, then to A, so a plan can be made before any Load.
WritePlan EditorWindow::plan(int number) const
{
    const Routine& routine = routines_.at(number - 1);
    return planIn(saveLayout(number).value_or(routine.layout.value_or(StateLayout::A)), number);
}

// Steps plan in steps_ order, which is the write order; only steps that run in this routine take
// part.
WritePlan EditorWindow::planIn(StateLayout layout, int number) const
{
    WritePlan plan(layout);
    for (const auto& step : steps_)
        if (runs(*step, number))
            step->plan(plan);
    return plan;
}

// document.format is cleared first, so a failed read shows no description of the previous file.
std::shared_ptr<const StateImage> EditorWindow::readState(EditorDocument& document)
{
    const QString& path = document.rememberedPath;
    const QString nothingRead = tr("Nothing was read.");
    QString error;
    std::optional<FileContents> contents = readStateFile(path, &error);
    document.format.clear();
    if (!contents) {
        complain(tr("Could not read \"%1\":\n%2").arg(QDir::toNativeSeparators(path), error) + QStringLiteral("\n\n")
                 + nothingRead);
        return nullptr;
    }
    auto image = std::make_shared<const StateImage>(std::move(contents->bytes));
    // The description is set even when the image turns out unusable, so the file line still says
    // what was found.
    document.format = image->description(classicFormat().value_or(ClassicFormat::Zsnes));
    // Content that is plainly no state overrides the description, unless the image itself refused
    // it.
    if (const std::optional<NoState> no = noStateIn(image->file(), image->recognition()); no && !image->isRefused())
        document.format = tr("%1, not a state").arg(no->what);
    if (const QString why = unusable(*image, path); !why.isEmpty()) {
        complain(why + QStringLiteral("\n\n") + nothingRead);
        return nullptr;
    }
    return image;
}

// Returns an empty string when the image can be used. The image's own reason is checked before the
// content test.
QString EditorWindow::unusable(const StateImage& image, const QString& path) const
{
    const QString why = image.unusable(classicFormat().value_or(ClassicFormat::Zsnes));
    if (why.isEmpty()) {
        // Content that is plainly no state: an empty file, a picture, a text, an archive.
        if (const std::optional<NoState> no = noStateIn(image.file(), image.recognition()))
            return tr("\"%1\" cannot be used. %2").arg(QDir::toNativeSeparators(path), no->why);
        return {};
    }
    // A refused image shows what it was recognised as in parentheses after the path.
    const QString found = image.isRefused() && !image.recognition().found.isEmpty()
        ? QStringLiteral(" (%1)").arg(image.recognition().found)
        : QString();
    return tr("\"%1\"%2 cannot be used: %3.").arg(QDir::toNativeSeparators(path), found, why);
}

// Checked in order: a fixed-table routine, then a single-table window, then a missing ending, then
// today's states, then the ending's table. `why` is written only when nothing is returned.
std::optional<StateLayout> EditorWindow::chooseLayout(int number, const StateImage& image, QString* why) const
{
    const Routine& routine = routines_.at(number - 1);
    const Held& held = held_[routine.document];
    const QString path = held.document->rememberedPath;
    if (routine.layout) {
        if (held.loadedBy == number)
            return routine.layout;
        // The file was chosen for the other table (another game), or not since the
        // window was opened: its positions would land in the wrong place.
        *why = tr("\"%1\" writes only to a file chosen with \"%2\"; choose the file with \"%2\" first.")
                   .arg(QString(routine.saveText).remove(QLatin1Char('&')),
                        QString(routine.loadText).remove(QLatin1Char('&')));
        return std::nullopt;
    }
    if (family_ == LayoutFamily::Single)
        return StateLayout::A;
    if (held.ending.isEmpty()) {
        // A reopened window: the file's name was taken at a Load before the close box.
        *why = tr("Load \"%1\" again before saving: this window has not loaded it since it was opened.")
                   .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // The states of today's emulators are placed by console address, whatever
    // their names; the first table's positions stand for the addresses.
    if (image.isToday())
        return StateLayout::A;
    if (const auto layout = layoutFor(family_, held.ending))
        return layout;
    *why = unknownEnding(path);
    return std::nullopt;
}

// With no classic format, today's states yield no bytes and classic files are read at Zsnes
// positions. Positions listed with offMap for this table are flagged to image.at. The same ByteAt
// then drives the marks, so what the controls read and what is marked agree.
void EditorWindow::readFields(const StateImage& image, StateLayout layout, int routine)
{
    const std::optional<ClassicFormat> format = classicFormat(layout);
    const ByteAt byteAt = [&](int position) -> std::optional<quint8> {
        if (!format)
            return image.isToday() ? std::nullopt : image.at(position, ClassicFormat::Zsnes);
        return image.at(position, *format, isOffMap(layout, position));
    };
    StateReader reader(byteAt, layout);
    for (const auto& step : steps_)
        if (runs(*step, routine))
            step->read(reader);
    markWhatTheFileHolds(byteAt, layout, routine);
}

namespace {

// The empty icon is a transparent pixmap of the same size, so the box keeps its width whether the
// tick is drawn or not.
QIcon markIcon(bool held)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    if (held) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(2.5, 7.5), QPointF(5.5, 10.5), QPointF(11.5, 3.5)}));
    }
    return QIcon(pixmap);
}

} // namespace

QString markLegend()
{
    return EditorWindow::tr("\u2713 beside an option: the loaded file already has it.");
}

// Boxes are found by their step's key, which is the control's objectName. Hidden boxes, steps
// without constant writes and steps with a whyNot are left unmarked. Each mark keeps the box's own
// tooltip so it can be restored.
void EditorWindow::prepareMarks()
{
    // Every box that can be marked keeps room for the mark, so that the window
    // keeps its size when marks come and go.
    for (const auto& step : steps_) {
        auto* box = findChild<QCheckBox*>(step->key());
        CheatWrites cheat = step->asCheat();
        if (!box || box->isHidden() || cheat.writes.empty() || !cheat.whyNot.isEmpty())
            continue;
        box->setIcon(markIcon(false));
        box->setIconSize(QSize(14, 14));
        marks_.push_back({box, step.get(), std::move(cheat.writes), box->toolTip(), false});
    }
}

void EditorWindow::markWhatTheFileHolds(const ByteAt& byteAt, StateLayout layout, int routine)
{
    // Built once and shared by every window.
    static const QIcon empty = markIcon(false);
    static const QIcon held = markIcon(true);
    const QString note = tr("The loaded file already has this.");
    for (Mark& mark : marks_) {
        if (!runs(*mark.step, routine))
            continue;
        // An empty ByteAt holds nothing. Otherwise every write must find its byte with the same
        // value: with writes 1 at position 16 and 2 at position 17, a file holding 1 and 3 there
        // is not marked.
        bool holds = bool(byteAt);
        for (const ByteWrite& w : mark.writes) {
            if (!holds)
                break;
            const std::optional<quint8> byte = byteAt(w.position.in(layout));
            holds = byte && *byte == w.value;
        }
        // Boxes already showing the right state are left alone, so tooltips and properties change
        // only when the answer changes.
        if (mark.shown == holds)
            continue;
        mark.shown = holds;
        QCheckBox* box = mark.box;
        box->setProperty("alreadyInFile", holds);
        box->setIcon(holds ? held : empty);
        // The note is added to the box's own tooltip on a new line, or stands alone when the box
        // had none.
        box->setToolTip(!holds                     ? mark.ownToolTip
                            : mark.ownToolTip.isEmpty() ? note
                                                        : mark.ownToolTip + QLatin1Char('\n') + note);
        // The status bar explains the mark while the pointer is on the box.
        box->setStatusTip(holds ? markLegend() : QString());
    }
}

// Runs on the first show only: the file line's painting filter is installed and the window is
// fitted to its screen.
void EditorWindow::showEvent(QShowEvent* event)
{
    if (!fitted_) {
        fitted_ = true;
        if (fileLine_)
            fileLine_->installEventFilter(this);
        if (const QScreen* s = screen())
            fitToScreen(s->availableGeometry().size());
    }
    ChildWindow::showEvent(event);
}

// An existing scroll area means it has already been fitted, so this happens once.
void EditorWindow::fitToScreen(QSize available)
{
    QWidget* content = centralWidget();
    if (!content || qobject_cast<QScrollArea*>(content))
        return;
    // The title bar and frame the window system adds are not known before the
    // window shows: room is left for generous ones.
    const QSize decoration(16, 48);
    // The menu bar, the file line and the margins around the controls (a menu bar
    // counts in the window's size hint only once it shows).
    const QWidget* menu = menuWidget();
    // Example: 1280×800 available less 16×48 decoration and 0×60 around gives 1264×692 of room.
    // Content wanting 900×750 scrolls down; with a bar of 16 it needs 916 ≤ 1264 across, so no bar
    // across. The area becomes 916×692.
    const QSize around = sizeHint() - content->sizeHint()
        + QSize(0, menu && !menu->isVisible() ? menu->sizeHint().height() : 0);
    const QSize room = available - decoration - around;
    const QSize wanted = content->sizeHint();
    // Nothing changes when the content fits, or when there is no room left for it at all.
    if ((wanted.width() <= room.width() && wanted.height() <= room.height()) || room.width() <= 0
        || room.height() <= 0)
        return;
    // A scroll bar takes room across: one may call for the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = wanted.width() > room.width();
    bool down = wanted.height() > room.height();
    // A bar across steals height and a bar down steals width, so each test includes the other's
    // bar.
    down = down || (across && wanted.height() + bar > room.height());
    across = across || (down && wanted.width() + bar > room.width());
    // The content is taken out so that the window does not delete it when the scroll area becomes
    // its central widget.
    takeCentralWidget();
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->setFixedSize(std::min(wanted.width() + (down ? bar : 0), room.width()),
                       std::min(wanted.height() + (across ? bar : 0), room.height()));
    setCentralWidget(area);
    // The window takes its new size now, before it shows.
    layout()->activate();
}

// Only a drag of exactly one local file is accepted, since a Load reads one file.
void EditorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().size() == 1
        && event->mimeData()->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    // Opens through openFile with its default routine.
    openFile(urls.front().toLocalFile());
}

// Turns each planned write into a file index and value. It fails as a whole when any write cannot
// be placed.
std::optional<std::vector<std::pair<qsizetype, quint8>>>
EditorWindow::place(const WritePlan& plan, const StateImage& image, QString* why) const
{
    const std::optional<ClassicFormat> format = classicFormat(plan.layout());
    std::vector<std::pair<qsizetype, quint8>> placed;
    // One line per option: the first of its writes that cannot be placed.
    QStringList options;
    QStringList problems;
    for (std::size_t i = 0; i < plan.writes().size(); ++i) {
        const PlannedWrite& w = plan.writes()[i];
        // Without a classic format, today's states cannot be placed and classic files use Zsnes
        // positions, matching how readFields reads them.
        const StateImage::Place p = format ? image.place(w.position, *format, isOffMap(plan.layout(), w.position))
                                           : image.isToday()
                                               ? StateImage::Place{-1, tr("this editor does not say which emulator's "
                                                                          "positions it uses")}
                                               : image.place(w.position, ClassicFormat::Zsnes);
        if (!p.whyNot.isEmpty()) {
            // Only the first failing write of each option is reported, so an option with many
            // writes adds one line.
            if (!options.contains(plan.origins()[i])) {
                options << plan.origins()[i];
                problems << QStringLiteral("%1: %2").arg(plan.origins()[i], p.whyNot);
            }
            continue;
        }
        placed.emplace_back(p.index, w.value);
    }
    if (!problems.isEmpty()) {
        *why = problems.join(QLatin1Char('\n'));
        return std::nullopt;
    }
    return placed;
}

// A Load or a Save makes the window count as unchanged since its last file event.
void EditorWindow::noteEvent(EditorDocument& document, const QString& event)
{
    document.lastEvent = event;
    lineDocument_ = &document;
    changedSinceSave_ = false;
}

// Only the first change after a Load or Save refreshes the line; later ones find the flag already
// set.
void EditorWindow::markChanged()
{
    if (changedSinceSave_)
        return;
    changedSinceSave_ = true;
    showFileLine();
}

// The line is kept in three parts so that shownFileLine can shorten the file's name alone. The
// tooltip adds the full native path.
void EditorWindow::showFileLine()
{
    if (!fileLine_)
        return;
    const EditorDocument* document = lineDocument_;
    const QString separator = QStringLiteral(" \u2014 ");
    lineBefore_.clear();
    lineName_.clear();
    lineAfter_.clear();
    if (document && !document->rememberedPath.isEmpty()) {
        lineName_ = QFileInfo(document->rememberedPath).fileName();
        for (const QString& part : {document->format, document->lastEvent})
            if (!part.isEmpty())
                lineAfter_ += separator + part;
        // Said first, so that a narrow window still shows it.
        if (changedSinceSave_)
            lineBefore_ = tr("Changed, not saved yet") + separator;
    }
    const QString text = lineBefore_ + lineName_ + lineAfter_;
    fileLine_->setText(text);
    fileLine_->setToolTip(document && !document->rememberedPath.isEmpty()
                              ? text + QLatin1Char('\n') + QDir::toNativeSeparators(document->rememberedPath)
                              : QString());
}

// Returns the line as it fits the label's width.
QString EditorWindow::shownFileLine() const
{
    if (!fileLine_)
        return {};
    const QString whole = lineBefore_ + lineName_ + lineAfter_;
    const QFontMetrics metrics = fileLine_->fontMetrics();
    const int room = fileLine_->contentsRect().width();
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; };
    if (fits(whole))
        return whole;
    // The file's name gives way first, "…" at its end, so that what the file was
    // recognised as and when it was loaded or saved stay in view. It keeps at
    // least a few letters; then the end of the line gives way, "…" at its end.
    const QString ellipsis(QChar(0x2026));
    // least is the name cut to 8 letters plus "…", or the whole name when that is no wider.
    const QString few = lineName_.left(8) + ellipsis;
    const QString least = metrics.horizontalAdvance(few) < metrics.horizontalAdvance(lineName_) ? few : lineName_;
    // Gives the name 2 pixels less each turn, from all the room the other parts leave down to the
    // width of least, until the whole line fits.
    for (int forName = room - metrics.horizontalAdvance(lineBefore_ + lineAfter_);
         forName >= metrics.horizontalAdvance(least); forName -= 2) {
        const QString shown = lineBefore_ + metrics.elidedText(lineName_, Qt::ElideRight, forName) + lineAfter_;
        if (fits(shown))
            return shown;
    }
    // Even the shortest name does not fit: the line itself is cut at its end.
    return metrics.elidedText(lineBefore_ + least + lineAfter_, Qt::ElideRight, room);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The file line is painted as shownFileLine() says, as plain text whatever
    // the file's name holds.
    if (watched != fileLine_ || event->type() != QEvent::Paint)
        return ChildWindow::eventFilter(watched, event);
    QPainter painter(fileLine_);
    fileLine_->style()->drawItemText(&painter, fileLine_->contentsRect(),
                                     int(QStyle::visualAlignment(fileLine_->layoutDirection(), fileLine_->alignment())),
                                     fileLine_->palette(), fileLine_->isEnabled(), shownFileLine(),
                                     fileLine_->foregroundRole());
    // Returning true skips the label's own painting, so only the shortened text is drawn.
    return true;
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // The standard Open and Save keys always act on routine 1.
    if (event->matches(QKeySequence::Open)) {
        loadRoutine(1);
    } else if (event->matches(QKeySequence::Save)) {
        saveRoutine(1);
    } else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape goes through an "exit" action when the window has one, so it behaves as the menu
        // item does.
        if (auto* exit = findChild<QAction*>(QStringLiteral("exit")))
            exit->trigger();
        else
            close();
    } else {
        ChildWindow::keyPressEvent(event);
    }
}

QString EditorWindow::unknownEnding(const QString& path) const
{
    return tr("This editor does not know \"%1\" by its name: a state file of this game ends in %2.")
        .arg(QDir::toNativeSeparators(path), knownEndings(family_));
}

// Saves the window's values for one routine into that routine's remembered file.
void EditorWindow::saveRoutine(int number)
{
    const Routine& routine = routines_.at(number - 1);
    EditorDocument& document = *held_[routine.document].document;
    const QString path = document.rememberedPath;
    if (path.isEmpty()) {
        complain(tr("No state file is loaded yet: use Load to choose one first.") + QStringLiteral("\n\n")
                 + tr("Nothing was saved."));
        return;
    }

    // The window's values, planned and placed in the file as the Save reads it.
    std::optional<StateLayout> layout;
    SaveTransaction save;
    save.path = path;
    save.loaded = document.seen;
    save.loadedImage = document.seenImage;
    save.parent = this;
    // SaveTransaction calls this with the file as it reads it at Save time; the layout it chooses
    // is kept in the captured variable for the outcome below.
    save.edit = [&](const StateImage& image) {
        const ClassicFormat format = classicFormat().value_or(ClassicFormat::Zsnes);
        document.format = image.description(format);
        // The same checks as a Load: an unusable file or a table that cannot be chosen refuses the
        // Save with its reason.
        if (const QString why = unusable(image, path); !why.isEmpty())
            return StateEdit::refuse(why);
        QString why;
        layout = chooseLayout(number, image, &why);
        if (!layout)
            return StateEdit::refuse(why);
        const WritePlan plan = planIn(*layout, number);
        // A step can stop the plan, which refuses the Save with the plan's reason.
        if (plan.stopped())
            return StateEdit::refuse(plan.reason());
        const auto placed = place(plan, image, &why);
        if (!placed)
            return StateEdit::refuse(tr("These options cannot be saved into \"%1\" (%2):\n%3")
                                         .arg(QDir::toNativeSeparators(path),
                                              image.description(classicFormat(*layout).value_or(format)), why));
        return StateEdit::placing(image, *placed, path);
    };
    // A confirmation shown while the file is open replaces the one shown after writing.
    if (confirmation_.whileOpen)
        save.whileOpen = [this] { confirm(); };
    const SaveTransaction::Outcome outcome = save.run();

    switch (outcome.kind) {
    case SaveTransaction::Outcome::Kind::Written:
    case SaveTransaction::Outcome::Kind::Unchanged: {
        // The written bytes become what was seen, so the next Save compares against them.
        document.seen = outcome.bytes;
        document.seenImage = outcome.now;
        const ClassicFormat format = classicFormat(*layout).value_or(ClassicFormat::Zsnes);
        markWhatTheFileHolds(
            [&](int position) -> std::optional<quint8> {
                const StateImage::Place p = outcome.image->place(position, format, isOffMap(*layout, position));
                // Positions outside the written data count as not held.
                if (p.index < 0 || p.index >= outcome.data.size())
                    return std::nullopt;
                return quint8(outcome.data[p.index]);
            },
            *layout, number);
        emit saved();
        QString event = tr("saved %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm")));
        if (!outcome.backup.isEmpty())
            event += tr(", backup %1").arg(QFileInfo(outcome.backup).fileName());
        noteEvent(document, event);
        showFileLine();
        // An unchanged file or a confirmation not shown while open is confirmed here, once.
        if (outcome.kind == SaveTransaction::Outcome::Kind::Unchanged || !confirmation_.whileOpen)
            confirm();
        return;
    }
    case SaveTransaction::Outcome::Kind::Refused:
    // Refusals and damage were explained by the transaction; a cancel needs no message.
    case SaveTransaction::Outcome::Kind::Damaged: complain(outcome.message); return;
    case SaveTransaction::Outcome::Kind::Cancelled: return;
    }
}

void EditorWindow::confirm()
{
    // In the label style, the confirmation's text is the objectName of the label that shows "File
    // Saved!".
    if (confirmation_.style == Confirmation::Style::Label) {
        if (auto* label = findChild<QLabel*>(confirmation_.text))
            label->setText(QStringLiteral("File Saved!"));
        return;
    }
    prompter().tell(this, confirmation_.title, confirmation_.text, Prompter::Tone::Plain);
}

void EditorWindow::complain(const QString& text)
{
    // Every warning carries the application's name as its title.
    prompter().tell(this, applicationName, text, Prompter::Tone::Warning);
}

}
