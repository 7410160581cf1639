// Nintendo states of FCEUmm, Mesen and Mednafen's boards with battery RAM: real
// files of the emulators, raw and in RetroArch's files, are recognised, placed,
// and written back byte for byte; damaged ones are refused with a reason; files
// of other kinds are left to their own readers.
//
// The offsets expected here are those of tests/fixtures/more/MANIFEST.md and
// MANIFEST-nes.md, measured in the states the emulators wrote.

#include "formats/readers.h"
#include "formats/state.h"
#include "support/files.h"
#include "support/independent_state.h"
#include "support/peeks.h"
#include "support/state_bytes.h"

#include <QtTest>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// `bytes` with `inserted` put in at `at`, and each LE32 length at `lengths` (the
// lengths of what holds that place) grown by as much.
QByteArray withInserted(QByteArray bytes, qsizetype at, const QByteArray& inserted,
                        std::initializer_list<qsizetype> lengths)
{
    for (qsizetype length : lengths)
        bytes = withLe32(bytes, length, le32At(bytes, length) + quint32(inserted.size()));
    return bytes.insert(at, inserted);
}

// The files of the tests by name: a fixture of tests/fixtures/more, or the
// emulator's data in one of them (read on the test's own) as RetroArch 1.14 keeps
// it ("… in RASTATE", "… in RZIP": RZIP around RASTATE).
QByteArray file(const QString& name)
{
    if (name.endsWith(" in RASTATE"))
        return inRastate(coreData(file(name.chopped(11))));
    if (name.endsWith(" in RZIP"))
        return inRzip(inRastate(coreData(file(name.chopped(8)))));
    // The libretro core pads its states with zero bytes; Mesen loads them without.
    if (name == "mesen-nes.state without padding")
        return file("mesen-nes.state").left(0x4892);
    return readFixture(QStringLiteral("more/") + name);
}

// The same file made again around other core data: what a Save must write
// (RZIP aside, whose chunks a Save packs as it packs them).
QByteArray fileAround(const QString& name, const QByteArray& data)
{
    if (name.endsWith(" in RASTATE"))
        return inRastate(data);
    return data;
}

// The three emulators' real states and how each is recognised.
struct Fixture {
    const char* name;
    const char* format;
    const char* memories;
    Peeks peeks; // the manifest's bytes
};

const std::vector<Fixture>& fixtures()
{
    static const std::vector<Fixture> all{
        {"fceumm-nes.state", "FCEUmm state", "work RAM 0x800 at 0x5d, cartridge RAM 0x2000 at 0x15ae",
         {work(0, 0x5D, "56 41 52 4e"), work(0x300, 0x35D, "a5 a4 a7 a6"), work(0x400, 0x45D, "42 42"),
          cartridge(0, 0x15AE, "37 37")}},
        {"mesen-nes.state", "Mesen state", "work RAM 0x800 at 0x6c4, cartridge RAM 0x2000 at 0x1172",
         {work(0, 0x6C4, "56 41 52 4e"), work(0x300, 0x9C4, "a5 a4 a7 a6"), work(0x400, 0xAC4, "42 42"),
          cartridge(0, 0x1172, "37 37")}},
        {"mesen-nes.state without padding", "Mesen state",
         "work RAM 0x800 at 0x6c4, cartridge RAM 0x2000 at 0x1172",
         {work(0x400, 0xAC4, "42 42"), cartridge(0, 0x1172, "37 37")}},
        {"mesen-nes-mmc1.state", "Mesen state", "work RAM 0x800 at 0x6c4, cartridge RAM 0x2000 at 0x1172",
         {work(0, 0x6C4, "56 41 52 4e"), work(0x400, 0xAC4, "42 42"), cartridge(0, 0x1172, "37 37")}},
        {"mednafen-nes-mmc1.mca", "Mednafen state", "work RAM 0x800 at 0x182, cartridge RAM 0x2000 at 0x17c7",
         {work(0, 0x182, "56 41 52 4e"), work(0x400, 0x582, "42 42"), cartridge(0, 0x17C7, "37 37")}},
    };
    return all;
}

