// gpSP's states and snes9x2010's, read and written back; the states that Varnolith
// knows by their marks but does not read (snes9x2005, Mesen2, Gearboy, BizHawk)
// refused with their names; and files with no mark of any state left to the
// editors' own positions; RetroArch's compressed chunks rewritten only where
// their data changed.

#include "formats/readers.h"
#include "formats/state.h"
#include "formats/zlib_codec.h"
#include "support/files.h"
#include "support/state_bytes.h"

#include <QDirIterator>
#include <QtTest>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A ZIP archive that stores these files (names and contents) as they are.
QByteArray zip(const QList<std::pair<QByteArray, QByteArray>>& files)
{
    QByteArray local;
    QByteArray directory;
    for (const auto& [name, contents] : files) {
        // CRC-32 (not checked here), sizes, name and extra lengths.
        const QByteArray sizes = le32Bytes(0) + le32Bytes(quint32(contents.size()))
            + le32Bytes(quint32(contents.size())) + le16Bytes(quint16(name.size())) + le16Bytes(0);
        directory += QByteArray("PK\x01\x02", 4) + le16Bytes(20) + le16Bytes(20) + le16Bytes(0) + le16Bytes(0)
            + le32Bytes(0) + sizes + le16Bytes(0) + le16Bytes(0) + le16Bytes(0) + le32Bytes(0)
            + le32Bytes(quint32(local.size())) + name;
        local += QByteArray("PK\x03\x04", 4) + le16Bytes(20) + le16Bytes(0) + le16Bytes(0) + le32Bytes(0) + sizes + name
            + contents;
    }
    return local + directory + QByteArray("PK\x05\x06", 4) + le16Bytes(0) + le16Bytes(0)
        + le16Bytes(quint16(files.size())) + le16Bytes(quint16(files.size())) + le32Bytes(quint32(directory.size()))
        + le32Bytes(quint32(local.size())) + le16Bytes(0);
}

QByteArray gpsp()
{
    return readFixture(QStringLiteral("more/gpsp-gba.state"));
}

// A byte of the console's memory (as far into the memory as `address` says) and
// where it lies in the file, as measured with the emulator that wrote it; and the
// bytes found there, where they are known.
struct Placed {
    quint32 address;
    qsizetype fileOffset;
    QByteArray bytes;
};

} // namespace

Q_DECLARE_METATYPE(Console)
Q_DECLARE_METATYPE(MemorySpan)
Q_DECLARE_METATYPE(QList<Placed>)
Q_DECLARE_METATYPE(std::optional<ClassicFormat>)

class MiscFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void readsAndWritesTheFixtures_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<Console>("console");
        QTest::addColumn<qsizetype>("dataAt");    // where the emulator's data starts in the file
        QTest::addColumn<MemorySpan>("workRam"); // in the emulator's data
        QTest::addColumn<QList<Placed>>("placed");
        QTest::addColumn<MemorySpan>("cartridgeRam"); // size 0: none

        // gpSP: EWRAM 02000000 at 0x8530. 02000224 is Rockman EXE's "Max Attack
        // Slot"; 0203FFFF the last byte, right before the next element.
        const QList<Placed> gpspPlaced{{0x00000, 0x8530, hex("4242")},
                                       {0x00100, 0x8630, hex("a5a4a7a6")},
                                       {0x00224, 0x8530 + 0x224, {}},
                                       {0x3FFFF, 0x4852F, {}}};
        // snes9x2010: 7E0000 at 0x10B89; 7F0053 is Chrono Trigger's "Max Cats".
        const QList<Placed> snes9xPlaced{{0x00100, 0x10C89, hex("115752414d504154")},
                                         {0x02C53, 0x137DC, hex("22")},
                                         {0x10053, 0x20BDC, hex("33")},
                                         {0x1FFFF, 0x30B88, hex("44")}};
        const auto moved = [](QList<Placed> placed, qsizetype by) {
            for (Placed& p : placed)
                p.fileOffset += by;
            return placed;
        };
        const QByteArray snes9x2010 = readFixture(QStringLiteral("more/snes9x2010.state"));
        const MemorySpan ewram{0x8530, 0x40000};
        const MemorySpan snesRam{0x10B89, 0x20000};
        // snes9x2010's save buffer, the block "SRA" (512 KiB) after the work RAM's.
        const MemorySpan sra{0x10B89 + 0x20000 + 11, 0x80000};
        const MemorySpan none{0, 0};
        QTest::newRow("gpSP") << gpsp() << "gpSP state" << Console::GameBoyAdvance << qsizetype(0) << ewram
                              << gpspPlaced << none;
        QTest::newRow("gpSP in RASTATE") << inRastate(gpsp()) << "RASTATE / gpSP state" << Console::GameBoyAdvance
                                         << qsizetype(16) << ewram << moved(gpspPlaced, 16) << none;
        QTest::newRow("snes9x2010") << snes9x2010 << "snes9x state" << Console::SuperNintendo << qsizetype(0)
                                    << snesRam << snes9xPlaced << sra;
        QTest::newRow("snes9x2010 in RASTATE") << inRastate(snes9x2010) << "RASTATE / snes9x state"
                                               << Console::SuperNintendo << qsizetype(16) << snesRam
                                               << moved(snes9xPlaced, 16) << sra;
    }
    void readsAndWritesTheFixtures()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, structure);
        QFETCH(Console, console);
        QFETCH(qsizetype, dataAt);
        QFETCH(MemorySpan, workRam);
        QFETCH(QList<Placed>, placed);
        QFETCH(MemorySpan, cartridgeRam);

        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Today, qPrintable(recognised.reason));
        const LayeredState& state = *recognised.state;
        QCOMPARE(state.structure(), structure);
        QCOMPARE(state.core.console, console);
        std::map<Memory, MemorySpan> memories{{Memory::WorkRam, workRam}};
        if (cartridgeRam.size > 0)
            memories[Memory::CartridgeRam] = cartridgeRam;
        QCOMPARE(state.core.memories, memories);
        QCOMPARE(state.core.cartridgeRamSizeUnknown, cartridgeRam.size > 0);

        // Nothing changed, the file comes back as it was.
        QString error;
        const auto same = state.encode(state.data, &error);
        QVERIFY2(same, qPrintable(error));
        QVERIFY(*same == file);

        // Each byte is where the emulator put it, and a change made through the
        // memory lands there and nowhere else.
        QByteArray data = state.data;
        QByteArray expected = file;
        for (const Placed& p : placed) {
            QCOMPARE(dataAt + workRam.indexOf(p.address), p.fileOffset);
            QCOMPARE(file.mid(p.fileOffset, p.bytes.size()), p.bytes);
            const char changed = char(~file[p.fileOffset]);
            data[workRam.indexOf(p.address)] = changed;
            expected[p.fileOffset] = changed;
        }
        const auto written = state.encode(data, &error);
        QVERIFY2(written, qPrintable(error));
        QVERIFY(*written == expected);
        const Recognition again = recognise(*written);
        QVERIFY(again.kind == Recognition::Kind::Today && again.state->core.memories == state.core.memories);
    }

    // A gpSP state that gpSP would not load, or whose memory cannot be found for
    // sure, is refused with a reason, never taken for a classic file.
    void damagedGpspStatesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");

        const QByteArray state = gpsp();
        const qsizetype version = state.indexOf(QByteArray("\x10info-version\0", 14)) + 14;
        const qsizetype padding = state.indexOf(QByteArray("\x05zpadding\0", 10));
        const qsizetype ewram = state.indexOf(QByteArray("\x05" "ewram\0", 7));
        QVERIFY(version > 14 && padding > 0 && ewram > 0);
        // The document 8 bytes shorter, its padding and its length to match.
        QByteArray shorter = withLe32(state, 0, quint32(state.size() - 8));
        shorter = withLe32(shorter, padding + 10, le32At(shorter, padding + 10) - 8).remove(state.size() - 9, 8);

        QTest::newRow("cut short as the core refused it") << state.left(400714) << "it is cut short";
        QTest::newRow("cut inside its first element") << state.left(18) << "it is cut short";
        QTest::newRow("bytes after the document") << state + QByteArray(8, '\0')
                                                  << "it holds more after its BSON document";
        QTest::newRow("another magic number") << withLe32(state, 16, 0x06BAC0DF) << "its magic number is not gpSP's";
        QTest::newRow("another version")
            << withLe32(state, version, 0x00010005)
            << "it is of gpSP's state version 00010005, and Varnolith knows version 00010004";
        QTest::newRow("another size") << shorter << "it is 425976 bytes long, and gpSP loads only states of 425984 bytes";
        QTest::newRow("no EWRAM") << QByteArray(state).replace(ewram + 1, 5, "ewrax")
                                  << "it holds no memory.ewram element";
        // The walk then finds the next element at EWRAM's last byte, 0x4852F.
        QTest::newRow("EWRAM one byte shorter") << withLe32(state, ewram + 7, 0x3FFFF)
                                                << "its BSON document is damaged at byte 296239";
        QTest::newRow("an element of another kind")
            << QByteArray(state).replace(padding, 1, "\x07")
            << "its element zpadding is of a kind (7) that gpSP does not write";
    }
    void damagedGpspStatesAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const Recognition recognised = recognise(file);
        QVERIFY(recognised.kind == Recognition::Kind::Refused);
        QCOMPARE(recognised.found, QStringLiteral("gpSP state"));
        QCOMPARE(recognised.reason, reason);
    }

    // The states that Varnolith knows but does not read are refused with their
    // names, raw and inside RetroArch's files.
    void knownStatesNotReadAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("reason"); // how it starts

        const QByteArray snes9x2005 = readFixture(QStringLiteral("more/snes9x2005-x86_64.state"));
        const QString snes9x2005Reason = QStringLiteral(
            "it looks like a snes9x2005 state (no header, exactly 562192 bytes); the layout of these states depends "
            "on the machine and the build of snes9x2005 that wrote them");
        QTest::newRow("snes9x2005") << snes9x2005 << "snes9x2005 state" << snes9x2005Reason;
        QTest::newRow("snes9x2005 in RASTATE") << inRastate(snes9x2005) << "RASTATE / snes9x2005 state"
                                               << snes9x2005Reason;

        // "MSS", the emulator's version 2.1.0, the file's version 4, the console.
        const QByteArray mesen2 = "MSS" + le32Bytes(0x00020100) + le32Bytes(4) + le32Bytes(0) + QByteArray(64, '\x5a');
        QTest::newRow("Mesen2") << mesen2 << "Mesen2 state" << "it is a state of Mesen2";

        // Gearboy's libretro core: the state, then its magic number and version.
        const QByteArray gearboyData = QByteArray(1, '\0') + QByteArray(0x10000, '\x42');
        const QByteArray gearboyMark = le32Bytes(0x28011983) + le32Bytes(103);
        QTest::newRow("Gearboy, libretro") << gearboyData + gearboyMark << "Gearboy state"
                                           << "it is a Gearboy state";
        QTest::newRow("Gearboy in RASTATE") << inRastate(gearboyData + gearboyMark) << "RASTATE / Gearboy state"
                                            << "it is a Gearboy state";
        // Its own program: a header of some 200 bytes at the end.
        QTest::newRow("Gearboy, its own program") << gearboyData + gearboyMark + QByteArray(192, '\x01')
                                                  << "Gearboy state" << "it is a Gearboy state";

        const QList<std::pair<QByteArray, QByteArray>> bizHawk{{"BizState 1.0", "1"},
                                                               {"BizVersion.txt", "Version 2.9.1"},
                                                               {"Core.bin", QByteArray(4096, '\x42')},
                                                               {"Framebuffer.bmp", QByteArray(64, '\0')}};
        QTest::newRow("BizHawk") << zip(bizHawk) << "BizHawk state" << "it is a BizHawk state";
        QTest::newRow("BizHawk, its version entry only") << zip({{"Core.bin", "x"}, {"BizVersion.txt", "2.9"}})
                                                         << "BizHawk state" << "it is a BizHawk state";
        // Other archives, as before: no name to give them but the archive's.
        QTest::newRow("bsnes's archive of states")
            << zip({{"Quick/Slot 1.bst", QByteArray(64, '\x42')}}) << QString()
            << "it is a ZIP archive of bsnes states; take the .bst file";
        QTest::newRow("another ZIP archive") << zip({{"game.state", gearboyData}}) << QString()
                                             << "it is a ZIP archive; take the state file";
        QTest::newRow("a ZIP archive of no directory") << zip(bizHawk).left(100) << QString()
                                                       << "it is a ZIP archive; take the state file";
    }
    void knownStatesNotReadAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, found);
        QFETCH(QString, reason);
        const Recognition recognised = recognise(file);
        QVERIFY(recognised.kind == Recognition::Kind::Refused);
        QCOMPARE(recognised.found, found);
        QVERIFY2(recognised.reason.startsWith(reason), qPrintable(recognised.reason));
    }

    // A file with no mark of a state, or marks that fall short of one, is left to
    // the editors' own positions: their own files and plain memory images.
    void filesWithNoMarkAreClassic_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<ClassicFormat>>("classic");

        const QByteArray zsnes("ZSNES Save State File V0.6\x1a", 27);
        QTest::newRow("a ZSNES state of snes9x2005's size")
            << zsnes + QByteArray(562192 - zsnes.size(), '\0') << std::optional(ClassicFormat::Zsnes);
        QTest::newRow("a byte short of snes9x2005's size") << QByteArray(562191, '\0') << std::optional<ClassicFormat>();
        QTest::newRow("a byte over snes9x2005's size") << QByteArray(562193, '\0') << std::optional<ClassicFormat>();
        QTest::newRow("an editor's own file") << QByteArray(140000, '\0') << std::optional<ClassicFormat>();
        QTest::newRow("\"MSS\" and no version")
            << "MSS" + le32Bytes(0xFFFFFFFF) + le32Bytes(0xFFFFFFFF) + QByteArray(100, '\0')
            << std::optional<ClassicFormat>();
        QTest::newRow("\"MSS\", cut short") << QByteArray("MSS\0\0\2\0\4\0", 9) << std::optional<ClassicFormat>();
        QTest::newRow("Gearboy's number and no version")
            << QByteArray(1000, '\0') + le32Bytes(0x28011983) + le32Bytes(0x12345678) << std::optional<ClassicFormat>();
        QTest::newRow("Gearboy's number far from the end")
            << le32Bytes(0x28011983) + le32Bytes(103) + QByteArray(1000, '\0') << std::optional<ClassicFormat>();
        QTest::newRow("gpSP's numbers, not as its first element")
            << le32Bytes(100) + QByteArray("\x10info-version\0", 14) + le32Bytes(0x06BAC0DE) + QByteArray(78, '\0')
            << std::optional<ClassicFormat>();
    }
    void filesWithNoMarkAreClassic()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<ClassicFormat>, classic);
        const Recognition recognised = recognise(file);
        QVERIFY2(recognised.kind == Recognition::Kind::Classic, qPrintable(recognised.reason));
        QCOMPARE(recognised.classic, classic);
    }

    // No fixture of another kind is claimed by the readers of this file: each
    // one is read, refused or left classic as its own kind says.
    // An RZIP file keeps every chunk whose data did not change byte for byte as
    // it was read, even where this zlib would pack it otherwise (here: chunks
    // packed at level 9, which a Save does not use); a changed chunk is packed
    // anew, and data of another length makes every chunk anew. Each reads back.
    // The quick packer makes one zlib stream that zlib itself unpacks to the
    // input, whatever its size.
    void quickStreamsUnpackWithZlib()
    {
        for (const bool mostlyRuns : {false, true})
            for (const qsizetype size : {0, 1000, 0x20000, 0x100007}) {
                QByteArray input(size, Qt::Uninitialized);
                for (qsizetype i = 0; i < size; ++i)
                    input[i] = mostlyRuns ? char(i % 4099 == 0 ? i >> 12 : 0)
                                          : char((i % 251) * (i / 4099) + (i % 7 == 0 ? i >> 8 : 0));
                QVERIFY2(zlibUnpacked(zlib::quickDeflate(input, mostlyRuns)) == input,
                         qPrintable(QStringLiteral("%1 %2").arg(size).arg(mostlyRuns)));
            }
    }

    void rzipChunksAreRewrittenOnlyWhereTheyChanged()
    {
        constexpr qsizetype chunkSize = 0x20000;
        QByteArray inner(3 * chunkSize - 1000, Qt::Uninitialized);
        for (qsizetype i = 0; i < inner.size(); ++i)
            inner[i] = char((i * 7 + i / 300) & 0xFF);
        QByteArray file = QByteArray("#RZIPv\x01#", 8) + le32Bytes(quint32(chunkSize)) + le32Bytes(quint32(inner.size()))
            + le32Bytes(0);
        std::vector<QByteArray> chunks;
        for (qsizetype at = 0; at < inner.size(); at += chunkSize) {
            const QByteArray packed = zlib::deflate(QByteArrayView(inner).sliced(at, std::min(chunkSize, inner.size() - at)), 9, zlib::Wrapping::Zlib);
            chunks.push_back(le32Bytes(quint32(packed.size())) + packed);
            file += chunks.back();
        }
        QString error;
        const std::optional<Peeled> peeled = formats::readRzip(file, &error);
        QVERIFY2(peeled, qPrintable(error));
        QVERIFY(peeled->inner == inner);

        const auto rewritten = [&](const QByteArray& data) {
            const std::optional<QByteArray> wrapped = peeled->layer->wrap(data, &error);
            if (!wrapped)
                qFatal("%s", qPrintable(error));
            const std::optional<Peeled> again = formats::readRzip(*wrapped, &error);
            if (!again || again->inner != data)
                qFatal("the rewritten file does not read back");
            return *wrapped;
        };
        QVERIFY(rewritten(inner) == file);

        QByteArray changed = inner;
        changed[chunkSize + 5] = char(~changed[chunkSize + 5]);
        const QByteArray one = rewritten(changed);
        QVERIFY(one.startsWith(file.left(20) + chunks[0]));
        QVERIFY(one.endsWith(chunks[2]));
        QVERIFY(!one.contains(chunks[1]));

        const QByteArray longer = rewritten(inner + "more");
        for (const QByteArray& chunk : chunks)
            QVERIFY(!longer.contains(chunk));
    }

    void noOtherFixtureIsTakenForTheseFormats()
    {
        const QString folder = QFINDTESTDATA("../fixtures");
        QVERIFY(!folder.isEmpty());
        const QStringList ours{QStringLiteral("gpSP state"), QStringLiteral("Mesen2 state"),
                               QStringLiteral("Gearboy state"), QStringLiteral("snes9x2005 state"),
                               QStringLiteral("BizHawk state")};
        QStringList claimedByOurs;
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            const Recognition recognised = recognise(contentsOf(path));
            const QString claimed = recognised.kind == Recognition::Kind::Today ? recognised.state->core.format
                                                                                 : recognised.found;
            const bool byOurs = std::any_of(ours.begin(), ours.end(), [&](const QString& format) {
                return claimed.endsWith(format);
            }) || recognised.reason.contains(QLatin1String("bsnes states"));
            if (byOurs)
                claimedByOurs << QDir(folder).relativeFilePath(path);
        }
        claimedByOurs.sort();
        QCOMPARE(claimedByOurs, (QStringList{"more/gpsp-gba.state", "more/snes9x2005-x86_64.state"}));
    }
};

QTEST_GUILESS_MAIN(MiscFormatsTest)
#include "misc_formats_test.moc"
