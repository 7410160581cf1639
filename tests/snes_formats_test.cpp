// Super Nintendo states of today's emulators: real files of snes9x, bsnes-mercury
// and bsnes 115, raw and in their containers, are recognised, placed, and written
// back byte for byte; damaged ones are refused with a reason.

#include "formats/state.h"
#include "support/harness.h"
#include "support/independent_state.h"
#include "support/state_bytes.h"

#include <QtTest>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// 0x20000 is 131072 bytes, the size in the "RAM:131072:" block header used below; every fixture's
// work RAM span must be exactly this long, so offset 0x1FFFF is its last byte.
constexpr qsizetype workRamSize = 0x20000;

// A fixture of this folder under tests/fixtures.
QByteArray fixture(const QString& name)
{
    // Every fixture this test reads sits in the snes folder, so rows name only the file.
    return readFixture(QStringLiteral("snes/") + name);
}

// The explicit length 8 covers the seven letters and the version byte at index 7, which the
// "RASTATE version 2" row overwrites.
const QByteArray rastateHeader("RASTATE\x01", 8);
// An end block with no payload, put after the other blocks when the tests build RASTATE files of
// their own.
const QByteArray rastateEnd = rastateBlock("END ", {});

} // namespace

// Needed so that a MemorySpan can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(varnolith::MemorySpan)

class SnesFormatsTest : public QObject {
    Q_OBJECT
private slots:
    // One row per fixture, naming where its work RAM and any cartridge RAM lie in the emulator's
    // data once the containers are removed.
    void readsEveryFixture_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qsizetype>("workRam"); // where it starts in the emulator's data
        // True for fixtures whose work RAM marker bytes hold the changed values, so
        // readsEveryFixture expects the other set of bytes.
        QTest::addColumn<bool>("patched");
        QTest::addColumn<MemorySpan>("cartridgeRam"); // size 0: none

        // snes9x's cartridge RAM is its "SRA" block, right after the work RAM's
        // block: its whole save buffer of 512 KiB. bsnes keeps the cartridge's 8 KiB
        // right after its header (600 bytes in bsnes-mercury, 558 in bsnes 115).
        const MemorySpan sra{68503 + workRamSize + 11, 0x80000};
        // A span of size 0 tells readsEveryFixture to expect the work RAM as the only memory.
        const MemorySpan none{0, 0};
        // patched defaults to false so that most rows can leave it out.
        struct Case {
            const char* file;
            const char* structure;
            const char* description;
            qsizetype workRam;
            MemorySpan cartridgeRam;
            bool patched = false;
        };
        const char* const retroArchSnes9x = "snes9x state in a RetroArch file, compressed";
        const char* const retroArchMercury = "bsnes-mercury state in a RetroArch file, compressed";
        const char* const retroArchBsnes = "bsnes state in a RetroArch file, compressed";
        // For snes9x the SRA offset is 68503 + 131072 + 11 = 199586: the RAM block's data, then
        // the 11 bytes of the "SRA:524288:" header. With 8 KiB of cartridge RAM right after the
        // header, bsnes-mercury's work RAM moves from 10915 to 10915 + 8192 = 19107, and bsnes
        // 115's moves from 644 to 8836.
        const Case cases[] = {
            {"retroarch-1.14-snes9x.state", "RZIP / RASTATE / snes9x state", retroArchSnes9x, 68503, sra},
            {"retroarch-1.14-bsnes-mercury-balanced.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury,
             10915, none},
            {"snes9x-libretro.bin", "snes9x state", "snes9x state", 68503, sra},
            {"snes9x-standalone-style.000", "gzip / snes9x state", "snes9x state, compressed", 68503, sra},
            {"snes9x-standalone-style.patched.000", "gzip / snes9x state", "snes9x state, compressed", 68503, sra,
             true},
            {"snes9x-retroarch.state", "RZIP / RASTATE / snes9x state", retroArchSnes9x, 68503, sra},
            {"snes9x-retroarch.patched.state", "RZIP / RASTATE / snes9x state", retroArchSnes9x, 68503, sra, true},
            {"synthetic-snes9x-v12-sho.000", "gzip / snes9x state", "snes9x state, compressed", 68503, sra},
            {"bsnes-mercury-balanced.bin", "bsnes-mercury state", "bsnes-mercury state", 10915, none},
            {"bsnes-mercury-balanced.uncompressed.state", "RASTATE / bsnes-mercury state",
             "bsnes-mercury state in a RetroArch file", 10915, none},
            {"bsnes-mercury-balanced.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915, none},
            {"bsnes-mercury-balanced.patched.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915,
             none, true},
            {"bsnes-mercury-accuracy.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915, none},
            {"bsnes-mercury-performance.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915, none},
            {"sram8k-bsnes-mercury-balanced.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 19107,
             {600, 0x2000}},
            {"bsnes115-libretro.bin", "bsnes state", "bsnes state", 644, none},
            {"bsnes115-retroarch.state", "RZIP / RASTATE / bsnes state", retroArchBsnes, 644, none},
            {"sram8k-bsnes115-retroarch.state", "RZIP / RASTATE / bsnes state", retroArchBsnes, 8836, {558, 0x2000}},
            {"bsnes115-synthetic.bst", "bsnes .bst / bsnes state", "bsnes state, compressed", 644, none},
        };
        // Rows are named after the fixture file, so a failure points straight at the file.
        for (const Case& c : cases)
            QTest::newRow(c.file) << fixture(c.file) << c.structure << c.description << c.workRam << c.patched
                                  << c.cartridgeRam;
    }
    void readsEveryFixture()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, structure);
        QFETCH(QString, description);
        QFETCH(qsizetype, workRam);
        QFETCH(bool, patched);
        QFETCH(MemorySpan, cartridgeRam);

        // On failure the recogniser's reason is printed, which is the quickest clue to which layer
        // went wrong.
        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Today, qPrintable(recognised.reason));
        const LayeredState& state = *recognised.state;
        QCOMPARE(state.structure(), structure);
        QCOMPARE(state.description(), description);
        QCOMPARE(state.core.console, Console::SuperNintendo);
        // A single memory means work RAM only; cartridge RAM adds a second entry.
        QCOMPARE(state.core.memories.size(), size_t(cartridgeRam.size > 0 ? 2 : 1));
        if (cartridgeRam.size > 0) {
            QCOMPARE(state.core.memories.at(Memory::CartridgeRam), cartridgeRam);
            // Only snes9x's buffer is larger than the cartridge's RAM.
            QCOMPARE(state.core.cartridgeRamSizeUnknown, state.core.format == QLatin1String("snes9x state"));
        }
        // The work RAM's placement is checked both by offset and by size: a wrong offset or a
        // wrong block length would each fail here.
        const MemorySpan span = state.core.memories.at(Memory::WorkRam);
        QCOMPARE(span.offset, workRam);
        QCOMPARE(span.size, workRamSize);