// How the user is told what was recognised, and the layers' names.
QString descriptionOf(const QString& name, const QString& format)
{
    if (name.endsWith(" in RASTATE"))
        return format + " in a RetroArch file";
    if (name.endsWith(" in RZIP"))
        return format + " in a RetroArch file, compressed";
    return name.endsWith(".mca") ? format + ", compressed" : format;
}

QString structureOf(const QString& name, const QString& format)
{
    if (name.endsWith(" in RASTATE"))
        return "RASTATE / " + format;
    if (name.endsWith(" in RZIP"))
        return "RZIP / RASTATE / " + format;
    return name.endsWith(".mca") ? "gzip / " + format : format;
}

std::shared_ptr<const LayeredState> today(const QByteArray& bytes)
{
    const Recognition found = recognise(bytes);
    if (found.kind != Recognition::Kind::Today)
        qWarning("not read: %s: %s", qPrintable(found.found), qPrintable(found.reason));
    return found.state;
}

// FCEUmm's state with an entry added at the end of its CPU chunk (chunk 1, at 16).
QByteArray fceummWithCpuEntry(const char* tag, const QByteArray& data)
{
    const QByteArray fceumm = file("fceumm-nes.state");
    const QByteArray entry = QByteArray(tag, 4) + le32Bytes(quint32(data.size())) + data;
    return withInserted(fceumm, 16 + 5 + le32At(fceumm, 17), entry, {4, 17});
}

// Where the mapper snapshot's fields shared by every board are in mesen-nes.state:
// the block's length and count, and its work RAM and save RAM arrays' counts.
constexpr qsizetype mesenBoard = 0x114D, mesenFieldsLength = 0x115A, mesenFieldsCount = 0x115E;
constexpr qsizetype mesenWorkRamCount = 0x116A, mesenSaveRamCount = 0x116E;

QByteArray mesenWithBoardBytes(qsizetype at, const QByteArray& inserted)
{
    return withInserted(file("mesen-nes.state"), at, inserted, {mesenBoard, mesenFieldsLength, mesenFieldsCount});
}

} // namespace

Q_DECLARE_METATYPE(varnolith::Memory)

