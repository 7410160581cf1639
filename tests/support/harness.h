#pragma once

// Helpers for driving windows the way a user does: by the names of their controls.

#include "core/editor_window.h"
#include "core/prompter.h"
#include "core/state_file.h"
#include "support/files.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace varnolith::testing {

// Writes as a Save performs them, in order.
using Planned = std::vector<PlannedWrite>;

// Answers the program's dialogs from a script and records what it was told.
// Installs itself for its lifetime.
class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    struct Told {
        QString title;
        QString text;
        Tone tone;
    };
    struct Asked {
        QString dialogName;
        QString filter;
        QString start;
    };

    // Answers of the file dialog in turn: a path, or nothing for Cancel.
    std::deque<std::optional<QString>> files;
    // Answers of Yes/No questions in turn.
    std::deque<bool> answers;

    std::vector<Asked> dialogs;
    std::vector<Told> told;
    QStringList questions;
    // The details of each question, in the same order (empty where it had none).
    QStringList details;

    // The texts of the messages so far, then forgets them.
    QStringList takeMessages();

    std::optional<QString> chooseFile(QWidget* parent, const QString& dialogName, const QString& filter,
                                      const QString& start) override;
    // Answered from `files` too, and recorded in `dialogs`.
    std::optional<QString> chooseNewFile(QWidget* parent, const QString& dialogName, const QString& filter,
                                         const QString& start) override;
    void tell(QWidget* parent, const QString& title, const QString& text, Tone tone) override;
    bool ask(QWidget* parent, const QString& title, const QString& text, bool noByDefault = false) override;
    bool ask(QWidget* parent, const QString& title, const QString& text, bool noByDefault,
             const QString& details) override;
};

// A state file in a temporary folder, filled with a pattern in which neighbouring
// bytes differ.
class TempStateFile {
public:
    explicit TempStateFile(int size = 4096, const QString& name = QStringLiteral("game.zst"));

    const QString& path() const { return path_; }
    const QByteArray& original() const { return original_; }
    QByteArray bytes() const;
    // The original contents with these writes performed in order.
    QByteArray originalWith(const std::vector<PlannedWrite>& writes) const;
    quint8 at(int position) const;
    void setAt(int position, quint8 value);

private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray original_;
};

// A small editor: a field at 3 and an option at 5 (writing 55), Load and Save
// buttons, "File Saved!" in a message.
EditorWindow* makeSmallEditor(EditorDocument& document);
// Loads `path` into that editor, ticks its option and saves.
void saveSmallEditor(EditorWindow* window, ScriptedPrompter& prompter, const QString& path);

// A test of one editor: before every test function a fresh window for a fresh
// document, the scripted dialogs and, when a size is given, a state file.
class EditorTestCase : public QObject {
    Q_OBJECT
public:
    explicit EditorTestCase(EditorFactory factory, int fileSize = 0) : factory_(factory), fileSize_(fileSize) {}

protected slots:
    void init();
    void cleanup();

protected:
    EditorDocument document;
    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<EditorWindow> window;
    std::unique_ptr<TempStateFile> file;

private:
    EditorFactory factory_;
    int fileSize_;
};

// True when the last commands were refused, each with a warning that says nothing
// was saved (or read) and no confirmation; forgets the warnings.
bool refused(ScriptedPrompter& prompter);

// A control of a window by its name; fails the test when there is none.
template <class T>
T* control(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("%s has no control %s", qPrintable(window->objectName()), qPrintable(name));
    return found;
}

// Clicks the button or triggers the menu item of that name.
void invoke(QWidget* window, const QString& name);
void tick(QWidget* window, const QString& name, bool ticked = true);
// Clicks the tick box of that name with the mouse, on its square.
void clickBox(QWidget* window, const QString& name);
void type(QWidget* window, const QString& name, const QString& text);
QString textOf(QWidget* window, const QString& name);

// The writes a Save (of that routine, in a window with several) would perform
// now, in order; nothing when the plan stops.
std::optional<std::vector<PlannedWrite>> plannedWrites(EditorWindow* window, int routine = 1);

// Loads `path` through the window's Load command.
void loadFile(EditorWindow* window, ScriptedPrompter& prompter, const QString& path, const QString& loadName = "load");

QString describe(const std::vector<PlannedWrite>& writes);

}

namespace QTest {
template <>
inline char* toString(const std::vector<varnolith::PlannedWrite>& writes)
{
    return qstrdup(qPrintable(varnolith::testing::describe(writes)));
}
template <>
inline char* toString(const std::optional<std::vector<varnolith::PlannedWrite>>& writes)
{
    return qstrdup(writes ? qPrintable(varnolith::testing::describe(*writes)) : "(a stopped plan)");
}
}