        // The fixtures hold known bytes at both ends and in the middle of work RAM. "WRAMPAT" is
        // the same in patched and unpatched files, so it shows that the slice starts at the right
        // offset; 0x1FFFF shows that it reaches the end.
        const QByteArray ram = state.data.mid(span.offset, span.size);
        // The char is cast through quint8 so that bytes such as 0xA5 compare as 0xA5 and not as a
        // negative number.
        const auto at = [&](qsizetype offset) { return int(quint8(ram[offset])); };
        QCOMPARE(at(0x0100), patched ? 0x5A : 0x11);
        QCOMPARE(ram.mid(0x0101, 7), QByteArray("WRAMPAT"));
        QCOMPARE(at(0x2C53), patched ? 0xA5 : 0x22);
        QCOMPARE(at(0x10053), patched ? 0xC3 : 0x33);
        QCOMPARE(at(0x1FFFF), patched ? 0x3C : 0x44);

        // Unchanged data gives the file back byte for byte, the compressed ones
        // too: the same zlib at the same level, the same run-length coding.
        QString error;
        // Encoding the data exactly as it was read must rebuild every container around it.
        const auto same = state.encode(state.data, &error);
        QVERIFY2(same, qPrintable(error));
        QVERIFY(*same == file);
    }

    // The same fixtures are used, so every readable file is also checked for writing.
    void writesChangesIntoEveryFixture_data() { readsEveryFixture_data(); }
    void writesChangesIntoEveryFixture()
    {
        QFETCH(QByteArray, file);
        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Today, qPrintable(recognised.reason));
        const LayeredState& state = *recognised.state;
        // The offset comes from the code under test; the result is then checked against an
        // independent decoding.
        const qsizetype ram = state.core.memories.at(Memory::WorkRam).offset;
        QByteArray data = state.data;
        data[ram + 0x0100] = char(0x5A);  // 7E0100
        data[ram + 0x10053] = char(0xFF); // 7F0053
        QString error;
        // encode puts the changed data back through every layer, recompressing where the file was
        // compressed.
        const auto written = state.encode(data, &error);
        QVERIFY2(written, qPrintable(error));

        // Read on the test's own, the file differs from before in these two bytes
        // only, where the layout puts them; its containers keep what they held.
        const auto before = decodeState(file);
        const auto after = decodeState(*written);
        // If the independent decoder fails on the original, the fixture itself is at fault, not
        // the writer.
        QVERIFY2(before, "the test's own decoding cannot read the fixture");
        QVERIFY2(after, "the written file does not read back");
        // Comparing layers shows that header fields, versions and other blocks of each container
        // stayed as they were.
        QCOMPARE(after->layers, before->layers);
        // The independent decoder must agree on the work RAM's size; its own offset is used below,
        // so a wrong offset in the recogniser would show as a difference.
        QCOMPARE(before->workRamSize, workRamSize);
        QByteArray expected = before->data;
        expected[before->workRam + 0x0100] = char(0x5A);
        expected[before->workRam + 0x10053] = char(0xFF);
        // On a mismatch, firstDifference names where the bytes part, which is more use than a
        // plain false for data this large.
        QVERIFY2(after->data == expected, qPrintable(firstDifference(after->data, expected)));

        // The written file must be recognised in turn, with the same layer structure and exactly
        // the changed data.
        const Recognition again = recognise(*written);
        QVERIFY2(again.kind == Recognition::Kind::Today, qPrintable(again.reason));
        QCOMPARE(again.state->structure(), state.structure());
        QVERIFY(again.state->data == data);
    }

    // RetroArch's other blocks (a replay before the state, achievements and
    // blocks of other writers after it) and what follows the end block stay as
    // they are, whatever the state's size.
    void keepsRetroArchsOtherBlocks()
    {
        // snes9x-libretro.bin is a raw snes9x state, so here it is wrapped in a RASTATE file built
        // by the test.
        const QByteArray core = fixture("snes9x-libretro.bin");
        const QByteArray before = rastateHeader + rastateBlock("RPLY", "replay");
        // "more" after the end block checks that trailing bytes are carried along unread.
        const QByteArray after = rastateBlock("ACHV", "achievements!") + rastateBlock("SCRN", {}) + rastateEnd + "more";
        const QByteArray file = before + rastateBlock("MEM ", core) + after;

        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Today, qPrintable(recognised.reason));
        // No RZIP layer is expected, since the built file is not compressed.
        QCOMPARE(recognised.state->structure(), QStringLiteral("RASTATE / snes9x state"));
        QVERIFY(recognised.state->data == core);

        QByteArray changed = core;
        // One changed byte is enough to force the MEM block to be rewritten instead of copied.
        changed[recognised.state->core.memories.at(Memory::WorkRam).offset + 0x0100] = char(0x5A);
        QString error;
        const auto written = recognised.state->encode(changed, &error);
        QVERIFY2(written, qPrintable(error));
        // The exact expected bytes show that RPLY, ACHV, SCRN, END and the trailing text were all
        // written back unchanged around the new MEM block.
        QVERIFY(*written == before + rastateBlock("MEM ", changed) + after);

        // The state's size is not a multiple of 8; one of another size gets its
        // own size and padding.
        for (const QByteArray& other : {core + "abc", core.left(core.size() - 7)}) {
            // Here the RASTATE layer is the only layer. Calling wrap directly tests a payload 3
            // bytes longer and one 7 bytes shorter than the state, so the MEM block's length and
            // padding must be worked out again.
            const auto rewrapped = recognised.state->layers.front()->wrap(other, &error);
            QVERIFY2(rewrapped, qPrintable(error));
            QVERIFY(*rewrapped == before + rastateBlock("MEM ", other) + after);
        }
    }

    // Each row is a damaged file and a piece of text that the refusal reason must contain.
    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reasonPart");

        const QByteArray rzip = fixture("retroarch-1.14-snes9x.state");
        const QByteArray gzip = fixture("snes9x-standalone-style.000");
        const QByteArray rastate = fixture("bsnes-mercury-balanced.uncompressed.state");
        const QByteArray snes9x = fixture("snes9x-libretro.bin");
        const QByteArray mercury = fixture("bsnes-mercury-balanced.bin");
        const QByteArray bsnes = fixture("bsnes115-libretro.bin");
        const QByteArray bst = fixture("bsnes115-synthetic.bst");

        // file is held by reference to the byte arrays above, which outlive the cuts table.
        struct Cuts {
            const char* form;
            const QByteArray& file;
            const char* reasonPart;
            std::vector<qsizetype> at;
        };
        // The first chunk's length is the little-endian 32-bit value at offset 20 and its data
        // starts at 24, so this cut ends exactly after chunk one; the file is still short of the
        // rest.
        const qsizetype firstRzipChunkEnd = 20 + 4 + le32At(rzip, 20);
        const Cuts cuts[] = {
            {"RZIP", rzip, "RZIP", {8, 19, 22, firstRzipChunkEnd, 1000, rzip.size() - 1}},
            {"gzip", gzip, "gzip", {5, 12, 500, gzip.size() - 4}},
            {"RASTATE", rastate, "RASTATE", {7, 12, 100000, rastate.size() - 8, rastate.size() - 3}},
            {"snes9x", snes9x, "snes9x", {13, 20, 68503 + 5, snes9x.size() - 1}},
            {"bsnes-mercury", mercury, "bsnes-mercury", {80, 700, mercury.size() - 1}},
            {"bsnes", bsnes, "bsnes", {20, 540, bsnes.size() - 1}},
            {".bst", bst, ".bst", {6, 12, 5000, bst.size() - 1}},
        };
        // Every cut gets its own row, such as "gzip cut at 500", all expecting the form's name in
        // the reason.
        for (const Cuts& c : cuts)
            for (qsizetype at : c.at)
                QTest::addRow("%s cut at %lld", c.form, qlonglong(at)) << c.file.left(at) << c.reasonPart;

        // Adding 4 skips "CPU:" and lands on the six-digit length 000048, which the rows below
        // replace.
        const qsizetype cpuLength = snes9x.indexOf("CPU:000048:") + 4;
        // Start of the work RAM block's 11-byte header, reused to rename, shorten and copy that
        // block.
        const qsizetype ramBlock = snes9x.indexOf("RAM:131072:");
        // A MEM block holding the whole snes9x state, used twice below to build a file with two
        // MEM blocks.
        const QByteArray mem = rastateBlock("MEM ", snes9x);
        const auto row = [](const char* name, const QByteArray& file, const char* reasonPart) {
            QTest::newRow(name) << file << QString::fromLatin1(reasonPart);
        };
        // Moving the first chunk's length by one either way must be blamed on chunk 1.
        row("RZIP chunk length one more", withLe32(rzip, 20, le32At(rzip, 20) + 1), "RZIP chunk 1");
        row("RZIP chunk length one less", withLe32(rzip, 20, le32At(rzip, 20) - 1), "RZIP chunk 1");
        row("RZIP chunk size halved", withLe32(rzip, 8, 65536), "RZIP chunk 1");
        // Changing the total by one is expected to be reported against chunk 7.
        row("RZIP total one less", withLe32(rzip, 12, le32At(rzip, 12) - 1), "RZIP chunk 7");
        row("RZIP total one more", withLe32(rzip, 12, le32At(rzip, 12) + 1), "RZIP chunk 7");
        // 256 in the high word at offset 16 makes the total 256 × 2^32 = 2^40 bytes, one tebibyte.
        row("RZIP total of a terabyte", withLe32(rzip, 16, 256), "RZIP");
        row("RZIP version 2", withBytes(rzip, 6, "\x02"), "RZIP version is 2");
        row("RZIP mark damaged", withBytes(rzip, 7, "!"), "RZIP header is damaged");
        row("RZIP with bytes after its chunks", rzip + "x", "RZIP");
        // A length far past the file's end must be refused before anything tries to read that
        // much.
        row("RASTATE block longer than the file", withLe32(rastate, 12, 0x7fffffff), "longer than the rest");
        row("RASTATE block length 8 more", withLe32(rastate, 12, le32At(rastate, 12) + 8), "RASTATE");
        row("RASTATE version 2", withBytes(rastate, 7, "\x02"), "RASTATE version is 2");
        row("RASTATE without MEM", rastateHeader + rastateBlock("ACHV", "x") + rastateEnd, "no RASTATE MEM");
        row("RASTATE with two MEM", rastateHeader + mem + mem + rastateEnd, "two RASTATE MEM");
        row("snes9x block length one more", withBytes(snes9x, cpuLength, "000049"), "snes9x block");
        row("snes9x block length one less", withBytes(snes9x, cpuLength, "000047"), "snes9x block");
        // Two dashes and four 0xFF bytes fill the six-character length field, making the CPU block
        // appear to run past the end.
        row("snes9x long length past the end", withBytes(snes9x, cpuLength, QByteArray("--\xff\xff\xff\xff", 6)),
            "snes9x block CPU is longer");
        // The header claims 131071 bytes and the first data byte is removed, so the blocks still
        // line up but the work RAM is one byte short of 131072.
        row("snes9x work RAM one byte short", withBytes(snes9x, ramBlock, "RAM:131071:").remove(ramBlock + 11, 1),
            "131071 bytes");
        // Renaming RAM to RAX keeps the block's shape but takes away the only work RAM block.
        row("snes9x without work RAM", withBytes(snes9x, ramBlock, "RAX"), "no snes9x work RAM");
        // Appending a copy of the whole RAM block, 11 header bytes plus 131072 data bytes, gives a
        // second work RAM block.
        row("snes9x with two work RAMs", snes9x + snes9x.mid(ramBlock, 11 + workRamSize), "two snes9x work RAM");
        const qsizetype sraBlock = snes9x.indexOf("SRA:524288:");
        // In the same way, 11 + 524288 bytes copy the whole SRA block.
        row("snes9x with two cartridge RAMs", snes9x + snes9x.mid(sraBlock, 11 + 0x80000), "two snes9x cartridge RAM");
        // The gzip trailer ends with the CRC-32 and then the length, 8 bytes in all; inverting the
        // CRC leaves the length intact.
        row("gzip with a wrong CRC", withLe32(gzip, gzip.size() - 8, ~le32At(gzip, gzip.size() - 8)), "checksum");
        // 1000 extra bytes match no known layout, so the file cannot be placed.
        row("bsnes-mercury 1000 bytes longer", mercury + QByteArray(1000, '\0'), "cannot be placed for sure");
        // 8 KiB would be a cartridge RAM size, but what follows it does not fit.
        row("bsnes-mercury 8 KiB longer", mercury + QByteArray(8192, '\0'), "does not look as it should");
        // The version is the 32-bit value at offset 4.
        row("bsnes-mercury version 26", withLe32(mercury, 4, 26), "version 26");
        // Nine bytes at 584 replace the profile name with "Fast", padded with zeros.
        row("bsnes-mercury of another profile", withBytes(mercury, 584, QByteArray("Fast\0\0\0\0\0", 9)),
            "profile \"Fast\"");
        // Zeroing the byte at 537 or at 536 gives a state whose layout the recogniser does not
        // place.
        row("bsnes with the accurate PPU", withBytes(bsnes, 537, QByteArray(1, '\0')), "cannot be placed for sure");
        row("bsnes unsynchronized", withBytes(bsnes, 536, QByteArray(1, '\0')), "cannot be placed for sure");
        // The size field at offset 4 is updated to match, so only the unplaceable extra length is
        // at fault.
        row("bsnes 1000 bytes longer", withLe32(bsnes + QByteArray(1000, '\0'), 4, bsnes.size() + 1000),
            "cannot be placed for sure");
        row("bsnes size field one more", withLe32(bsnes, 4, bsnes.size() + 1), "size field");
        // The version text starts at offset 8.
        row("bsnes of another version", withBytes(bsnes, 8, "114.2"), "bsnes 114.2");
        row(".bst length field one more", withLe32(bst, 4, le32At(bst, 4) + 1), ".bst lengths");
        // The unpacked size at offset 12 must match what the run-length data gives; one more and
        // one less are both refused.
        row(".bst unpacked size one more", withLe32(bst, 12, le32At(bst, 12) + 1), ".bst run-length");
        row(".bst unpacked size one less", withLe32(bst, 12, le32At(bst, 12) - 1), ".bst run-length");
    }
    // Every damaged file must be refused and not read as another kind, with a reason that names
    // the part at fault.
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reasonPart);
        const Recognition recognised = recognise(file);
        QCOMPARE(recognised.kind, Recognition::Kind::Refused);
        QVERIFY2(recognised.reason.contains(reasonPart), qPrintable(recognised.reason));
        // It reads after "cannot be used: ".
        QVERIFY2(recognised.reason.front().isLower() && !recognised.reason.endsWith(u'.'),
                 qPrintable(recognised.reason));
    }
};

// The test runs under its own main, with a QApplication.
QTEST_MAIN(SnesFormatsTest)
#include "snes_formats_test.moc"
