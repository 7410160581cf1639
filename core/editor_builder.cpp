/*
 * Builds an editor window from declarations: Frames add widgets to their box's layout and, for
 * controls that read or write the document, hand a Step to the builder, which tags it with the
 * routine chosen last (forRoutine, forDocument, forLayout) and appends it to the window's steps.
 * Links between controls named by string (enable boxes, tick buttons, messages on ticking) are
 * deferred with whenBuilt, because their targets may be declared later, and build() runs them once
 * every control exists. build() then installs the body, the file line, change marks, command
 * tooltips and screen-reader names, and hands the window over. A builder destroyed before build()
 * deletes the window and body it made.
 */
#include "core/editor_builder.h"

#include "core/emulators.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace varnolith {

// A frame lays its box out as a horizontal row of vertical columns; a side-by-side frame (a row)
// puts its widgets straight into that row, without margins, so it lines up with the frame around
// it.
Frame::Frame(EditorBuilder& builder, QWidget* box, QString caption, bool sideBySide)
    : builder_(&builder)
    , box_(box)
    , caption_(std::move(caption))
    , sideBySide_(sideBySide)
    , columns_(new QHBoxLayout(box))
    , column_(nullptr)
{
    // The first column exists from the start, so current() always has a layout to add to, even in
    // a row frame where it stays empty.
    nextColumn();
    if (sideBySide)
        columns_->setContentsMargins(0, 0, 0, 0);
}

void Frame::nextColumn()
{
    // Each column is a new vertical layout to the right of the others, aligned to the top so that
    // a short column is not centred beside a tall one.
    column_ = new QVBoxLayout;
    columns_->addLayout(column_);
    columns_->setAlignment(column_, Qt::AlignTop);
}

QBoxLayout* Frame::current() const
{
    return sideBySide_ ? columns_ : static_cast<QBoxLayout*>(column_);
}

void Frame::spacing(int pixels)
{
    current()->addSpacing(pixels);
}

void Frame::stretch()
{
    current()->addStretch();
}

void Frame::add(QWidget* widget)
{
    current()->addWidget(widget);
}

QCheckBox* Frame::tickBox(const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    add(box);
    return box;
}

// Each cheat overload makes a tick box and registers a CheatOption step for it; step() tags it
// with the routine current at this call.
QCheckBox* Frame::cheat(const QString& name, const QString& caption, Writes writes)
{
    QCheckBox* box = tickBox(name, caption);
    builder_->step(std::make_unique<CheatOption>(box, std::move(writes)));
    return box;
}

QCheckBox* Frame::cheat(const QString& name, const QString& caption, Base base, Writes writes)
{
    QCheckBox* box = tickBox(name, caption);
    builder_->step(std::make_unique<CheatOption>(box, std::move(writes), std::move(base)));
    return box;
}

QCheckBox* Frame::cheat(const QString& name, const QString& caption, Writes writes, std::vector<HeldWrite> held)
{
    QCheckBox* box = tickBox(name, caption);
    builder_->step(std::make_unique<CheatOption>(box, std::move(writes), std::move(held)));
    return box;
}

namespace {

// A box for a byte: as wide as its style needs for "0000" in its font (room for
// any byte and the cursor), also after the font changes.
class ByteBox final : public QLineEdit {
public:
    ByteBox() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override
    {
        // Width is the advance of "0000" plus 4 and the text margins, grown by the style's frame
        // padding; the height is the line edit's own. It is computed on every call, so a font
        // change is picked up.
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QMargins margins = textMargins();
        const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 4 + margins.left() + margins.right(),
                         QLineEdit::sizeHint().height());
        return {style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this).width(), text.height()};
    }
    // Equal to sizeHint and with a fixed size policy, so no layout can squeeze the box below room
    // for a byte.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

QLineEdit* Frame::byteBox(const QString& name)
{
    auto* edit = new ByteBox;
    edit->setObjectName(name);
    add(edit);
    return edit;
}

