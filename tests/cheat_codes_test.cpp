// Cheat codes and cheat files read as writes into the console's memory: each
// console's code forms, accepted and refused, the cheat files of the frontends
// (their own address cheats as well) and Varnolith's own exports read back.

#include "app/catalogue.h"
#include "app/cheat_export.h"
#include "core/cheat_codes.h"
#include "core/cheat_file.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace varnolith;

namespace {

// A write as "W1384=20" (W work RAM, C cartridge RAM, the offset into it and the
// value in hexadecimal), "W005D?12=FF" for a compare code; writes joined by " ".
QString writesText(const std::vector<MemoryWrite>& writes)
{
    // Each write becomes one token: W or C for the memory, the offset in hexadecimal padded to at
    // least four digits (so 0x10053 shows as five, W10053), an optional ?XX compare, then = and
    // the value in two digits. The compare part is formatted as a whole before it is passed in,
    // and the whole token is upper-cased last, so the hex digits match the rows' expected strings.
    QStringList texts;
    for (const MemoryWrite& w : writes)
        texts << QStringLiteral("%1%2%3=%4")
                     .arg(w.location.memory == Memory::WorkRam ? "W" : "C")
                     .arg(w.location.offset, 4, 16, QChar('0'))
                     .arg(w.compare ? QStringLiteral("?%1").arg(*w.compare, 2, 16, QChar('0')) : QString())
                     .arg(w.value, 2, 16, QChar('0'))
                     .toUpper();
    // Joined by single spaces, so a code of two parts such as "601C:3F+601D:42" reads back as
    // "C001C=3F C001D=42".
    return texts.join(' ');
}

// What a cheat reads as: its writes, or "refused: " and the reason.
QString outcome(const MemoryWrites& read)
{
    // An empty reason means the code was accepted. The rows compare against this one string, which
    // holds either writes or a refusal.
    return read.whyNot.isEmpty() ? writesText(read.writes) : QStringLiteral("refused: ") + read.whyNot;
}

// What RetroArch 1.14 wrote for a cheat file of two address cheats it had read
// (keys in its own order, every value quoted, the count last). Loaded into a real
// RetroArch with Nestopia, the two cheats left 0500 = AB AD AF and 0510 = 12 34 12 35.
const char* retroArchFile = R"(cheat0_address = "1280"
cheat0_address_bit_position = "0"
cheat0_big_endian = "false"
cheat0_cheat_type = "1"
cheat0_desc = "eight bit"
cheat0_enable = "true"
cheat0_handler = "1"
cheat0_memory_search_size = "3"
cheat0_repeat_add_to_address = "1"
cheat0_repeat_add_to_value = "2"
cheat0_repeat_count = "3"
cheat0_rumble_port = "0"
cheat0_rumble_primary_duration = "0"
cheat0_rumble_primary_strength = "0"
cheat0_rumble_secondary_duration = "0"
cheat0_rumble_secondary_strength = "0"
cheat0_rumble_type = "0"
cheat0_rumble_value = "0"
cheat0_value = "171"
cheat1_address = "1296"
cheat1_address_bit_position = "0"
cheat1_big_endian = "true"
cheat1_cheat_type = "1"
cheat1_desc = "sixteen big"
cheat1_enable = "true"
cheat1_handler = "1"
cheat1_memory_search_size = "4"
cheat1_repeat_add_to_address = "1"
cheat1_repeat_add_to_value = "1"
cheat1_repeat_count = "2"
cheat1_rumble_port = "0"
cheat1_rumble_primary_duration = "0"
cheat1_rumble_primary_strength = "0"
cheat1_rumble_secondary_duration = "0"
cheat1_rumble_secondary_strength = "0"
cheat1_rumble_type = "0"
cheat1_rumble_value = "0"
cheat1_value = "4660"
cheats = "2"
)";

