// The F1 help and the README say the same about what a player relies on: what a
// Save does, the backups' names and how many are kept, Restore, which consoles'
// editors export cheats, wrong files and the legend of the mark. Where the
// program decides a fact (the name a backup gets, how many are kept, the
// consoles the export covers), both must say what it does. (The emulator table
// is compared in emulators_test.)

#include "app/catalogue.h"
#include "app/cheat_export.h"
#include "app/help_window.h"
#include "core/backups.h"
#include "core/editor_window.h"
#include "support/harness.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The README as a reader sees it: without the marks of code and bold, in one line.
QString readmeText()
{
    QFile readme(QStringLiteral(VARNOLITH_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        qFatal("cannot read README.md");
    return QString::fromUtf8(readme.readAll()).remove(QStringLiteral("**")).remove(QLatin1Char('`')).simplified();
}

QString helpPlainText()
{
    QTextDocument help;
    help.setHtml(helpText());
    return help.toPlainText().simplified();
}

QString numberWord(int n)
{
    static const QStringList words{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                                   "ten", "eleven", "twelve"};
    return n >= 0 && n < words.size() ? words[n] : QString::number(n);
}

// The consoles whose editors the cheat export writes a file for, as a list in
// words ("A, B and C"), in the order of the consoles.
QString consolesThatExport()
{
    std::set<Console> consoles;
    for (const CatalogueEntry& entry : catalogueEntries())
        if (entry.factory && entryCheats(entry).whyNone.isEmpty())
            consoles.insert(entry.console);
    QStringList names;
    for (Console console : consoles)
        names << consoleName(console);
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(", ") + " and " + last;
}

} // namespace

class HelpFactsTest : public QObject {
    Q_OBJECT
private slots:
    void theHelpAndTheReadmeSayTheSame()
    {
        ScriptedPrompter prompter; // editors that greet with a message
        // The names backups get: the first of a second, and a second one in it.
        QTemporaryDir dir;
        const QString state = dir.filePath("game.state");
        QFile(state).open(QIODevice::WriteOnly);
        setBackupClock([] { return QDateTime(QDate(2026, 12, 14), QTime(21, 5, 9), Qt::UTC); });
        QString error;
        const std::optional<QString> first = keepBackup(state, "1", 0600, &error);
        const std::optional<QString> second = keepBackup(state, "2", 0600, &error);
        setBackupClock(nullptr);
        QVERIFY2(first && second, qPrintable(error));
        const QString firstName = QFileInfo(*first).fileName();
        QCOMPARE(QFileInfo(*second).fileName(), firstName.chopped(4) + "-2.bak");

        const QList<std::pair<QString, QString>> facts{
            {"what a Save changes", "changes only the bytes an editor names and keeps every other byte of your file"},
            {"all or nothing", "A Save is all or nothing"},
            {"the confirmation", "The bytes are on disk before \"File Saved!\" appears"},
            {"a crash", "A crash or a power cut at any moment leaves the old file or the new one, whole"},
            {"the questions", "asks first, with No as the default answer"},
            {"nothing to change", "A Save that changes no byte neither rewrites the file nor makes a backup"},
            {"a backup's name", "named after it and the time in UTC: " + firstName},
            {"a second backup in the same second", "(\u2026-2.bak for a second one within the same second)"},
            {"the backups kept", "beyond the " + numberWord(keptBackups) + " newest"},
            {"Restore", "File > Restore a Backup..."},
            {"the cheat export's command", "varnolith --export-cheats KEY [FILE]"},
            {"the consoles whose editors export cheats", consolesThatExport() + " editors"},
            {"a file that is no state", "A file that holds no game's state (an empty file, a picture, a text, an "
                                        "archive, a state Varnolith cannot use) is said to be what it is, and "
                                        "nothing is asked"},
            {"a file that is no state in an editor", "an editor's Load of such a file says the same and reads nothing"},
            {"the mark's legend", markLegend()},
        };
        const QString readme = readmeText();
        const QString help = helpPlainText();
        QStringList unsaid;
        for (const auto& [fact, words] : facts) {
            if (!readme.contains(words))
                unsaid << QStringLiteral("the README does not say (%1): %2").arg(fact, words);
            if (!help.contains(words))
                unsaid << QStringLiteral("the help does not say (%1): %2").arg(fact, words);
        }
        QVERIFY2(unsaid.isEmpty(), qPrintable(unsaid.join('\n')));
    }
};

QTEST_MAIN(HelpFactsTest)
#include "help_facts_test.moc"
