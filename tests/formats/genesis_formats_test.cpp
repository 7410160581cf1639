// Genesis states of today's emulators: real files of Genesis Plus GX, PicoDrive and
// BlastEm, raw and inside RetroArch's files, are recognised, their 68000 work RAM
// placed where the emulators keep it, and written back byte for byte; states of the
// same emulators' other consoles, of builds or versions whose layout is not known,
// and damaged ones are refused with a reason and never taken for a classic file.

#include "formats/readers.h"
#include "formats/state.h"
#include "support/files.h"
#include "support/independent_state.h"
#include "support/state_bytes.h"

#include <QtTest>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The fixtures by name (tests/fixtures/more and, packed, tests/fixtures/genesis), and
// those the test makes from them.
QByteArray file(const QString& name)
{
    if (name == "PicoDrive in RASTATE")
        return inRastate(file("picodrive-md.state"));
    if (name == "BlastEm in RASTATE")
        return inRastate(file("blastem-native-color.state"));
    if (name == "gpgx-md.state" || name == "retroarch-1.14-gpgx-md.state" || name == "picodrive-md.state"
        || name == "blastem-native-color.state")
        return readFixture("more/" + name);
    const auto unpacked = gunzipped(readFixture("genesis/" + name + ".gz"));
    if (!unpacked)
        qFatal("a packed fixture is damaged");
    return *unpacked;
}

// A byte of the 68000's work RAM (FF0000 + address) and where the fixture's
// manifest says the emulator keeps it, in its data.
struct Peek {
    quint32 address;
    qsizetype at;
    quint8 byte;
};
using Peeks = std::vector<Peek>;

} // namespace

Q_DECLARE_METATYPE(Peeks)
Q_DECLARE_METATYPE(varnolith::MemorySpan)

class GenesisFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void recognisesEveryFile_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("description");
        QTest::addColumn<MemorySpan>("span");
        QTest::addColumn<Peeks>("peeks");
        const auto row = [](const char* name, const char* structure, const char* description, MemorySpan span,
                            Peeks peeks) {
            QTest::newRow(name) << QString(structure) << QString(description) << span << peeks;
        };
        // The test cartridges leave FF0000 = 42 (copied to FF0001 every frame), the
        // word FF0010 = 1234 and FF0100 + i = i XOR A5 (test.md), and FF0002 counts.
        const Peeks gpgx{{0x0000, 0x11, 0x42}, {0x0001, 0x10, 0x42}, {0x0010, 0x21, 0x12}, {0x0011, 0x20, 0x34},
                         {0x0100, 0x111, 0xA5}, {0x0101, 0x110, 0xA4}, {0x0102, 0x113, 0xA7}};
        row("gpgx-md.state", "Genesis Plus GX state", "Genesis Plus GX state", {0x10, 0x10000, true}, gpgx);
        row("retroarch-1.14-gpgx-md.state", "RZIP / RASTATE / Genesis Plus GX state",
            "Genesis Plus GX state in a RetroArch file, compressed", {0x10, 0x10000, true},
            {{0x0000, 0x11, 0x42}, {0x0001, 0x10, 0x42}, {0x0002, 0x13, 0x7B}, {0x0003, 0x12, 0x00}});
        // color.md sets a colour: a little-endian build's colour words pass.
        row("gpgx-color.state", "Genesis Plus GX state", "Genesis Plus GX state", {0x10, 0x10000, true},
            {{0x0000, 0x11, 0x42}, {0x0001, 0x10, 0x42}});
        // With the Z80 running, its bus held and its bank set, nothing moves.
        row("gpgx-z80.state", "Genesis Plus GX state", "Genesis Plus GX state", {0x10, 0x10000, true},
            {{0x0000, 0x11, 0x42}, {0x0001, 0x10, 0x42}, {0x0010, 0x21, 0x12}});
        const Peeks pico{{0x0000, 0x77, 0x42}, {0x0001, 0x76, 0x42}, {0x0010, 0x87, 0x12}, {0x0011, 0x86, 0x34},
                         {0x0100, 0x177, 0xA5}, {0x0101, 0x176, 0xA4}};
        row("picodrive-md.state", "PicoDrive state", "PicoDrive state", {0x76, 0x10000, true}, pico);
        row("PicoDrive in RASTATE", "RASTATE / PicoDrive state", "PicoDrive state in a RetroArch file",
            {0x76, 0x10000, true}, pico);
        const Peeks color{{0x0000, 0x1090A, 0x42}, {0x0001, 0x1090B, 0x42}};
        row("blastem-native-color.state", "BlastEm state", "BlastEm state", {0x1090A, 0x10000, false}, color);
        row("BlastEm in RASTATE", "RASTATE / BlastEm state", "BlastEm state in a RetroArch file",
            {0x1090A, 0x10000, false}, color);
        // BlastEm keeps the RAM in the console's byte order: the word 1234 reads 12 34.
        row("blastem-native-test.state", "BlastEm state", "BlastEm state", {0x108FE, 0x10000, false},
            {{0x0000, 0x108FE, 0x42}, {0x0001, 0x108FF, 0x42}, {0x0010, 0x1090E, 0x12}, {0x0011, 0x1090F, 0x34},
             {0x0100, 0x109FE, 0xA5}, {0x0101, 0x109FF, 0xA4}, {0x0102, 0x10A00, 0xA7}});
    }
    void recognisesEveryFile()
    {
        QFETCH(QString, structure);
        QFETCH(QString, description);
        QFETCH(MemorySpan, span);
        QFETCH(Peeks, peeks);
        const QByteArray bytes = file(QTest::currentDataTag());
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.reason));
        const LayeredState& state = *found.state;
        QCOMPARE(state.core.console, Console::Genesis);
        QCOMPARE(state.structure(), structure);
        QCOMPARE(state.description(), description);
        QCOMPARE(state.core.memories.size(), size_t(1));
        QVERIFY(state.core.memories.at(Memory::WorkRam) == span);
        const QByteArray data = coreData(bytes);
        QVERIFY(state.data == data);
        for (const Peek& peek : peeks) {
            QCOMPARE(span.indexOf(peek.address), peek.at);
            QCOMPARE(quint8(data[peek.at]), peek.byte);
        }
    }

    // Read and written back with nothing changed, every file is the same file.
    void unchangedDataGivesTheSameFile_data() { recognisesEveryFile_data(); }
    void unchangedDataGivesTheSameFile()
    {
        const QByteArray bytes = file(QTest::currentDataTag());
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.reason));
        QString error;
        const auto encoded = found.state->encode(found.state->data, &error);
        QVERIFY2(encoded, qPrintable(error));
        QVERIFY(*encoded == bytes);
    }

    // A byte of the RAM written through the span lands where the emulator keeps it
    // (an editor's Genecyst position 9337 + a is FF0000 + a: Sonic's "Max Emeralds"
    // at FFFFB0 lies at 0x10 + (0xFFB0 XOR 1) in a Genesis Plus GX state), and
    // nothing else of the file changes.
    void patchedByteLandsWhereTheEmulatorKeepsIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("address");
        QTest::addColumn<qsizetype>("at"); // in the emulator's data
        const auto row = [](const char* name, quint32 address, qsizetype at) {
            QTest::addRow("%s FF%04X", name, address) << QString(name) << address << at;
        };
        row("gpgx-md.state", 0xFFB0, 0xFFC1);
        row("gpgx-md.state", 0x0000, 0x11);
        row("gpgx-md.state", 0xFFFF, 0x1000E);
        row("retroarch-1.14-gpgx-md.state", 0xFFB0, 0xFFC1);
        row("retroarch-1.14-gpgx-md.state", 0x0002, 0x13);
        row("picodrive-md.state", 0xFFB0, 0x76 + 0xFFB1);
        row("picodrive-md.state", 0x0000, 0x77);
        row("PicoDrive in RASTATE", 0xFFB0, 0x76 + 0xFFB1);
        row("blastem-native-color.state", 0xFFB0, 0x1090A + 0xFFB0);
        row("blastem-native-color.state", 0x0000, 0x1090A);
        row("blastem-native-color.state", 0xFFFF, 0x2090A - 1);
        row("BlastEm in RASTATE", 0x0000, 0x1090A);
    }
    void patchedByteLandsWhereTheEmulatorKeepsIt()
    {
        QFETCH(QString, name);
        QFETCH(quint32, address);
        QFETCH(qsizetype, at);
        const QByteArray bytes = file(name);
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.reason));
        const LayeredState& state = *found.state;
        QCOMPARE(state.core.memories.at(Memory::WorkRam).indexOf(address), at);

        QByteArray data = state.data;
        data[at] = char(~data[at]);
        QString error;
        const auto encoded = state.encode(data, &error);
        QVERIFY2(encoded, qPrintable(error));
        // Read on the test's own: the emulator's data differs in that byte only, and
        // the RetroArch file around it keeps its other blocks.
        const auto before = unwrapState(bytes);
        const auto after = unwrapState(*encoded);
        QVERIFY(before && after);
        QCOMPARE(after->layers, before->layers);
        QVERIFY(after->data == withBytes(before->data, at, data.mid(at, 1)));
        if (bytes.startsWith("#RZIP"))
            QCOMPARE(encoded->left(20), bytes.left(20)); // its chunk size and unpacked size
        const Recognition again = recognise(*encoded);
        QVERIFY2(again.kind == Recognition::Kind::Today, qPrintable(again.reason));
        QCOMPARE(again.state->structure(), state.structure());
        QVERIFY(again.state->core.memories == state.core.memories);
    }

    void refusedWithAReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("reason"); // a part of it
        const auto row = [](const char* name, const QByteArray& bytes, const char* reader, const char* reason) {
            QTest::newRow(name) << bytes << QString(reader) << QString(reason);
        };

        const char* gpgx = "Genesis Plus GX state";
        const QByteArray md = file("gpgx-md.state");
        row("GPGX one byte short", md.chopped(1), gpgx, "cut short");
        row("GPGX half", md.left(md.size() / 2), gpgx, "cut short");
        row("GPGX one byte more", md + '\0', gpgx, "more after");
        row("GPGX layout 1.7.4", withBytes(md, 15, "4"), gpgx, "does not know (1.7.4)");
        row("GPGX layout 1.8.0", withBytes(md, 13, "8.0"), gpgx, "does not know (1.8.0)");
        // The core's real states of a Master System and a Game Gear game.
        row("gpgx-sms.state", file("gpgx-sms.state"), gpgx, "Master System, Game Gear or Mega-CD");
        row("gpgx-gg.state", file("gpgx-gg.state"), gpgx, "Master System, Game Gear or Mega-CD");
        row("GPGX with an expansion unit", withBytes(md, 0x12015, "\x80"), gpgx, "Master System, Game Gear");
        row("GPGX version register of nothing", withBytes(md, 0x12015, "\xb0"), gpgx, "Master System, Game Gear");
        // A big-endian build's colour word 0x0022 reads 00 22.
        const QByteArray color = file("gpgx-color.state");
        QCOMPARE(color.mid(0x22425, 2), QByteArray("\x22\x00", 2));
        row("GPGX of a big-endian build", withBytes(color, 0x22425, QByteArray("\x00\x22", 2)), gpgx, "big-endian");
        row("GPGX in RetroArch's RASTATE, cut short", inRastate(md.chopped(2)), gpgx, "cut short");

        const char* picodrive = "PicoDrive state";
        const QByteArray pico = file("picodrive-md.state");
        row("PicoDrive old header", withBytes(pico, 0, "PicoSMCD"), picodrive, "old PicoDrive");
        row("PicoDrive of a big-endian build", withBytes(pico, 8, QByteArray("\0\0\x01\x91", 4)), picodrive,
            "big-endian");
        row("PicoDrive version 0x192", withBytes(pico, 8, "\x92"), picodrive, "does not know (0x192)");
        row("PicoDrive header only", pico.left(10), picodrive, "cut short");
        row("PicoDrive cut in its RAM", pico.left(0x8000), picodrive, "chunk 2 is cut short");
        row("PicoDrive chunk longer than the file", withBytes(pico, 13, "\xff\xff\xff"), picodrive,
            "chunk 1 is cut short");
        row("PicoDrive data after the zeros", withBytes(pico, pico.size() - 1, "\x01"), picodrive,
            "followed by other data");
        row("PicoDrive two RAM chunks", withBytes(pico, 0x1007b - 5, "\x02"), picodrive, "RAM chunk appears twice");
        row("PicoDrive no RAM chunk", withBytes(pico, 0x76 - 5, "\x0b"), picodrive, "holds no RAM chunk");
        row("PicoDrive RAM of 32 KiB",
            pico.left(0x76 - 5) + QByteArray("\x02\0\x80\0\0", 5) + QByteArray(0x8000, '\0'), picodrive,
            "RAM chunk has an unexpected size");
        row("PicoDrive chunk 45", withBytes(pico, 0x1041a - 5, "\x2d"), picodrive, "does not know (45)");
        row("PicoDrive Mega-CD chunk", withBytes(pico, 0x1041a - 5, "\x0c"), picodrive, "Mega-CD game");
        // The core's real states of a Master System and a 32X game.
        row("picodrive-sms.state", file("picodrive-sms.state"), picodrive, "Master System or Game Gear game");
        row("picodrive-32x.state", file("picodrive-32x.state"), picodrive, "32X game");

        const char* blastem = "BlastEm state";
        const QByteArray native = file("blastem-native-color.state");
        const qsizetype ramSection = 0x10909 - 6;
        row("BlastEm header cut", native.left(7), blastem, "cut short");
        row("BlastEm other version", withBytes(native, 7, "\x08"), blastem, "version");
        row("BlastEm one byte short", native.chopped(1), blastem, "section 11 is cut short");
        row("BlastEm section header cut", native + QByteArray("\0\x0c\0", 3), blastem, "cut short");
        row("BlastEm no work RAM", withBytes(native, ramSection, QByteArray("\0\x63", 2)), blastem,
            "holds no work RAM section");
        row("BlastEm two work RAM sections", withBytes(native, 0x20910 - 6, QByteArray("\0\x0a", 2)), blastem,
            "work RAM section appears twice");
        row("BlastEm no 68000", withBytes(native, 8, QByteArray("\0\x63", 2)), blastem, "holds no 68000 section");
        row("BlastEm RAM of another size", withBytes(native, 0x10909, "\x20"), blastem,
            "work RAM section has an unexpected size");
        // Debian's BlastEm's real state of a Master System game.
        row("blastem-native-sms.state", file("blastem-native-sms.state"), blastem, "Master System game");
    }
    void refusedWithAReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reader);
        QFETCH(QString, reason);
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Refused,
                 qPrintable(found.state ? found.state->structure() : QStringLiteral("classic")));
        QVERIFY2(found.found.endsWith(reader), qPrintable(found.found));
        QVERIFY2(found.reason.contains(reason), qPrintable(found.reason));
    }

    // The readers claim nothing but their own emulators' states: the other states
    // of today's emulators go to their readers, and BlastEm's Genecyst files, with
    // anything else that bears no mark, stay classic.
    void otherFilesAreNotClaimed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const char* name :
             {"more/fceumm-nes.state", "more/gambatte-2026-gb.state", "more/gpsp-gba.state", "more/mesen-nes.state",
              "more/mgba-gb.state", "more/retroarch-1.14-sameboy-gb.state", "more/sameboy-gb.state",
              "more/snes9x2005-x86_64.state", "more/snes9x2010.state", "more/vbam-gb.state", "more/vbam-gba.state",
              "other/blastem-color.gst", "other/mednafen-md.mca", "other/gambatte-libretro-dmg.state"})
            QTest::newRow(name) << readFixture(name);
        QTest::newRow("zeros") << QByteArray(0xFD000, '\0');
        QTest::newRow("GENPLUS-GX without its space") << withBytes(QByteArray(0xFD000, '\0'), 0, "GENPLUS-GX1.7.6");
        QTest::newRow("PicoSEX") << withBytes(QByteArray(0x1000, '\0'), 0, "PicoSEX");
        QTest::newRow("BLSTS") << withBytes(QByteArray(0x1000, '\0'), 0, "BLSTS");
    }
    void otherFilesAreNotClaimed()
    {
        QFETCH(QByteArray, bytes);
        for (CoreReader reader : {formats::readGenesisPlusGx, formats::readPicoDrive, formats::readBlastEm}) {
            QString error;
            QVERIFY(!reader(bytes, &error));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const Recognition found = recognise(bytes);
        if (QByteArray(QTest::currentDataTag()) == "other/blastem-color.gst") {
            QVERIFY(found.kind == Recognition::Kind::Classic);
            QVERIFY(found.classic == ClassicFormat::Genecyst);
        }
    }
};

QTEST_GUILESS_MAIN(GenesisFormatsTest)
#include "genesis_formats_test.moc"
