#include "core/editor_window.h"

#include "core/prompter.h"

#include <QDir>
#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace varnolith {

EditorWindow::EditorWindow(EditorDocument& document)
    : document_(document)
    , routines_(1)
    , held_{{&document, {}, {}, 0}}
{
}

void EditorWindow::holdDocuments(int count)
{
    while (int(document_.others.size()) < count - 1)
        document_.others.emplace_back();
    held_.resize(1);
    routines_.assign(1, Routine{});
    for (auto it = document_.others.begin(); int(held_.size()) < count; ++it) {
        held_.push_back({&*it, {}, {}, 0});
        routines_.push_back({int(held_.size()) - 1, std::nullopt});
    }
}

void EditorWindow::chooseLayoutsByCommand()
{
    routines_.assign(2, Routine{});
    routines_[0].layout = StateLayout::A;
    routines_[1].layout = StateLayout::B;
}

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

void EditorWindow::openFile(const QString& path)
{
    loadWith(1, path);
}

void EditorWindow::loadWith(int number, const std::optional<QString>& preset)
{
    const Routine& routine = routines_.at(number - 1);
    Held& held = held_[routine.document];
    QString& path = held.document->rememberedPath;
    // The dialog opens at this document's file, or at the file last chosen in it.
    const auto chosen = preset ? preset
                               : prompter().chooseFile(this, dialogName_, filter_,
                                                       path.isEmpty() ? dialogFileName_ : path);
    // A cancelled dialog keeps the file name it had: the file last confirmed in it
    // (for this document, where the window has several and shares the dialog).
    if (chosen) {
        dialogFileName_ = *chosen;
        held.confirmed = *chosen;
    }
    path = held.confirmed;

    std::optional<StateLayout> layout = StateLayout::A;
    if (routine.layout) {
        // A cancelled Load of one game never takes over the file chosen for the other.
        if (!chosen && held.loadedBy != number)
            return;
        layout = routine.layout;
        held.loadedBy = number;
    } else if (family_ != LayoutFamily::Single) {
        held.ending = layoutEnding(path);
        layout = layoutFor(family_, held.ending);
        if (!layout && !path.isEmpty()) {
            complain(unknownEnding(path) + QStringLiteral("\n\n") + tr("Nothing was read."));
            return;
        }
    }
    if (layout && !path.isEmpty()) {
        readFile(path, *layout, number);
        emit loaded(path);
    }
}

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

WritePlan EditorWindow::plan(int number) const
{
    const Routine& routine = routines_.at(number - 1);
    WritePlan plan(saveLayout(number).value_or(routine.layout.value_or(StateLayout::A)));
    for (const auto& step : steps_)
        if (runs(*step, number))
            step->plan(plan);
    return plan;
}

void EditorWindow::readFile(const QString& path, StateLayout layout, int routine)
{
    StateFile file(path);
    if (!file.open(StateFile::Access::Read)) {
        complain(tr("Could not read \"%1\":\n%2").arg(QDir::toNativeSeparators(path), file.error())
                 + QStringLiteral("\n\n") + tr("Nothing was read."));
        return;
    }
    StateReader reader(file, layout);
    for (const auto& step : steps_) {
        if (!runs(*step, routine))
            continue;
        step->read(reader);
        if (reader.failed()) {
            complain(tr("Could not read \"%1\":\n%2").arg(QDir::toNativeSeparators(path), reader.error()));
            break;
        }
    }
    file.close();
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Open)) {
        loadRoutine(1);
    } else if (event->matches(QKeySequence::Save)) {
        saveRoutine(1);
    } else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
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

