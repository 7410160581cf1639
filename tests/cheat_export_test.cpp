// The editors' options as memory cheat files: each console's code form, the file
// format, and every editor's export read back.

#include "app/catalogue.h"
#include "app/cheat_export.h"
#include "core/cheats.h"
#include "core/editor_builder.h"
#include "support/harness.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// A cheat file read back line by line, checking its form on the way.
struct ParsedFile {
    // Each name is as it appears between the quotes of a "Left out" line, so a name holding a
    // double quote would not be matched.
    QStringList leftOut; // the names in the "Left out" comment
    // One entry per four-line cheat block, in the order the file lists them.
    std::vector<Cheat> cheats;
};

// Expects the header comment lines first, then "cheats = N", then N blocks of a blank line and the
// desc, code and enable lines. On any break in that form it warns and returns an empty ParsedFile,
// so callers then see no cheats at all. Extra lines after the last block only warn.
ParsedFile parse(const QString& text)
{
    ParsedFile parsed;
    QStringList lines = text.split('\n');
    // Matches a line such as `#   "Copy": it copies bytes…`: three spaces, a quoted name, a colon,
    // a space and a reason that starts with a non-blank. Only the name is captured.
    static const QRegularExpression leftOutLine(R"re(^#   "([^"]+)": \S.*$)re");
    // Every leading '#' line is consumed; only those that match leftOutLine add a name.
    while (!lines.isEmpty() && lines.front().startsWith('#')) {
        if (const auto m = leftOutLine.match(lines.front()); m.hasMatch())
            parsed.leftOut << m.captured(1);
        lines.pop_front();
    }
    static const QRegularExpression countLine(R"re(^cheats = (\d+)$)re");
    // value(0) gives an empty string once no lines remain, so a file of comments only fails the
    // match instead of reading past the end.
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
        // The desc and code keys must both carry the block's own index i and come in that order,
        // and the enable line must read exactly false.
        if (!lines.value(at).isEmpty() || !desc.hasMatch() || desc.captured(1).toInt() != i
            || desc.captured(2) != "desc" || !code.hasMatch() || code.captured(1).toInt() != i
            || code.captured(2) != "code" || lines.value(at + 3) != QStringLiteral("cheat%1_enable = false").arg(i)) {
            qWarning("cheat %d is not in the form of a cheat file", i);
            return {};
        }
        parsed.cheats.push_back({desc.captured(3), code.captured(3)});
    }
    // Splitting on '\n' leaves one empty element after the final newline. So a well-formed file of
    // n cheats has 2 + 4n elements, for example 18 for 4 cheats.
    if (lines.size() != 2 + 4 * int(parsed.cheats.size()) || !lines.back().isEmpty())
        qWarning("lines after the last cheat");
    return parsed;
}

// A write as "memory:offset=value" (W for work RAM, C for cartridge RAM), hexadecimal.
QString writeText(Location location, int value)
{
    // Lowercase hexadecimal without padding, for example "W:1c=1". decode and the expected writes
    // in everyExportReadsBackAsItsDeclaredWrites both use this text, so they compare equal.
    return QStringLiteral("%1:%2=%3")
        .arg(location.memory == Memory::WorkRam ? "W" : "C")
        .arg(location.offset, 0, 16)
        .arg(value, 0, 16);
}

// What joins the codes of a console's writes: the Game Boy core reads ";" only.
QChar separator(Console console)
{
    // In parse and in the split checks, this is what marks where one code ends and the next
    // begins.
    return console == Console::GameBoy ? ';' : '+';
}

// A code read back as the writes it stands for, as writeText gives them, each
// write in its console's form; nothing when a part is not in that form.
std::optional<QStringList> decode(Console console, const QString& code)
{
    // Every form has four capture groups, with empty "()" groups as padding, so group 2 is the
    // address and group 4 the value for each console except the Game Boy. Its order is value,
    // address low byte, address high byte.
    static const std::map<Console, QRegularExpression> forms{
        {Console::SuperNintendo, QRegularExpression(R"re(^()(7[EF][0-9A-F]{4})()([0-9A-F]{2})$)re")},
        {Console::Nintendo, QRegularExpression(R"re(^()([0-9A-F]{4}):()([0-9A-F]{2})$)re")},
        {Console::GameBoy, QRegularExpression(R"re(^01()([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})$)re")},
        {Console::GameBoyAdvance, QRegularExpression(R"re(^3()([0-9A-F]{7}) 00()([0-9A-F]{2})$)re")},
    };
    QStringList writes;
    // An empty code splits into one empty part, which matches no form, so it decodes as nothing.
    for (const QString& part : code.split(separator(console))) {
        const auto m = forms.at(console).match(part);
        if (!m.hasMatch())
            return std::nullopt;
        quint32 address = m.captured(2).toUInt(nullptr, 16);
        int value = int(m.captured(4).toUInt(nullptr, 16));
        // For "015A84D3", group 2 "5A" is the value, group 3 "84" the low byte and group 4 "D3"
        // the high byte. That gives address 0xD384 and value 0x5A.
        if (console == Console::GameBoy) { // 01, value, address low byte, high byte
            value = int(address);
            address = m.captured(4).toUInt(nullptr, 16) << 8 | m.captured(3).toUInt(nullptr, 16);
        }
        // Maps each console's bus address back to a memory and offset: 7E0000 and up on the SNES
        // (so 7F0000 is work RAM offset 0x10000), below 0x800 or 6000–7FFF on the NES, C000–DFFF
        // on the Game Boy, and 02000000–0203FFFF on the GBA. Any other address rejects the whole
        // code.
        std::optional<Location> location;
        if (console == Console::SuperNintendo)
            location = Location{Memory::WorkRam, address - 0x7E0000};
        else if (console == Console::Nintendo && address < 0x800)
            location = Location{Memory::WorkRam, address};
        else if (console == Console::Nintendo && address >= 0x6000 && address < 0x8000)
            location = Location{Memory::CartridgeRam, address - 0x6000};
        else if (console == Console::GameBoy && address >= 0xC000 && address < 0xE000)
            location = Location{Memory::WorkRam, address - 0xC000};
        else if (console == Console::GameBoyAdvance && address >= 0x02000000 && address < 0x02040000)
            location = Location{Memory::WorkRam, address - 0x02000000};
        if (!location)
            return std::nullopt;
        // Writes stay in the order their codes appear, so the comparison with the declared writes
        // also checks order.
        writes << writeText(*location, value);
    }
    return writes;
}

// Wraps the library call so that a test failing to get a file shows the library's error. The
// catalogue lookup is dereferenced without a check, so key must name a known entry.
QString cheatFileOf(const QString& key)
{
    QString error;
    const QString text = varnolith::cheatFileOf(*catalogueEntry(key), error);
    if (text.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// Only entries with a factory open an editor; the rest are left out here, in catalogue order.
std::vector<CatalogueEntry> editors()
{
    std::vector<CatalogueEntry> editors;
    for (const CatalogueEntry& entry : catalogueEntries())
        if (entry.factory)
            editors.push_back(entry);
    return editors;
}

// A window with an option of every kind: exported ones (one writing an address
// twice, one too long for one code), one per reason left out, and a caption that
// a cheat file cannot hold as it is.
EditorWindow* makeFixture(EditorDocument& document)
{
    // The positions follow ZSNES state files, where position 3092 is the first byte of bank 7E.
    EditorBuilder e(document, "FormFixture", "Fixture");
    e.fileMenu();
    e.dialog("CommonDialog1", "");
    e.positionsOf(ClassicFormat::Zsnes);
    // Position 4006 is marked off the map, which is what makes "Misfit" below left out.
    e.offMap(StateLayout::A, {4006});
    // The holder at 5000 is the source of the copied bytes that make "Copy" left out.
    HiddenHolder* held = e.holder("Held", 5000);
    Frame first = e.frame("Frame1", "First");
    // Writes 3092 twice, so it is exported once with its last value 7, as 7E000007, after
    // 7FFFFFFF. The double quotes and repeated spaces in the caption come out as "Max 'Gold'
    // (all)".
    first.cheat("Check1", "Max \"Gold\"   (all)", {{3092, 0}, {134163, 255}, {3092, 7}});
    // Shares its caption with Check5, so each is named with its frame's caption in parentheses.
    first.cheat("Check2", "Refill", {{68628, 7}});
    first.cheat("Check3", "Slot", Base{[] { return 0; }, {0, 10}}, {{4000, 1}});
    first.cheat("Check4", "Copy", {{4001, 2}}, {{4002, held}});
    first.field("Text1", 4003, {}, "Lives");
    // A list takes its name from the frame caption, "First", in the Left out comment.
    first.list("List1", {{"One", 1}}, codeAt(4004));
    Frame second = e.frame("Frame2", "Second");
    second.cheat("Check5", "Refill", {{3091, 1}});
    // One write outside bank 7F (134164) leaves the whole option out, even though 4005 alone would
    // fit.
    second.cheat("Check6", "Beyond", {{4005, 1}, {134164, 1}});
    second.cheat("Check7", "Misfit", {{4005, 1}, {4006, 1}});
    // 28 codes take 28·8 + 27 = 251 characters. A 29th would make 260, over the limit of 255, so
    // the option is split 28 and 1.
    second.cheat("Check8", "All Magic", range(3092, 3120, 1)); // 29 codes of 8 characters
    return e.build();
}

// Builds the README's markdown table from the export itself: one row per editor with its system,
// label, key, cheat count, and left-out names. Where there is no file, the row reads "no file"
// with the reason.
QString readmeTable()
{
    QString table = QStringLiteral("| System | Game | Key | Cheats | Left out |\n|---|---|---|---|---|\n");
    for (const CatalogueEntry& entry : editors()) {
        const EntryCheats exported = entryCheats(entry);
        QStringList leftOut;
        for (const LeftOutOption& o : exported.list.leftOut)
            leftOut << o.description;
        const QString cheats = exported.whyNone.isEmpty() ? QString::number(exported.list.cheats.size()) : "no file";
        table += QStringLiteral("| %1 | %2 | `%3` | %4 | %5 |\n")
                     .arg(systemName(entry.console), entry.label, entry.key, cheats,
                          !leftOut.isEmpty()            ? leftOut.join(", ")
                          : !exported.whyNone.isEmpty() ? exported.whyNone
                                                        : QStringLiteral("none"));
    }
    return table;
}

} // namespace

// Each slot checks one part of the export: the code form per console, the exact file for a
// fixture, single options of real editors, naming, the full read-back of every editor, file names,
// entries without a file, writing files, and the README table.
class CheatExportTest : public QObject {
    Q_OBJECT

private slots:
    // Positions at the edges of each classic format's memory, as codes of the
    // value 0x5A; empty where there is none.
    void eachConsoleHasItsCodeForm_data()
    {
        QTest::addColumn<ClassicFormat>("format");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("code");
        // 3091 and 134164 lie one byte either side of banks 7E–7F, so they have no code.
        QTest::newRow("snes: just before") << ClassicFormat::Zsnes << 3091 << "";
        QTest::newRow("snes: first of 7E") << ClassicFormat::Zsnes << 3092 << "7E00005A";
        QTest::newRow("snes: last of 7E") << ClassicFormat::Zsnes << 68627 << "7EFFFF5A";
        QTest::newRow("snes: first of 7F") << ClassicFormat::Zsnes << 68628 << "7F00005A";
        QTest::newRow("snes: last of 7F") << ClassicFormat::Zsnes << 134163 << "7FFFFF5A";
        QTest::newRow("snes: just after") << ClassicFormat::Zsnes << 134164 << "";
        // In Nesticle positions, cartridge RAM comes first from position 1, and CPU RAM follows
        // 8192 positions later.
        QTest::newRow("nes: cartridge RAM first") << ClassicFormat::Nesticle << 1 << "6000:5A";
        QTest::newRow("nes: cartridge RAM last") << ClassicFormat::Nesticle << 8192 << "7FFF:5A";
        QTest::newRow("nes: CPU RAM first") << ClassicFormat::Nesticle << 8193 << "0000:5A";
        QTest::newRow("nes: CPU RAM last") << ClassicFormat::Nesticle << 10240 << "07FF:5A";
        QTest::newRow("nes: after CPU RAM") << ClassicFormat::Nesticle << 10241 << "";
        QTest::newRow("nes: SNSS CPU RAM") << ClassicFormat::Nesten << 30 + 0x6A1 << "06A1:5A";
        QTest::newRow("gb: first") << ClassicFormat::Rew << 0x274 << "015A00C0";
        QTest::newRow("gb: last") << ClassicFormat::Rew << 0x274 + 0x1FFF << "015AFFDF";
        // The second 8K block also gets C000–DFFF codes, the same as the first block, and a third
        // block gets none.
        QTest::newRow("gbc: bank 0") << ClassicFormat::Rew << 0x274 + 0x2000 << "015A00C0";
        QTest::newRow("gbc: end of bank 1") << ClassicFormat::Rew << 0x274 + 0x3FFF << "015AFFDF";
        QTest::newRow("gbc: bank 2") << ClassicFormat::Rew << 0x274 + 0x4000 << "";
        QTest::newRow("gb: helloGB") << ClassicFormat::HelloGb << 0x274 - 339 + 0x1384 << "015A84D3";
        QTest::newRow("gba: first") << ClassicFormat::Vgba << 34009 << "32000000 005A";
        QTest::newRow("gba: last") << ClassicFormat::Vgba << 34009 + 0x3FFFF << "3203FFFF 005A";
        QTest::newRow("gba: after") << ClassicFormat::Vgba << 34009 + 0x40000 << "";
        // Genesis positions get no code, which matches the "no cheat form is proven" reason for
        // son13 below.
        QTest::newRow("genesis") << ClassicFormat::Genecyst << 9337 << "";
    }

    void eachConsoleHasItsCodeForm()
    {
        QFETCH(ClassicFormat, format);
        QFETCH(int, position);
        QFETCH(QString, code);
        const MemoryMap& map = memoryMap(format);
        const std::optional<Location> location = map.locate(position);
        // A position that locates nowhere gets a default WriteCode, with an empty code and no
        // reason.
        const WriteCode written = location ? cheatCode(map.console, *location, 0x5A) : WriteCode{};
        QCOMPARE(written.code, code);
        // A located position with no code must carry a reason; a code, or no location at all, must
        // come with none.
        QCOMPARE(written.whyNot.isEmpty(), !code.isEmpty() || !location);
    }

    void aFileHoldsTheCheatsAndNamesWhatIsLeftOut()
    {
        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(makeFixture(document));
        QStringList magic;
        // Expected codes for offsets 0 to 27, padded to four digits and uppercased; for example,
        // offset 27 gives "7E001B01".
        for (int offset = 0; offset < 28; ++offset)
            magic << QStringLiteral("7E%1").arg(offset, 4, 16, QChar('0')).toUpper() + "01";
        // Compares the whole text: the header, one reason per left-out option in option order,
        // then the cheats with their descriptions made safe and their codes split.
        QCOMPARE(cheatFile("Fixture", windowCheats(*window, memoryMap(ClassicFormat::Zsnes))),
                 QString("# Fixture: the options of its Varnolith editor as memory cheats.\n"
                         "# Every cheat starts off; a cheat that is on is applied while the game runs.\n"
                         "# Left out:\n"
                         "#   \"Slot\": its positions depend on the party slot picked in the editor\n"
                         "#   \"Copy\": it copies bytes that the editor reads from the state file\n"
                         "#   \"Lives\": its value is typed in the editor\n"
                         "#   \"First\": its value is picked from a list in the editor\n"
                         "#   \"Refill (Second)\": it writes at position 3091, outside the work RAM\n"
                         "#   \"Beyond\": it writes at position 134164, outside the work RAM\n"
                         "#   \"Misfit\": its position does not match this console's memory\n"
                         "cheats = 4\n"
                         "\n"
                         "cheat0_desc = \"Max 'Gold' (all)\"\n"
                         "cheat0_code = \"7FFFFFFF+7E000007\"\n"
                         "cheat0_enable = false\n"
                         "\n"
                         "cheat1_desc = \"Refill (First)\"\n"
                         "cheat1_code = \"7F000007\"\n"
                         "cheat1_enable = false\n"
                         "\n"
                         "cheat2_desc = \"All Magic (1 of 2)\"\n"
                         "cheat2_code = \"%1\"\n"
                         "cheat2_enable = false\n"
                         "\n"
                         "cheat3_desc = \"All Magic (2 of 2)\"\n"
                         "cheat3_code = \"7E001C01\"\n"
                         "cheat3_enable = false\n")
                     .arg(magic.join('+')));
    }

    // Options of real editors with their codes read off the editors' tables.
    void gamesExportTheirOptions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("code"); // empty when left out
        QTest::addColumn<QString>("reason");
        QTest::newRow("snes") << "ct" << "Max Money" << "7E2C53FF+7E2C54FF" << "";
        // Two writes to one address come out as one code holding the last value.
        QTest::newRow("snes: one address twice") << "cv4" << "Time (9:99)" << "7E13F163" << "";
        QTest::newRow("nes: CPU RAM") << "mm2" << "All Weapons" << "009A:FF" << "";
        QTest::newRow("nes: cartridge RAM") << "ff1" << "999999 Gold" << "601C:3F+601D:42+601E:0F" << "";
        QTest::newRow("nes: off the map") << "mm6" << "Adapt Icon" << ""
                                          << "its position does not match this console's memory";
        QTest::newRow("gb") << "rmx" << "Shotgun Ice" << "011C6DD3;01FF6ED3" << "";
        // Codes keep the option's write order (284, 286, 285, 287), not address order.
        QTest::newRow("gba") << "exe" << "999999 Zenny" << "32000284 000F+32000286 000F+32000285 0027+32000287 0027" << "";
        QTest::newRow("gba: beyond the work RAM") << "exe" << "Remove Ice Floor" << ""
                                                  << "it writes at position 340382, outside the work RAM";
    }

    void gamesExportTheirOptions()
    {
        QFETCH(QString, key);
        QFETCH(QString, description);
        QFETCH(QString, code);
        QFETCH(QString, reason);
        // An entry with no file at all fails here, before any lookup.
        const EntryCheats exported = entryCheats(*catalogueEntry(key));
        QVERIFY2(exported.whyNone.isEmpty(), qPrintable(exported.whyNone));
        // found stays empty when no cheat has this description, which is what an empty code column
        // expects. When descriptions repeat, the last one wins.
        QString found;
        for (const Cheat& c : exported.list.cheats)
            if (c.description == description)
                found = c.code;
        QCOMPARE(found, code);
        found.clear();
        // The same check for left-out reasons: an empty reason column expects the option not to be
        // left out.
        for (const LeftOutOption& o : exported.list.leftOut)
            if (o.description == description)
                found = o.reason;
        QCOMPARE(found, reason);
    }

    void repeatedCaptionsAndHiddenBoxesAreNamedAsUsersKnowThem()
    {
        QStringList turrican;
        // A file that fails to parse gives an empty list, so the comparison below fails with the
        // names that were found.
        for (const Cheat& c : parse(cheatFileOf("st12")).cheats)
            turrican << c.description;
        QCOMPARE(turrican, QStringList({"Max Explodes (Super Turrican 1)", "Refill Energy (Super Turrican 1)",
                                        "Max Explodes (Super Turrican 2)", "Refill Energy (Super Turrican 2)"}));
        // MegaMan 7's refill box is never seen: it is known by the button that ticks it.
        QStringList megaMan7;
        for (const Cheat& c : parse(cheatFileOf("mm7")).cheats)
            megaMan7 << c.description;
        // The message shows every name found, to show what the button's label did turn into.
        QVERIFY2(megaMan7.contains("ReFill Energy"), qPrintable(megaMan7.join(", ")));
    }

    // Every option of every editor with a file, in write order: exported with
    // exactly its declared writes (an address written twice once, with its last
    // value) when they are constant and lie where the console's codes reach, in
    // as few codes of at most 255 characters as hold them; else named as left out.
    void everyExportReadsBackAsItsDeclaredWrites()
    {
        ScriptedPrompter prompter;
        int splitOptions = 0;
        for (const CatalogueEntry& entry : editors()) {
            // Entries without a file are covered by entriesWithNothingToExportHaveNoFile instead.
            if (!entryCheats(entry).whyNone.isEmpty())
                continue;
            const ParsedFile parsed = parse(cheatFileOf(entry.key));
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(entry.factory(document));
            const MemoryMap& map = memoryMap(*window->classicFormat(StateLayout::A));
            // next indexes the parsed cheats and moves forward as each exported step consumes its
            // parts.
            std::size_t next = 0;
            qsizetype leftOut = 0;
            QSet<QString> descriptions;
            for (const auto& step : window->steps()) {
                const CheatWrites asCheat = step->asCheat();
                // A step with no writes and no reason is not an option, so it is neither exported
                // nor counted as left out.
                if (asCheat.writes.empty() && asCheat.whyNot.isEmpty())
                    continue;
                bool fits = asCheat.whyNot.isEmpty();
                QStringList expected;
                std::set<quint32> later;
                const Writes declared = step->declaredWrites();
                // Walks the writes backwards so the first occurrence seen of an address is its
                // last write. Prepending then puts the kept writes back in forward order. In the
                // fixture's Check1, 3092=0 is dropped and [W:1ffff=ff, W:0=7] is expected.
                for (auto w = declared.rbegin(); w != declared.rend(); ++w) {
                    const int position = w->position.in(StateLayout::A);
                    const std::optional<Location> location = map.locate(position);
                    // Game Boy offsets of 0x2000 and above count as not fitting here, just as an
                    // unlocated or off-map position does.
                    if (!location || window->isOffMap(StateLayout::A, position)
                        || (map.console == Console::GameBoy && location->offset >= 0x2000))
                        fits = false;
                    else if (later.insert(location->offset | quint32(location->memory) << 31).second)
                        expected.prepend(writeText(*location, w->value));
                }
                // These counts are checked against the names in the file's Left out comment once
                // the entry is done.
                if (!fits) {
                    ++leftOut;
                    continue;
                }
                const QString where = entry.key + ": " + step->key();
                QVERIFY2(next < parsed.cheats.size(), qPrintable(where));
                // Only the first cheat of an option shows whether it was split: "(1 of N)" gives N
                // parts, and any other description means one part.
                static const QRegularExpression partOf(R"re(^(.*) \(1 of (\d+)\)$)re");
                const auto m = partOf.match(parsed.cheats[next].description);
                const int parts = m.hasMatch() ? m.captured(2).toInt() : 1;
                splitOptions += parts > 1;
                QStringList decoded;
                for (int part = 1; part <= parts; ++part, ++next) {
                    QVERIFY2(next < parsed.cheats.size(), qPrintable(where));
                    const Cheat& cheat = parsed.cheats[next];
                    if (parts > 1)
                        QCOMPARE(cheat.description, QStringLiteral("%1 (%2 of %3)").arg(m.captured(1)).arg(part).arg(parts));
                    // Each cheat's description must be unique within its file, so split parts and
                    // repeated captions must all have been told apart.
                    QVERIFY2(!descriptions.contains(cheat.description), qPrintable(where));
                    descriptions << cheat.description;
                    QVERIFY2(cheat.code.size() <= 255, qPrintable(where));
                    // As few parts as hold it: the next part's first code would not fit in this one.
                    if (part < parts) {
                        // The part's code plus one separator plus the next part's first code must
                        // exceed 255, or the two parts should have been one. For example, the
                        // fixture gives 251 + 1 + 8 = 260.
                        const QString following = parsed.cheats[next + 1].code.section(separator(map.console), 0, 0);
                        QVERIFY2(cheat.code.size() + 1 + following.size() > 255, qPrintable(where));
                    }
                    const std::optional<QStringList> writes = decode(map.console, cheat.code);
                    QVERIFY2(writes, qPrintable(where + ": " + cheat.code));
                    decoded += *writes;
                }
                // The decoded writes of all parts together must equal the declared writes once
                // duplicates are removed, in the same order.
                QCOMPARE(decoded, expected);
            }
            // Every cheat in the file must belong to some step; none may be left over.
            QVERIFY2(next == parsed.cheats.size(), qPrintable(entry.key));
            QCOMPARE(parsed.leftOut.size(), leftOut);
        }
        // At least one real option must have been split, so the split checks above did run.
        QVERIFY(splitOptions > 0);
    }

    void fileNamesFollowTheGame_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "ct" << "Chrono Trigger.cht";
        QTest::newRow("slash") << "ff2" << "Final Fantasy 2 - FF4.cht";
        QTest::newRow("colon and blank") << "dbznd" << "DBZ - Hyper Dimension.cht";
        QTest::newRow("colon") << "dbzrpg" << "Dragon Ball Z - RPG.cht";
        // When a game name is shared by two systems, the file name gets the console in
        // parentheses.
        QTest::newRow("name of two systems: nes") << "mm2" << "MegaMan 2 (Nintendo).cht";
        QTest::newRow("name of two systems: gb") << "mm2gb" << "MegaMan 2 (GameBoy).cht";
    }

    void fileNamesFollowTheGame()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(cheatFileName(*catalogueEntry(key)), name);
    }

    void entriesWithNothingToExportHaveNoFile_data()
    {
        QTest::addColumn<QString>("key");
        // Compared as a prefix only, so the kss row can stop partway through its list of reasons.
        QTest::addColumn<QString>("error"); // how it begins
        QTest::newRow("every option outside the work RAM")
            << "kss"
            << "kss (Kirby's Super Star) has nothing to export: none of its options can be a cheat (\"Max Score\": "
               "it writes at position 274603, outside the work RAM; \"Max Lives\": ";
        QTest::newRow("genesis") << "son13"
                                 << "son13 (Sonic 1-3) has nothing to export: no cheat form is proven for the "
                                    "Genesis cores yet";
        QTest::newRow("no memory map") << "dbzapts"
                                       << "dbzapts (DBZ: Attack of the Saiya-jin!) has nothing to export: its "
                                          "positions are those of FWNES state files, and "
                                              + memoryMap(ClassicFormat::Fwnes).whyNone;
        QTest::newRow("no editor") << "dbzg2" << "dbzg2 (Dragon Ball Z: Gokuden 2) has nothing to export: it opens "
                                                 "no editor";
    }

    void entriesWithNothingToExportHaveNoFile()
    {
        QFETCH(QString, key);
        QFETCH(QString, error);
        QString told;
        QVERIFY(varnolith::cheatFileOf(*catalogueEntry(key), told).isEmpty());
        QVERIFY2(told.startsWith(error), qPrintable(told));
        // The whole reason must fit on one line.
        QVERIFY(!told.contains('\n'));
        QTemporaryDir dir;
        // A failed export returns 1 and must leave no file behind.
        QCOMPARE(exportCheats(key, {dir.filePath("game.cht")}), 1);
        QVERIFY(!QFile::exists(dir.filePath("game.cht")));
    }

    void exportWritesFilesOrFails()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("cheats/all"); // made when missing
        // "all" writes one file per editor that has one into the folder, and returns 0.
        QCOMPARE(exportCheats("all", {folder}), 0);
        qsizetype withFile = 0;
        for (const CatalogueEntry& entry : editors())
            withFile += entryCheats(entry).whyNone.isEmpty();
        const QStringList written = QDir(folder).entryList(QDir::Files);
        QCOMPARE(written.size(), withFile);
        for (const QString& name : written) {
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Every written file must parse and hold at least one cheat.
            QVERIFY2(!parse(QString::fromUtf8(file.readAll())).cheats.empty(), qPrintable(name));
        }
        QFile chrono(QDir(folder).filePath("Chrono Trigger.cht"));
        QVERIFY(chrono.open(QIODevice::ReadOnly));
        // The file on disk must be the same text that cheatFileOf gives.
        QCOMPARE(QString::fromUtf8(chrono.readAll()), cheatFileOf("ct"));

        const QString single = dir.filePath("zelda.cht");
        QCOMPARE(exportCheats("zelda3", {single}), 0);
        QVERIFY(QFile::exists(single));

        // A folder that cannot be made (a file is in the way), a file in a folder
        // that does not exist, an unknown key, no folder.
        QCOMPARE(exportCheats("all", {dir.filePath("zelda.cht/inside")}), 1);
        // Unlike a folder given for "all", a missing folder for a single file is not made, and the
        // export fails.
        QCOMPARE(exportCheats("ct", {dir.filePath("missing/ct.cht")}), 1);
        QCOMPARE(exportCheats("nosuch", {}), 1);
        QCOMPARE(exportCheats("all", {}), 1);
    }

    void theReadmeListsWhatEachGameExports()
    {
        // VARNOLITH_SOURCE_DIR joins with the literal into one string, so the README is read from
        // the source tree.
        QFile readme(QStringLiteral(VARNOLITH_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        const QString begins = "<!-- cheat table begins -->\n";
        // If the begin marker is missing, indexOf gives −1, so from is one less than the marker's
        // length and fails the check below.
        const qsizetype from = text.indexOf(begins) + begins.size();
        const qsizetype to = text.indexOf("<!-- cheat table ends -->");
        QVERIFY(from >= begins.size() && to >= from);
        const QString expected = readmeTable();
        // Only the text between the two markers is compared; the rest of the README can change
        // freely.
        if (text.mid(from, to - from) != expected) {
            // Too long for a failure message: the table as it should be goes to a file.
            QFile wanted(QDir::current().filePath("readme-cheat-table.md"));
            // The expected table is written to the current directory so it can be pasted between
            // the markers.
            QVERIFY(wanted.open(QIODevice::WriteOnly | QIODevice::Text) && wanted.write(expected.toUtf8()) > 0);
            QFAIL(qPrintable("the README's cheat table differs from the export; it should read as in "
                             + wanted.fileName()));
        }
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(CheatExportTest)
#include "cheat_export_test.moc"
