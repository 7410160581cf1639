#pragma once

#include "core/child_window.h"
#include "core/memory.h"
#include "core/prompter.h"
#include "core/state_file.h"
#include "core/state_image.h"
#include "core/state_layout.h"
#include "core/steps.h"

#include <QLabel>
#include <array>
#include <list>
#include <set>
#include <memory>
#include <vector>

namespace varnolith {

// The part of an editor that lives from the window's first opening to the end of
// the program: the remembered path, the file that Save patches. The window's
// controls come and go (the close box destroys them); the document stays.
struct EditorDocument {
    QString rememberedPath;
    // The file as the last Load or Save of this document found or left it, to tell
    // at Save whether another program has changed it since; nothing when it has
    // not been read.
    std::optional<QByteArray> seen;
    // What `seen` was recognised as, where the Load or Save recognised it (its
    // file() shares `seen`'s bytes): the next Save uses it if the file is unchanged.
    std::shared_ptr<const StateImage> seenImage;
    // What the file was recognised as, and when it was last loaded or saved.
    QString format;
    QString lastEvent; // "loaded 21:04"
    // The further documents of a window that holds more than one (one window for
    // two games, each half with its own file), the second first. They belong to
    // this one, so they outlive the window's controls just as it does.
    std::list<EditorDocument> others;
};

// What the user sees after a Save that wrote everything.
struct Confirmation {
    enum class Style { Label, Message };

    static Confirmation label(const QString& labelName) { return {Style::Label, labelName, {}, false}; }
    static Confirmation message(const QString& text, const QString& title = applicationName)
    {
        return {Style::Message, text, title, false};
    }
    // The message shown once every byte is written but before the file is closed:
    // the file stays open until the user dismisses it.
    static Confirmation messageWhileOpen(const QString& text, const QString& title = applicationName)
    {
        return {Style::Message, text, title, true};
    }

    Style style;
    QString text;  // the message, or the name of the label that says "File Saved!"
    QString title; // of the message box
    bool whileOpen = false; // shown before the file is closed
};

// A file-open dialog a window holds: its name and its filter ("desc|pattern|...",
// empty for none).
struct FileDialogDeclaration {
    QString name;
    QString filter;
    friend bool operator==(const FileDialogDeclaration&, const FileDialogDeclaration&) = default;
};

// An editor window: controls built from a declaration (EditorBuilder), and the
// Load and Save commands that every editor shares. Load asks for a file, remembers
// it and reads the editor's fields from it; Save plans every write first and
// touches the file only when every value is a byte.
class EditorWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit EditorWindow(EditorDocument& document);

    EditorDocument& document() { return document_; }
    // The file name last confirmed in this window's dialog, empty at first.
    const QString& dialogFileName() const { return dialogFileName_; }
    // The lower-cased ending taken at the last Load (two-layout editors).
    const QString& rememberedEnding() const { return held_.front().ending; }
    // The emulators whose files the window reads (stateLayouts).
    LayoutFamily layoutFamily() const { return family_; }
    // The old emulator whose files a table's positions are positions of (nothing
    // where the editor has not said).
    std::optional<ClassicFormat> classicFormat(StateLayout layout = StateLayout::A) const
    {
        return formats_[std::size_t(layout)];
    }
    // Whether a position of a table is one that does not hold what its emulator's
    // memory map says (EditorBuilder::offMap).
    bool isOffMap(StateLayout layout, int position) const { return offMap_[std::size_t(layout)].contains(position); }
    const std::vector<std::unique_ptr<Step>>& steps() const { return steps_; }
    // Every file-open dialog the window holds, in the order declared: the one Load
    // uses (loadDialogName()) and any that no command uses, which never show.
    const std::vector<FileDialogDeclaration>& fileDialogs() const { return dialogs_; }
    const QString& loadDialogName() const { return dialogName_; }
    // What the Load dialog offers: the window's own file types, then the states
    // of today's emulators and all files.
    QString dialogFilter() const;
    // The step of the control of that name, if it has one.
    template <class T = Step>
    T* step(const QString& key) const
    {
        for (const auto& s : steps_)
            if (s->key() == key)
                return dynamic_cast<T*>(s.get());
        return nullptr;
    }

    // The layout a Save (of that routine) would use now, nothing when it would
    // write nothing.
    std::optional<StateLayout> saveLayout(int routine = 1) const;

    // Read and write routines. Most windows have one pair; a window with several
    // documents has one per document (EditorBuilder::documents), a window whose
    // commands choose the layout one per layout (EditorBuilder::layoutsByCommand).
    // Numbered from 1; each has its own Load and Save.
    int routines() const { return int(routines_.size()); }
    // The document of a window with several, numbered from 1.
    EditorDocument& document(int number) { return *held_.at(number - 1).document; }
    // The writes a Save of that routine plans now, in the layout it would use (the
    // routine's own, or A when a Save would write nothing).
    WritePlan plan(int routine = 1) const;
    // The line under the controls as it is shown at its width: whole where it
    // fits, else with the file's name cut short, "…" at its end (its tooltip
    // holds the whole line and the path).
    QString shownFileLine() const;

public slots:
    void load();
    void save();
    void loadRoutine(int routine);
    void saveRoutine(int routine);
    // Load of a routine (the first by default) with `path` as if the user had
    // chosen it in the dialog (a file given on the command line, dropped on the
    // window or chosen from the recent files).
    void openFile(const QString& path, int routine = 1);
    // The user changed a control: the file line says the window holds unsaved changes.
    void markChanged();
    // Puts the controls in a scrolling area when the window would be wider or
    // taller than `available` (the screen's size without its panels); done when
    // the window first shows.
    void fitToScreen(QSize available);

signals:
    // A Save has written every byte of its plan.
    void saved();
    // The Load of a routine (numbered from 1) has read `path`.
    void loaded(const QString& path, int routine);

private:
    friend class EditorBuilder;