QLineEdit* Frame::field(const QString& name, Place position, FieldOptions options, const QString& description)
{
    QLineEdit* edit = byteBox(name);
    // The name falls back from the description to the frame's caption to the object name: a field
    // in frame "Lives" without a description gets tooltip "Lives" and the step the label
    // "\"Lives\"".
    const QString shown = !description.isEmpty() ? description : !caption_.isEmpty() ? caption_ : name;
    edit->setAccessibleName(shown); // what a screen reader says, and what messages call it
    edit->setToolTip(shown);
    builder_->step(std::make_unique<ByteField>(edit, position, QStringLiteral("\"%1\"").arg(shown), options));
    return edit;
}

ListChoice* Frame::list(const QString& name, std::vector<ListItem> items, CodeWrites writes)
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setAccessibleName(caption_); // else named at build(), by its label or frame
    add(list);
    // The returned pointer stays valid after the step is moved into the window's steps, because
    // only the unique_ptr moves, not the object.
    auto step = std::make_unique<ListChoice>(list, std::move(items), std::move(writes));
    ListChoice* choice = step.get();
    builder_->step(std::move(step));
    return choice;
}

ListChoice* Frame::combo(const QString& name, std::vector<ListItem> items, CodeWrites writes, ComboOptions options)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    // Without a caption, known by the text it shows at first ("Ring Box"), else
    // named at build(), by its label or frame.
    combo->setAccessibleName(!caption_.isEmpty() ? caption_ : options.text);
    combo->setEditable(options.editable);
    if (options.editable) {
        // An editable drop-down never adds typed text as an item, and starts out showing
        // options.text.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(options.text);
    }
    add(combo);
    auto step = std::make_unique<ListChoice>(combo, std::move(items), std::move(writes), options.mode);
    ListChoice* choice = step.get();
    builder_->step(std::move(step));
    return choice;
}

QComboBox* Frame::combo(const QString& name, const QStringList& entries)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(entries);
    // A plain drop-down with no step: it starts with nothing chosen.
    combo->setCurrentIndex(-1);
    add(combo);
    return combo;
}

QCheckBox* Frame::enableBox(const QString& name, const QString& caption, const QStringList& targets, Forget forgets)
{
    QCheckBox* box = tickBox(name, caption);
    EditorBuilder* builder = builder_;
    // Targets are looked up when the window is built, since they may be declared after this box;
    // declared() stops the program on an unknown name. They start disabled and follow the box on
    // each toggle.
    builder->whenBuilt([builder, box, targets, forgets] {
        std::vector<QWidget*> controls;
        for (const QString& target : targets) {
            QWidget* control = builder->declared(target);
            control->setEnabled(false);
            controls.push_back(control);
        }
        EditorWindow* window = builder->window_;
        QObject::connect(box, &QCheckBox::toggled, box, [window, controls, targets, forgets](bool on) {
            for (QWidget* control : controls)
                control->setEnabled(on);
            // With Forget::Choices, every toggle, on or off, makes each target that the window
            // finds as a ListChoice step forget its choice.
            if (forgets == Forget::Choices)
                for (const QString& target : targets)
                    if (auto* choice = window->step<ListChoice>(target))
                        choice->forget();
        });
    });
    return box;
}

QLabel* Frame::label(const QString& name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    add(label);
    return label;
}

QLabel* Frame::picture(const QString& name, QSize size, const QString& text)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0x1d, 0x35, 0x57));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x45, 0x7b, 0x9d));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(0xf1, 0xfa, 0xee));
    QFont font = painter.font();
    // The text's pixel size is a third of the height, kept between 8 and 14: height 30 gives 10,
    // height 18 gives 8, height 60 gives 14.
    font.setPixelSize(std::max(8, std::min(size.height() / 3, 14)));
    painter.setFont(font);
    painter.drawText(pixmap.rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.end();

    auto* picture = new QLabel;
    picture->setObjectName(name);
    picture->setPixmap(pixmap);
    picture->setFixedSize(size);
    add(picture);
    return picture;
}

