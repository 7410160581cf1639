#include "app/restore_backup.h"

#include "app/main_window.h"
#include "app/recent_files.h"
#include "core/prompter.h"
#include "core/save_transaction.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace varnolith {

namespace {

// The list of a file's backups, newest first, with `selected` (an index into
// `backups`) chosen at first. Return and a double click restore the one chosen;
// Escape and Cancel restore nothing.
std::optional<std::size_t> chooseFromList(QWidget* parent, const QString& statePath, const std::vector<Backup>& backups,
                                          std::size_t selected)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("restoreBackupDialog"));
    dialog.setWindowTitle(QObject::tr("Restore a Backup"));
    giveProgramKeys(dialog, parent);
    auto* layout = new QVBoxLayout(&dialog);
    auto* intro = new QLabel(QObject::tr("Backups of %1, newest first. The one you restore takes the file's place; "
                                         "the file as it is now is kept as a backup too.")
                                 .arg(QDir::toNativeSeparators(statePath)));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* list = new QTreeWidget;
    list->setObjectName(QStringLiteral("backups"));
    list->setAccessibleName(QObject::tr("Backups"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QObject::tr("Date"), QObject::tr("Time"), QObject::tr("Size")});
    const QLocale locale;
    for (std::size_t i = backups.size(); i-- > 0;) {
        const Backup& b = backups[i];
        const QDateTime made = b.made.toLocalTime();
        auto* item = new QTreeWidgetItem({locale.toString(made.date(), QLocale::ShortFormat),
                                          locale.toString(made.time(), QLocale::LongFormat),
                                          locale.formattedDataSize(b.size)});
        item->setData(0, Qt::UserRole, qulonglong(i));
        item->setToolTip(0, QDir::toNativeSeparators(b.path));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        list->addTopLevelItem(item);
        if (i == selected)
            list->setCurrentItem(item);
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox;
    layout->addWidget(buttons);
    QPushButton* restore = buttons->addButton(QObject::tr("&Restore"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restore"));
    buttons->addButton(QDialogButtonBox::Cancel);
    // Return restores: Restore is the default button. (Made default before it is
    // in the dialog, it would not be: the dialog would take its first button.)
    restore->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    list->setFocus();
    // Never larger than the screen (a large font, a small screen): the list scrolls.
    const QScreen* screen = parent ? parent->screen() : dialog.screen();
    dialog.resize(dialog.sizeHint().expandedTo(QSize(420, 300)).boundedTo(screen->availableGeometry().size()
                                                                          - QSize(16, 48)));
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return std::nullopt;
    return std::size_t(list->currentItem()->data(0, Qt::UserRole).toULongLong());
}

// The state file of a backup chosen in the file dialog: its name is the
// backup's without the time and ".bak" ("game.state" for
// "game.state.2026-12-14T21-05-09Z.bak"), and its backups list that very file.
// Nothing for a file that is no listed backup.
std::optional<QString> stateOfBackup(const QString& path)
{
    const QFileInfo chosen(path);
    const QString name = chosen.fileName();
    if (!name.endsWith(QStringLiteral(".bak")))
        return std::nullopt;
    for (qsizetype dot = name.indexOf(QLatin1Char('.')); dot > 0; dot = name.indexOf(QLatin1Char('.'), dot + 1)) {
        const QString state = chosen.dir().filePath(name.left(dot));
        for (const Backup& backup : backupsOf(state))
            if (QFileInfo(backup.path).absoluteFilePath() == chosen.absoluteFilePath())
                return state;
    }
    return std::nullopt;
}

// Where the file dialog opens: at the state file opened last (the newest of
// the recent files, which every Load adds to), or else where the dialog last
// chose a file.
QString lastStateOpened()
{
    const std::vector<RecentFile> recent = RecentFiles().list();
    return recent.empty() ? QString() : recent.front().path;
}

BackupChooser& chooser()
{
    static BackupChooser c;
    return c;
}

} // namespace

void setBackupChooser(BackupChooser replacement)
{
    chooser() = std::move(replacement);
}

void restoreBackup(QWidget* parent)
{
    const auto chosen = prompter().chooseFile(parent, QStringLiteral("restoreDialog"),
                                              QObject::tr("State files (*)|*"), lastStateOpened());
    if (!chosen)
        return;
    // A backup chosen leads to its state's list.
    const QString path = stateOfBackup(*chosen).value_or(*chosen);
    const QString shown = QDir::toNativeSeparators(path);
    const std::vector<Backup> backups = backupsOf(path);
    if (backups.empty()) {
        prompter().tell(parent, applicationName,
                        QObject::tr("There are no backups of \"%1\" in its folder.").arg(shown),
                        Prompter::Tone::Plain);
        return;
    }
    // The backup chosen is selected at first, or else the newest.
    const QString chosenFile = QFileInfo(*chosen).absoluteFilePath();
    std::size_t selected = backups.size() - 1;
    for (std::size_t i = 0; i < backups.size(); ++i)
        if (QFileInfo(backups[i].path).absoluteFilePath() == chosenFile)
            selected = i;
    const auto index = chooser() ? chooser()(parent, path, backups) : chooseFromList(parent, path, backups, selected);
    if (!index || *index >= backups.size())
        return;
    restoreFrom(parent, path, backups[*index]);
}

void restoreFrom(QWidget* parent, const QString& statePath, const Backup& backup)
{
    const QString shown = QDir::toNativeSeparators(statePath);
    QString error;
    // Read from the very file that was listed, never through a link.
    const std::optional<QByteArray> old = readBackup(backup, &error);
    if (!old) {
        prompter().tell(parent, applicationName,
                        QObject::tr("Could not read the backup \"%1\":").arg(QDir::toNativeSeparators(backup.path))
                            + QStringLiteral("\n") + error + QStringLiteral("\n\n")
                            + QObject::tr("Nothing was restored; the file is unchanged."),
                        Prompter::Tone::Warning);
        return;
    }
    SaveTransaction restore;
    restore.path = statePath;
    restore.restoring = *old;
    restore.parent = parent;
    const SaveTransaction::Outcome outcome = restore.run();
    switch (outcome.kind) {
    case SaveTransaction::Outcome::Kind::Written:
        prompter().tell(parent, applicationName,
                        QObject::tr("\"%1\" is back as it was on %2. The file as it was before is kept as a backup.")
                            .arg(shown, QLocale().toString(backup.made.toLocalTime(), QLocale::ShortFormat)),
                        Prompter::Tone::Plain);
        return;
    case SaveTransaction::Outcome::Kind::Unchanged:
        prompter().tell(parent, applicationName,
                        QObject::tr("\"%1\" already holds what that backup holds; nothing was changed.").arg(shown),
                        Prompter::Tone::Plain);
        return;
    case SaveTransaction::Outcome::Kind::Refused:
    case SaveTransaction::Outcome::Kind::Damaged:
        prompter().tell(parent, applicationName, outcome.message, Prompter::Tone::Warning);
        return;
    case SaveTransaction::Outcome::Kind::Cancelled: return;
    }
}

}
