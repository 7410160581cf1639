#include "core/editor_window.h"

#include "core/prompter.h"

#include <QDir>
#include <QLabel>

namespace varnolith {

EditorWindow::EditorWindow(EditorDocument& document)
    : document_(document)
{
}

void EditorWindow::load()
{
    const auto chosen = prompter().chooseFile(this, dialogName_, filter_, document_.rememberedPath);
    // A cancelled dialog keeps the file name it had: the file last confirmed in it.
    if (chosen)
        dialogFileName_ = *chosen;
    document_.rememberedPath = dialogFileName_;

    std::optional<StateLayout> layout = StateLayout::A;
    if (family_ != LayoutFamily::Single) {
        ending_ = layoutEnding(document_.rememberedPath);
        layout = layoutFor(family_, ending_);
    }
    if (layout && !document_.rememberedPath.isEmpty())
        readFile(*layout);
}

std::optional<StateLayout> EditorWindow::saveLayout() const
{
    if (document_.rememberedPath.isEmpty())
        return std::nullopt;
    return layoutFor(family_, ending_);
}

void EditorWindow::readFile(StateLayout layout)
{
    StateFile file(document_.rememberedPath);
    if (!file.open(StateFile::Access::Read)) {
        complain(tr("Could not read \"%1\":\n%2")
                     .arg(QDir::toNativeSeparators(document_.rememberedPath), file.error()));
        return;
    }
    StateReader reader(file, layout);
    for (const auto& step : steps_) {
        step->read(reader);
        if (reader.failed()) {
            complain(tr("Could not read \"%1\":\n%2")
                         .arg(QDir::toNativeSeparators(document_.rememberedPath), reader.error()));
            break;
        }
    }
    file.close();
}

void EditorWindow::save()
{
    const auto layout = saveLayout();
    if (!layout)
        return;

    WritePlan plan(*layout);
    for (const auto& step : steps_)
        step->plan(plan);
    if (plan.stopped()) {
        complain(plan.reason() + QStringLiteral("\n\n") + tr("Nothing was saved; the file is unchanged."));
        return;
    }

    QString error;
    const QString shownPath = QDir::toNativeSeparators(document_.rememberedPath);
    std::function<void()> beforeClose;
    if (confirmation_.whileOpen)
        beforeClose = [this] { confirm(); };
    switch (writeAll(document_.rememberedPath, plan.writes(), &error, beforeClose)) {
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
                 + tr("The save stopped part-way and some bytes could not be put back; "
                      "the file may be partly changed."));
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
