#include "app/cheat_export.h"

#include "core/prompter.h"

#include <QDir>
#include <QSaveFile>
#include <cstdio>
#include <memory>

namespace varnolith {

namespace {

// Answers nothing: building a window to read its options asks nobody anything.
class Silent final : public Prompter {
public:
    std::optional<QString> chooseFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void tell(QWidget*, const QString&, const QString&, Tone) override {}
    bool ask(QWidget*, const QString&, const QString&, bool) override { return false; }
};

QString named(const CatalogueEntry& entry)
{
    return QStringLiteral("%1 (%2)").arg(entry.key, entry.label);
}

int fail(const QString& message)
{
    std::fprintf(stderr, "varnolith: %s\n", qPrintable(message));
    return 1;
}

bool writeFile(const QString& path, const QString& text, QString& error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    error = file.errorString();
    return false;
}

bool writeStandardOutput(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

int exportAll(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return fail(QObject::tr("cannot make the folder %1; nothing was exported").arg(folder));
    for (const CatalogueEntry& entry : catalogueEntries()) {
        QString error;
        const QString text = cheatFileOf(entry, error);
        if (text.isEmpty())
            continue; // no editor, or no memory map for its files
        const QString path = QDir(folder).filePath(cheatFileName(entry));
        if (!writeFile(path, text, error))
            return fail(QObject::tr("cannot write %1: %2").arg(path, error));
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    }
    return 0;
}

} // namespace

QString cheatFileName(const CatalogueEntry& entry)
{
    QString name = entry.label;
    for (QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.replace(c, QStringLiteral(" - "));
    return name.simplified() + QStringLiteral(".cht");
}

QString cheatFileOf(const CatalogueEntry& entry, QString& error)
{
    if (!entry.factory) {
        error = QObject::tr("%1 opens no editor").arg(named(entry));
        return {};
    }
    Prompter& previous = prompter();
    Silent silent;
    setPrompter(&silent);
    EditorDocument document;
    const std::unique_ptr<EditorWindow> window(entry.factory(document));
    setPrompter(&previous);
    if (entry.console != Console::SuperNintendo) {
        error = QObject::tr("%1 is a %2 editor; cheats are exported from the Super Nintendo editors only")
                    .arg(named(entry), systemName(entry.console));
        return {};
    }
    return cheatFile(entry.label, windowCheats(*window, memoryMap(ClassicFormat::Zsnes)));
}

int exportCheats(const QString& key, const QStringList& arguments)
{
    if (key == QLatin1String("all")) {
        if (arguments.size() != 1)
            return fail(QObject::tr("--export-cheats all needs one folder to write to: --export-cheats all DIR"));
        return exportAll(arguments.front());
    }
    if (arguments.size() > 1)
        return fail(QObject::tr("--export-cheats %1 takes at most one file to write to").arg(key));
    const std::optional<CatalogueEntry> entry = catalogueEntry(key);
    if (!entry)
        return fail(QObject::tr("no editor has the key \"%1\"; keys are the menu names of the catalogue, "
                                "such as ct or zelda3")
                        .arg(key));
    QString error;
    const QString text = cheatFileOf(*entry, error);
    if (text.isEmpty())
        return fail(error);
    if (arguments.isEmpty())
        return writeStandardOutput(text) ? 0 : fail(QObject::tr("cannot write to standard output"));
    if (!writeFile(arguments.front(), text, error))
        return fail(QObject::tr("cannot write %1: %2").arg(arguments.front(), error));
    return 0;
}

}
