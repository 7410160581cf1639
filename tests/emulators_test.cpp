// Whose state files each console's editors read: the table the help and the Load
// tooltips show, against the README's table and the editors themselves.

#include "app/catalogue.h"
#include "app/help_window.h"
#include "core/emulators.h"
#include "support/harness.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The rows of the README's table between its markers, headings first, each cell
// trimmed and without code marks.
QList<QStringList> readmeTable(QString* error)
{
    // The path is fixed at compile time from VARNOLITH_SOURCE_DIR, so the test reads the README in
    // the source tree wherever the test binary runs.
    QFile readme(QStringLiteral(VARNOLITH_SOURCE_DIR "/README.md"));
    // On failure the error text is set and an empty list is returned; the caller checks the error,
    // not the list.
    if (!readme.open(QIODevice::ReadOnly)) {
        *error = readme.errorString();
        return {};
    }
    const QString text = QString::fromUtf8(readme.readAll());
    const QString begins = QStringLiteral("<!-- emulator table begins -->");
    const QString ends = QStringLiteral("<!-- emulator table ends -->");
    const qsizetype from = text.indexOf(begins);
    const qsizetype to = text.indexOf(ends);
    // A missing begin marker gives from < 0; a missing end marker gives to = -1, which is below
    // any found begin, so both cases fail here, as does an end marker placed before the begin
    // marker.
    if (from < 0 || to < from) {
        *error = QStringLiteral("README.md has no table between \"%1\" and \"%2\"").arg(begins, ends);
        return {};
    }
    QList<QStringList> rows;
    static const QRegularExpression rule(QStringLiteral("^:?-+:?$"));
    // The slice starts just after the begin marker and stops just before the end marker, so
    // neither marker line can become a row.
    for (const QString& line : text.mid(from + begins.size(), to - from - begins.size()).split('\n')) {
        const QString trimmed = line.trimmed();
        // Blank lines and any prose between the markers are skipped; only lines opening with a
        // pipe are table rows.
        if (!trimmed.startsWith('|'))
            continue;
        // Both outer pipes are dropped when the row ends with one: "| a | b |" (9 characters)
        // becomes mid(1, 7) = " a | b ", which splits into two cells; without a closing pipe,
        // mid(1, -1) keeps the rest of the line.
        QStringList cells = trimmed.mid(1, trimmed.endsWith('|') ? trimmed.size() - 2 : -1).split('|');
        for (QString& cell : cells)
            cell = cell.remove('`').trimmed();
        // The separator row under the headings is dropped because all of its cells look like "---"
        // or ":--:"; a row with any other cell, even an empty one, is kept.
        if (!std::all_of(cells.begin(), cells.end(), [](const QString& c) { return rule.match(c).hasMatch(); }))
            rows << cells;
    }
    return rows;
}

} // namespace