// One address cheat of a file, its fields given as "name=value" after the handler.
FileCheat addressCheat(const QStringList& fields)
{
    // Only the fields a row names are set. Everything else keeps the default of a FileCheat, whose
    // index shows in refusals as "cheat0_…".
    FileCheat cheat;
    // Handler 1 is set first, so each row is an address cheat unless it gives its own "handler="
    // field. That field then overwrites this one, as in the "handler 0 reads the code" row.
    cheat.fields["handler"] = "1";
    // The name is taken up to the first '=' and the value is everything after it, so a value may
    // itself hold '='.
    for (const QString& f : fields)
        cheat.fields[f.section('=', 0, 0)] = f.section('=', 1);
    return cheat;
}

} // namespace

// Each row gives a console and a code or a set of fields, plus the expected writes or the start of
// the refusal. Whole cheat files are read back, including the frontend's own files, the program's
// exports and random bytes.
class CheatCodesTest : public QObject {
    Q_OBJECT

private slots:
    // Rows of codes per console, grouped by console. Each refusal row needs only as much of the
    // reason as tells it apart.
    void codesOfEachConsole_data()
    {
        QTest::addColumn<Console>("console");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected"); // writes, or "refused: " and how the reason begins
        // A helper so that each row fits on one line. Its text goes in as a QString because the
        // column was declared with that type.
        const auto row = [](const char* name, Console console, const char* code, const QString& expected) {
            QTest::newRow(name) << console << QString(code) << expected;
        };
        const Console snes = Console::SuperNintendo, nes = Console::Nintendo, gb = Console::GameBoy,
                      gba = Console::GameBoyAdvance, md = Console::Genesis;

        row("snes: work RAM", snes, "7E0DBE03", "W0DBE=03");
        // Bank 7F lies past 7E in work RAM, so 7F0053 lands at offset 0x10000 + 0x53. A colon and
        // lower case are accepted as well.
        row("snes: with a colon, lower case", snes, "7f0053:ff", "W10053=FF");
        row("snes: last byte", snes, "7FFFFF01", "W1FFFF=01");
        // Banks 00 and 80 mirror the first 0x2000 bytes of work RAM, so 001FFF lands at W1FFF. The
        // row at 002000 is refused.
        row("snes: bank 00 mirror", snes, "001FFF02", "W1FFF=02");
        row("snes: bank 80 mirror", snes, "800010AA", "W0010=AA");
        row("snes: joined", snes, " 7E2C53FF + 7E2C54FF ", "W2C53=FF W2C54=FF");
        row("snes: past the mirror", snes, "00200001", "refused: \"00200001\" writes at 002000, outside the memories");
        row("snes: bank 40 is not a mirror", snes, "40001001", "refused: \"40001001\" writes at 400010, in the cartridge's ROM");
        row("snes: ROM", snes, "00800001", "refused: \"00800001\" writes at 008000, in the cartridge's ROM");
        row("snes: cartridge RAM or ROM", snes, "70000001",
            "refused: \"70000001\" writes at 700000, which holds the cartridge's RAM or ROM depending on the cartridge");
        row("snes: HiROM cartridge RAM", snes, "306000FF", "refused: \"306000FF\" writes at 306000, which holds");
        row("snes: Game Genie", snes, "DD62-3B1D", "refused: \"DD62-3B1D\" is a Game Genie code");
        // One unreadable part refuses the whole joined cheat, and the reason names that part.
        row("snes: a bad part spoils the cheat", snes, "7E000001+DD62-3B1D", "refused: \"DD62-3B1D\" is a Game Genie");
        row("snes: too short", snes, "7E00001", "refused: \"7E00001\" is not a code of a form Varnolith reads for the Super Nintendo");
        row("snes: empty part", snes, "7E000001+", "refused: \"7E000001+\" holds an empty code");
        row("snes: GB separator is not one", snes, "7E000001;7E000102", "refused: \"7E000001;7E000102\" is not a code");

        row("nes: work RAM", nes, "005D:FF", "W005D=FF");
        // NES work RAM is mirrored every 0x800 bytes, so 1FFF folds to 07FF. Addresses from 6000
        // go to cartridge RAM, where 601C becomes C001C.
        row("nes: mirror", nes, "1FFF:01", "W07FF=01");
        row("nes: cartridge RAM", nes, "601C:3F+601D:42", "C001C=3F C001D=42");
        row("nes: compare", nes, "00A6?03:09", "W00A6?03=09");
        row("nes: registers", nes, "2000:01", "refused: \"2000:01\" writes at 2000, outside the memories");
        row("nes: ROM", nes, "8000:EA", "refused: \"8000:EA\" writes at 8000, in the cartridge's ROM");
        row("nes: Game Genie 6", nes, "SXIOPO", "refused: \"SXIOPO\" is a Game Genie code");
        // The code is upper-cased before it is quoted in the reason.
        row("nes: Game Genie 8, lower case", nes, "yeuzugaa", "refused: \"YEUZUGAA\" is a Game Genie code");
        row("nes: no colon", nes, "005DFF", "refused: \"005DFF\" is not a code");

        // Game Boy codes are read as bank, value, and address low byte first. In 01FF84C3 that
        // gives bank 01, value FF and address C384, which is offset 0x384 of bank 0.
        row("gb: work RAM bank 0", gb, "01FF84C3", "W0384=FF");
        // D384 in bank 1 is 0x1000 + 0x384 = 0x1384. The next row shows that bank 00 at D000 is
        // taken as bank 1 as well.
        row("gb: D000 with 01 is bank 1", gb, "012084D3", "W1384=20");
        row("gb: D000 with 00 is bank 1 too", gb, "002084D3", "W1384=20");
        // Banks are laid one after another, 0x1000 each. Bank 2 at D000 gives 0x2000, and bank 7
        // at DFFF gives 0x7FFF.
        row("gb: bank 2", gb, "02B200D0", "W2000=B2");
        row("gb: bank 7", gb, "07B2FFDF", "W7FFF=B2");
        row("gb: no bank 8", gb, "08B200D0", "refused: \"08B200D0\" names bank 8 of the work RAM at D000");
        row("gb: cartridge RAM bank 0", gb, "002900A0", "C0000=29");
        // Cartridge RAM banks are 0x2000 each: bank 3 at BFFF gives 0x6000 + 0x1FFF = 0x7FFF.
        row("gb: cartridge RAM bank 3", gb, "0329FFBF", "C7FFF=29");
        // Parts may be joined by ';' and '+'. Here the nine-digit last part refuses the whole
        // cheat.
        row("gb: joined by ; and +", gb, "011C6DD3;01FF6ED3+01010000C", "refused: \"01010000C\" is not a code");
        row("gb: joined by ;", gb, "011C6DD3;01FF6ED3", "W136D=1C W136E=FF");
        // Read low byte first, "4000" names address 0040, which lies in ROM.
        row("gb: ROM", gb, "01004000", "refused: \"01004000\" writes at 0040, in the cartridge's ROM");
        row("gb: high RAM", gb, "010080FF", "refused: \"010080FF\" writes at FF80, outside the memories");
        row("gb: 91 type", gb, "9101C0C0", "refused: \"9101C0C0\" starts with 91");
        row("gb: Game Genie", gb, "00A-17B-C49", "refused: \"00A-17B-C49\" is a Game Genie code");
        row("gb: short Game Genie", gb, "3EA-D2F", "refused: \"3EA-D2F\" is a Game Genie code");

        // A Code Breaker line of type 3 writes one byte to its address: 02000224 becomes W0224.
        // Type 8 writes a halfword, low byte first.
        row("gba: Code Breaker byte", gba, "32000224 0004", "W0224=04");
        row("gba: Code Breaker halfword", gba, "82000284 270F", "W0284=0F W0285=27");
        row("gba: odd halfword", gba, "82000285 270F", "refused: \"82000285 270F\" writes 16 bits at 02000285");
        row("gba: byte too large", gba, "32000224 0104", "refused: \"32000224 0104\" writes a byte of 0104");
        // The leading 0 and 1 lines yield no write, and only the type 3 line lands. The next row
        // shows that a code of the 0 line alone is refused.
        row("gba: master code passed over", gba, "0000A5C7 000A+1000D2E2 0007+3203FFFF 00FF", "W3FFFF=FF");
        row("gba: master code alone", gba, "0000A5C7 000A", "refused: \"0000A5C7 000A\" writes nothing");
        row("gba: encryption seed", gba, "9D3CC5B6 4EC4+32000224 0004", "refused: \"9D3CC5B6 4EC4\" turns on the Code Breaker's encryption");
        row("gba: conditional", gba, "72000224 0004", "refused: \"72000224 0004\" is a Code Breaker code of type 7");
        row("gba: Action Replay", gba, "4A3AD5D2 2DF80DDF", "refused: \"4A3AD5D2 2DF80DDF\" is an Action Replay or GameShark code");
        // Raw address:value codes take their width from the value's digits, so two, four or eight
        // digits write one, two or four bytes, lowest first.
        row("gba: raw byte", gba, "02000224:04", "W0224=04");
        row("gba: raw halfword", gba, "02000284:270F", "W0284=0F W0285=27");
        row("gba: raw word", gba, "02000100:12345678", "W0100=78 W0101=56 W0102=34 W0103=12");
        // A four-byte write at 0203FFFE would run two bytes past 0203FFFF, the last byte the
        // earlier row writes.
        row("gba: raw past the end", gba, "0203FFFE:12345678", "refused: \"0203FFFE:12345678\" writes at 0203FFFE, outside");
        row("gba: internal work RAM", gba, "33000000 0001", "refused: \"33000000 0001\" writes at 03000000, outside the memories");
        row("gba: ROM", gba, "88000000 0001", "refused: \"88000000 0001\" writes at 08000000, in the cartridge's ROM");

        // Genesis words are written high byte first, and FFFFB0 lands at work RAM offset FFB0.
        row("genesis: word", md, "FFFFB0:0007", "WFFB0=00 WFFB1=07");
        // The colon is optional: "FF00201234" reads the same as "FF0020:1234".
        row("genesis: without colon", md, "FF0010:1234+FF00201234", "W0010=12 W0011=34 W0020=12 W0021=34");
        row("genesis: byte", md, "FFFFB1:07", "WFFB1=07");
        // A word write needs an even address.
        row("genesis: odd word", md, "FFFFB1:0007", "refused: \"FFFFB1:0007\" writes a word at FFFFB1, an odd address");
        row("genesis: ROM", md, "01F4A0:4E71", "refused: \"01F4A0:4E71\" writes at 01F4A0, in the cartridge's ROM");
        row("genesis: RAM mirror", md, "E00000:0001", "refused: \"E00000:0001\" writes at E00000, outside");
        row("genesis: Game Genie", md, "RFAA-A6VR", "refused: \"RFAA-A6VR\" is a Game Genie code");
    }
    // Accepted codes must match exactly. Refusals need only start with the row's text, so rows can
    // leave the rest of a long reason out.
    void codesOfEachConsole()
    {
        QFETCH(Console, console);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        const QString found = outcome(readCheatCode(console, code));
        QVERIFY2(found == expected || (expected.startsWith("refused: ") && found.startsWith(expected)),
                 qPrintable(found));
    }