void EditorWindow::saveRoutine(int number)
{
    const Routine& routine = routines_.at(number - 1);
    const QString path = held_[routine.document].document->rememberedPath;
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString nothingSaved = tr("Nothing was saved.");
    if (path.isEmpty()) {
        complain(tr("No state file is loaded yet: use Load to choose one first.") + QStringLiteral("\n\n")
                 + nothingSaved);
        return;
    }
    const auto layout = saveLayout(number);
    if (!layout) {
        // The file was chosen for the other layout (another game), or not since the
        // window was opened: its positions would land in the wrong place.
        if (routine.layout)
            complain(tr("\"%1\" writes only to a file chosen with \"%2\"; choose the file with \"%2\" first.")
                         .arg(QString(routine.saveText).remove(QLatin1Char('&')),
                              QString(routine.loadText).remove(QLatin1Char('&')))
                     + QStringLiteral("\n\n") + tr("Nothing was saved; the file is unchanged."));
        else if (!layoutFor(family_, layoutEnding(path)))
            complain(unknownEnding(path) + QStringLiteral("\n\n") + nothingSaved);
        else // a reopened window: the file's name was taken at a Load before the close box
            complain(tr("Load \"%1\" again before saving: this window has not loaded it since it was opened.")
                         .arg(shownPath)
                     + QStringLiteral("\n\n") + nothingSaved);
        return;
    }

    const WritePlan plan = this->plan(number);
    if (plan.stopped()) {
        complain(plan.reason() + QStringLiteral("\n\n") + tr("Nothing was saved; the file is unchanged."));
        return;
    }

    // Only the file that was loaded, as it is: nothing is created in place of a
    // file that is gone, and nothing waits on a pipe or a device.
    if (const QString problem = notAStateFile(path); !problem.isEmpty()) {
        complain(tr("Could not save \"%1\":\n%2").arg(shownPath, problem) + QStringLiteral("\n\n")
                 + tr("Nothing was saved, and no file was created."));
        return;
    }
    if (!plan.writes().empty()) {
        // A file too short for this game's positions is most likely another kind of file.
        const qint64 size = QFileInfo(path).size();
        int furthest = 0;
        for (const PlannedWrite& w : plan.writes())
            furthest = std::max(furthest, w.position);
        if (furthest > size
            && !prompter().ask(this, applicationName,
                               tr("\"%1\" is %2 bytes long, but this Save writes up to position %3. The file "
                                  "does not look like a state of this game; saving would lengthen it with zero "
                                  "bytes.\n\nSave anyway?")
                                   .arg(shownPath)
                                   .arg(size)
                                   .arg(furthest),
                               true))
            return;

        // The player's way back: the file as it was before this run first changed it.
        QString backupError;
        if (!backUpOnce(path, &backupError)) {
            if (!prompter().ask(this, applicationName,
                                tr("Could not make a backup copy of \"%1\" as \"%2\":\n%3\n\n"
                                   "Save without a backup?")
                                    .arg(shownPath, QDir::toNativeSeparators(backupPath(path)), backupError),
                                true))
                return;
            goOnWithoutBackUp(path);
        }
    }

    QString error;
    std::function<void()> beforeClose;
    if (confirmation_.whileOpen)
        beforeClose = [this] { confirm(); };
    switch (writeAll(path, plan.writes(), &error, beforeClose)) {
    case WriteOutcome::Written:
        emit saved();
        if (!confirmation_.whileOpen)
            confirm();
        return;
    case WriteOutcome::Untouched:
        complain(tr("Could not save \"%1\":\n%2").arg(shownPath, error) + QStringLiteral("\n\n")
                 + tr("Nothing was saved; the file is unchanged."));
        return;
    case WriteOutcome::Damaged:
        complain(tr("Could not save \"%1\":\n%2").arg(shownPath, error) + QStringLiteral("\n\n")
                 + tr("The file was changed and could not be put back as it was: it may be partly saved."));
        return;
    }
}

void EditorWindow::confirm()
{
    if (confirmation_.style == Confirmation::Style::Label) {
        if (auto* label = findChild<QLabel*>(confirmation_.text))
            label->setText(QStringLiteral("File Saved!"));
        return;
    }
    prompter().tell(this, confirmation_.title, confirmation_.text, Prompter::Tone::Plain);
}

void EditorWindow::complain(const QString& text)
{
    prompter().tell(this, applicationName, text, Prompter::Tone::Warning);
}

}