class EmulatorsTest : public QObject {
    Q_OBJECT
private slots:
    void theReadmeTableIsTheProgramsTable()
    {
        QString error;
        const QList<QStringList> readme = readmeTable(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The headings come first so that row i here lines up with row i of the README.
        QList<QStringList> ours{{"Console", "Editors", "Classic emulators", "Today's emulators"}};
        for (const EmulatorRow& row : emulatorTable())
            ours << emulatorCells(row);
        // The sizes are compared first so that the loop below never indexes past the end of the
        // shorter list.
        QCOMPARE(readme.size(), ours.size());
        for (qsizetype i = 0; i < ours.size(); ++i)
            QCOMPARE(readme[i], ours[i]);

        // The F1 help shows the same rows, cell by cell.
        QTextDocument help;
        help.setHtml(helpText());
        // The HTML is reduced to plain text with whitespace collapsed, so only the cells' words
        // and their order are checked, not the table markup.
        const QString shown = help.toPlainText().simplified();
        // The loop starts at 1 because row 0 holds the headings; each data row's cells, joined by
        // spaces, must appear as one run of text in the help.
        for (qsizetype i = 1; i < readme.size(); ++i)
            QVERIFY2(shown.contains(readme[i].join(' ').simplified()), qPrintable(readme[i].join(" | ")));
    }

    // The rows of a console tell its editors apart by the old emulators of their
    // position tables: every editor has exactly one row, so its Load's tooltip
    // names no other editors' emulators.
    void everyEditorHasOneRow()
    {
        ScriptedPrompter prompter; // windows that greet with a message
        std::set<const EmulatorRow*> used;
        for (const CatalogueEntry& entry : catalogueEntries()) {
            // Entries without a factory open no editor and are skipped.
            if (!entry.factory)
                continue;
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(entry.factory(document));
            std::set<ClassicFormat> formats;
            // The formats of both layouts go into one set, so a layout without a classic format
            // adds nothing and a repeated format counts once.
            for (StateLayout layout : {StateLayout::A, StateLayout::B})
                if (const auto format = window->classicFormat(layout))
                    formats.insert(*format);
            std::vector<const EmulatorRow*> rows;
            for (const EmulatorRow& row : emulatorTable())
                if (row.console == entry.console && std::set(row.classic.begin(), row.classic.end()) == formats)
                    rows.push_back(&row);
            // Zero matching rows or more than one both fail here, naming the entry's key; after
            // this, rows.front() always exists.
            QVERIFY2(rows.size() == 1, qPrintable(QString("%1: %2 rows").arg(entry.key).arg(rows.size())));
            used.insert(rows.front());
        }
        // Editors may share a row, but every row must be claimed by at least one editor.
        QCOMPARE(used.size(), emulatorTable().size()); // and no row without editors
    }

    void theLoadToolTipNamesTheEditorsEmulators_data()
    {
        QTest::addColumn<int>("console");
        QTest::addColumn<QList<int>>("classic");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("saysNot");
        // QTest data columns hold ints here, so the formats are stored as ints and turned back
        // into ClassicFormat in the test.
        const auto formats = [](std::initializer_list<ClassicFormat> list) {
            QList<int> out;
            for (ClassicFormat f : list)
                out << int(f);
            return out;
        };
        QTest::newRow("Super Nintendo, one table")
            << int(Console::SuperNintendo) << formats({ClassicFormat::Zsnes, ClassicFormat::Zsnes})
            << QStringList{"ZSNES", "snes9x 1.63", "bsnes v115", "RetroArch 1.14"} << QStringList{"Nesticle"};
        QTest::newRow("MegaMan 1-6") << int(Console::Nintendo)
                                     << formats({ClassicFormat::Nesticle, ClassicFormat::Nesten})
                                     << QStringList{"Nesticle, NESten", "Nestopia 1.52", "FCEUX 2.6.5"}
                                     << QStringList{"FWNES", "MegaMan 1-6"};
        QTest::newRow("Dragon Ball Z") << int(Console::Nintendo) << formats({ClassicFormat::Fwnes})
                                       << QStringList{"FWNES", "none (their memory map is uncertain)"}
                                       << QStringList{"Nestopia", "NESten"};
        QTest::newRow("Oracles") << int(Console::GameBoy) << formats({ClassicFormat::Rew})
                                 << QStringList{"REW", "Gambatte 0.5"} << QStringList{"helloGB"};
        // An empty format list asks for the tooltip of the whole console, which must name the
        // editors and emulators of every Nintendo row and no Super Nintendo emulator.
        QTest::newRow("a console's every row") << int(Console::Nintendo) << QList<int>{}
                                               << QStringList{"MegaMan 1-6", "Zelda 2", "Dragon Ball Z", "FWNES"}
                                               << QStringList{"ZSNES"};
    }
    void theLoadToolTipNamesTheEditorsEmulators()
    {
        QFETCH(int, console);
        QFETCH(QList<int>, classic);
        QFETCH(QStringList, says);
        QFETCH(QStringList, saysNot);
        std::vector<ClassicFormat> formats;
        for (int f : classic)
            formats.push_back(ClassicFormat(f));
        const QString tip = loadToolTip(Console(console), formats);
        // Both checks are plain substring tests, so a name counts as present even when it appears
        // inside a longer text.
        for (const QString& text : says)
            QVERIFY2(tip.contains(text), qPrintable(text + " not in " + tip));
        for (const QString& text : saysNot)
            QVERIFY2(!tip.contains(text), qPrintable(text + " in " + tip));
    }
};

QTEST_MAIN(EmulatorsTest)
#include "emulators_test.moc"