    // Varnolith's own exports read back as what they were made of, code for
    // code, and every code of them reads as writes of its console.
    void everyExportReadsBack()
    {
        // Counts the entries that export a file. The check at the end needs more than 40, so the
        // loop cannot pass by skipping all of them.
        int files = 0;
        for (const CatalogueEntry& entry : catalogueEntries()) {
            if (!entry.factory)
                continue;
            const EntryCheats exported = entryCheats(entry);
            // Entries whose exports name a reason for having none are passed over.
            if (!exported.whyNone.isEmpty())
                continue;
            ++files;
            // Windows line ends and a byte-order mark, as an editor on Windows may leave them.
            QByteArray bytes = cheatFile(entry.label, exported.list).toUtf8();
            // Every second file gets CRLF line ends and a UTF-8 byte-order mark, so both forms are
            // read in the same run. The replace changes bytes in place before the mark is put in
            // front.
            if (files % 2 == 0)
                bytes = "\xEF\xBB\xBF" + bytes.replace("\n", "\r\n");
            const CheatFileContents read = readCheatFile(bytes);
            QVERIFY2(read.problems.isEmpty(), qPrintable(entry.key + ": " + read.problems.join("; ")));
            QCOMPARE(read.cheats.size(), exported.list.cheats.size());
            for (std::size_t i = 0; i < read.cheats.size(); ++i) {
                const FileCheat& cheat = read.cheats[i];
                // Cheats come back in file order, each index equal to its position.
                QCOMPARE(cheat.index, quint32(i));
                QCOMPARE(cheat.description(), exported.list.cheats[i].description);
                QCOMPARE(cheat.code(), exported.list.cheats[i].code);
                // Exported cheats are read as switched off and as codes, not address cheats. Each
                // code must also convert with no reason for its own console.
                QVERIFY(!cheat.enabled());
                QVERIFY(!cheat.isAddressCheat());
                const MemoryWrites writes = cheatWrites(entry.console, cheat);
                QVERIFY2(writes.whyNot.isEmpty(), qPrintable(entry.key + ": " + writes.whyNot));
            }
        }
        QVERIFY(files > 40);
    }

