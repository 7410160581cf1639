// What the states of today's emulators say of who wrote them and of the game:
// the version, the title copied from the cartridge's header, the name of the
// game's file and a checksum of its ROM, read from every kind of state that holds
// them. The expected values come from the emulators' versions in the fixtures'
// manifests and from our test cartridges themselves.

#include "formats/state.h"
#include "support/files.h"

#include <QCryptographicHash>
#include <QtTest>
#include <zlib.h>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// A cartridge of the real-core tests (tests/real_cores/roms).
QByteArray cartridge(const QString& name)
{
    // Resolves the cartridge through readFixture with a path that climbs one directory out of the
    // fixtures' folder, so the checksums are worked out from the very files the real-core tests
    // use.
    return readFixture(QStringLiteral("../real_cores/roms/") + name);
}

QString crc32Of(const QByteArray& bytes)
{
    // zlib's crc32 starting from 0 gives the CRC-32 of the whole buffer in one call; the size is
    // narrowed to uInt, which holds any cartridge these tests read.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
    // Formats as eight hex digits, zero-padded and upper case, the form the state readers report:
    // a CRC of 0x1A2B becomes "00001A2B".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

// A Game Boy header's global checksum (014E-014F), high byte first.
QString globalChecksum(const QByteArray& rom)
{
    // mid(0x14E, 2) takes the bytes at 0x14E and 0x14F in file order, so toHex keeps the high byte
    // first: bytes 0x12 0x34 give "1234".
    return QString::fromLatin1(rom.mid(0x14E, 2).toHex().toUpper());
}

// snes9x's libretro state with the name of a game's file where the core writes
// "Removed", as snes9x's own program keeps it.
QByteArray snes9xNamed(const QByteArray& name)
{
    // The fixture as snes9x's libretro core wrote it, with the NAM block this function rewrites.
    QByteArray data = readFixture(QStringLiteral("snes/snes9x-libretro.bin"));
    // The explicit length of 18 takes the text without its terminator, and the appended '\0' adds
    // the stored one, so the search matches all 19 bytes; the field 000008 counts "Removed" (7)
    // plus that NUL.
    const QByteArray block = QByteArray("NAM:000008:Removed", 18) + '\0';
    // indexOf finds the first such block; a fixture without it stops the whole run through qFatal
    // rather than yielding a row that cannot be checked.
    const qsizetype at = data.indexOf(block);
    if (at < 0)
        qFatal("the snes9x fixture holds no NAM block");
    // The new length counts the name plus its NUL, padded to six digits: "Chrono Trigger
    // (USA).sfc" has 24 characters, so the block becomes "NAM:000025:" + name + '\0', and the data
    // grows by the difference.
    return data.replace(at, block.size(),
                        "NAM:" + QByteArray::number(name.size() + 1).rightJustified(6, '0') + ':' + name + '\0');
}

} // namespace

