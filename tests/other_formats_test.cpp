// Nintendo, Game Boy, Game Boy Advance and Genesis states of today's emulators:
// real files of Nestopia, FCEUX, Gambatte, mGBA and Mednafen (and files made here
// from them as the emulators' sources describe) are recognised, placed, and written
// back byte for byte; damaged ones are refused with a reason.

#include "formats/state.h"
#include "support/harness.h"
#include "support/independent_state.h"
#include "support/peeks.h"
#include "support/state_bytes.h"

#include <QtTest>
#include <zlib.h>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The length of the mGBA state itself; the fixture holds more after it, namely the extra data
// blocks, among them the cartridge RAM at 0x61030. Cutting a file to this length drops them.
constexpr qsizetype mgbaStateSize = 0x61000;

// A fixture of this folder under tests/fixtures.
QByteArray fixture(const QString& name)
{
    return readFixture(QStringLiteral("other/") + name);
}

quint32 crcOf(const QByteArray& bytes)
{
    // The PNG chunk checksum: zlib's crc32, started from 0, over the whole array.
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    // A PNG chunk is the big-endian length of its data alone, then the type, the data, and a CRC
    // over type and data but not the length. For IEND with no data that makes 12 bytes.
    return be32Bytes(quint32(data.size())) + type + data + be32Bytes(crcOf(type + data));
}

// The length is given so all eight signature bytes are taken as they stand.
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// An mGBA slot picture as mGBA's sources make it: a picture (here one grey pixel),
// then the chunk gbAs with the state packed by compress(), then the end.
QByteArray mgbaPicture(const QByteArray& state)
{
    // IHDR holds 13 bytes: width 1, height 1, depth 8, colour type 0, then three zero methods.
    // Signature and IHDR come to 8 + 12 + 13 = 33 bytes. IDAT and gbAs are packed at level 6, so a
    // round trip must repack at that level to match.
    return pngSignature + pngChunk("IHDR", QByteArray::fromHex("00000001 00000001 08 00 00 00 00"))
        + pngChunk("IDAT", zlibPacked(QByteArray(2, '\x80'), 6)) + pngChunk("gbAs", zlibPacked(state, 6))
        + pngChunk("IEND", {});
}

// A Mednafen slot state: its header says how large a preview picture follows it.
QByteArray withPreview(QByteArray state, quint32 width, quint32 height)
{
    // The preview takes three bytes per pixel, each 0x5a; at 4 by 3 that is 36 bytes, the shift
    // seen in the rows that use this file. It goes in at byte 32, right after the 32-byte header.
    const QByteArray preview(qsizetype(3 * width * height), '\x5a');
    state.insert(32, preview);
    // The length field at 20 grows by the preview's size so that it still covers the whole state.
    // The width goes at 24 and the height at 28, little-endian.
    state = withLe32(state, 20, le32At(state, 20) + quint32(preview.size()));
    return withLe32(withLe32(state, 24, width), 28, height);
}

// The files of the tests: the fixtures by name, and those the test makes from them.
QByteArray file(const QString& name)
{
    if (name == "mGBA slot picture")
        return mgbaPicture(fixture("mgba-libretro-gba.state").left(mgbaStateSize));
    if (name == "Mednafen slot with preview")
        return withPreview(decodeState(fixture("mednafen-gb.mca"))->data, 4, 3);
    if (name == "FCEUX at level 9") {
        const QByteArray fceux = fixture("fceux-zlib.fc0");
        // The first 16 bytes are the header; the body after them is repacked at level 9 instead of
        // the fixture's level 6.
        const QByteArray packed = zlibPacked(decodeState(fceux)->data.mid(16), 9);
        // The header field at 12 is set to the new packed size, so the header matches the new
        // body.
        return withLe32(fceux.left(16), 12, quint32(packed.size())) + packed;
    }
    return fixture(name);
}

} // namespace

// These declarations let the enums be held in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(varnolith::Console)
Q_DECLARE_METATYPE(varnolith::Memory)

class OtherFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void recognisesEveryFile_data()
    {
        QTest::addColumn<Console>("console");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("memories");
        QTest::addColumn<Peeks>("peeks");
        // Each row is named by a fixture or by a name that file() builds. The test fetches the
        // bytes through QTest::currentDataTag(), so the row name is the file name.
        const auto row = [](const char* name, Console console, const char* structure, const char* description,
                            const char* memories, Peeks peeks) {
            QTest::newRow(name) << console << QString(structure) << QString(description) << QString(memories)
                                << peeks;
        };
        const Console nes = Console::Nintendo, gb = Console::GameBoy, gba = Console::GameBoyAdvance;
        // A peek names a memory, an offset in it, the position expected in the decoded data, and
        // the bytes found there. Nestopia's work RAM starts at 0x38, so work offset 0x300 lands at
        // 0x338.
        row("nestopia-libretro-nes.state", nes, "Nestopia state", "Nestopia state",
            "work RAM 0x800, cartridge RAM 0x2000",
            {work(0x0000, 0x38, "56 41 52 4e"), work(0x300, 0x338, "a5 a4 a7 a6"), work(0x400, 0x438, "42 42"),
             cartridge(0, 0x1317, "37 37")});
        row("fceux-lua-slot.fc1", nes, "FCEUX / FCEUX state", "FCEUX state", "work RAM 0x800, cartridge RAM 0x2000",
            {work(0x400, 0x45d, "42 42 39"), cartridge(0, 0x115c0, "37")});
        row("fceux-zlib.fc0", nes, "FCEUX / FCEUX state", "FCEUX state, compressed",
            "work RAM 0x800, cartridge RAM 0x2000", {work(0x400, 0x45d, "42 42 3d")});
        row("FCEUX at level 9", nes, "FCEUX / FCEUX state", "FCEUX state, compressed",
            "work RAM 0x800, cartridge RAM 0x2000", {work(0x400, 0x45d, "42 42 3d")});
        row("gambatte-libretro-dmg.state", gb, "Gambatte state", "Gambatte state",
            "work RAM 0x2000, cartridge RAM 0x2000",
            {work(0, 0x6802, "42 42"), work(0x100, 0x6902, "5a 5b 58 59"), work(0x1000, 0x7802, "b1 b1"),
             cartridge(0, 0x72d, "29 29")});
        row("gambatte-libretro-cgb.state", gb, "Gambatte state", "Gambatte state",
            "work RAM 0x8000, cartridge RAM 0x2000",
            {work(0, 0x6802, "42 42"), work(0x1000, 0x7802, "b1 b1"), work(0x2000, 0x8802, "b2 00")});
        // The save data of a game whose kind of save memory mGBA has not seen yet: its
        // buffer of 128 KiB, erased (extra data tag 2, listed at 0x61000).
        row("mgba-libretro-gba.state", gba, "mGBA state", "mGBA state", "work RAM 0x40000, cartridge RAM 0x20000",
            {work(0, 0x21000, "42 42"), work(0x100, 0x21100, "a5 a4 a7 a6"), cartridge(0, 0x61030, "ff ff ff ff")});
        row("mGBA slot picture", gba, "PNG / mGBA state", "mGBA state, compressed", "work RAM 0x40000",
            {work(0, 0x21000, "42 42"), work(0x100, 0x21100, "a5 a4 a7 a6")});
        row("mednafen-nes.mca", nes, "gzip / Mednafen state", "Mednafen state, compressed", "work RAM 0x800",
            {work(0x400, 0x582, "42 42")});
        row("mednafen-gb.mca", gb, "gzip / Mednafen state", "Mednafen state, compressed",
            "work RAM 0x2000, cartridge RAM 0x2000", {work(0, 0x4ae7, "42 42"), cartridge(0, 0xad5, "29 29")});
        row("mednafen-gbc.mca", gb, "gzip / Mednafen state", "Mednafen state, compressed",
            "work RAM 0x8000, cartridge RAM 0x2000", {work(0x1000, 0x7ae7, "b1 b1"), work(0x2000, 0x8ae7, "b2 00")});
        // Every position is 36 bytes later than in mednafen-gb.mca, the size of the inserted
        // preview.
        row("Mednafen slot with preview", gb, "Mednafen state", "Mednafen state",
            "work RAM 0x2000, cartridge RAM 0x2000",
            {work(0, 0x4ae7 + 36, "42 42"), cartridge(0, 0xad5 + 36, "29 29")});
        row("mednafen-gba.mca", gba, "gzip / Mednafen state", "Mednafen state, compressed", "work RAM 0x40000",
            {work(0, 0x8c6c, "42 42")});
        row("mednafen-md.mca", Console::Genesis, "gzip / Mednafen state", "Mednafen state, compressed",
            "work RAM 0x10000",
            {work(0, 0xf5, "42 42"), work(0x10, 0x105, "12 34"), work(0x100, 0x1f5, "a5 a4 a7 a6")});
    }
    void recognisesEveryFile()
    {
        QFETCH(Console, console);
        QFETCH(QString, structure);
        QFETCH(QString, description);
        QFETCH(QString, memories);
        QFETCH(Peeks, peeks);
        const Recognition found = recognise(file(QTest::currentDataTag()));
        // On failure the recogniser's reason is printed.
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.reason));
        const LayeredState& state = *found.state;
        QCOMPARE(state.core.console, console);
        QCOMPARE(state.structure(), structure);
        QCOMPARE(state.description(), description);
        // Offsets are left out of the text here; the peeks check them.
        QCOMPARE(memoriesText(state.core.memories, /*withOffsets=*/false), memories);
        for (const Peek& peek : peeks) {
            // Each memory's start in the decoded data plus the peek's offset must equal the peek's
            // expected position. Then the bytes there must match.
            QCOMPARE(state.core.memories.at(peek.memory).offset + peek.offset, peek.at);
            QCOMPARE(state.data.mid(peek.at, peek.bytes.size()).toHex(' '), peek.bytes.toHex(' '));
        }
    }

    // Every file here, the compressed ones too, comes out as it came in: the level
    // the emulator packed at is kept (level 6 for the gzip, zlib and PNG ones,
    // level 9 for the FCEUX file the test packs so).
    void unchangedDataGivesTheSameFile_data() { recognisesEveryFile_data(); }
    void unchangedDataGivesTheSameFile()
    {
        const QByteArray bytes = file(QTest::currentDataTag());
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.reason));
        QString error;
        // Encoding the decoded data unchanged must rebuild every layer. For the packed files that
        // means compressing again at the level the file was made with.
        const auto encoded = found.state->encode(found.state->data, &error);
        QVERIFY2(encoded, qPrintable(error));
        // A byte-for-byte match, not merely the same decoded data.
        QVERIFY(*encoded == bytes);
    }

    void patchedByteReachesTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Memory>("memory");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<QString>("address"); // as the console's programs name it
        QTest::addColumn<qsizetype>("at");    // in the decoded data
        const auto row = [](const char* name, Memory memory, quint32 offset, const char* address, qsizetype at) {
            // The tag joins file and address, because one file can appear in several rows.
            QTest::addRow("%s %s", name, address) << QString(name) << memory << offset << QString(address) << at;
        };
        const Memory work = Memory::WorkRam, cartridge = Memory::CartridgeRam;
        row("nestopia-libretro-nes.state", work, 0x5D, "005D", 0x38 + 0x5D);
        row("nestopia-libretro-nes.state", cartridge, 0x10, "6010", 0x1317 + 0x10);
        row("fceux-lua-slot.fc1", cartridge, 0x10, "6010", 0x115c0 + 0x10);
        row("fceux-zlib.fc0", work, 0x5D, "005D", 0x5d + 0x5D);
        row("FCEUX at level 9", work, 0x5D, "005D", 0x5d + 0x5D);
        row("gambatte-libretro-cgb.state", work, 0x1384, "D384", 0x6802 + 0x1384);
        // Offsets 0x1384 and 0x3384 both show as D384. The bank is what tells them apart in the
        // text.
        row("gambatte-libretro-cgb.state", work, 0x3384, "D384 in bank 3", 0x6802 + 0x3384);
        row("gambatte-libretro-dmg.state", cartridge, 0x10, "A010", 0x72d + 0x10);
        row("mgba-libretro-gba.state", work, 0x224, "02000224", 0x21000 + 0x224);
        row("mGBA slot picture", work, 0x224, "02000224", 0x21000 + 0x224);
        // Game Boy Advance cartridge RAM is named by its byte number, not by a bus address.
        row("mgba-libretro-gba.state", cartridge, 0x10, "byte 00010 of the cartridge RAM", 0x61030 + 0x10);
        row("mednafen-nes.mca", work, 0x5D, "005D", 0x182 + 0x5D);
        row("mednafen-gbc.mca", work, 0x1384, "D384", 0x6ae7 + 0x1384);
        row("mednafen-gb.mca", cartridge, 0x10, "A010", 0xad5 + 0x10);
        // Offset 0 of the work RAM, 36 bytes later because of the preview.
        row("Mednafen slot with preview", work, 0, "C000", 0x4ae7 + 36);
        row("mednafen-gba.mca", work, 0x224, "02000224", 0x8c6c + 0x224);
        row("mednafen-md.mca", work, 0xFFB0, "FFFFB0", 0xf5 + 0xFFB0);
    }
    void patchedByteReachesTheFile()
    {
        QFETCH(QString, name);
        QFETCH(Memory, memory);
        QFETCH(quint32, offset);
        QFETCH(QString, address);
        QFETCH(qsizetype, at);
        const QByteArray bytes = file(name);
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.reason));
        const LayeredState& state = *found.state;
        QCOMPARE(addressText(state.core.console, {memory, offset}), address);
        QCOMPARE(state.core.memories.at(memory).offset + offset, at);

        QByteArray data = state.data;
        // Inverting every bit makes sure the byte really changes, whatever it held.
        data[at] = char(~data[at]);
        QString error;
        const auto encoded = state.encode(data, &error);
        QVERIFY2(encoded, qPrintable(error));

        // Read on the test's own, the file differs in that byte only; its
        // containers keep what they held.
        const auto before = decodeState(bytes);
        const auto after = decodeState(*encoded);
        QVERIFY(before && after);
        // The expected data is the old decoded data with only the one patched byte replaced.
        const QByteArray expected = withBytes(before->data, at, data.mid(at, 1));
        QVERIFY2(after->data == expected, qPrintable(firstDifference(after->data, expected)));
        // The container layers around the data must be the same before and after.
        QCOMPARE(after->layers, before->layers);
        const Recognition again = recognise(*encoded);
        QVERIFY2(again.kind == Recognition::Kind::Today, qPrintable(again.reason));
        QCOMPARE(again.state->structure(), state.structure());
        // The new file must be recognised again with the same structure, and the memory must sit
        // at the same place.
        QCOMPARE(again.state->core.memories.at(memory).offset, state.core.memories.at(memory).offset);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // a part of it

        for (const char* name : {"nestopia-libretro-nes.state", "fceux-lua-slot.fc1", "fceux-zlib.fc0",
                                 "gambatte-libretro-dmg.state", "gambatte-libretro-cgb.state",
                                 "mgba-libretro-gba.state", "mGBA slot picture", "mednafen-md.mca",
                                 "Mednafen slot with preview"}) {
            const QByteArray whole = file(name);
            // Of the files listed, only mednafen-md.mca starts with the gzip magic 1f 8b. It fails
            // while unpacking, and every other file fails as cut short.
            const QString reason = whole.startsWith("\x1f\x8b") ? "gzip" : "cut short";
            // Each file is cut to 48 bytes, a quarter, a half, and one byte short of its whole
            // size.
            for (qsizetype size : {qsizetype(48), whole.size() / 4, whole.size() / 2, whole.size() - 1})
                QTest::addRow("%s cut to %lld bytes", name, qlonglong(size)) << whole.left(size) << reason;
        }

        const QByteArray nestopia = file("nestopia-libretro-nes.state");
        // The byte right before the work RAM, which starts at 0x38.
        const qsizetype ramFlag = 0x37;
        QTest::newRow("Nestopia length too large") << withBytes(nestopia, 4, "\xbc\x53") << "cut short";
        QTest::newRow("Nestopia CPU/RAM longer") << withBytes(nestopia, 0x33, "\x02\x08") << "CPU/";
        QTest::newRow("Nestopia CPU chunk shorter") << withBytes(nestopia, 0x1c, "\x34\x08") << "cut short";
        QTest::newRow("Nestopia CPU/RAM compressed") << withBytes(nestopia, ramFlag, "\x01") << "compressed";
        QTest::newRow("Nestopia CPU/RAM flag unknown") << withBytes(nestopia, ramFlag, "\x02") << "damaged";
        // 0x1316 is the flag byte right before the cartridge RAM at 0x1317.
        QTest::newRow("Nestopia WRM compressed") << withBytes(nestopia, 0x1316, "\x01") << "IMG/MPR/WRM";
        // Renaming the chunk at 0x2f leaves no CPU/RAM chunk to find.
        QTest::newRow("Nestopia no CPU/RAM") << withBytes(nestopia, 0x2f, "RAX") << "no CPU/RAM";

        const QByteArray stored = file("fceux-lua-slot.fc1");
        QTest::newRow("FCEUX body size too large") << withBytes(stored, 4, "\xb1") << "cut short";
        QTest::newRow("FCEUX CPU/RAM entry longer") << withBytes(stored, 0x59, "\x01\x08") << "CPU/RAM";
        QTest::newRow("FCEUX no CPU/RAM entry") << withBytes(stored, 0x55, "RAX") << "no CPU/RAM";
        QTest::newRow("FCEUX of an old version") << withBytes(stored, 3, "\x62") << "old";
        const QByteArray packed = file("fceux-zlib.fc0");
        // A smaller packed size in the header at 12 leaves bytes after the stream that the size
        // does not cover.
        QTest::newRow("FCEUX compressed size short") << withBytes(packed, 12, "\x01\x04") << "more after";
        // Bytes in the middle of the zlib body are overwritten, so unpacking fails.
        QTest::newRow("FCEUX compressed body damaged") << withBytes(packed, 500, "\xff\xff\xff\xff") << "unpacked";

        const QByteArray gambatte = file("gambatte-libretro-cgb.state");
        // These three bytes sit right before the work RAM at 0x6802.
        QTest::newRow("Gambatte wram size") << withBytes(gambatte, 0x67ff, QByteArray("\0\x20\x01", 3)) << "wram";
        QTest::newRow("Gambatte b too long") << withBytes(gambatte, 0xd, "\xff\xff\xff") << "b field is cut short";
        // Overwriting the first letter of "vram" with 'w' gives a second field named wram.
        QTest::newRow("Gambatte two wram fields")
            << withBytes(gambatte, gambatte.indexOf(QByteArray("vram\0", 5)), "w") << "wram field appears twice";

        const QByteArray mgba = file("mgba-libretro-gba.state");
        QTest::newRow("mGBA version 8") << withBytes(mgba, 0, "\x08") << "newer";
        // The byte goes into the extra data that follows the state proper.
        QTest::newRow("mGBA extra data beyond") << withBytes(mgba, mgbaStateSize + 10, "\x09") << "extra data";

        const QByteArray state = mgba.left(mgbaStateSize);
        // 33 bytes: the 8-byte signature and the 25-byte IHDR chunk.
        const QByteArray head = mgbaPicture(state).left(33); // the signature and IHDR
        const QByteArray end = pngChunk("IEND", {});
        QTest::newRow("PNG without gbAs") << head + end << "no mGBA state";
        QByteArray badCrc = head + pngChunk("gbAs", zlibPacked(state, 6)) + end;
        // The last 12 bytes are IEND, so size - 13 is the last byte of the gbAs CRC. Flipping one
        // bit of it leaves the data intact but the checksum wrong.
        badCrc[badCrc.size() - 13] = char(badCrc[badCrc.size() - 13] ^ 1);
        QTest::newRow("PNG gbAs CRC wrong") << badCrc << "checksum";
        QByteArray badStream = zlibPacked(state, 6);
        // pngChunk computes the CRC over the damaged stream, so the checksum passes and only
        // unpacking fails.
        badStream[badStream.size() / 2] = char(badStream[badStream.size() / 2] ^ 0x55);
        QTest::newRow("PNG gbAs damaged") << head + pngChunk("gbAs", badStream) + end << "unpacked";
        // A valid zlib stream whose content is not an mGBA state.
        QTest::newRow("PNG gbAs of no mGBA state") << head + pngChunk("gbAs", zlibPacked("hello", 6)) + end
                                                   << "not a state";
        // One byte follows IEND.
        QTest::newRow("PNG more after") << mgbaPicture(state) + "x" << "more after";

        // The bare decoded data is used, so header fields can be patched directly at their
        // positions.
        const QByteArray nes = decodeState(file("mednafen-nes.mca"))->data;
        const QByteArray md = decodeState(file("mednafen-md.mca"))->data;
        QTest::newRow("Mednafen length too large") << withBytes(md, 20, "\x1d") << "cut short";
        // Byte 23 is the top byte of the little-endian length at 20.
        QTest::newRow("Mednafen length with its top bit set") << withBytes(md, 23, "\x80") << "kind of Mednafen state";
        // The width at 24 and the height at 28 both get larger. The preview they call for then
        // runs past the end of the data.
        QTest::newRow("Mednafen preview too large")
            << withBytes(md, 24, QByteArray("\0\x70\0\0\0\x70", 6)) << "cut short";
        QTest::newRow("Mednafen CPU section longer") << withBytes(nes, 0x140, "\x3f") << "cut short";
        QTest::newRow("Mednafen CPU/RAM entry longer") << withBytes(nes, 0x17e, "\x01\x08") << "CPU/RAM";
        QTest::newRow("Mednafen console unknown") << withBytes(md, 0x23a32, "X68K") << "console";
        QTest::newRow("Mednafen gzip damaged") << withBytes(file("mednafen-gba.mca"), 1000, "\xff\xff") << "gzip";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const Recognition found = recognise(bytes);
        // If the file was not refused, the message shows what was recognised instead: a structure,
        // or "classic" when no state came back.
        QVERIFY2(found.kind == Recognition::Kind::Refused,
                 qPrintable(found.state ? found.state->structure() : QStringLiteral("classic")));
        // The reason only has to contain the expected part.
        QVERIFY2(found.reason.contains(reason), qPrintable(found.reason));
    }

    // Data that merely starts as a Gambatte or mGBA state does is left to the
    // editors' own positions.
    void otherDataIsNotClaimed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray noise = noiseBytes(0x70000);
        // Zeros and plain noise of sizes a state could have.
        QTest::newRow("zeros") << QByteArray(0x20000, '\0');
        QTest::newRow("noise") << noise;
        // Noise with a start like Gambatte's or mGBA's must still not be taken as a state.
        QTest::newRow("noise after 00 01") << withBytes(noise, 0, QByteArray("\0\1\0\0\0", 5));
        QTest::newRow("noise after mGBA's magic") << withBytes(noise, 0, QByteArray("\x07\0\0\x01", 4));
    }
    void otherDataIsNotClaimed()
    {
        QFETCH(QByteArray, bytes);
        const Recognition found = recognise(bytes);
        // Classic means the bytes are left to the editors' fixed positions.
        QVERIFY2(found.kind == Recognition::Kind::Classic, qPrintable(found.reason));
    }
};

// The test runs with no GUI application.
QTEST_GUILESS_MAIN(OtherFormatsTest)
#include "other_formats_test.moc"