QPushButton* Frame::button(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    add(button);
    return button;
}

QPushButton* Frame::tickButton(const QString& name, const QString& caption, const QStringList& boxes)
{
    QPushButton* b = button(name, caption);
    EditorBuilder* builder = builder_;
    builder->whenBuilt([builder, b, boxes] {
        std::vector<QCheckBox*> targets;
        for (const QString& box : boxes) {
            // Resolved at build time; a name that is not a tick box stops the program.
            auto* target = qobject_cast<QCheckBox*>(builder->declared(box));
            if (!target)
                qFatal("%s is not a tick box", qPrintable(box));
            targets.push_back(target);
            // A box the user never sees is known to users by the button that ticks it.
            if (builder->hiddenCheats_.contains(box))
                target->setAccessibleName(b->text());
        }
        QObject::connect(b, &QPushButton::clicked, b, [targets] {
            // setChecked emits toggled, so the boxes mark the window changed and show their
            // messages just as a user's tick would.
            for (QCheckBox* target : targets)
                target->setChecked(true);
        });
    });
    return b;
}

QPushButton* Frame::loadButton(const QString& name, const QString& caption)
{
    QPushButton* b = button(name, caption);
    // The button becomes a Load command of the routine current now.
    builder_->connectCommand(b, MenuCommand::Kind::Load, caption);
    return b;
}

QPushButton* Frame::saveButton(const QString& name, const QString& caption)
{
    QPushButton* b = button(name, caption);
    builder_->connectCommand(b, MenuCommand::Kind::Save, caption);
    return b;
}

Frame Frame::frame(const QString& name, const QString& caption)
{
    auto* box = new QGroupBox(caption);
    box->setObjectName(name);
    add(box);
    // A nested frame's caption becomes the default name of the fields declared in it; a row
    // (below) keeps its parent's caption instead.
    return Frame(*builder_, box, caption);
}

Frame Frame::row()
{
    auto* box = new QWidget;
    add(box);
    return Frame(*builder_, box, caption_, true);
}

EditorBuilder::EditorBuilder(EditorDocument& document, const QString& windowName, const QString& caption)
    : window_(new EditorWindow(document))
{
    window_->setObjectName(windowName);
    window_->setWindowTitle(caption);
    auto* body = new QWidget;
    root_.reset(new Frame(*this, body, {}));
}

EditorBuilder::~EditorBuilder()
{
    // A declaration abandoned before build() leaves no window behind.
    if (window_) {
        delete root_->widget();
        delete window_;
    }
}

void EditorBuilder::dialog(const QString& name, const QString& filter)
{
    window_->dialogName_ = name;
    window_->filter_ = filter;
    // The main dialog is also one of the window's dialogs; a second declaration under the same
    // name replaces the filter instead of adding an entry.
    extraDialog(name, filter);
}

void EditorBuilder::extraDialog(const QString& name, const QString& filter)
{
    auto& dialogs = window_->dialogs_;
    auto same = std::find_if(dialogs.begin(), dialogs.end(), [&](const auto& d) { return d.name == name; });
    if (same != dialogs.end())
        same->filter = filter;
    else
        dialogs.push_back({name, filter});
}

namespace {

QAction* command(QWidget* owner, const QString& name, const QString& text)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    return action;
}

} // namespace

void EditorBuilder::fileMenu(ExitPlacement exit)
{
    QMenuBar* bar = window_->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("file"));
    QAction* load = command(file, QStringLiteral("load"), QStringLiteral("Load"));
    QAction* save = command(file, QStringLiteral("save"), QStringLiteral("Save"));
    // Exit is either the File menu's last item, after a separator, or an action directly on the
    // menu bar beside the menu; its owner follows the same choice.
    QAction* quit = command(exit == ExitPlacement::InFileMenu ? static_cast<QWidget*>(file) : bar,
                            QStringLiteral("exit"), QStringLiteral("Exit"));
    file->addAction(load);
    file->addAction(save);
    if (exit == ExitPlacement::InFileMenu) {
        file->addSeparator();
        file->addAction(quit);
    } else {
        bar->addAction(quit);
    }
    connectCommand(load, MenuCommand::Kind::Load, load->text());
    connectCommand(save, MenuCommand::Kind::Save, save->text());
    QObject::connect(quit, &QAction::triggered, window_, &EditorWindow::returnToMain);
}

