// Super Nintendo states of today's emulators: real files of snes9x, bsnes-mercury
// and bsnes 115, raw and in their containers, are recognised, placed, and written
// back byte for byte; damaged ones are refused with a reason.

#include "core/formats.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>
#include <zlib.h>

using namespace varnolith;

namespace {

constexpr qsizetype workRamSize = 0x20000;

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(VARNOLITH_SOURCE_DIR "/tests/fixtures/snes/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", name);
    return file.readAll();
}

quint32 le32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The test's own unpacking of the compressed containers (gzip, RetroArch's RZIP,
// bsnes's .bst), written apart from the readers under test.
QByteArray unpacked(const QByteArray& file)
{
    if (file.startsWith("\x1f\x8b")) {
        QByteArray data(le32At(file, file.size() - 4), '\0'); // the trailer's length
        z_stream stream{};
        inflateInit2(&stream, 16 + MAX_WBITS);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.constData()));
        stream.avail_in = uInt(file.size());
        stream.next_out = reinterpret_cast<Bytef*>(data.data());
        stream.avail_out = uInt(data.size());
        const int status = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        return status == Z_STREAM_END ? data : QByteArray();
    }
    if (file.startsWith(QByteArray("#RZIPv\x01#", 8))) {
        const quint32 chunkSize = le32At(file, 8);
        const quint64 total = qFromLittleEndian<quint64>(file.constData() + 12);
        QByteArray data;
        for (qsizetype at = 20; quint64(data.size()) < total;) {
            const quint32 length = le32At(file, at);
            QByteArray chunk(qsizetype(qMin<quint64>(chunkSize, total - data.size())), '\0');
            uLongf size = uLongf(chunk.size());
            if (uncompress(reinterpret_cast<Bytef*>(chunk.data()), &size,
                           reinterpret_cast<const Bytef*>(file.constData() + at + 4), length)
                    != Z_OK
                || size != uLongf(chunk.size()))
                return {};
            data += chunk;
            at += 4 + length;
        }
        return data;
    }
    if (file.size() >= 12 && le32At(file, 0) == 0x5A220000) {
        const QByteArray coded = file.mid(12, le32At(file, 4));
        const quint64 size = qFromLittleEndian<quint64>(coded.constData());
        QByteArray data;
        for (qsizetype at = 8; quint64(data.size()) < size;) {
            const int packet = quint8(coded[at++]);
            if (packet < 128) {
                data += coded.mid(at, packet + 1);
                at += packet + 1;
            } else {
                data += QByteArray((packet & 127) + 4, coded[at++]);
            }
        }
        return data;
    }
    return file;
}

// Where the emulator's data lies in an unpacked file: in RetroArch's blocks the
// "MEM " block's data, else all of it.
MemorySpan coreSpan(const QByteArray& unpacked)
{
    if (!unpacked.startsWith("RASTATE"))
        return {0, unpacked.size()};
    for (qsizetype at = 8; at + 8 <= unpacked.size(); at += 8 + (le32At(unpacked, at + 4) + 7) / 8 * 8)
        if (unpacked.mid(at, 4) == "MEM ")
            return {at + 8, le32At(unpacked, at + 4)};
    return {-1, 0};
}

// Where work RAM (7E0000) lies in the emulator's data, from its layout: the
// "RAM" block of snes9x; after the cartridge RAM in bsnes (the state's size less
// that of a cartridge without RAM) at 644 in bsnes 115 and 600 + 10315 in
// bsnes-mercury.
qsizetype workRamAt(const QByteArray& core)
{
    if (core.startsWith("#!s9xsnp:")) {
        for (qsizetype at = 14; at + 11 <= core.size();) {
            const qsizetype length = core[at + 4] == '-' ? qFromBigEndian<quint32>(core.constData() + at + 6)
                                                         : core.mid(at + 4, 6).toLongLong();
            if (core.mid(at, 3) == "RAM")
                return at + 11;
            at += 11 + length;
        }
        return -1;
    }
    if (core.mid(8, 6) == QByteArray("115.1\0", 6))
        return 644 + core.size() - 282231;
    const QByteArray profile = core.mid(584, 16);
    const qsizetype withoutCartridgeRam = profile.startsWith("Accuracy") ? 289684
        : profile.startsWith("Balanced")                                 ? 375848
                                                                         : 320941;
    return 600 + core.size() - withoutCartridgeRam + 10315;
}

