// Game Boy and Game Boy Advance states of today's default cores: mGBA running Game
// Boy games, VBA-M (Game Boy and Game Boy Advance), SameBoy, the 2026 Gambatte core.
// Real files written by the cores (tests/fixtures/more, with MANIFEST.md giving the
// bytes at which offsets), the same inside RetroArch's files and VBA-M's gzip, and
// files made from them as the emulators write them: recognised, placed where
// MANIFEST.md and the round trips through the real cores say, written back byte for
// byte; damaged ones refused with a reason; other files not claimed.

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

QByteArray fixture(const QString& name)
{
    return readFixture(QStringLiteral("more/") + name);
}

// What the Super Game Boy adds before VBA-M's memory map, and where its flag is.
constexpr qsizetype vbamSuperData = 0x7942;
constexpr qsizetype vbamSuperFlag = 0xB4;

// The files of the tests: the fixtures by name, and those made from them.
QByteArray file(const QString& name)
{
    // A RetroArch 1.14 file as it writes one with compression on: RZIP chunks of
    // a RASTATE holding the core's data in its MEM block.
    if (name.endsWith(" in RetroArch"))
        return inRzip(inRastate(fixture(name.section(' ', 0, 0))));
    // The standalone VBA-M's .sgm: the same fields in gzip, as zlib's gzip writer
    // makes it.
    if (name == "vbam-gb.sgm")
        return gzipped(fixture("vbam-gb.state"));
    // VBA-M in Super Game Boy mode: its flag set and the Super Game Boy's data
    // before the map (measured with the core: 0x7942 bytes, the map at 0x7CBA).
    if (name == "vbam-gb in Super Game Boy mode")
        return inserted(withLe32(fixture("vbam-gb.state"), vbamSuperFlag, 1), 0x378,
                        QByteArray(vbamSuperData, '\x5a'));
    // VBA-M's Game Boy Advance state of version 11: 32 bytes of DMA state before IWRAM.
    if (name == "vbam-gba version 11")
        return inserted(withLe32(fixture("vbam-gba.state"), 0, 11), 0x1DF, QByteArray(0x20, '\0'));
    // SameBoy in Super Game Boy mode leaves zero bytes between its end block and
    // the footer (measured: 65 of them).
    if (name == "sameboy-gb with a gap before the footer") {
        const QByteArray state = fixture("sameboy-gb.state");
        return inserted(state, 0xE608, QByteArray(65, '\0')).left(state.size());
    }
    return fixture(name);
}

} // namespace

Q_DECLARE_METATYPE(varnolith::Console)
Q_DECLARE_METATYPE(varnolith::Memory)

class GbFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void recognisesEveryFile_data()
    {
        QTest::addColumn<Console>("console");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("memories");
        QTest::addColumn<Peeks>("peeks"); // MANIFEST.md's bytes
        const auto row = [](const char* name, Console console, const char* structure, const char* description,
                            const char* memories, Peeks peeks) {
            QTest::newRow(name) << console << QString(structure) << QString(description) << QString(memories)
                                << peeks;
        };
        const Console gb = Console::GameBoy, gba = Console::GameBoyAdvance;

        // mGBA: work RAM at 0x4400, 8 KiB on the first Game Boy (model 00), 32 KiB
        // on the colour one (model 80); the cartridge RAM is the core's 128 KiB save
        // data buffer, the cartridge's 8 KiB first.
        const Peeks mgbaGb{work(0, 0x4400, "42 42"), work(0x100, 0x4500, "5a 5b 58 59"),
                           work(0x1000, 0x5400, "b1 b1"), cartridge(0, 0x11830, "29 29 ff")};
        row("mgba-gb.state", gb, "mGBA state", "mGBA state",
            "work RAM 0x2000 at 0x4400, cartridge RAM 0x20000 at 0x11830", mgbaGb);
        row("mgba-gb.state in RetroArch", gb, "RZIP / RASTATE / mGBA state",
            "mGBA state in a RetroArch file, compressed",
            "work RAM 0x2000 at 0x4400, cartridge RAM 0x20000 at 0x11830", mgbaGb);
        row("mgba-gbc.state", gb, "mGBA state", "mGBA state",
            "work RAM 0x8000 at 0x4400, cartridge RAM 0x20000 at 0x11830",
            {work(0, 0x4400, "42 42"), work(0x1000, 0x5400, "b1 b1"), work(0x2000, 0x6400, "b2 ff")});

        // VBA-M: the first Game Boy's work RAM in the memory map, the colour one's
        // banked copy after the video RAM; the cartridge RAM after the map.
        const Peeks vbamGb{work(0, 0x4378, "42 42"), work(0x100, 0x4478, "5a 5b 58 59"),
                           cartridge(0, 0x837C, "29 29")};
        row("vbam-gb.state", gb, "VBA-M state", "VBA-M state",
            "work RAM 0x2000 at 0x4378, cartridge RAM 0x2000 at 0x837c", vbamGb);
        row("vbam-gb.sgm", gb, "gzip / VBA-M state", "VBA-M state, compressed",
            "work RAM 0x2000 at 0x4378, cartridge RAM 0x2000 at 0x837c", vbamGb);
        row("vbam-gb in Super Game Boy mode", gb, "VBA-M state", "VBA-M state",
            "work RAM 0x2000 at 0xbcba, cartridge RAM 0x2000 at 0xfcbe",
            {work(0, 0xBCBA, "42 42"), cartridge(0, 0xFCBE, "29 29")});
        const Peeks vbamGbc{work(0, 0xE37C, "42 42"), work(0x1000, 0xF37C, "b1 b1"), work(0x2000, 0x1037C, "b2 00"),
                            cartridge(0, 0x837C, "29 29")};
        row("vbam-gbc.state", gb, "VBA-M state", "VBA-M state",
            "work RAM 0x8000 at 0xe37c, cartridge RAM 0x2000 at 0x837c", vbamGbc);
        row("vbam-gbc.state in RetroArch", gb, "RZIP / RASTATE / VBA-M state",
            "VBA-M state in a RetroArch file, compressed", "work RAM 0x8000 at 0xe37c, cartridge RAM 0x2000 at 0x837c",
            vbamGbc);
        const Peeks vbamGba{work(0, 0x85DF, "42 42"), work(0x100, 0x86DF, "a5 a4 a7 a6")};
        row("vbam-gba.state", gba, "VBA-M state", "VBA-M state", "work RAM 0x40000 at 0x85df", vbamGba);
        row("vbam-gba.state in RetroArch", gba, "RZIP / RASTATE / VBA-M state",
            "VBA-M state in a RetroArch file, compressed", "work RAM 0x40000 at 0x85df", vbamGba);
        row("vbam-gba version 11", gba, "VBA-M state", "VBA-M state", "work RAM 0x40000 at 0x85ff",
            {work(0, 0x85FF, "42 42"), work(0x100, 0x86FF, "a5 a4 a7 a6")});

        // SameBoy: where the BESS CORE block points.
        const Peeks sameBoyGb{work(0, 0xA47C, "42 42"), work(0x100, 0xA57C, "5a 5b 58 59"),
                              cartridge(0, 0x847C, "29 29")};
        row("sameboy-gb.state", gb, "SameBoy state", "SameBoy state",
            "work RAM 0x2000 at 0xa47c, cartridge RAM 0x2000 at 0x847c", sameBoyGb);
        row("retroarch-1.14-sameboy-gb.state", gb, "RZIP / RASTATE / SameBoy state",
            "SameBoy state in a RetroArch file, compressed",
            "work RAM 0x2000 at 0xa47c, cartridge RAM 0x2000 at 0x847c",
            {work(0, 0xA47C, "42 42"), cartridge(0, 0x847C, "29 29")});
        row("sameboy-gb with a gap before the footer", gb, "SameBoy state", "SameBoy state",
            "work RAM 0x2000 at 0xa47c, cartridge RAM 0x2000 at 0x847c", sameBoyGb);
        row("sameboy-gbc.state", gb, "SameBoy state", "SameBoy state",
            "work RAM 0x8000 at 0xa47c, cartridge RAM 0x2000 at 0x847c",
            {work(0, 0xA47C, "42 42"), work(0x1000, 0xB47C, "b1 b1"), work(0x2000, 0xC47C, "b2 00")});

        // The 2026 Gambatte core: more fields than the 2016 one, work RAM further on.
        const Peeks gambatte{work(0, 0x68F0, "42 42"), work(0x100, 0x69F0, "5a 5b 58 59"),
                             cartridge(0, 0x81B, "29 29")};
        row("gambatte-2026-gb.state", gb, "Gambatte state", "Gambatte state",
            "work RAM 0x2000 at 0x68f0, cartridge RAM 0x2000 at 0x81b", gambatte);
        row("gambatte-2026-gb.state in RetroArch", gb, "RZIP / RASTATE / Gambatte state",
            "Gambatte state in a RetroArch file, compressed",
            "work RAM 0x2000 at 0x68f0, cartridge RAM 0x2000 at 0x81b",
            gambatte);
    }
    void recognisesEveryFile()
    {
        QFETCH(Console, console);
        QFETCH(QString, structure);
        QFETCH(QString, description);
        QFETCH(QString, memories);
        QFETCH(Peeks, peeks);
        const QByteArray bytes = file(QTest::currentDataTag());
        const Recognition found = recognise(bytes);
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.found + ": " + found.reason));
        const LayeredState& state = *found.state;
        QCOMPARE(state.core.console, console);
        QCOMPARE(state.structure(), structure);
        QCOMPARE(state.description(), description);
        QCOMPARE(memoriesText(state.core.memories), memories);
        QVERIFY(state.data == coreData(bytes));
        for (const Peek& peek : peeks) {
            QCOMPARE(state.core.memories.at(peek.memory).indexOf(peek.offset), peek.at);
            QCOMPARE(state.data.mid(peek.at, peek.bytes.size()).toHex(' '), peek.bytes.toHex(' '));
        }
    }

    // Read and written back with nothing changed, every file comes out as it came in.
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

    // The editors' options land where the cores read them (each proven by a round
    // trip through the real core): MegaMan Xtreme's "Max Energy Bar" at D384 of
    // bank 1 (work RAM 0x1384 of a colour Game Boy), the Game Boy MegaMan 1's "All
    // Weapons" at DFA1 and DFA2, Rockman EXE's "Max Attack Slot" at 02000224.
    // The offsets are into the core data (= the file for the raw ones).
    void optionsLandWhereTheCoresReadThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Memory>("memory");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<QString>("address"); // as the console's programs name it
        QTest::addColumn<qsizetype>("at");
        const auto row = [](const char* name, Memory memory, quint32 offset, const char* address, qsizetype at) {
            QTest::addRow("%s %s", name, address) << QString(name) << memory << offset << QString(address) << at;
        };
        const Memory work = Memory::WorkRam, cartridge = Memory::CartridgeRam;
        const quint32 energyBar = 0x1384, weapons = 0x1FA1, attackSlot = 0x224;
        row("mgba-gbc.state", work, energyBar, "D384", 0x5784);
        row("vbam-gbc.state", work, energyBar, "D384", 0xF700);
        row("vbam-gbc.state in RetroArch", work, energyBar, "D384", 0xF700);
        row("sameboy-gbc.state", work, energyBar, "D384", 0xB800);
        for (quint32 k : {0u, 1u}) {
            const char* address = k ? "DFA2" : "DFA1";
            row("mgba-gb.state", work, weapons + k, address, 0x63A1 + k);
            row("mgba-gb.state in RetroArch", work, weapons + k, address, 0x63A1 + k);
            row("vbam-gb.state", work, weapons + k, address, 0x6319 + k);
            row("vbam-gb.sgm", work, weapons + k, address, 0x6319 + k);
            row("vbam-gb in Super Game Boy mode", work, weapons + k, address, 0xDC5B + k);
            row("sameboy-gb.state", work, weapons + k, address, 0xC41D + k);
            row("retroarch-1.14-sameboy-gb.state", work, weapons + k, address, 0xC41D + k);
            row("gambatte-2026-gb.state", work, weapons + k, address, 0x8891 + k);
        }
        row("vbam-gba.state", work, attackSlot, "02000224", 0x8803);
        row("vbam-gba.state in RetroArch", work, attackSlot, "02000224", 0x8803);
        row("vbam-gba version 11", work, attackSlot, "02000224", 0x8823);
        row("mgba-gb.state", cartridge, 0x10, "A010", 0x11840);
        row("vbam-gbc.state", cartridge, 0x10, "A010", 0x838C);
        row("sameboy-gb.state", cartridge, 0x10, "A010", 0x848C);
        row("gambatte-2026-gb.state", cartridge, 0x10, "A010", 0x82B);
    }
    void optionsLandWhereTheCoresReadThem()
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
        const MemorySpan span = state.core.memories.at(memory);
        QVERIFY(offset < quint32(span.size));
        QCOMPARE(span.indexOf(offset), at);

        QByteArray data = state.data;
        data[at] = char(~data[at]);
        QString error;
        const auto encoded = state.encode(data, &error);
        QVERIFY2(encoded, qPrintable(error));

        // Read on the test's own, the core data differs in that byte only, and the
        // RetroArch file keeps its other blocks; the gzip file unpacks to it.
        if (bytes.startsWith("#RZIP")) {
            const auto before = unwrapState(bytes);
            const auto after = unwrapState(*encoded);
            QVERIFY(before && after);
            QCOMPARE(after->layers, before->layers);
            QVERIFY(after->data == withBytes(before->data, at, data.mid(at, 1)));
        } else if (bytes.startsWith("\x1f\x8b")) {
            // Its header kept; zlib itself unpacks it to the new data.
            QCOMPARE(encoded->left(10), bytes.left(10));
            QCOMPARE(gunzipped(*encoded), std::optional<QByteArray>(data));
        } else {
            QVERIFY(*encoded == withBytes(bytes, at, data.mid(at, 1)));
        }
        // Read again as a Save reads what it would write: the same state, the
        // memory in the same place.
        const Recognition again = recognise(*encoded);
        QVERIFY2(again.kind == Recognition::Kind::Today, qPrintable(again.reason));
        QCOMPARE(again.state->structure(), state.structure());
        QVERIFY(again.state->data == data);
        QCOMPARE(memoriesText(again.state->core.memories), memoriesText(state.core.memories));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("found");  // the reader that refused
        QTest::addColumn<QString>("reason"); // a part of its reason

        // Cut anywhere, down to its last byte (SameBoy's: to the last byte of its
        // footer, as the core needs no padding).
        const auto cuts = [](const char* name, qsizetype end, const char* found, const char* reason) {
            const QByteArray whole = file(name);
            for (qsizetype size : {qsizetype(0x40), end / 4, end / 2, end - 1})
                QTest::addRow("%s cut to %lld bytes", name, qlonglong(size)) << whole.left(size) << found << reason;
        };
        cuts("mgba-gb.state", 202816, "mGBA state", "cut short");
        cuts("vbam-gb.state", 42220, "VBA-M state", "cut short");
        cuts("vbam-gbc.state", 91372, "VBA-M state", "cut short");
        cuts("vbam-gba.state", 723452, "VBA-M state", "cut short");
        cuts("sameboy-gb.state", 0xE610, "SameBoy state", "cut short");

        const QByteArray mgba = file("mgba-gb.state");
        const auto add = [](const char* tag, const QByteArray& bytes, const char* found, const char* reason) {
            QTest::newRow(tag) << bytes << QString(found) << QString(reason);
        };
        add("mGBA Game Boy layout 4", withBytes(mgba, 0, "\x04"), "mGBA state",
            "newer than Varnolith knows (version 4)");
        add("mGBA model 10", withBytes(mgba, 8, "\x10"), "mGBA state", "model (10)");
        add("mGBA save data beyond the end", withLe32(mgba, 0x11804, 0x30000), "mGBA state", "extra data is cut short");
        add("mGBA save data twice", withLe32(mgba, 0x11810, 2), "mGBA state", "save data twice");
        add("mGBA save data over its list", withLe32(mgba, 0x11808, 0x11800), "mGBA state", "overlaps");

        const QByteArray vbam = file("vbam-gb.state");
        add("VBA-M Game Boy version 11", withLe32(vbam, 0, 11), "VBA-M state",
            "version 11; Varnolith reads version 12");
        add("VBA-M colour mode 2", withLe32(vbam, 0x94, 2), "VBA-M state", "model fields");
        add("VBA-M end mark missing", withLe32(vbam, vbam.size() - 4, 0), "VBA-M state", "does not end");
        add("VBA-M cartridge RAM size wrong", withLe32(vbam, 0x8378, 0x4000), "VBA-M state", "do not add up");
        // A HuC3 cartridge's clock comes before the map (measured: 40 bytes), and a
        // TAMA5 cartridge's RAM (256 bytes): the state does not say so.
        add("VBA-M with a HuC3 clock", inserted(vbam, 0x300, QByteArray(40, '\0')), "VBA-M state", "do not add up");
        add("VBA-M with TAMA5 RAM", inserted(vbam, 0x300, QByteArray(0x100, '\0')), "VBA-M state", "do not add up");
        add("VBA-M Super Game Boy flag without its data", withLe32(vbam, vbamSuperFlag, 1), "VBA-M state",
            "do not add up");
        add("VBA-M with cheats after the memory", inserted(vbam, vbam.size() - 368, le32Bytes(0)), "VBA-M state",
            "do not add up");
        add("VBA-M Game Boy Advance version 9", withLe32(file("vbam-gba.state"), 0, 9), "VBA-M state",
            "version 9; Varnolith reads versions 10 and 11");

        const QByteArray sameBoy = file("sameboy-gb.state");
        const qsizetype footer = 0xE608, core = 0xE4B4, name = 0xE484;
        add("SameBoy footer pointing elsewhere", withLe32(sameBoy, footer, 0xE47D), "SameBoy state", "footer");
        add("SameBoy block longer", withLe32(sameBoy, 0xE5F0, 0x0D), "SameBoy state", "footer");
        add("SameBoy end block not empty", withLe32(sameBoy, 0xE604, 1), "SameBoy state", "footer");
        add("SameBoy written by another emulator", withBytes(sameBoy, name, "Gearboy v3.8.1"), "SameBoy state",
            "\"Gearboy v3.8.1\"");
        add("SameBoy BESS version 2", withBytes(sameBoy, core, QByteArray("\2\0", 2)), "SameBoy state", "version 2.1");
        add("SameBoy model unknown", withBytes(sameBoy, core + 4, "X"), "SameBoy state", "model (XDB )");
        add("SameBoy work RAM of a colour one", withLe32(sameBoy, core + 0x98, 0x8000), "SameBoy state",
            "unexpected size");
        add("SameBoy work RAM among the blocks", withLe32(sameBoy, core + 0x9C, 0xE000), "SameBoy state", "outside");
        add("SameBoy cartridge RAM over the work RAM", withLe32(sameBoy, core + 0xAC, 0xB000), "SameBoy state",
            "over each other");
        add("SameBoy two CORE blocks", withBytes(sameBoy, 0xE584, "CORE"), "SameBoy state", "CORE block appears twice");
        add("SameBoy footer not after the padding", sameBoy + "x", "SameBoy state", "cut short");

        const QByteArray inRetroArch = file("retroarch-1.14-sameboy-gb.state");
        add("RetroArch file cut short", inRetroArch.left(inRetroArch.size() - 10), "RZIP", "cut short");

        const QByteArray gambatte = file("gambatte-2026-gb.state");
        add("Gambatte 2026 cut short", gambatte.left(gambatte.size() - 1), "Gambatte state", "cut short");
        add("Gambatte 2026 wram size", withBytes(gambatte, 0x68ED, QByteArray("\0\x20\x01", 3)), "Gambatte state",
            "wram");
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, found);
        QFETCH(QString, reason);
        const Recognition recognised = recognise(bytes);
        QVERIFY2(recognised.kind == Recognition::Kind::Refused,
                 qPrintable(recognised.state ? recognised.state->structure() : QStringLiteral("classic")));
        QVERIFY2(recognised.found.endsWith(found), qPrintable(recognised.found));
        QVERIFY2(recognised.reason.contains(reason), qPrintable(recognised.reason));
    }

    // The readers of this file claim no other emulator's state and no data that
    // merely starts as theirs do.
    void otherFilesAreNotClaimed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const char* name : {"blastem-native-color.state", "fceumm-nes.state", "gpgx-md.state", "gpsp-gba.state",
                                 "mesen-nes.state", "picodrive-md.state", "snes9x2005-x86_64.state",
                                 "snes9x2010.state", "gambatte-2026-gb.state"})
            QTest::newRow(name) << fixture(name);
        for (const char* name :
             {"gambatte-libretro-cgb.state", "mgba-libretro-gba.state", "nestopia-libretro-nes.state"})
            QTest::newRow(name) << readFixture(QStringLiteral("other/") + name);
        const QByteArray noise = noiseBytes(0x40000);
        QTest::newRow("zeros") << QByteArray(0x40000, '\0');
        QTest::newRow("noise") << noise;
        QTest::newRow("zeros after VBA-M's Game Boy version") << withLe32(QByteArray(0xB000, '\0'), 0, 12);
        QTest::newRow("zeros after VBA-M's Game Boy Advance version") << withLe32(QByteArray(0xB09FC, '\0'), 0, 10);
        QTest::newRow("noise after VBA-M's Game Boy version") << withLe32(noise, 0, 12);
        QTest::newRow("noise after mGBA's Game Boy magic") << withLe32(noise, 0, 0x00400003);
    }
    void otherFilesAreNotClaimed()
    {
        QFETCH(QByteArray, bytes);
        for (CoreReader read : {formats::readVbam, formats::readSameBoy}) {
            QString error;
            QVERIFY(!read(bytes, &error));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // mGBA's reader claims its Game Boy Advance states, and nothing else here.
        QString error;
        const auto mgba = formats::readMgba(bytes, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!mgba || mgba->console == Console::GameBoyAdvance);
    }
};

QTEST_GUILESS_MAIN(GbFormatsTest)
#include "gb_formats_test.moc"
