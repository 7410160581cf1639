/*
 * Turns catalogue entries into cheat files from the command line. For one entry it builds the
 * entry's editor window under a silent prompter and asks the window for layout A's classic format.
 * It then looks up that format's memory map and lets windowCheats turn the window's options into
 * cheats. Each step that fails yields a one-line reason instead. exportCheats chooses between
 * writing one entry to a file or standard output and writing every entry into a folder, and
 * returns 0 or 1 as the exit code.
 */
#include "app/cheat_export.h"

#include "core/prompter.h"
#include "core/state_file.h"

#include <QDir>
#include <cstdio>
#include <memory>

namespace varnolith {

namespace {

// Answers nothing: building a window to read its options asks nobody anything.
class Silent final : public Prompter {
public:
    // Every prompt is refused: no file is chosen, each question is answered no, and messages are
    // dropped.
    std::optional<QString> chooseFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void tell(QWidget*, const QString&, const QString&, Tone) override {}
    bool ask(QWidget*, const QString&, const QString&, bool) override { return false; }
};

QString named(const CatalogueEntry& entry)
{
    // The entry's key followed by its label, as messages name it: "ct (Chrono Trigger)".
    return QStringLiteral("%1 (%2)").arg(entry.key, entry.label);
}

// The game of an entry as its cheat file names it: "Chrono Trigger (Super Nintendo)".
QString gameOf(const CatalogueEntry& entry)
{
    return QStringLiteral("%1 (%2)").arg(entry.label, systemName(entry.console));
}

void tell(const QString& message)
{
    std::fprintf(stderr, "varnolith: %s\n", qPrintable(message));
}

int fail(const QString& message)
{
    tell(message);
    return 1;
}

// Whole or not at all, and never through a link planted where the file goes.
bool writeFile(const QString& path, const QString& text, QString& error)
{
    return writeWholeFile(path, text.toUtf8(), &error);
}

bool writeStandardOutput(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // True only when every byte went out and the flush succeeded, so a closed or full pipe counts
    // as a failure.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

int cannotWriteStandardOutput()
{
    return fail(QObject::tr("cannot write to standard output"));
}

int exportAll(const QString& folder)
{
    // The folder and any missing parents are made before anything is written.
    if (!QDir().mkpath(folder))
        return fail(QObject::tr("cannot make the folder %1; nothing was exported").arg(folder));
    for (const CatalogueEntry& entry : catalogueEntries()) {
        const EntryCheats cheats = entryCheats(entry);
        if (!cheats.whyNone.isEmpty()) {
            tell(QObject::tr("skipped %1: %2").arg(named(entry), cheats.whyNone));
            continue;
        }
        const QString path = QDir(folder).filePath(cheatFileName(entry));
        // The first write that fails ends the export with exit code 1, and files already written
        // stay in place. Skipped entries only warn.
        if (QString error; !writeFile(path, cheatFile(gameOf(entry), cheats.list), error))
            return fail(QObject::tr("cannot write %1: %2").arg(path, error));
        if (!writeStandardOutput(QDir::toNativeSeparators(path) + QLatin1Char('\n')))
            return cannotWriteStandardOutput();
    }
    return 0;
}

} // namespace

QString cheatFileName(const CatalogueEntry& entry)
{
    // Each of the nine characters becomes " - ", then simplified trims the ends and folds runs of
    // spaces: "DBZ: Hyper Dimension" gives "DBZ - Hyper Dimension".
    const auto fileName = [](QString name) {
        for (QChar c : QStringLiteral("/\\:*?\"<>|"))
            name.replace(c, QStringLiteral(" - "));
        return name.simplified();
    };
    const QString name = fileName(entry.label);
    // Editors of two systems may have one name ("MegaMan 2"); their files name
    // the system as well, so that one does not replace the other.
    for (const CatalogueEntry& other : catalogueEntries())
        if (other.key != entry.key && other.factory && fileName(other.label).compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1 (%2).cht").arg(name, systemName(entry.console));
    return name + QStringLiteral(".cht");
}

EntryCheats entryCheats(const CatalogueEntry& entry)
{
    if (!entry.factory)
        return {{}, QObject::tr("it opens no editor")};
    Prompter& previous = prompter();
    Silent silent;
    // The silent prompter is in place only while the factory builds the window, and the previous
    // one is restored before the window is used.
    setPrompter(&silent);
    EditorDocument document;
    // Declared after the document, so the window is destroyed before the document when the
    // function returns.
    const std::unique_ptr<EditorWindow> window(entry.factory(document));
    setPrompter(&previous);
    const std::optional<ClassicFormat> format = window->classicFormat(StateLayout::A);
    if (!format)
        return {{}, QObject::tr("it does not say which emulator's state files its positions belong to")};
    const MemoryMap& map = memoryMap(*format);
    if (map.blocks.empty())
        return {{},
                QObject::tr("its positions are those of %1 state files, and %2").arg(emulatorName(*format), map.whyNone)};
    if (const QString why = whyNoCheatForm(map.console); !why.isEmpty())
        return {{}, why};
    EntryCheats cheats{windowCheats(*window, map), {}};
    // The list is kept even when empty. Each left-out option goes into whyNone as its quoted
    // description and reason, and these are joined by semicolons.
    if (cheats.list.cheats.empty()) {
        QStringList leftOut;
        for (const LeftOutOption& o : cheats.list.leftOut)
            leftOut << QStringLiteral("\"%1\": %2").arg(o.description, o.reason);
        cheats.whyNone = QObject::tr("none of its options can be a cheat (%1)").arg(leftOut.join(QStringLiteral("; ")));
    }
    return cheats;
}

QString cheatFileOf(const CatalogueEntry& entry, QString& error)
{
    const EntryCheats cheats = entryCheats(entry);
    if (!cheats.whyNone.isEmpty()) {
        error = QObject::tr("%1 has nothing to export: %2").arg(named(entry), cheats.whyNone);
        return {};
    }
    return cheatFile(gameOf(entry), cheats.list);
}

int exportCheats(const QString& key, const QStringList& arguments)
{
    // The key all needs exactly one folder. Any other key takes either no argument (for standard
    // output) or one file.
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
    // An empty text is cheatFileOf's failure signal, and error then holds the line to print.
    if (text.isEmpty())
        return fail(error);
    if (arguments.isEmpty())
        return writeStandardOutput(text) ? 0 : cannotWriteStandardOutput();
    if (!writeFile(arguments.front(), text, error))
        return fail(QObject::tr("cannot write %1: %2").arg(arguments.front(), error));
    return 0;
}

}