void EditorBuilder::menuBarCommands(const QString& load, const QString& save, const QString& exit)
{
    QMenuBar* bar = window_->menuBar();
    QAction* loadAction = command(bar, QStringLiteral("load"), load);
    QAction* saveAction = command(bar, QStringLiteral("save"), save);
    bar->addAction(loadAction);
    bar->addAction(saveAction);
    connectCommand(loadAction, MenuCommand::Kind::Load, load);
    connectCommand(saveAction, MenuCommand::Kind::Save, save);
    // Empty exit text leaves the window without an Exit command.
    if (!exit.isEmpty()) {
        QAction* quit = command(bar, QStringLiteral("exit"), exit);
        bar->addAction(quit);
        QObject::connect(quit, &QAction::triggered, window_, &EditorWindow::returnToMain);
    }
}

void EditorBuilder::fileMenu(const std::vector<MenuCommand>& commands, ExitPlacement exit)
{
    QMenuBar* bar = window_->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("file"));
    const int current = routine_;
    for (const MenuCommand& c : commands) {
        QAction* action = command(file, c.name, c.text);
        file->addAction(action);
        // Each command is connected under its own routine; forRoutine stops the program on a
        // number the window does not have.
        forRoutine(c.routine);
        connectCommand(action, c.kind, c.text);
    }
    // The routine chosen before is restored, so declarations after the menu still belong to it.
    routine_ = current;
    QAction* quit = command(exit == ExitPlacement::InFileMenu ? static_cast<QWidget*>(file) : bar,
                            QStringLiteral("exit"), QStringLiteral("Exit"));
    if (exit == ExitPlacement::InFileMenu) {
        file->addSeparator();
        file->addAction(quit);
    } else {
        bar->addAction(quit);
    }
    QObject::connect(quit, &QAction::triggered, window_, &EditorWindow::returnToMain);
}

void EditorBuilder::connectCommand(QObject* sender, MenuCommand::Kind kind, const QString& text)
{
    EditorWindow* window = window_;
    // Routine 0, meaning none chosen yet, counts as routine 1; at() throws if the window has fewer
    // routines than the number.
    const int number = std::max(routine_, 1);
    // A later command of the same kind replaces the routine's text; every sender is kept so that
    // showCommandHelp can give it keys and a tooltip.
    auto& routine = window->routines_.at(number - 1);
    (kind == MenuCommand::Kind::Load ? routine.loadText : routine.saveText) = text;
    (kind == MenuCommand::Kind::Load ? routine.loadCommands : routine.saveCommands).push_back(sender);
    // The number is captured by value, so the command runs the routine current when it was
    // connected, whatever forRoutine is called afterwards.
    auto run = [window, number, kind] {
        if (kind == MenuCommand::Kind::Load)
            window->loadRoutine(number);
        else
            window->saveRoutine(number);
    };
    // Actions run on triggered and buttons on clicked; any other sender is recorded but never
    // connected.
    if (auto* action = qobject_cast<QAction*>(sender))
        QObject::connect(action, &QAction::triggered, window, run);
    else if (auto* button = qobject_cast<QAbstractButton*>(sender))
        QObject::connect(button, &QAbstractButton::clicked, window, run);
}

void EditorBuilder::documents(int count)
{
    window_->holdDocuments(count);
}

void EditorBuilder::forDocument(int number)
{
    // Documents, layouts and routines share one numbering: choosing a document or a layout chooses
    // the routine of that number.
    forRoutine(number);
}

void EditorBuilder::layoutsByCommand()
{
    window_->chooseLayoutsByCommand();
}

void EditorBuilder::forLayout(int number)
{
    forRoutine(number);
}