// Checks, for one fixture per row, the facts recognise() reports in the state's core section
// against values written here or computed from the test cartridges.
class StateFactsFormatsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives eight values in column order: the state's bytes, its format, version, title,
    // ROM file name, checksum kind and value, and whether the cartridge RAM size is unknown; an
    // empty string means the state states no such fact.
    void factsOfEachKindOfState_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("romFile");
        QTest::addColumn<QString>("checksumKind"); // empty: none
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<bool>("cartridgeRamSizeUnknown"); // a save buffer: mGBA's of Game Boy games, snes9x's

        // Loaded once so rows that expect a CRC-32 or a global checksum compute it from the same
        // cartridge bytes that the last test pins by SHA-1.
        const QByteArray gb = cartridge("gb/test.gb");
        const QByteArray gbc = cartridge("gb/testc.gbc");
        const QByteArray gba = cartridge("gba/test.gba");
        // The SHA-256 of the Super Nintendo test cartridges (shared/states/snes/rom:
        // wrampat.sfc, and wrampat-sram8k.sfc with 8 KiB of cartridge RAM), and the
        // CRC-32 of the 32 KiB program ROM of the Nintendo one (shared test.nes).
        const QString wrampat = "B0AB7C9EEEE15E6AC94D9DD8144E0FC0E1E21B975BE751F621AFC803C20950F6";
        const QString wrampat8k = "10F3DC1F876922411D50A412C0C9D606C47BB6128212A1B45F5DE9AA81366103";
        // Wraps readFixture so each row can name its fixture with a plain literal.
        const auto fixture = [](const char* path) { return readFixture(QString::fromLatin1(path)); };
        // Returns the new row by reference so the values chained with << fill the columns in the
        // order they were declared.
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

        row("snes9x, libretro (no file name)") << fixture("snes/snes9x-libretro.bin") << "snes9x state"
                                                << "freeze version 14" << "" << "" << "" << "" << true;
        // A rewritten fixture shows that a real file name in the NAM block reaches romFile while
        // every other fact stays as in the unmodified libretro row.
        row("snes9x, its own program's name of the file")
            << snes9xNamed("Chrono Trigger (USA).sfc") << "snes9x state" << "freeze version 14" << ""
            << "Chrono Trigger (USA).sfc" << "" << "" << true;
        row("snes9x, in RetroArch's file") << fixture("snes/snes9x-retroarch.state") << "snes9x state"
                                           << "freeze version 14" << "" << "" << "" << "" << true;
        row("snes9x2010") << fixture("more/snes9x2010.state") << "snes9x state" << "freeze version 10" << "" << ""
                          << "" << "" << true;
        // bsnes-mercury rows expect the SHA-256 values declared above, one for each Super Nintendo
        // test cartridge, and a known cartridge RAM size.
        row("bsnes-mercury") << fixture("snes/bsnes-mercury-balanced.bin") << "bsnes-mercury state"
                             << "serializer version 27, profile Balanced" << "" << "" << "SHA-256" << wrampat
                             << false;
        row("bsnes-mercury, cartridge RAM") << fixture("snes/sram8k-bsnes-mercury-balanced.state")
                                            << "bsnes-mercury state" << "serializer version 27, profile Balanced"
                                            << "" << "" << "SHA-256" << wrampat8k << false;
        row("bsnes 115") << fixture("snes/bsnes115-libretro.bin") << "bsnes state" << "115.1" << "" << "" << ""
                         << "" << false;
        // Nestopia reports no version; its checksum covers only the program ROM, so the expected
        // value is the literal CRC-32 noted above rather than one computed here.
        row("Nestopia") << fixture("other/nestopia-libretro-nes.state") << "Nestopia state" << "" << "" << ""
                        << "PRG CRC-32" << "0C7336E5" << false;
        row("FCEUmm (9813)") << fixture("more/fceumm-nes.state") << "FCEUmm state" << "0.98.13" << "" << "" << ""
                             << "" << false;
        row("FCEUX 2.6.5, stored") << fixture("other/fceux-lua-slot.fc1") << "FCEUX state" << "2.6.5" << "" << ""
                                   << "" << "" << false;
        row("FCEUX 2.6.5, compressed") << fixture("other/fceux-zlib.fc0") << "FCEUX state" << "2.6.5" << "" << ""
                                       << "" << "" << false;
        // Mesen states carry both the file name and a SHA-1, given here as literals.
        row("Mesen 0.9.9") << fixture("more/mesen-nes.state") << "Mesen state" << "0.9.9" << "" << "test.nes"
                           << "SHA-1" << "76C6BABA745326CDF73FC91D39BA2D8EBCBF3E11" << false;
        row("Mesen 0.9.9, MMC1") << fixture("more/mesen-nes-mmc1.state") << "Mesen state" << "0.9.9" << ""
                                 << "mmc1.nes" << "SHA-1" << "47C9C9C9723244165847AF086C97ACF1B8DB33C7" << false;
        row("Mednafen 1.29.0, Nintendo") << fixture("other/mednafen-nes.mca") << "Mednafen state" << "1.29.0"
                                         << "" << "" << "" << "" << false;
        row("Mednafen 1.29.0, Game Boy") << fixture("other/mednafen-gb.mca") << "Mednafen state" << "1.29.0" << ""
                                         << "" << "" << "" << false;
        row("Gambatte 2016") << fixture("other/gambatte-libretro-dmg.state") << "Gambatte state" << "" << "" << ""
                             << "" << "" << false;
        row("Gambatte 2026") << fixture("more/gambatte-2026-gb.state") << "Gambatte state" << "" << "" << ""
                             << "" << "" << false;
        // mGBA's Game Boy states expect the CRC-32 of the whole cartridge and an unknown cartridge
        // RAM size; the Game Boy Advance row below keeps the size known.
        row("mGBA, Game Boy") << fixture("more/mgba-gb.state") << "mGBA state" << "state version 3"
                              << "VARNOLITH-GB" << "" << "CRC-32" << crc32Of(gb) << true;
        row("mGBA, colour Game Boy") << fixture("more/mgba-gbc.state") << "mGBA state" << "state version 3"
                                     << "VARNOLITH-GB" << "" << "CRC-32" << crc32Of(gbc) << true;
        row("mGBA, Game Boy Advance") << fixture("other/mgba-libretro-gba.state") << "mGBA state"
                                      << "state version 7" << "VARNOLITHGBA (AVRE)" << "" << "CRC-32"
                                      << crc32Of(gba) << false;
        row("VBA-M, Game Boy") << fixture("more/vbam-gb.state") << "VBA-M state" << "state version 12"
                               << "VARNOLITH-GB" << "" << "" << "" << false;
        row("VBA-M, colour Game Boy") << fixture("more/vbam-gbc.state") << "VBA-M state" << "state version 12"
                                      << "VARNOLITH-GB" << "" << "" << "" << false;
        row("VBA-M, Game Boy Advance") << fixture("more/vbam-gba.state") << "VBA-M state" << "state version 10"
                                       << "VARNOLITHGBA (AVRE)" << "" << "" << "" << false;
        // SameBoy states are checked against the header's global checksum, so the same expectation
        // holds whether the state stands alone or sits inside RetroArch's file.
        row("SameBoy") << fixture("more/sameboy-gb.state") << "SameBoy state" << "1.0.3" << "VARNOLITH-GB" << ""
                       << "global checksum" << globalChecksum(gb) << false;
        row("SameBoy, colour Game Boy") << fixture("more/sameboy-gbc.state") << "SameBoy state" << "1.0.3"
                                        << "VARNOLITH-GB" << "" << "global checksum" << globalChecksum(gbc) << false;
        row("SameBoy, in RetroArch's file") << fixture("more/retroarch-1.14-sameboy-gb.state") << "SameBoy state"
                                            << "1.0.3" << "VARNOLITH-GB" << "" << "global checksum"
                                            << globalChecksum(gb) << false;
        row("gpSP") << fixture("more/gpsp-gba.state") << "gpSP state" << "state version 1.4" << "" << "" << ""
                    << "" << false;
        row("Genesis Plus GX") << fixture("more/gpgx-md.state") << "Genesis Plus GX state" << "state version 1.7.6"
                               << "" << "" << "" << "" << false;
        row("PicoDrive") << fixture("more/picodrive-md.state") << "PicoDrive state" << "" << "" << "" << "" << ""
                         << false;
        row("BlastEm") << fixture("more/blastem-native-color.state") << "BlastEm state" << "" << "" << "" << ""
                       << "" << false;
    }

    void factsOfEachKindOfState()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, format);
        QFETCH(QString, version);
        QFETCH(QString, title);
        QFETCH(QString, romFile);
        QFETCH(QString, checksumKind);
        QFETCH(QString, checksum);
        QFETCH(bool, cartridgeRamSizeUnknown);
        const Recognition found = recognise(file);
        // A state that is not recognised as a current one fails here with what was found and why,
        // before found.state is dereferenced below.
        QVERIFY2(found.kind == Recognition::Kind::Today, qPrintable(found.found + ": " + found.reason));
        const CoreState& core = found.state->core;
        QCOMPARE(core.format, format);
        QCOMPARE(core.version, version);
        QCOMPARE(core.title, title);
        QCOMPARE(core.romFile, romFile);
        // A checksum must be present exactly when the row names a kind, so a row with an empty
        // kind also fails if the reader invents one.
        QCOMPARE(core.checksum.has_value(), !checksumKind.isEmpty());
        if (core.checksum) {
            QCOMPARE(core.checksum->kind, checksumKind);
            QCOMPARE(core.checksum->value, checksum);
        }
        QCOMPARE(core.cartridgeRamSizeUnknown, cartridgeRamSizeUnknown);
    }

    // The ROM checksums the tests expect are those of the cartridges the states
    // were made from (the shared copies in tests/real_cores/roms).
    void theCartridgesAreThoseOfTheFixtures()
    {
        // Pins the shared cartridges by SHA-1: the CRC-32 and global checksum expectations above
        // are computed from these files at run time, so a replaced cartridge would change them
        // silently without this check.
        QCOMPARE(QCryptographicHash::hash(cartridge("gb/test.gb"), QCryptographicHash::Sha1).toHex(),
                 QByteArray("472f8ec4f63438fe6827a9c4f3f3b93a8d195875"));
        QCOMPARE(QCryptographicHash::hash(cartridge("gba/test.gba"), QCryptographicHash::Sha1).toHex(),
                 QByteArray("060b11addc34bbb3c7de1805b5c8dcf47da4478c"));
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(StateFactsFormatsTest)
#include "state_facts_formats_test.moc"
