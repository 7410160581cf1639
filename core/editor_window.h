#pragma once

#include "core/child_window.h"
#include "core/prompter.h"
#include "core/state_layout.h"
#include "core/steps.h"

#include <memory>
#include <vector>

namespace varnolith {

// The part of an editor that lives from the window's first opening to the end of
// the program: the remembered path, the file that Save patches. The window's
// controls come and go (the close box destroys them); the document stays.
struct EditorDocument {
    QString rememberedPath;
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
    const QString& rememberedEnding() const { return ending_; }
    const std::vector<std::unique_ptr<Step>>& steps() const { return steps_; }
    // Every file-open dialog the window holds, in the order declared: the one Load
    // uses (loadDialogName()) and any that no command uses, which never show.
    const std::vector<FileDialogDeclaration>& fileDialogs() const { return dialogs_; }
    const QString& loadDialogName() const { return dialogName_; }
    // The step of the control of that name, if it has one.
    template <class T = Step>
    T* step(const QString& key) const
    {
        for (const auto& s : steps_)
            if (s->key() == key)
                return dynamic_cast<T*>(s.get());
        return nullptr;
    }

    // The layout a Save would use now, nothing when a Save would write nothing.
    std::optional<StateLayout> saveLayout() const;

public slots:
    void load();
    void save();

signals:
    // A Save has written every byte of its plan.
    void saved();

private:
    friend class EditorBuilder;

    void readFile(StateLayout layout);
    void confirm();
    void complain(const QString& text);

    EditorDocument& document_;
    QString dialogName_;
    QString filter_;
    QString dialogFileName_;
    LayoutFamily family_ = LayoutFamily::Single;
    QString ending_;
    Confirmation confirmation_ = Confirmation::message(QStringLiteral("File Saved!"));
    std::vector<std::unique_ptr<Step>> steps_;
    std::vector<FileDialogDeclaration> dialogs_;
};

// Builds an editor's window (its controls with their initial contents) for its
// document; called at the first opening and after every close box.
using EditorFactory = EditorWindow* (*)(EditorDocument& document);

}
