#pragma once

#include "core/editor_window.h"

#include <QSize>
#include <QStringList>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace varnolith {

class EditorBuilder;

// A place on the window that holds controls in a column, top to bottom: a frame
// (a captioned group box), or the window itself. Every control gets its name as
// its objectName. Controls that write add their step to the editor's routines in
// the order they are declared.
class Frame {
public:
    // A tick box with the writes it performs at Save when ticked.
    QCheckBox* cheat(const QString& name, const QString& caption, Writes writes);
    // The same with positions counted from a base that a control chooses at Save.
    QCheckBox* cheat(const QString& name, const QString& caption, Base base, Writes writes);
    // A tick box that also writes bytes carried by hidden holders, after its constant writes.
    QCheckBox* cheat(const QString& name, const QString& caption, Writes writes, std::vector<HeldWrite> held);
    // A text box showing the byte at `position` on Load and writing its text on Save,
    // wide enough for any byte. `description` names it in messages; by default the
    // frame's caption.
    QLineEdit* field(const QString& name, Place position, FieldOptions options = {},
                     const QString& description = {});
    // A text box as wide as any byte needs in its font, which the game's own steps
    // read and write.
    QLineEdit* byteBox(const QString& name);

    // A list box of names; the code of the entry last picked is written at Save.
    ListChoice* list(const QString& name, std::vector<ListItem> items, CodeWrites writes);
    // A drop-down list of names. `text` is what an editable one shows at first.
    struct ComboOptions {
        ListChoice::Mode mode = ListChoice::Mode::Clicked;
        bool editable = false;
        QString text = QString();
    };
    ListChoice* combo(const QString& name, std::vector<ListItem> items, CodeWrites writes, ComboOptions options);
    // A drop-down list that writes nothing itself.
    QComboBox* combo(const QString& name, const QStringList& entries);

    QCheckBox* tickBox(const QString& name, const QString& caption);
    // A tick box that enables the named controls while ticked (they start disabled).
    // With `forgets`, each change also forgets the choice of the named lists.
    enum class Forget { No, Choices };
    QCheckBox* enableBox(const QString& name, const QString& caption, const QStringList& targets,
                         Forget forgets = Forget::No);
    QLabel* label(const QString& name, const QString& text = {});
    // A picture of our own drawing, of a fixed size: `text` on a plain ground.
    QLabel* picture(const QString& name, QSize size, const QString& text = {});
    QPushButton* button(const QString& name, const QString& caption);
    // A button that only ticks the named boxes, in order; it writes nothing.
    QPushButton* tickButton(const QString& name, const QString& caption, const QStringList& boxes);
    QPushButton* loadButton(const QString& name, const QString& caption);
    QPushButton* saveButton(const QString& name, const QString& caption);

    // A frame inside this one.
    Frame frame(const QString& name, const QString& caption);
    // Controls side by side, left to right, without a frame.
    Frame row();
    // Starts a new column to the right of the controls so far.
    void nextColumn();
    // A gap of `pixels`, or room that grows, after the controls so far.
    void spacing(int pixels);
    void stretch();
    // Adds any widget (named by the caller).
    void add(QWidget* widget);

    QWidget* widget() const { return box_; }

private:
    friend class EditorBuilder;
    Frame(EditorBuilder& builder, QWidget* box, QString caption, bool sideBySide = false);
    // Where the next control goes: the current column, or the row.
    QBoxLayout* current() const;

    EditorBuilder* builder_;
    QWidget* box_;
    QString caption_;
    bool sideBySide_;
    QBoxLayout* columns_;
    QVBoxLayout* column_;
};

enum class ExitPlacement { InFileMenu, OnMenuBar };

// A Load or Save menu item of one read/write routine, in a window with several
// (EditorBuilder::documents, layoutsByCommand).
struct MenuCommand {
    enum class Kind { Load, Save };
    static MenuCommand load(const QString& name, const QString& text, int routine)
    {
        return {Kind::Load, name, text, routine};
    }
    static MenuCommand save(const QString& name, const QString& text, int routine)
    {
        return {Kind::Save, name, text, routine};
    }

    Kind kind;
    QString name;
    QString text;
    int routine;
};

// Turns an editor's declaration into its window. A game's file reads like its
// table: name, caption, dialog, commands, confirmation, then the controls in
// their frames with their writes, and build().
class EditorBuilder {
public:
    EditorBuilder(EditorDocument& document, const QString& windowName, const QString& caption);
    ~EditorBuilder();