QByteArray le32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray withLe32(QByteArray bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

QByteArray withBytes(QByteArray bytes, qsizetype at, const QByteArray& replacement)
{
    return bytes.replace(at, replacement.size(), replacement);
}

// One of RetroArch's blocks: tag, size, data padded with zeros to a multiple of 8.
QByteArray block(const char* tag, const QByteArray& data)
{
    return tag + le32Bytes(quint32(data.size())) + data + QByteArray((8 - data.size() % 8) % 8, '\0');
}

const QByteArray rastateHeader("RASTATE\x01", 8);
const QByteArray rastateEnd = block("END ", {});

} // namespace

class SnesFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void readsEveryFixture_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qsizetype>("workRam"); // where it starts in the emulator's data
        QTest::addColumn<bool>("patched");

        struct Case {
            const char* file;
            const char* structure;
            const char* description;
            qsizetype workRam;
            bool patched = false;
        };
        const char* const retroArchSnes9x = "snes9x state in a RetroArch file, compressed";
        const char* const retroArchMercury = "bsnes-mercury state in a RetroArch file, compressed";
        const char* const retroArchBsnes = "bsnes state in a RetroArch file, compressed";
        const Case cases[] = {
            {"retroarch-1.14-snes9x.state", "RZIP / RASTATE / snes9x state", retroArchSnes9x, 68503},
            {"retroarch-1.14-bsnes-mercury-balanced.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury,
             10915},
            {"snes9x-libretro.bin", "snes9x state", "snes9x state", 68503},
            {"snes9x-standalone-style.000", "gzip / snes9x state", "snes9x state, compressed", 68503},
            {"snes9x-standalone-style.patched.000", "gzip / snes9x state", "snes9x state, compressed", 68503, true},
            {"snes9x-retroarch.state", "RZIP / RASTATE / snes9x state", retroArchSnes9x, 68503},
            {"snes9x-retroarch.patched.state", "RZIP / RASTATE / snes9x state", retroArchSnes9x, 68503, true},
            {"synthetic-snes9x-v12-sho.000", "gzip / snes9x state", "snes9x state, compressed", 68503},
            {"bsnes-mercury-balanced.bin", "bsnes-mercury state", "bsnes-mercury state", 10915},
            {"bsnes-mercury-balanced.uncompressed.state", "RASTATE / bsnes-mercury state",
             "bsnes-mercury state in a RetroArch file", 10915},
            {"bsnes-mercury-balanced.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915},
            {"bsnes-mercury-balanced.patched.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915,
             true},
            {"bsnes-mercury-accuracy.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915},
            {"bsnes-mercury-performance.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 10915},
            {"sram8k-bsnes-mercury-balanced.state", "RZIP / RASTATE / bsnes-mercury state", retroArchMercury, 19107},
            {"bsnes115-libretro.bin", "bsnes state", "bsnes state", 644},
            {"bsnes115-retroarch.state", "RZIP / RASTATE / bsnes state", retroArchBsnes, 644},
            {"sram8k-bsnes115-retroarch.state", "RZIP / RASTATE / bsnes state", retroArchBsnes, 8836},
            {"bsnes115-synthetic.bst", "bsnes .bst / bsnes state", "bsnes state, compressed", 644},
        };
        for (const Case& c : cases)
            QTest::newRow(c.file) << fixture(c.file) << c.structure << c.description << c.workRam << c.patched;
    }
    void readsEveryFixture()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, structure);
        QFETCH(QString, description);
        QFETCH(qsizetype, workRam);
        QFETCH(bool, patched);

        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Today, qPrintable(recognised.reason));
        const LayeredState& state = *recognised.state;
        QCOMPARE(state.structure(), structure);
        QCOMPARE(state.description(), description);
        QCOMPARE(state.core.console, Console::SuperNintendo);
        QCOMPARE(state.core.memories.size(), size_t(1));
        const MemorySpan span = state.core.memories.at(Memory::WorkRam);
        QCOMPARE(span.offset, workRam);
        QCOMPARE(span.size, workRamSize);

        const QByteArray ram = state.data.mid(span.offset, span.size);
        const auto at = [&](qsizetype offset) { return int(quint8(ram[offset])); };
        QCOMPARE(at(0x0100), patched ? 0x5A : 0x11);
        QCOMPARE(ram.mid(0x0101, 7), QByteArray("WRAMPAT"));
        QCOMPARE(at(0x2C53), patched ? 0xA5 : 0x22);
        QCOMPARE(at(0x10053), patched ? 0xC3 : 0x33);
        QCOMPARE(at(0x1FFFF), patched ? 0x3C : 0x44);

        // Unchanged data gives the file back byte for byte, the compressed ones
        // too: the same zlib at the same level, the same run-length coding.
        QString error;
        const auto same = state.encode(state.data, &error);
        QVERIFY2(same, qPrintable(error));
        QVERIFY(*same == file);
    }

    void writesChangesIntoEveryFixture_data() { readsEveryFixture_data(); }
    void writesChangesIntoEveryFixture()
    {
        QFETCH(QByteArray, file);
        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Today, qPrintable(recognised.reason));
        const LayeredState& state = *recognised.state;
        const qsizetype ram = state.core.memories.at(Memory::WorkRam).offset;
        QByteArray data = state.data;
        data[ram + 0x0100] = char(0x5A);  // 7E0100
        data[ram + 0x10053] = char(0xFF); // 7F0053
        QString error;
        const auto written = state.encode(data, &error);
        QVERIFY2(written, qPrintable(error));

        // Unpacked on the test's own, the file differs from before in these two
        // bytes only, where the layout puts them.
        QByteArray expected = unpacked(file);
        QVERIFY(!expected.isEmpty());
        const MemorySpan core = coreSpan(expected);
        QVERIFY(core.offset >= 0);
        const qsizetype at = core.offset + workRamAt(expected.mid(core.offset, core.size));
        expected[at + 0x0100] = char(0x5A);
        expected[at + 0x10053] = char(0xFF);
        QVERIFY(unpacked(*written) == expected);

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
        const QByteArray core = fixture("snes9x-libretro.bin");
        const QByteArray before = rastateHeader + block("RPLY", "replay");
        const QByteArray after = block("ACHV", "achievements!") + block("SCRN", {}) + rastateEnd + "more";
        const QByteArray file = before + block("MEM ", core) + after;

        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Today, qPrintable(recognised.reason));
        QCOMPARE(recognised.state->structure(), QStringLiteral("RASTATE / snes9x state"));
        QVERIFY(recognised.state->data == core);

        QByteArray changed = core;
        changed[recognised.state->core.memories.at(Memory::WorkRam).offset + 0x0100] = char(0x5A);
        QString error;
        const auto written = recognised.state->encode(changed, &error);
        QVERIFY2(written, qPrintable(error));
        QVERIFY(*written == before + block("MEM ", changed) + after);

        // The state's size is not a multiple of 8; one of another size gets its
        // own size and padding.
        for (const QByteArray& other : {core + "abc", core.left(core.size() - 7)}) {
            const auto rewrapped = recognised.state->layers.front()->wrap(other, &error);
            QVERIFY2(rewrapped, qPrintable(error));
            QVERIFY(*rewrapped == before + block("MEM ", other) + after);
        }
    }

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

        struct Cuts {
            const char* form;
            const QByteArray& file;
            const char* reasonPart;
            std::vector<qsizetype> at;
        };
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
        for (const Cuts& c : cuts)
            for (qsizetype at : c.at)
                QTest::addRow("%s cut at %lld", c.form, qlonglong(at)) << c.file.left(at) << c.reasonPart;

        const qsizetype cpuLength = snes9x.indexOf("CPU:000048:") + 4;
        const qsizetype ramBlock = snes9x.indexOf("RAM:131072:");
        const QByteArray mem = block("MEM ", snes9x);
        const auto row = [](const char* name, const QByteArray& file, const char* reasonPart) {
            QTest::newRow(name) << file << QString::fromLatin1(reasonPart);
        };
        row("RZIP chunk length one more", withLe32(rzip, 20, le32At(rzip, 20) + 1), "RZIP chunk 1");
        row("RZIP chunk length one less", withLe32(rzip, 20, le32At(rzip, 20) - 1), "RZIP chunk 1");
        row("RZIP chunk size halved", withLe32(rzip, 8, 65536), "RZIP chunk 1");
        row("RZIP total one less", withLe32(rzip, 12, le32At(rzip, 12) - 1), "RZIP chunk 7");
        row("RZIP total one more", withLe32(rzip, 12, le32At(rzip, 12) + 1), "RZIP chunk 7");
        row("RZIP total of a terabyte", withLe32(rzip, 16, 256), "RZIP");
        row("RZIP version 2", withBytes(rzip, 6, "\x02"), "RZIP version is 2");
        row("RZIP mark damaged", withBytes(rzip, 7, "!"), "RZIP header is damaged");
        row("RZIP with bytes after its chunks", rzip + "x", "RZIP");
        row("RASTATE block longer than the file", withLe32(rastate, 12, 0x7fffffff), "longer than the rest");
        row("RASTATE block length 8 more", withLe32(rastate, 12, le32At(rastate, 12) + 8), "RASTATE");
        row("RASTATE version 2", withBytes(rastate, 7, "\x02"), "RASTATE version is 2");
        row("RASTATE without MEM", rastateHeader + block("ACHV", "x") + rastateEnd, "no RASTATE MEM");
        row("RASTATE with two MEM", rastateHeader + mem + mem + rastateEnd, "two RASTATE MEM");
        row("snes9x block length one more", withBytes(snes9x, cpuLength, "000049"), "snes9x block");
        row("snes9x block length one less", withBytes(snes9x, cpuLength, "000047"), "snes9x block");
        row("snes9x long length past the end", withBytes(snes9x, cpuLength, QByteArray("--\xff\xff\xff\xff", 6)),
            "snes9x block CPU is longer");
        row("snes9x work RAM one byte short", withBytes(snes9x, ramBlock, "RAM:131071:").remove(ramBlock + 11, 1),
            "131071 bytes");
        row("snes9x without work RAM", withBytes(snes9x, ramBlock, "RAX"), "no snes9x work RAM");
        row("snes9x with two work RAMs", snes9x + snes9x.mid(ramBlock, 11 + workRamSize), "two snes9x work RAM");
        row("gzip with a wrong CRC", withLe32(gzip, gzip.size() - 8, ~le32At(gzip, gzip.size() - 8)), "checksum");
        row("bsnes-mercury 1000 bytes longer", mercury + QByteArray(1000, '\0'), "cannot be placed for sure");
        // 8 KiB would be a cartridge RAM size, but what follows it does not fit.
        row("bsnes-mercury 8 KiB longer", mercury + QByteArray(8192, '\0'), "does not look as it should");
        row("bsnes-mercury version 26", withLe32(mercury, 4, 26), "version 26");
        row("bsnes-mercury of another profile", withBytes(mercury, 584, QByteArray("Fast\0\0\0\0\0", 9)),
            "profile \"Fast\"");
        row("bsnes with the accurate PPU", withBytes(bsnes, 537, QByteArray(1, '\0')), "cannot be placed for sure");
        row("bsnes unsynchronized", withBytes(bsnes, 536, QByteArray(1, '\0')), "cannot be placed for sure");
        row("bsnes 1000 bytes longer", withLe32(bsnes + QByteArray(1000, '\0'), 4, bsnes.size() + 1000),
            "cannot be placed for sure");
        row("bsnes size field one more", withLe32(bsnes, 4, bsnes.size() + 1), "size field");
        row("bsnes of another version", withBytes(bsnes, 8, "114.2"), "bsnes 114.2");
        row(".bst length field one more", withLe32(bst, 4, le32At(bst, 4) + 1), ".bst lengths");
        row(".bst unpacked size one more", withLe32(bst, 12, le32At(bst, 12) + 1), ".bst run-length");
        row(".bst unpacked size one less", withLe32(bst, 12, le32At(bst, 12) - 1), ".bst run-length");
    }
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

QTEST_MAIN(SnesFormatsTest)
#include "snes_formats_test.moc"