    void filesOfTheFrontends()
    {
        // The frontend's own file must read with no problems, as exactly its two cheats.
        const CheatFileContents read = readCheatFile(retroArchFile);
        QCOMPARE(read.problems, QStringList());
        QCOMPARE(read.cheats.size(), std::size_t(2));
        QCOMPARE(read.cheats[0].description(), QString("eight bit"));
        QVERIFY(read.cheats[0].enabled() && read.cheats[0].isAddressCheat());
        // Address 1280 is 0x500 and value 171 is 0xAB. With three repeats, the address going up by
        // one and the value by two, it writes AB, AD and AF at 0500 to 0502.
        QCOMPARE(outcome(cheatWrites(Console::Nintendo, read.cheats[0])), QString("W0500=AB W0501=AD W0502=AF"));
        // Size 4 is 16 bits, written high first because big_endian is true. 4660 is 0x1234; the
        // second repeat adds one to the value and one 16-bit step to the address, so 0x1235 lands
        // at 0512.
        QCOMPARE(outcome(cheatWrites(Console::Nintendo, read.cheats[1])), QString("W0510=12 W0511=34 W0512=12 W0513=35"));

        // A database file: comments, blank lines, bare and quoted values, escapes,
        // a comment after a value, keys out of order, a cheat past the count, a
        // line that is no setting, a quote left open.
        const CheatFileContents db = readCheatFile("# Game (USA)\r\n"
                                                   "cheats = 3\r\n"
                                                   "\r\n"
                                                   "cheat1_code = 7E0DBE03   # lives\r\n"
                                                   "cheat1_desc = \"Say \\\"99\\\" \\\\ ok # not a comment\"\r\n"
                                                   "cheat0_desc=\"Infinite = Lives\"\r\n"
                                                   "cheat0_code=\"7E0DBE09+7E0DBF09\"\r\n"
                                                   "cheat0_enable = 1\r\n"
                                                   "cheat3_code = \"7E000001\"\r\n"
                                                   "just words\r\n"
                                                   "cheat2_desc = \"open\r\n"
                                                   "cheat0_code = \"7E0DBE09+7E0DBF0A\"\r\n");
        QCOMPARE(db.problems, QStringList({"line 10 is not of the form key = value",
                                           "line 11: the quoted value has no closing quote",
                                           "cheat3 lies past the 3 cheats the file declares"}));
        QCOMPARE(db.cheats.size(), std::size_t(3));
        QCOMPARE(db.cheats[0].description(), QString("Infinite = Lives"));
        // cheat0_code appears twice, and the later line replaces the earlier one.
        QCOMPARE(db.cheats[0].code(), QString("7E0DBE09+7E0DBF0A")); // the last line of a key counts
        QVERIFY(db.cheats[0].enabled());
        QCOMPARE(db.cheats[1].description(), QString("Say \"99\" \\ ok # not a comment"));
        QCOMPARE(db.cheats[1].code(), QString("7E0DBE03"));
        QVERIFY(!db.cheats[1].enabled());
        QCOMPARE(db.cheats[2].description(), QString("open"));
        // cheat2 got a description from the line with the open quote but never a code, so
        // converting it is refused.
        QCOMPARE(outcome(cheatWrites(Console::SuperNintendo, db.cheats[2])), QString("refused: it has no code"));

        // No count line: nothing is read, and the reader says why.
        const CheatFileContents uncounted = readCheatFile("cheat0_code = \"7E000001\"\n");
        // Without a "cheats" line no cheat is kept, even though a code line is present.
        QVERIFY(uncounted.cheats.empty());
        QCOMPARE(uncounted.problems.size(), 1);
        // A cheat with no description is named after its index.
        QCOMPARE(FileCheat{}.description(), QString("Cheat 0"));
    }