void EditorBuilder::forRoutine(int number)
{
    // Valid routine numbers run from 1 to the window's count of routines.
    if (number < 1 || number > window_->routines())
        qFatal("%s has no routine %d", qPrintable(window_->objectName()), number);
    routine_ = number;
}

void EditorBuilder::confirmWith(const Confirmation& confirmation)
{
    window_->confirmation_ = confirmation;
}

void EditorBuilder::positionsOf(ClassicFormat format)
{
    // The same classic format serves both state layouts.
    window_->formats_ = {format, format};
}

void EditorBuilder::stateLayouts(LayoutFamily family)
{
    window_->family_ = family;
    // Only the Nintendo and Game Boy families set a format pair for layouts A and B; other
    // families keep the formats already declared.
    if (family == LayoutFamily::Nintendo)
        window_->formats_ = {ClassicFormat::Nesticle, ClassicFormat::Nesten};
    else if (family == LayoutFamily::GameBoy)
        window_->formats_ = {ClassicFormat::Rew, ClassicFormat::HelloGb};
}

void EditorBuilder::offMap(StateLayout layout, const std::vector<int>& positions)
{
    // Positions are kept per layout in a set, so repeated positions merge.
    window_->offMap_[std::size_t(layout)].insert(positions.begin(), positions.end());
}

void EditorBuilder::messageOnCreation(const QString& text)
{
    creationMessage_ = text;
}

QCheckBox* EditorBuilder::hiddenCheat(const QString& name, const QString& caption, Writes writes)
{
    // A child of the window's body outside every layout, hidden for good: tick
    // buttons find it by name, the user never sees it.
    auto* box = new QCheckBox(caption, root_->widget());
    box->setObjectName(name);
    box->hide();
    hiddenCheats_ << name;
    step(std::make_unique<CheatOption>(box, std::move(writes)));
    // Unticked after every save.
    QObject::connect(window_, &EditorWindow::saved, box, [box] { box->setChecked(false); });
    return box;
}

void EditorBuilder::messageWhenTicked(const QString& box, const QString& text)
{
    whenBuilt([this, box, text] {
        auto* target = qobject_cast<QCheckBox*>(declared(box));
        if (!target)
            qFatal("%s is not a tick box", qPrintable(box));
        QWidget* window = window_;
        // The message is shown only when the box becomes ticked, never when it is unticked.
        QObject::connect(target, &QCheckBox::toggled, target, [window, text](bool ticked) {
            if (ticked)
                prompter().tell(window, applicationName, text, Prompter::Tone::Plain);
        });
    });
}

QWidget* EditorBuilder::declared(const QString& name) const
{
    // The search is recursive through the body; controls outside it, such as menu actions, are not
    // found and stop the program.
    auto* control = root_->widget()->findChild<QWidget*>(name);
    if (!control)
        qFatal("%s has no control %s", qPrintable(window_->objectName()), qPrintable(name));
    return control;
}

Frame EditorBuilder::frame(const QString& name, const QString& caption)
{
    return root_->frame(name, caption);
}

void EditorBuilder::nextColumn()
{
    root_->nextColumn();
}

HiddenHolder* EditorBuilder::holder(const QString& name, Place from)
{
    auto held = std::make_unique<HiddenHolder>(name, from);
    HiddenHolder* holder = held.get();
    step(std::move(held));
    return holder;
}

void EditorBuilder::step(std::unique_ptr<Step> step)
{
    // The step keeps the routine current at this call, so the order of forRoutine calls and
    // declarations decides which routine each step belongs to.
    step->setRoutine(routine_);
    window_->steps_.push_back(std::move(step));
}