class NesFormatsTest : public QObject {
    Q_OBJECT
private slots:
    // Every fixture, raw and in RetroArch's two files.
    void recognisesEveryFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fixture");
        for (int i = 0; i < int(fixtures().size()); ++i)
            for (const char* around : {"", " in RASTATE", " in RZIP"}) {
                const QString name = QString::fromLatin1(fixtures()[i].name) + around;
                QTest::newRow(qPrintable(name)) << name << i;
            }
    }
    void recognisesEveryFile()
    {
        QFETCH(QString, name);
        QFETCH(int, fixture);
        const Fixture& expected = fixtures()[fixture];
        const auto state = today(file(name));
        QVERIFY(state);
        QCOMPARE(state->core.console, Console::Nintendo);
        QCOMPARE(state->structure(), structureOf(name, expected.format));
        QCOMPARE(state->description(), descriptionOf(name, expected.format));
        QCOMPARE(memoriesText(state->core.memories), QString(expected.memories));
        for (const Peek& peek : expected.peeks) {
            QCOMPARE(state->core.memories.at(peek.memory).indexOf(peek.offset), peek.at);
            QCOMPARE(state->data.mid(peek.at, peek.bytes.size()).toHex(' '), peek.bytes.toHex(' '));
        }
    }

    // A Load and a Save with nothing changed leave the file as it was, the gzip
    // and RZIP ones too.
    void unchangedDataGivesTheSameFile_data() { recognisesEveryFile_data(); }
    void unchangedDataGivesTheSameFile()
    {
        QFETCH(QString, name);
        const QByteArray bytes = file(name);
        const auto state = today(bytes);
        QVERIFY(state);
        QString error;
        const auto encoded = state->encode(state->data, &error);
        QVERIFY2(encoded, qPrintable(error));
        QVERIFY2(*encoded == bytes, qPrintable(firstDifference(*encoded, bytes)));
    }

    // The editors' options through the Nesticle table's memory map: MegaMan 1's
    // "All Weapons" at position 8193 + 0x5D is $005D (work RAM + 0x5D, value FF);
    // Final Fantasy 1's "999999 Gold" at positions 29-31 is $601C-$601E (cartridge
    // RAM + 0x1C, 3F 42 0F). Each lands at the manifest's offset plus that much,
    // and the file is as it was everywhere else.
    void optionsLandAtTheirBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Memory>("memory");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<qsizetype>("at");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray allWeapons("\xff"), gold("\x3f\x42\x0f");
        struct Case {
            const char* file;
            qsizetype workRam;
            qsizetype cartridgeRam;
        };
        const Case cases[] = {
            {"fceumm-nes.state", 0x5D, 0x15AE},
            {"mesen-nes.state", 0x6C4, 0x1172},
            {"mesen-nes-mmc1.state", 0x6C4, 0x1172},
            {"mednafen-nes-mmc1.mca", 0x182, 0x17C7},
        };
        for (const Case& c : cases)
            for (const char* around : {"", " in RASTATE", " in RZIP"}) {
                const QString name = QString::fromLatin1(c.file) + around;
                QTest::addRow("%s: MegaMan 1 All Weapons", qPrintable(name))
                    << name << Memory::WorkRam << quint32(0x5D) << c.workRam + 0x5D << allWeapons;
                QTest::addRow("%s: Final Fantasy 1 999999 Gold", qPrintable(name))
                    << name << Memory::CartridgeRam << quint32(0x1C) << c.cartridgeRam + 0x1C << gold;
            }
    }
    void optionsLandAtTheirBytes()
    {
        QFETCH(QString, name);
        QFETCH(Memory, memory);
        QFETCH(quint32, offset);
        QFETCH(qsizetype, at);
        QFETCH(QByteArray, bytes);
        const QByteArray before = file(name);
        const auto state = today(before);
        QVERIFY(state);
        QByteArray data = state->data;
        const MemorySpan span = state->core.memories.at(memory);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            data[span.indexOf(offset + quint32(i))] = bytes[i];
        QString error;
        const auto after = state->encode(data, &error);
        QVERIFY2(after, qPrintable(error));

        // Read on the test's own: the core data differs in these bytes only, at
        // the manifest's offset; RetroArch's layers keep what they held (RZIP
        // chunks repacked as Varnolith packs them), and the gzip member keeps its
        // header.
        const QByteArray expected = withBytes(coreData(before), at, bytes);
        const QByteArray written = coreData(*after);
        QVERIFY2(written == expected, qPrintable(firstDifference(written, expected)));
        if (name.endsWith(".mca"))
            QCOMPARE(after->left(10).toHex(), before.left(10).toHex());
        else if (name.endsWith(" in RZIP"))
            QCOMPARE(unwrapState(*after)->layers, unwrapState(before)->layers);
        else
            QVERIFY(*after == fileAround(name, expected));
        const auto again = today(*after);
        QVERIFY(again);
        QCOMPARE(memoriesText(again->core.memories), memoriesText(state->core.memories));
    }

    // A board whose RAM at $6000-$7FFF cannot be placed for sure keeps its state
    // readable for the console's RAM, without cartridge RAM.
    void cartridgeRamOnlyWhereItIsSure_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("memories");
        const QByteArray mesen = file("mesen-nes.state");
        const QByteArray saveRam = mesen.mid(mesenSaveRamCount + 4, 0x2000);
        const char* const mesenRamOnly = "work RAM 0x800 at 0x6c4";

        // Without a battery the RAM is the board's work RAM array, in front of
        // its (empty) save RAM array: the same bytes, the counts swapped.
        QTest::newRow("Mesen board without battery")
            << withBytes(mesen, mesenWorkRamCount, le32Bytes(0x2000) + saveRam + le32Bytes(0))
            << "work RAM 0x800 at 0x6c4, cartridge RAM 0x2000 at 0x116e";
        QTest::newRow("Mesen board with work RAM and save RAM")
            << withBytes(mesenWithBoardBytes(mesenWorkRamCount + 4, QByteArray(0x2000, '\0')), mesenWorkRamCount,
                         le32Bytes(0x2000))
            << mesenRamOnly;
        QTest::newRow("Mesen board with 16 KiB of save RAM")
            << withBytes(mesenWithBoardBytes(mesenSaveRamCount + 4, QByteArray(0x2000, '\0')), mesenSaveRamCount,
                         le32Bytes(0x4000))
            << mesenRamOnly;
        QTest::newRow("Mesen board of 3 nametables with the RAM of 2")
            << withBytes(mesen, mesenBoard + 12, "\x03") << mesenRamOnly;
        QTest::newRow("Mesen board with more shared fields than every board has")
            << mesenWithBoardBytes(0x488E, le32Bytes(0)) << mesenRamOnly;
        QTest::newRow("Mesen board whose own fields come first")
            << withInserted(mesen, mesenBoard + 4, QByteArray::fromHex("0400000004000000 01020304"), {mesenBoard})
            << mesenRamOnly;

        const QByteArray mednafen = coreData(file("mednafen-nes-mmc1.mca"));
        const qsizetype mapr = 0x179a, wram = 0x17c7;
        QTest::newRow("Mednafen board with 16 KiB of WRAM")
            << withInserted(mednafen, wram, QByteArray(0x2000, '\0'), {20, mapr + 32, wram - 4})
            << "work RAM 0x800 at 0x182";

        QTest::newRow("FCEUmm board without WRAM")
            << withBytes(file("fceumm-nes.state"), 0x15AE - 8, "WRAX") << "work RAM 0x800 at 0x5d";
    }
    void cartridgeRamOnlyWhereItIsSure()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, memories);
        const auto state = today(bytes);
        QVERIFY(state);
        QCOMPARE(memoriesText(state->core.memories), memories);
        QString error;
        const auto encoded = state->encode(state->data, &error);
        QVERIFY2(encoded && *encoded == bytes, qPrintable(error));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // a part of it

        const QByteArray fceumm = file("fceumm-nes.state");
        const QByteArray mesen = file("mesen-nes.state");
        const QByteArray mednafen = coreData(file("mednafen-nes-mmc1.mca"));
        // Where each file's data ends: Mesen's zero padding may be cut off.
        const std::pair<const char*, QByteArray> wholes[] = {
            {"FCEUmm", fceumm}, {"Mesen", mesen.left(0x4892)}, {"Mednafen", mednafen}};
        for (const auto& [name, whole] : wholes)
            for (qsizetype size : {qsizetype(10), qsizetype(48), whole.size() / 4, whole.size() / 2, whole.size() - 1})
                QTest::addRow("%s cut to %lld bytes", name, qlonglong(size)) << whole.left(size) << "cut short";
        QTest::newRow("Mednafen gzip cut short") << file("mednafen-nes-mmc1.mca").chopped(9) << "gzip";
        QTest::newRow("FCEUmm in RZIP cut short") << file("fceumm-nes.state in RZIP").chopped(1) << "RZIP";

        QTest::newRow("FCEUmm body longer than the file") << withLe32(fceumm, 4, 13743) << "cut short";
        QTest::newRow("FCEUmm body shorter than the file") << withLe32(fceumm, 4, 13741) << "more after";
        QTest::newRow("FCEUmm chunk longer than the body") << withLe32(fceumm, 0x15A2, 0x2019) << "chunk 16";
        QTest::newRow("FCEUmm RAM entry longer than its chunk") << withLe32(fceumm, 0x59, 0x849) << "CPU/RAM";
        QTest::newRow("FCEUmm without a RAM entry") << withBytes(fceumm, 0x55, "RAX") << "no CPU/RAM";
        // The emulator loads only a RAM entry of its own size, and where there are
        // two, the last: neither can be written for sure.
        QTest::newRow("FCEUmm RAM entry of another size")
            << withBytes(fceummWithCpuEntry("RAM\0", QByteArray(0x10, '\0')), 0x55, "RAX") << "unexpected size";
        QTest::newRow("FCEUmm two RAM entries") << fceummWithCpuEntry("RAM\0", QByteArray(0x800, '\0'))
                                                << "CPU/RAM entry appears twice";
        QTest::newRow("FCEUmm two WRAM entries")
            << withInserted(fceumm, fceumm.size(), "WRAM" + le32Bytes(4) + "abcd", {4, 0x15A2})
            << "board/WRAM entry appears twice";
        QTest::newRow("FCE Ultra's old FCS form") << withBytes(fceumm, 3, "\x62") << "old FCEUX or FCE Ultra";

        QTest::newRow("Mesen format version 12") << withLe32(mesen, 7, 12) << "version is 12";
        QTest::newRow("Mesen format version 14") << withLe32(mesen, 7, 14) << "version is 14";
        QTest::newRow("Mesen hash damaged") << withBytes(mesen, 20, "#") << "header is damaged";
        // Mesen's own program puts a compressed screenshot after the hash.
        const QByteArray screenshot = zlibPacked(QByteArray(256 * 240 * 4, '\x10'), 6);
        QTest::newRow("Mesen state of its own program")
            << mesen.left(54) + le32Bytes(256 * 240 * 4) + le32Bytes(quint32(screenshot.size())) + screenshot
                + mesen.mid(54)
            << "screenshot";
        QTest::newRow("Mesen memory manager snapshot of another size")
            << withInserted(mesen, 0xEC4, QByteArray(8, '\0'), {0x6B4}) << "memory manager";
        QTest::newRow("Mesen RAM array of 0x7FF") << withLe32(mesen, 0x6C0, 0x7FF) << "memory manager";
        QTest::newRow("Mesen board snapshot longer than the file")
            << withLe32(mesen, mesenBoard, 0x10000) << "board snapshot is cut short";
        QTest::newRow("Mesen more after its state") << withBytes(mesen, 0x5000, "\x01") << "more after";

        QTest::newRow("Mednafen MAPR section longer")
            << withLe32(mednafen, 0x179a + 32, 0x2048) << "MAPR section is cut short";
        QTest::newRow("Mednafen two MAPR/WRAM entries")
            << withInserted(mednafen, 0x37c7, "\x04WRAM" + le32Bytes(4) + "abcd", {20, 0x179a + 32})
            << "MAPR/WRAM entry appears twice";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Refused,
                 qPrintable(found.state ? found.state->structure() : QStringLiteral("classic")));
        QVERIFY2(found.reason.contains(reason), qPrintable(found.reason));
    }

    // The Nintendo readers claim no file of another emulator, and no file without
    // a mark of theirs.
    void otherFilesAreNotClaimed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const char* name :
             {"more/blastem-native-color.state", "more/gambatte-2026-gb.state", "more/gpgx-md.state",
              "more/gpsp-gba.state", "more/mgba-gb.state", "more/mgba-gbc.state", "more/picodrive-md.state",
              "more/retroarch-1.14-gpgx-md.state", "more/retroarch-1.14-sameboy-gb.state", "more/sameboy-gb.state",
              "more/sameboy-gbc.state", "more/snes9x2005-x86_64.state", "more/snes9x2010.state",
              "more/vbam-gb.state", "more/vbam-gba.state", "more/vbam-gbc.state", "more/mednafen-nes-mmc1.mca",
              "other/blastem-color.gst", "other/fceux-lua-slot.fc1", "other/fceux-zlib.fc0",
              "other/gambatte-libretro-cgb.state", "other/gambatte-libretro-dmg.state", "other/mednafen-gb.mca",
              "other/mednafen-gba.mca", "other/mednafen-gbc.mca", "other/mednafen-md.mca", "other/mednafen-nes.mca",
              "other/mgba-libretro-gba.state", "other/nestopia-libretro-nes.state"}) {
            const QByteArray bytes = readFixture(QString::fromLatin1(name));
            QTest::newRow(name) << bytes;
            QTest::addRow("%s inside", name) << coreData(bytes);
        }
        const QByteArray noise = noiseBytes(0x9000);
        QTest::newRow("noise") << noise;
        QTest::newRow("noise after FCS") << withBytes(noise, 0, "FCSY");
        QTest::newRow("noise after MS") << withBytes(noise, 0, "MSS");
    }
    void otherFilesAreNotClaimed()
    {
        QFETCH(QByteArray, bytes);
        for (const CoreReader reader : {formats::readFceumm, formats::readMesen}) {
            QString error;
            QVERIFY(!reader(bytes, &error));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }
};

QTEST_GUILESS_MAIN(NesFormatsTest)
#include "nes_formats_test.moc"
