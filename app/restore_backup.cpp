#include "app/restore_backup.h"

#include "core/prompter.h"
#include "core/state_file.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace varnolith {

namespace {

std::optional<std::size_t> chooseFromList(QWidget* parent, const QString& statePath, const std::vector<Backup>& backups)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("restoreBackupDialog"));
    dialog.setWindowTitle(QObject::tr("Restore a Backup"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* intro = new QLabel(QObject::tr("Backups of %1, newest first. The one you restore takes the file's place; "
                                         "the file as it is now is kept as a backup too.")
                                 .arg(QDir::toNativeSeparators(statePath)));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* list = new QTreeWidget;
    list->setObjectName(QStringLiteral("backups"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QObject::tr("Date"), QObject::tr("Time"), QObject::tr("Size")});
    const QLocale locale;
    for (std::size_t i = backups.size(); i-- > 0;) {
        const Backup& b = backups[i];
        auto* item = new QTreeWidgetItem({locale.toString(b.made.date(), QLocale::ShortFormat),
                                          locale.toString(b.made.time(), QLocale::LongFormat),
                                          locale.formattedDataSize(b.size)});
        item->setData(0, Qt::UserRole, qulonglong(i));
        item->setToolTip(0, QDir::toNativeSeparators(b.path));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        list->addTopLevelItem(item);
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->setCurrentItem(list->topLevelItem(0));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* restore = buttons->addButton(QObject::tr("&Restore"), QDialogButtonBox::AcceptRole);
    restore->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(420, 300)));
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return std::nullopt;
    return std::size_t(list->currentItem()->data(0, Qt::UserRole).toULongLong());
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
                                              QObject::tr("State files (*)|*"), QString());
    if (!chosen)
        return;
    const QString path = *chosen;
    const QString shown = QDir::toNativeSeparators(path);
    const std::vector<Backup> backups = backupsOf(path);
    if (backups.empty()) {
        prompter().tell(parent, applicationName,
                        QObject::tr("There are no backups of \"%1\" in its folder.").arg(shown),
                        Prompter::Tone::Plain);
        return;
    }
    const auto index = chooser() ? chooser()(parent, path, backups) : chooseFromList(parent, path, backups);
    if (!index || *index >= backups.size())
        return;
    const Backup& backup = backups[*index];

    const QString nothingDone = QObject::tr("Nothing was restored; the file is unchanged.");
    const auto fail = [&](const QString& what, const QString& why) {
        prompter().tell(parent, applicationName, what + QStringLiteral("\n") + why + QStringLiteral("\n\n") + nothingDone,
                        Prompter::Tone::Warning);
    };
    QString error;
    const std::optional<FileContents> old = readStateFile(backup.path, &error);
    if (!old)
        return fail(QObject::tr("Could not read the backup \"%1\":").arg(QDir::toNativeSeparators(backup.path)), error);
    const std::optional<FileContents> now = readStateFile(path, &error);
    if (!now)
        return fail(QObject::tr("Could not read \"%1\":").arg(shown), error);
    if (now->bytes == old->bytes) {
        prompter().tell(parent, applicationName,
                        QObject::tr("\"%1\" already holds what that backup holds; nothing was changed.").arg(shown),
                        Prompter::Tone::Plain);
        return;
    }
    // The file as it is now is a state the player may still want.
    if (!keepBackup(path, now->bytes, now->mode, &error))
        return fail(QObject::tr("Could not keep \"%1\" as it is now as a backup:").arg(shown), error);
    markBackedUpThisRun(path);
    const Replacement replaced = replaceStateFile(path, now->bytes, old->bytes);
    if (replaced.outcome != WriteOutcome::Written)
        return fail(QObject::tr("Could not restore \"%1\":").arg(shown), replaced.error);
    prompter().tell(parent, applicationName,
                    QObject::tr("\"%1\" is back as it was on %2. The file as it was before is kept as a backup.")
                        .arg(shown, QLocale().toString(backup.made, QLocale::ShortFormat)),
                    Prompter::Tone::Plain);
}

}