    // The frontend's own address cheats: what a real RetroArch 1.14 wrote with
    // Nestopia and Gambatte (colour) for the fields, where shown, and refusals.
    void addressCheats_data()
    {
        QTest::addColumn<Console>("console");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("expected");
        // Address cheats give their address and value in decimal. The expected writes show them in
        // hexadecimal.
        const Console nes = Console::Nintendo, gb = Console::GameBoy;
        // Shown with RetroArch: missing fields mean 8 bits, "Set to Value", once.
        QTest::newRow("defaults") << nes << QStringList{"address=1312", "value=5"} << "W0520=05";
        // Size 5 is 32 bits, lowest byte first unless big_endian is set. 305419896 is 0x12345678.
        QTest::newRow("32 bits, lowest first")
            << nes << QStringList{"address=1344", "value=305419896", "memory_search_size=5"}
            << "W0540=78 W0541=56 W0542=34 W0543=12";
        QTest::newRow("32 bits, highest first")
            << nes << QStringList{"address=1344", "value=305419896", "memory_search_size=5", "big_endian=true"}
            << "W0540=12 W0541=34 W0542=56 W0543=78";
        // The address step counts values, not bytes. With 16-bit values and a step of 2, the
        // second copy lands at 16 + 2 × 2 = 20, which is 0x14.
        QTest::newRow("address step counts values")
            << nes << QStringList{"address=16", "value=1", "memory_search_size=4", "repeat_count=2", "repeat_add_to_address=2"}
            << "W0010=01 W0011=00 W0014=01 W0015=00";
        // Shown with RetroArch and Gambatte: the colour Game Boy's banks one after the other.
        QTest::newRow("gb: bank 2") << gb << QStringList{"address=8448", "value=119"} << "W2100=77";
        // With handler 0 the code field is read as a cheat code, and address and value are
        // ignored.
        QTest::newRow("handler 0 reads the code")
            << nes << QStringList{"handler=0", "code=005D:FF", "address=1", "value=2"} << "W005D=FF";
        // Bit cheats wrote nothing in RetroArch: not applied.
        QTest::newRow("bits") << nes << QStringList{"address=1", "value=1", "memory_search_size=0", "address_bit_position=4"}
                              << "refused: its memory_search_size 0 is not one of 3, 4 and 5";
        // Only the type that sets a value is applied.
        QTest::newRow("increase") << nes << QStringList{"address=1", "value=1", "cheat_type=2"}
                                  << "refused: its type 2 does not set a value";
        QTest::newRow("no address") << nes << QStringList{"value=1"} << "refused: it has no cheat0_address";
        // Addresses must be plain decimal, so a 0x prefix is refused.
        QTest::newRow("not a number") << nes << QStringList{"address=0x10", "value=1"}
                                      << "refused: its cheat0_address \"0x10\" is not a number";
        QTest::newRow("value too large") << nes << QStringList{"address=1", "value=256"}
                                         << "refused: it sets a value of 256, which does not fit in 8 bits";
        // The first write is 255, and the repeat adds 1 to make 256, which no longer fits in 8
        // bits.
        QTest::newRow("value grows too large")
            << nes << QStringList{"address=1", "value=255", "repeat_count=2", "repeat_add_to_value=1"}
            << "refused: it sets a value of 256";
        QTest::newRow("no repeats") << nes << QStringList{"address=1", "value=1", "repeat_count=0"}
                                    << "refused: its repeat_count 0 is not between 1 and";
        // 4294967295 is the largest 32-bit address, so a 16-bit write there runs past any memory.
        QTest::newRow("past any memory") << nes << QStringList{"address=4294967295", "value=1", "memory_search_size=4"}
                                         << "refused: it writes at 4294967295, past any memory";
        QTest::newRow("unknown handler") << nes << QStringList{"handler=2", "address=1", "value=1"}
                                         << "refused: its handler \"2\" is neither 0";
        // Address cheats are only turned into writes for the NES and Game Boy rows. The other
        // consoles refuse them.
        QTest::newRow("snes") << Console::SuperNintendo << QStringList{"address=1", "value=1"}
                              << "refused: it is an address cheat of the frontend, and where the Super Nintendo cores";
        QTest::newRow("gba") << Console::GameBoyAdvance << QStringList{"address=1", "value=1"}
                             << "refused: it is an address cheat of the frontend";
        QTest::newRow("genesis") << Console::Genesis << QStringList{"address=1", "value=1"}
                                 << "refused: it is an address cheat of the frontend";
    }
    void addressCheats()
    {
        QFETCH(Console, console);
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        // Fields go through addressCheat, so each row names only the fields it changes from
        // handler 1 and the defaults.
        const QString found = outcome(cheatWrites(console, addressCheat(fields)));
        QVERIFY2(found == expected || (expected.startsWith("refused: ") && found.startsWith(expected)),
                 qPrintable(found));
    }

