#include "core/prompter.h"

#include "core/child_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>

namespace varnolith {

QStringList dialogFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        const QString own = QLatin1Char('(') + patterns + QLatin1Char(')');
        result << (description.endsWith(own) ? description : description + QLatin1Char(' ') + own);
    }
    return result;
}

namespace {

const QString lastFolderKey = QStringLiteral("lastFolder");

// Qt's own file dialog, which matches the file types without regard to case (state
// files made on systems that write endings in upper case show too), named and
// filtered, in the folder of `start` with its name chosen, where one is given.
void setUp(QFileDialog& dialog, const QString& name, const QString& filter, const QString& start)
{
    dialog.setObjectName(name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(dialogFilters(filter));
    if (!start.isEmpty()) {
        dialog.setDirectory(QFileInfo(start).absolutePath());
        dialog.selectFile(QFileInfo(start).fileName());
    }
}

// Runs a file dialog never larger than the screen (a large font, a small screen);
// the file chosen, or nothing.
std::optional<QString> runFileDialog(QFileDialog& dialog, QWidget* parent)
{
    if (const QScreen* screen = parent ? parent->screen() : dialog.screen())
        dialog.resize(dialog.sizeHint().boundedTo(screen->availableGeometry().size() - QSize(16, 48)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

class DialogPrompter final : public Prompter {
public:
    std::optional<QString> chooseFile(QWidget* parent, const QString& dialogName, const QString& filter,
                                      const QString& start) override
    {
        QFileDialog dialog(parent, QObject::tr("Open a state file"));
        setUp(dialog, dialogName, filter, start);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Where no file is remembered yet, the folder of the last file chosen in
        // any editor, also in an earlier run.
        const std::unique_ptr<QSettings> settings = openSettings();
        if (const QString folder = settings->value(lastFolderKey).toString(); start.isEmpty() && QFileInfo(folder).isDir())
            dialog.setDirectory(folder);
        const std::optional<QString> chosen = runFileDialog(dialog, parent);
        if (chosen)
            settings->setValue(lastFolderKey, QFileInfo(*chosen).absolutePath());
        return chosen;
    }

    std::optional<QString> chooseNewFile(QWidget* parent, const QString& dialogName, const QString& filter,
                                         const QString& start) override
    {
        QFileDialog dialog(parent, QObject::tr("Save as"));
        setUp(dialog, dialogName, filter, start);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        return runFileDialog(dialog, parent);
    }

    void tell(QWidget* parent, const QString& title, const QString& text, Tone tone) override
    {
        QMessageBox box(tone == Tone::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, text,
                        QMessageBox::Ok, parent);
        box.exec();
    }

    bool ask(QWidget* parent, const QString& title, const QString& text, bool noByDefault) override
    {
        return ask(parent, title, text, noByDefault, QString());
    }

    bool ask(QWidget* parent, const QString& title, const QString& text, bool noByDefault,
             const QString& details) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        // Behind a "Show Details..." button.
        if (!details.isEmpty())
            box.setDetailedText(details);
        if (noByDefault)
            box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

DialogPrompter realPrompter;
Prompter* current = &realPrompter;

} // namespace

std::optional<QString> Prompter::chooseNewFile(QWidget*, const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

Prompter& prompter()
{
    return *current;
}

void setPrompter(Prompter* replacement)
{
    current = replacement ? replacement : &realPrompter;
}

}