void EditorBuilder::writeOrder(const QStringList& keys)
{
    auto& steps = window_->steps_;
    std::vector<std::unique_ptr<Step>> ordered;
    for (const QString& key : keys) {
        // Moving a step into the new order leaves a null behind, which this search skips, so a key
        // named twice fails at its second mention.
        auto it = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s && s->key() == key; });
        if (it == steps.end())
            qFatal("%s: the write order names %s, which has no step (or names it twice)",
                   qPrintable(window_->objectName()), qPrintable(key));
        ordered.push_back(std::move(*it));
    }
    // Any step still present was named by no key: with steps a, b, c and keys b, a, c is left over
    // and the program stops.
    for (const auto& s : steps)
        if (s)
            qFatal("%s: the write order leaves out %s", qPrintable(window_->objectName()), qPrintable(s->key()));
    steps = std::move(ordered);
}

namespace {

// A menu item shows the keys that do what it does; where they are the window's
// own (EditorWindow::keyPressEvent), only shown, so that they keep working the
// same way whichever command style the window has.
void showKeys(QObject* command, QKeySequence keys)
{
    if (auto* action = qobject_cast<QAction*>(command)) {
        action->setShortcut(keys);
        // With a widget context the shortcut fires only while the menu item's widget has focus, so
        // the key is shown in the menu while the window's own key handling does the work; buttons
        // are left as they are.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
}

QString withKeys(const QString& text, const QKeySequence& keys)
{
    // The keyboard mark is dropped and the text escaped: "&Load" with Ctrl+O becomes
    // "<p><b>Load</b> (Ctrl+O)</p>" where native key text reads so.
    return QStringLiteral("<p><b>%1</b> (%2)</p>")
        .arg(QString(text).remove(QLatin1Char('&')).toHtmlEscaped(), keys.toString(QKeySequence::NativeText));
}

// A caption as a name: without its keyboard mark and its closing colon.
QString captionName(QString caption)
{
    // "&Lives: " becomes "Lives".
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

// Fields and lists a window made without a name (a game's own controls) are named
// for screen readers by the label just before them in their row or column, else
// by their frame's caption, numbered where the frame holds several of them.
void nameUnnamedFields(QWidget* body)
{
    // A line edit inside a drop-down is skipped, since the drop-down itself is named; a field that
    // already has a name keeps it.
    std::map<QGroupBox*, std::vector<QWidget*>> byFrame;
    for (QWidget* w : body->findChildren<QWidget*>()) {
        const bool field = (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()))
                           || qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w);
        if (!field || !w->accessibleName().isEmpty())
            continue;
        if (QLayout* layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr) {
            // indexOf finds only items held directly by the parent widget's top layout, as a row
            // frame's widgets are; the label must be the item just before the field.
            const int index = layout->indexOf(w);
            if (auto* label = index > 0 ? qobject_cast<QLabel*>(layout->itemAt(index - 1)->widget()) : nullptr;
                label && !captionName(label->text()).isEmpty()) {
                w->setAccessibleName(captionName(label->text()));
                continue;
            }
        }
        QWidget* frame = w->parentWidget();
        // The nearest group box below the body is the field's frame; a field with neither a label
        // nor a titled frame stays unnamed.
        while (frame && frame != body && !qobject_cast<QGroupBox*>(frame))
            frame = frame->parentWidget();
        if (auto* box = qobject_cast<QGroupBox*>(frame); box && !captionName(box->title()).isEmpty())
            byFrame[box].push_back(w);
    }
    // Fields are numbered in the order findChildren returned them: three in frame "Items" become
    // "Items 1", "Items 2", "Items 3", while a single one takes just "Items".
    for (const auto& [box, fields] : byFrame)
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i]->setAccessibleName(fields.size() == 1 ? captionName(box->title())
                                                            : QStringLiteral("%1 %2").arg(captionName(box->title())).arg(i + 1));
}

} // namespace

