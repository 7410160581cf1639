// The editors' options as memory cheat files: the work-RAM mapping, the file
// format, and every Super Nintendo editor's export read back.

#include "app/catalogue.h"
#include "app/cheat_export.h"
#include "core/cheats.h"
#include "core/editor_builder.h"
#include "support/harness.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// A cheat file read back line by line, checking its form on the way.
struct ParsedFile {
    QStringList leftOut; // the names in the "Left out" comment
    std::vector<Cheat> cheats;
};

ParsedFile parse(const QString& text)
{
    ParsedFile parsed;
    QStringList lines = text.split('\n');
    static const QRegularExpression leftOutLine(R"re(^#   "([^"]+)": \S.*$)re");
    while (!lines.isEmpty() && lines.front().startsWith('#')) {
        if (const auto m = leftOutLine.match(lines.front()); m.hasMatch())
            parsed.leftOut << m.captured(1);
        lines.pop_front();
    }
    static const QRegularExpression countLine(R"re(^cheats = (\d+)$)re");
    const auto count = countLine.match(lines.value(0));
    if (!count.hasMatch()) {
        qWarning("no count line: %s", qPrintable(lines.value(0)));
        return {};
    }
    for (int i = 0; i < count.captured(1).toInt(); ++i) {
        const int at = 1 + 4 * i;
        static const QRegularExpression quoted(R"re(^cheat(\d+)_(desc|code) = "([^"]*)"$)re");
        const auto desc = quoted.match(lines.value(at + 1));
        const auto code = quoted.match(lines.value(at + 2));
        if (!lines.value(at).isEmpty() || !desc.hasMatch() || desc.captured(1).toInt() != i
            || desc.captured(2) != "desc" || !code.hasMatch() || code.captured(1).toInt() != i
            || code.captured(2) != "code" || lines.value(at + 3) != QStringLiteral("cheat%1_enable = false").arg(i)) {
            qWarning("cheat %d is not in the form of a cheat file", i);
            return {};
        }
        parsed.cheats.push_back({desc.captured(3), code.captured(3)});
    }
    if (lines.size() != 2 + 4 * int(parsed.cheats.size()) || !lines.back().isEmpty())
        qWarning("lines after the last cheat");
    return parsed;
}

// A code read back as the writes it stands for, positions counted as in the
// editors: work RAM from 7E0000 lies at position 3092 on.
std::optional<Writes> decode(const QString& code)
{
    Writes writes;
    static const QRegularExpression one(R"re(^(7[EF][0-9A-F]{4})([0-9A-F]{2})$)re");
    for (const QString& part : code.split('+')) {
        const auto m = one.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        writes.push_back({int(m.captured(1).toUInt(nullptr, 16)) - 0x7E0000 + 3092, int(m.captured(2).toUInt(nullptr, 16))});
    }
    return writes;
}

QString cheatFileOf(const QString& key)
{
    QString error;
    const QString text = varnolith::cheatFileOf(*catalogueEntry(key), error);
    if (text.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

std::vector<CatalogueEntry> superNintendoEditors()
{
    std::vector<CatalogueEntry> editors;
    for (const CatalogueEntry& entry : catalogueEntries())
        if (entry.console == Console::SuperNintendo && entry.factory)
            editors.push_back(entry);
    return editors;
}

// A window with an option of every kind: two exported, one per reason left out,
// and a caption that a cheat file cannot hold as it is.
EditorWindow* makeFixture(EditorDocument& document)
{
    EditorBuilder e(document, "FormFixture", "Fixture");
    e.fileMenu();
    e.dialog("CommonDialog1", "");
    HiddenHolder* held = e.holder("Held", 5000);
    Frame first = e.frame("Frame1", "First");
    first.cheat("Check1", "Max \"Gold\"   (all)", {{3092, 0}, {134163, 255}});
    first.cheat("Check2", "Refill", {{68628, 7}});
    first.cheat("Check3", "Slot", Base{[] { return 0; }, {0, 10}}, {{4000, 1}});
    first.cheat("Check4", "Copy", {{4001, 2}}, {{4002, held}});
    first.field("Text1", 4003, {}, "Lives");
    first.list("List1", {{"One", 1}}, codeAt(4004));
    Frame second = e.frame("Frame2", "Second");
    second.cheat("Check5", "Refill", {{3091, 1}});
    second.cheat("Check6", "Beyond", {{4005, 1}, {134164, 1}});
    return e.build();
}

QString readmeTable()
{
    QString table = QStringLiteral("| Game | Key | Cheats | Left out |\n|---|---|---|---|\n");
    for (const CatalogueEntry& entry : superNintendoEditors()) {
        const ParsedFile parsed = parse(cheatFileOf(entry.key));
        const QString leftOut = parsed.leftOut.isEmpty() ? QStringLiteral("none") : parsed.leftOut.join(QStringLiteral(", "));
        table += QStringLiteral("| %1 | `%2` | %3 | %4 |\n").arg(entry.label, entry.key).arg(parsed.cheats.size()).arg(leftOut);
    }
    return table;
}

} // namespace

class CheatExportTest : public QObject {
    Q_OBJECT

private slots:
    void workRamMapsBothBanks_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("code"); // of the value 0x5A there; empty outside work RAM
        QTest::newRow("just before") << 3091 << "";
        QTest::newRow("first of 7E") << 3092 << "7E00005A";
        QTest::newRow("first character's record") << 12823 << "7E26035A";
        QTest::newRow("last of 7E") << 68627 << "7EFFFF5A";
        QTest::newRow("first of 7F") << 68628 << "7F00005A";
        QTest::newRow("last of 7F") << 134163 << "7FFFFF5A";
        QTest::newRow("just after") << 134164 << "";
    }

    void workRamMapsBothBanks()
    {
        QFETCH(int, position);
        QFETCH(QString, code);
        const MemoryMap& map = memoryMap(ClassicFormat::Zsnes);
        const std::optional<Location> location = map.locate(position);
        QCOMPARE(location ? cheatCode(map.console, *location, 0x5A).value_or(QString()) : QString(), code);
    }

    void aFileHoldsTheCheatsAndNamesWhatIsLeftOut()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(makeFixture(document));
        const MemoryMap& map = memoryMap(ClassicFormat::Zsnes);
        QCOMPARE(cheatFile("Fixture", windowCheats(*window, map)),
                 QString("# Fixture: the options of its Varnolith editor as memory cheats.\n"
                         "# Every cheat starts off; a cheat that is on is applied while the game runs.\n"
                         "# Left out:\n"
                         "#   \"Slot\": its positions depend on the party slot picked in the editor\n"
                         "#   \"Copy\": it copies bytes that the editor reads from the state file\n"
                         "#   \"Lives\": its value is typed in the editor\n"
                         "#   \"First\": its value is picked from a list in the editor\n"
                         "#   \"Refill (Second)\": it writes at position 3091, outside the work RAM\n"
                         "#   \"Beyond\": it writes at position 134164, outside the work RAM\n"
                         "cheats = 2\n"
                         "\n"
                         "cheat0_desc = \"Max 'Gold' (all)\"\n"
                         "cheat0_code = \"7E000000+7FFFFFFF\"\n"
                         "cheat0_enable = false\n"
                         "\n"
                         "cheat1_desc = \"Refill (First)\"\n"
                         "cheat1_code = \"7F000007\"\n"
                         "cheat1_enable = false\n"));
    }

    void chronoTriggerAndKirby()
    {
        const ParsedFile ct = parse(cheatFileOf("ct"));
        auto codeOf = [&ct](const QString& description) {
            for (const Cheat& c : ct.cheats)
                if (c.description == description)
                    return c.code;
            return QString();
        };
        QCOMPARE(codeOf("Max Cats"), QString("7F0053FF"));
        QCOMPARE(codeOf("All Portals"), QString("7F00A607"));
        QCOMPARE(codeOf("Max Money"), QString("7E2C53FF+7E2C54FF"));
        QVERIFY(ct.leftOut.isEmpty());

        // Kirby's Super Star keeps its game in memory outside the work RAM.
        const QString kss = cheatFileOf("kss");
        QVERIFY(kss.contains("#   \"Max Score\": it writes at position 274603, outside the work RAM\n"));
        QVERIFY(parse(kss).cheats.empty());
    }

    void repeatedCaptionsAndHiddenBoxesAreNamedAsUsersKnowThem()
    {
        QStringList turrican;
        for (const Cheat& c : parse(cheatFileOf("st12")).cheats)
            turrican << c.description;
        QCOMPARE(turrican, QStringList({"Max Explodes (Super Turrican 1)", "Refill Energy (Super Turrican 1)",
                                        "Max Explodes (Super Turrican 2)", "Refill Energy (Super Turrican 2)"}));
        // MegaMan 7's refill box is never seen: it is known by the button that ticks it.
        QStringList megaMan7;
        for (const Cheat& c : parse(cheatFileOf("mm7")).cheats)
            megaMan7 << c.description;
        QVERIFY2(megaMan7.contains("ReFill Energy"), qPrintable(megaMan7.join(", ")));
    }

    // Every option of every Super Nintendo editor, in write order: exported with
    // exactly its declared writes when they are constant and all in work RAM,
    // else named as left out.
    void everyExportReadsBackAsItsDeclaredWrites()
    {
        ScriptedPrompter prompter;
        for (const CatalogueEntry& entry : superNintendoEditors()) {
            const ParsedFile parsed = parse(cheatFileOf(entry.key));
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(entry.factory(document));
            std::size_t next = 0;
            qsizetype leftOut = 0;
            QSet<QString> descriptions;
            for (const auto& step : window->steps()) {
                const CheatWrites asCheat = step->asCheat();
                if (asCheat.writes.empty() && asCheat.whyNot.isEmpty())
                    continue;
                const Writes declared = step->declaredWrites();
                const bool inWorkRam = std::all_of(declared.begin(), declared.end(), [](const ByteWrite& w) {
                    return w.position.in(StateLayout::A) >= 3092 && w.position.in(StateLayout::A) <= 134163;
                });
                if (!asCheat.whyNot.isEmpty() || !inWorkRam) {
                    ++leftOut;
                    continue;
                }
                QVERIFY2(next < parsed.cheats.size(), qPrintable(entry.key + ": " + step->key()));
                const Cheat& cheat = parsed.cheats[next++];
                QVERIFY2(!descriptions.contains(cheat.description), qPrintable(entry.key + ": " + cheat.description));
                descriptions << cheat.description;
                const std::optional<Writes> decoded = decode(cheat.code);
                QVERIFY2(decoded, qPrintable(entry.key + ": " + cheat.code));
                QCOMPARE(decoded->size(), declared.size());
                for (std::size_t i = 0; i < declared.size(); ++i) {
                    QCOMPARE((*decoded)[i].position.in(StateLayout::A), declared[i].position.in(StateLayout::A));
                    QCOMPARE((*decoded)[i].value, declared[i].value);
                }
            }
            QVERIFY2(next == parsed.cheats.size(), qPrintable(entry.key));
            QCOMPARE(parsed.leftOut.size(), leftOut);
        }
    }

    void fileNamesFollowTheGame_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "ct" << "Chrono Trigger.cht";
        QTest::newRow("slash") << "ff2" << "Final Fantasy 2 - FF4.cht";
        QTest::newRow("colon and blank") << "dbznd" << "DBZ - Hyper Dimension.cht";
        QTest::newRow("colon") << "dbzrpg" << "Dragon Ball Z - RPG.cht";
    }

    void fileNamesFollowTheGame()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(cheatFileName(*catalogueEntry(key)), name);
    }

    void entriesWithoutAMapOrAnEditorHaveNoFile()
    {
        QString error;
        QVERIFY(varnolith::cheatFileOf(*catalogueEntry("mm1"), error).isEmpty());
        QCOMPARE(error, QString("mm1 (MegaMan 1) is a Nintendo editor; cheats are exported from the Super Nintendo "
                                "editors only"));
        QVERIFY(varnolith::cheatFileOf(*catalogueEntry("dbzg2"), error).isEmpty());
        QCOMPARE(error, QString("dbzg2 (Dragon Ball Z: Gokuden 2) opens no editor"));
    }

    void exportWritesFilesOrFails()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("cheats/snes"); // made when missing
        QCOMPARE(exportCheats("all", {folder}), 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), qsizetype(superNintendoEditors().size()));
        QFile chrono(QDir(folder).filePath("Chrono Trigger.cht"));
        QVERIFY(chrono.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(chrono.readAll()), cheatFileOf("ct"));

        const QString single = dir.filePath("zelda.cht");
        QCOMPARE(exportCheats("zelda3", {single}), 0);
        QVERIFY(QFile::exists(single));

        // A folder that cannot be made (a file is in the way), a file in a folder
        // that does not exist, an entry without cheats, an unknown key.
        QCOMPARE(exportCheats("all", {dir.filePath("zelda.cht/inside")}), 1);
        QCOMPARE(exportCheats("ct", {dir.filePath("missing/ct.cht")}), 1);
        QCOMPARE(exportCheats("mm1", {dir.filePath("mm1.cht")}), 1);
        QCOMPARE(exportCheats("nosuch", {}), 1);
        QCOMPARE(exportCheats("all", {}), 1);
        QVERIFY(!QFile::exists(dir.filePath("mm1.cht")));
    }

    void theReadmeListsWhatEachGameExports()
    {
        QFile readme(QStringLiteral(VARNOLITH_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        const QString begins = "<!-- cheat table begins -->\n";
        const qsizetype from = text.indexOf(begins) + begins.size();
        const qsizetype to = text.indexOf("<!-- cheat table ends -->");
        QVERIFY(from >= begins.size() && to >= from);
        const QString expected = readmeTable();
        if (text.mid(from, to - from) != expected) {
            // Too long for a failure message: the table as it should be goes to a file.
            QFile wanted(QDir::current().filePath("readme-cheat-table.md"));
            QVERIFY(wanted.open(QIODevice::WriteOnly | QIODevice::Text) && wanted.write(expected.toUtf8()) > 0);
            QFAIL(qPrintable("the README's cheat table differs from the export; it should read as in "
                             + wanted.fileName()));
        }
    }
};

QTEST_MAIN(CheatExportTest)
#include "cheat_export_test.moc"
