#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace varnolith {

// The program's name, the title of its message boxes.
inline const QString applicationName = QStringLiteral("Varnolith");

// "desc|pattern|desc|pattern" as the editors give their file types, in the form Qt's
// file dialog takes: one "desc (patterns)" entry per pair. A description that does
// not end in its own pattern gets the pattern appended, so the dialog shows what it
// really lists.
QStringList dialogFilters(const QString& filter);

// What asks the user something: the file-open dialog and the message boxes. The
// program uses the real dialogs; tests put a scripted one in their place.
class Prompter {
public:
    enum class Tone { Plain, Warning };

    virtual ~Prompter() = default;

    // A modal file-open dialog; nothing when the user cancels. `start` is a file
    // whose folder the dialog opens in (may be empty).
    virtual std::optional<QString> chooseFile(QWidget* parent, const QString& dialogName,
                                              const QString& filter, const QString& start) = 0;
    // A modal file-save dialog for a new file (a battery save, a cheat file); nothing
    // when the user cancels. `start` is the file it proposes. The real dialog asks
    // before a file that exists is replaced; others answer nothing.
    virtual std::optional<QString> chooseNewFile(QWidget* parent, const QString& dialogName, const QString& filter,
                                                 const QString& start);
    virtual void tell(QWidget* parent, const QString& title, const QString& text, Tone tone) = 0;
    // A Yes/No question; true for Yes. With `noByDefault`, Return answers No.
    virtual bool ask(QWidget* parent, const QString& title, const QString& text, bool noByDefault = false) = 0;
    // The same with `details` that the player may open below the question (the
    // numbers behind it, say). A prompter that shows no details gets them after
    // the text.
    virtual bool ask(QWidget* parent, const QString& title, const QString& text, bool noByDefault,
                     const QString& details)
    {
        return ask(parent, title, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details, noByDefault);
    }
};

Prompter& prompter();

// Puts another prompter in place (not owned); nullptr restores the real dialogs.
void setPrompter(Prompter* replacement);

}