void EditorBuilder::showCommandHelp()
{
    const std::optional<ClassicFormat> a = window_->classicFormat(StateLayout::A);
    const std::optional<ClassicFormat> b = window_->classicFormat(StateLayout::B);
    // Each load command's tooltip names the emulators whose saves it reads, when the window has a
    // classic format for layout A.
    const QString emulators = a ? loadToolTip(consoleOf(*a), {*a, *b}) : QString();
    for (std::size_t i = 0; i < window_->routines_.size(); ++i) {
        const auto& routine = window_->routines_[i];
        const bool first = i == 0;
        const QKeySequence open(QKeySequence::Open), save(QKeySequence::Save);
        for (QObject* load : routine.loadCommands) {
            // Only the first routine's commands carry Open and Save keys and show them in their
            // tooltip; the other routines' load commands get only the emulator list.
            if (first)
                showKeys(load, open);
            const QString text = load->property("text").toString();
            const QString tip = (first ? withKeys(text, open) : QString()) + emulators;
            if (auto* action = qobject_cast<QAction*>(load))
                action->setToolTip(tip);
            else if (auto* button = qobject_cast<QWidget*>(load))
                button->setToolTip(tip);
        }
        if (first)
            for (QObject* command : routine.saveCommands) {
                showKeys(command, save);
                const QString tip = withKeys(command->property("text").toString(), save);
                if (auto* action = qobject_cast<QAction*>(command))
                    action->setToolTip(tip);
                else if (auto* button = qobject_cast<QWidget*>(command))
                    button->setToolTip(tip);
            }
    }
    if (auto* exit = window_->findChild<QAction*>(QStringLiteral("exit")))
        showKeys(exit, QKeySequence(Qt::Key_Escape));
    // Menus hide their actions' tooltips unless told to show them.
    for (QMenu* menu : window_->findChildren<QMenu*>())
        menu->setToolTipsVisible(true);
}

EditorWindow* EditorBuilder::build()
{
    // Links run first, when every control has been declared, so that the names they look up
    // resolve.
    for (const auto& link : links_)
        link();
    window_->setCentralWidget(root_->widget());
    // Labels that confirm a save keep room for their text, so the window does not
    // grow when it appears.
    if (window_->confirmation_.style == Confirmation::Style::Label)
        if (auto* label = window_->findChild<QLabel*>(window_->confirmation_.text))
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("File Saved!")) + 4);
    // The file line: what is loaded, and whether the controls changed since. It
    // takes the window's width and never widens it; the whole path is its tooltip.
    auto* line = new QLabel(window_);
    line->setObjectName(QStringLiteral("fileLine"));
    // An ignored horizontal policy with a minimum width of 1 lets a long path be cut off instead
    // of widening the window.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->setMinimumWidth(1);
    window_->statusBar()->addWidget(line, 1);
    window_->statusBar()->setSizeGripEnabled(false);
    window_->fileLine_ = line;
    for (auto* box : window_->findChildren<QCheckBox*>())
        QObject::connect(box, &QCheckBox::toggled, window_, &EditorWindow::markChanged);
    for (auto* edit : window_->findChildren<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textEdited, window_, &EditorWindow::markChanged);
    for (auto* list : window_->findChildren<QListWidget*>())
        QObject::connect(list, &QListWidget::currentRowChanged, window_, &EditorWindow::markChanged);
    for (auto* combo : window_->findChildren<QComboBox*>()) {
        QObject::connect(combo, &QComboBox::activated, window_, &EditorWindow::markChanged);
        if (combo->lineEdit())
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, window_, &EditorWindow::markChanged);
    }
    showCommandHelp();
    // Names are given before the tooltips below, so unnamed lists and drop-downs take their label-
    // or frame-derived names as tooltips; a tooltip already set stays.
    nameUnnamedFields(root_->widget());
    // Lists and drop-downs have no caption of their own: their tooltip names them.
    for (QWidget* w : window_->findChildren<QWidget*>())
        if ((qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w)) && w->toolTip().isEmpty())
            w->setToolTip(w->accessibleName());
    // Called after every change signal is connected and every name is set.
    window_->prepareMarks();
    // The window takes its layout's size and cannot be resized by the user.
    window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    EditorWindow* built = window_;
    // Cleared so that the destructor leaves the built window to the caller.
    window_ = nullptr;
    if (!creationMessage_.isEmpty())
        prompter().tell(nullptr, applicationName, creationMessage_, Prompter::Tone::Plain);
    return built;
}

}