    // One read/write routine pair: the document it loads and saves, and the layout
    // its commands choose (none: the file name chooses, as in most windows).
    struct Routine {
        int document = 0;
        std::optional<StateLayout> layout;
        QString loadText = QStringLiteral("Load");
        QString saveText = QStringLiteral("Save");
        // The menu items and buttons that run them.
        std::vector<QObject*> loadCommands;
        std::vector<QObject*> saveCommands;
    };
    // What the window keeps of each document while its controls exist: the file
    // last confirmed in the dialog for it, the ending taken at its last Load, and
    // (layouts chosen by command) the routine that last loaded it.
    struct Held {
        EditorDocument* document;
        QString confirmed;
        QString ending;
        int loadedBy = 0;
    };

    void holdDocuments(int count);
    // Load of a routine with the file chosen in its dialog, or given (`preset`).
    void loadWith(int routine, const std::optional<QString>& preset);
    void chooseLayoutsByCommand();
    bool runs(const Step& step, int routine) const { return step.routine() == 0 || step.routine() == routine; }

    // Ctrl+O loads, Ctrl+S saves (the window's first pair of commands) and Escape
    // does what Exit does, or what the close box does where there is no Exit.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A file dropped on the window is loaded as if chosen in its dialog.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Reads the file whole and recognises it; complains and gives nothing when it
    // cannot be used.
    std::shared_ptr<const StateImage> readState(EditorDocument& document);
    // Why this editor cannot use the file: a paragraph for the user, or empty.
    QString unusable(const StateImage& image, const QString& path) const;
    WritePlan planIn(StateLayout layout, int routine) const;
    // The layout a Save or Load of a routine uses for this content, or the reason
    // it cannot choose one.
    std::optional<StateLayout> chooseLayout(int routine, const StateImage& image, QString* why) const;
    void readFields(const StateImage& image, StateLayout layout, int routine);
    // The writes of a Save as indexes into the image's bytes, or why some cannot
    // be placed (each option with its reason).
    std::optional<std::vector<std::pair<qsizetype, quint8>>> place(const WritePlan& plan, const StateImage& image,
                                                                   QString* why) const;
    void noteEvent(EditorDocument& document, const QString& event);
    // Tick boxes whose every write the file already holds are marked (an icon and
    // a tooltip; the box stays as it is). `byteAt` gives the byte a position of
    // the layout's table stands for in the file as loaded or saved; without it,
    // every mark goes.
    using ByteAt = std::function<std::optional<quint8>(int position)>;
    void markWhatTheFileHolds(const ByteAt& byteAt, StateLayout layout, int routine);
    void prepareMarks();
    // The line under the controls: the file, what it was recognised as, when it
    // was last loaded or saved, and whether the controls changed since.
    void showFileLine();
    // Why a file of that name is not one of this editor's layouts.
    QString unknownEnding(const QString& path) const;
    void confirm();
    void complain(const QString& text);

    EditorDocument& document_;
    QString dialogName_;
    QString filter_;
    QString dialogFileName_;
    LayoutFamily family_ = LayoutFamily::Single;
    std::array<std::optional<ClassicFormat>, 2> formats_;
    std::array<std::set<int>, 2> offMap_;
    std::vector<Routine> routines_;
    std::vector<Held> held_;
    Confirmation confirmation_ = Confirmation::message(QStringLiteral("File Saved!"));
    std::vector<std::unique_ptr<Step>> steps_;
    // The boxes that can be marked, each with its step, its writes, its own
    // tooltip and whether it shows the mark.
    struct Mark {
        QCheckBox* box;
        const Step* step;
        Writes writes;
        QString ownToolTip;
        bool shown;
    };
    std::vector<Mark> marks_;
    std::vector<FileDialogDeclaration> dialogs_;
    QLabel* fileLine_ = nullptr;
    bool fitted_ = false;
    const EditorDocument* lineDocument_ = nullptr;
    // The file line in three: what comes before the file's name, the name, and
    // what follows it.
    QString lineBefore_;
    QString lineName_;
    QString lineAfter_;
    bool changedSinceSave_ = false;
};

// The legend of the mark a tick box shows when the loaded file already holds
// every byte it writes: the status bar shows it while the pointer is on such a
// box, and the help says it too.
QString markLegend();

// Builds an editor's window (its controls with their initial contents) for its
// document; called at the first opening and after every close box.
using EditorFactory = EditorWindow* (*)(EditorDocument& document);

}