    // Damaged and random files: read without a crash, whatever they hold.
    void anyBytesAreReadSafely()
    {
        // A fixed seed makes every run mutate the same bytes, so any failure can be repeated.
        QRandomGenerator random(29);
        const QByteArray seed = QByteArray(retroArchFile) + "cheat0_code = \"7E0DBE03+DD62-3B1D\"\n";
        // The alphabet holds the characters the reader treats specially, so random text still
        // makes keys, quotes, escapes, comments and code separators.
        const QByteArray alphabet = "cheats_=\"\\# \r\n0123456789:+;?ABCDEF-abcdef";
        const Console consoles[] = {Console::SuperNintendo, Console::Nintendo, Console::GameBoy, Console::Genesis,
                                    Console::GameBoyAdvance};
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = seed;
            const int changes = 1 + int(random.bounded(40));
            for (int c = 0; c < changes; ++c) {
                // The bound is size + 1 so that an insert can land at the very end. A remove there
                // takes nothing.
                const int at = int(random.bounded(bytes.size() + 1));
                switch (random.bounded(4)) {
                case 0: bytes.insert(at, alphabet[random.bounded(alphabet.size())]); break;
                // Removes up to seven bytes, fewer near the end.
                case 1: bytes.remove(at, int(random.bounded(8))); break;
                case 2: bytes.insert(at, char(random.bounded(256))); break;
                // Copies a slice of up to 30 bytes of the file elsewhere, which can repeat keys
                // and whole lines.
                default: bytes.insert(at, bytes.mid(int(random.bounded(bytes.size())), 30)); break;
                }
            }
            // Every tenth round is replaced by up to 599 random characters from the alphabet, with
            // nothing left of the seed.
            if (round % 10 == 0) {
                bytes.resize(int(random.bounded(600)));
                for (char& b : bytes)
                    b = alphabet[random.bounded(alphabet.size())];
            }
            const CheatFileContents read = readCheatFile(bytes);
            for (const FileCheat& cheat : read.cheats)
                for (Console console : consoles) {
                    const MemoryWrites writes = cheatWrites(console, cheat);
                    // Every conversion either gives a reason and no writes, or gives writes and no
                    // reason, for every console, whatever the file held.
                    QVERIFY(writes.whyNot.isEmpty() != writes.writes.empty());
                }
        }
        // Counts far beyond what the file holds make no cheat of their own.
        QCOMPARE(readCheatFile("cheats = 4294967295\ncheat7_code = \"7E000001\"\n").cheats.size(), std::size_t(1));
        // A file one byte over the largest size the reader takes is reported as a problem.
        QVERIFY(!readCheatFile(QByteArray(largestCheatFile + 1, ' ')).problems.isEmpty());
    }
};

// Runs every private slot above, each _data slot feeding the rows of the slot with its name.
QTEST_MAIN(CheatCodesTest)
#include "cheat_codes_test.moc"