    // The file-open dialog and its filter, "desc|pattern|desc|pattern".
    void dialog(const QString& name, const QString& filter);
    // Another file-open dialog the window holds but no command uses: it has its
    // name and filter (see EditorWindow::fileDialogs) and never shows.
    void extraDialog(const QString& name, const QString& filter = {});

    // Command styles. Buttons are declared in frames (Frame::loadButton, saveButton).
    // Menu `file` "File" with `load` "Load", `save` "Save" and `exit` "Exit" (after a
    // separator, or directly on the menu bar).
    void fileMenu(ExitPlacement exit = ExitPlacement::InFileMenu);
    // `load`, `save` and (when a text is given) `exit` directly on the menu bar.
    void menuBarCommands(const QString& load, const QString& save, const QString& exit = {});
    // Menu `file` "File" with the given Load and Save items, in order, and `exit`
    // "Exit" as above.
    void fileMenu(const std::vector<MenuCommand>& commands, ExitPlacement exit);

    void confirmWith(const Confirmation& confirmation);
    // The old emulator whose state files the window's positions are positions of
    // (both tables of a window whose commands choose the table). Two-layout
    // editors name theirs with stateLayouts.
    void positionsOf(ClassicFormat format);
    // Two position tables, one per emulator of the family, told apart by the file
    // name: Nintendo (Nesticle, NESten) or Game Boy (REW, helloGB).
    void stateLayouts(LayoutFamily family);
    // Positions of one table that do not hold what its emulator's memory map says
    // they hold (a slip in the game's table): they are written into the classic
    // files only, never into a state of today's emulators or a cheat.
    void offMap(StateLayout layout, const std::vector<int>& positions);
    // A window for `count` games at once: as many documents, each with its own
    // Load, Save and remembered path, sharing the one dialog. What is declared
    // after forDocument(n) belongs to document n: its Save writes those controls,
    // its Load and Save buttons are declared in its part of the window.
    void documents(int count);
    void forDocument(int number);
    // One remembered path and two position tables, the table chosen by the command
    // rather than by the file name: what is declared after forLayout(1) is read
    // and written only by the commands of routine 1 (layout A), after forLayout(2)
    // by those of routine 2 (layout B). A Save writes only to a file that the
    // Load of its own routine chose.
    void layoutsByCommand();
    void forLayout(int number);
    // A message box shown each time the window is created, before it shows.
    void messageOnCreation(const QString& text);
    // A message box shown each time the named tick box becomes ticked (not when it
    // is unticked); it changes nothing else.
    void messageWhenTicked(const QString& box, const QString& text);

    // A tick box the user never sees (only a tickButton ticks it), with its writes
    // at Save while ticked. The Save that writes it unticks it again, so what the
    // user cannot see is written once, by the next Save, and never again unasked.
    // Its accessible name is the caption of the button that ticks it.
    QCheckBox* hiddenCheat(const QString& name, const QString& caption, Writes writes);

    // Frames and controls straight on the window, in its current column.
    Frame frame(const QString& name, const QString& caption);
    Frame& area() { return *root_; }
    void nextColumn();

    // A byte carried from Load to Save in no visible control, read from `from`; its
    // name keys it in the write order.
    HiddenHolder* holder(const QString& name, Place from);

    // A step of the editor's own, run where it stands in the write order.
    void step(std::unique_ptr<Step> step);
    // The write order where it differs from the order of declaration: every
    // step's key (its control's name), each once.
    void writeOrder(const QStringList& keys);

    EditorWindow* window() const { return window_; }
    EditorWindow* build();

private:
    friend class Frame;

    // Work that needs every control declared: links between controls by name.
    void whenBuilt(std::function<void()> link) { links_.push_back(std::move(link)); }
    QWidget* declared(const QString& name) const;
    // The routine the next controls belong to; 0 for every routine.
    void forRoutine(int number);
    // Runs the Load or Save of the current routine.
    void connectCommand(QObject* sender, MenuCommand::Kind kind, const QString& text);
    // The keys of Load, Save and Exit shown beside them, and on Load the
    // emulators whose files the window reads.
    void showCommandHelp();

    EditorWindow* window_;
    int routine_ = 0;
    std::unique_ptr<Frame> root_;
    std::vector<std::function<void()>> links_;
    QString creationMessage_;
    QStringList hiddenCheats_;
};

}
