// What Varnolith writes, run in real emulator cores (through varnolith-retro-host):
//  - roundTrip: our cartridge's state, saved by the core raw and as RetroArch's
//    compressed file, is patched by an editor window (a tick box whose bytes we
//    can check, in work RAM or cartridge RAM), then by the engine (the byte the
//    cartridge copies every frame). A fresh core loads the result and holds the
//    bytes, and the cartridge's copy shows that the console itself read the
//    patched one. Nothing else of the state changes. For a core whose states
//    Varnolith does not write, the editor's Save leaves the file as it was and
//    says why.
//  - exportedCheats: codes that `varnolith --export-cheats` writes, set with
//    retro_cheat_set, reach the console: in RAM for the cores that write RAM, and
//    for bsnes-mercury, which replaces what the CPU reads, in the copies of a
//    cartridge that reads every code's address each frame. Each address is first
//    given another byte (poked), so only the cheat can have put its value there.
//
//  - batterySave: the battery save that `varnolith --export-sram` writes from a
//    state the core made equals the core's own .srm (its SAVE_RAM); a changed one
//    put in with `--import-sram`, a fresh core loads the state and holds it, and the
//    cartridge's copy shows that the game read it.
//  - carryProgress: `varnolith --copy-memory` of a state of another core (an older
//    version of the same emulator, or another emulator) into a state of this core:
//    this core does not load that state as it is, but loads its own state with the
//    other's work RAM and cartridge RAM, all of them, and the game runs on with them.
//
//   real_core_varnolith_test SETUP [Qt Test arguments]
//
// SETUP names a core and the cartridges it runs (the list is in setups()): snes,
// nes, gb, gba and mgba_gb run the cores Debian packages; the others run the cores
// of the default frontends that Debian does not package, from the folder that the
// environment variable VARNOLITH_MORE_CORES names. Exits 77 (skipped) when a core
// or a cartridge is missing, unless VARNOLITH_REQUIRE_REAL_CORES=1: then it fails;
// without VARNOLITH_MORE_CORES the cores of that folder are always skipped.

#include "app/catalogue.h"
#include "formats/state.h"
#include "core/state_image.h"
#include "exported_cheats.h"
#include "support/harness.h"
#include "support/independent_state.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

using namespace varnolith;
using namespace varnolith::realcores;
using namespace varnolith::testing;


namespace {

const QString romDir = QStringLiteral(VARNOLITH_ROM_DIR);
const QString prebuiltRoms = QStringLiteral(VARNOLITH_REAL_CORES_SOURCE "/roms");
const char* const moreCoresVariable = "VARNOLITH_MORE_CORES";

// A round trip: the cartridge, the editor, the controls that load, tick and save,
// the bytes the box writes (the memory, the offset of the first in it, their
// values), and the core options it runs with where not the defaults ("KEY=VALUE").
struct Trip {
    QString rom;
    QString editorKey;
    QString load;
    QString box;
    QString save;
    Memory memory = Memory::WorkRam;
    quint32 offset = 0;
    std::vector<quint8> values;
    QStringList coreOptions = {};
};

// A game whose every exported cheat is set, and the cartridge it runs on.
struct CheatGame {
    QString key;
    QString rom;
};

// What our test cartridges do on a console: the console addresses of the first
// bytes of its work RAM and cartridge RAM; the byte the cartridge copies every
// frame, and where to, as offsets of the work RAM; the bytes the cartridge itself
// writes every frame (a cheat code there shows nothing).
struct Cartridge {
    quint32 workRam;
    quint32 cartridgeRam;
    quint32 frameOffset;
    quint32 copyOffset;
    std::set<quint32> ownBytes;
};

const Cartridge& cartridgeOn(Console console)
{
    static const std::map<Console, Cartridge> cartridges{
        // The cartridge RAM of the Super Nintendo's LoROM cartridge, and the Game
        // Boy Advance's SRAM (the battery cartridges copy its first byte to its second).
        {Console::SuperNintendo, {0x7E0000, 0x700000, 0x100, 0x200, {0x7E0200, 0x7E0300}}},
        {Console::Nintendo, {0x0000, 0x6000, 0x400, 0x401, {0x0401, 0x0402}}},
        // The interrupt of the -vblank cartridges pushes onto DFEE-DFEF.
        {Console::GameBoy, {0xC000, 0xA000, 0x0000, 0x0001, {0xC001, 0xC002, 0xD001, 0xDFEE, 0xDFEF}}},
        {Console::GameBoyAdvance, {0x02000000, 0x0E000000, 0x0000, 0x0001, {0x02000001, 0x02000002}}},
        {Console::Genesis, {0xFF0000, 0, 0x0000, 0x0001, {0xFF0001, 0xFF0002}}},
    };
    return cartridges.at(console);
}

// The Game Boy cartridge as an MBC3 with a clock (made at build time).
QString clockRom()
{
    return romDir + QStringLiteral("/test-clock.gb");
}

// A core: the console, the core's file (CORE_libretro.so), our cartridges, and what
// the tests do with them.
struct Setup {
    QString name;
    Console console;
    QString core;
    // The Debian package that puts the core in VARNOLITH_LIBRETRO_DIR; empty for a
    // core of the folder that VARNOLITH_MORE_CORES names.
    QString package = {};
    std::vector<Trip> trips;
    // The host's options for this core: where it keeps the console's memory, when
    // not as the host reads it by default.
    QStringList hostOptions = {};
    // The frames the cartridge runs before its state is saved.
    int framesBeforeSave = 60;
    // Varnolith writes nothing into this core's states.
    bool refused = false;
    std::vector<CheatGame> cheatGames = {};
    // The Super Nintendo's cheat cartridge (its codes are chosen from every game's).
    QString cheatRom = {};
    // The cartridge with battery RAM of the battery save and memory copy tests, and
    // the size of its RAM, given to Varnolith where the core's states do not say it.
    QString batteryRom = {};
    QString sramSize = {};
    // The size of the cartridge's battery RAM (8 KiB, but the Game Boy Advance's
    // SRAM is 32 KiB).
    int batteryRamSize = 0x2000;
    // The core writes its battery save itself, to ROM-NAME.srm in its save folder,
    // when the game is unloaded, instead of exposing it (bsnes 115).
    bool writesOwnSrm = false;
    // The host's options that read the game's cartridge RAM after a state is loaded,
    // where the core's SAVE_RAM does not follow the state (mGBA).
    QStringList loadedRamOptions = {};
    // The setup whose state of batteryRom the memory copy test carries into this
    // core's.
    QString progressFrom = {};

    QStringList roms() const
    {
        QStringList all;
        for (const Trip& t : trips)
            all << t.rom;
        for (const CheatGame& g : cheatGames)
            all << g.rom;
        if (!cheatRom.isEmpty())
            all << cheatRom;
        if (!batteryRom.isEmpty())
            all << batteryRom;
        if (console == Console::GameBoy && !batteryRom.isEmpty())
            all << clockRom();
        return all;
    }
};

const QString cc65Missing = QStringLiteral("cc65 (ca65, ld65) was not found when the build was configured");

// The options tested on each console's cartridges: one tick box of an editor each,
// and on the Nintendo one in cartridge RAM too (Final Fantasy's gold lies at
// $601C-$601E of the cartridge's 8 KiB of battery RAM).
std::vector<Trip> superNintendoTrips(const QString& rom)
{
    return {{rom, "ct", "Command1", "Check13", "Command2", Memory::WorkRam, 0x10053, {0xFF}}}; // Max Cats, 7F0053
}

std::vector<Trip> nintendoTrips()
{
    const QString rom = romDir + QStringLiteral("/test.nes");
    return {{rom, "mm1", "load", "Check1", "save", Memory::WorkRam, 0x5D, {0xFF}}, // All Weapons, $005D
            {rom, "ff1", "load", "Check6", "save", Memory::CartridgeRam, 0x1C, {63, 66, 15}}}; // 999999 Gold
}

// The colour cartridge runs with bank 1 at D000, the bank of MegaMan Xtreme's D384.
// `dmgOptions`: the core options that run a cartridge of the first Game Boy as one,
// for a core that runs it as a colour Game Boy by default.
std::vector<Trip> gameBoyTrips(const QStringList& dmgOptions = {})
{
    const QString gb = prebuiltRoms + QStringLiteral("/gb/");
    std::vector<Trip> trips{
        // Max Energy Bar, D384 in bank 1; ReFill Energy, DFA3.
        {gb + "testc.gbc", "rmx", "load", "Check11", "save", Memory::WorkRam, 0x1384, {0x20}},
        {gb + "test.gb", "mm1gb", "Command1", "Check2", "Command2", Memory::WorkRam, 0x1FA3, {0x63}}};
    if (!dmgOptions.isEmpty()) {
        trips.push_back(trips.back());
        trips.back().coreOptions = dmgOptions;
    }
    return trips;
}

std::vector<Trip> gameBoyAdvanceTrips()
{
    // Max Attack Slot, 02000224.
    return {{prebuiltRoms + "/gba/test.gba", "exe", "load", "Check3", "save", Memory::WorkRam, 0x224, {0x04}}};
}

std::vector<Trip> genesisTrips()
{
    return {{prebuiltRoms + "/genesis/test.md", "son13", "Command1", "Check2", "Command2", Memory::WorkRam, 0xFFB0,
             {0x07}}}; // Max Emeralds, FFFFB0
}

const std::vector<Setup>& setups()
{
    const QString gb = prebuiltRoms + QStringLiteral("/gb/");
    const QString snes = romDir + QStringLiteral("/wrampat.sfc");
    const QString snesBattery = romDir + QStringLiteral("/wrampat-battery.sfc");
    const QString gbaSram = romDir + QStringLiteral("/test-sram.gba");
    const QString nes = romDir + QStringLiteral("/test.nes");
    // Where the cores that expose no work RAM keep it in their states.
    const QStringList mgbaGameBoy{"--state-memory", "C000=4400"};
    const QStringList mgbaAdvance{"--state-memory", "02000000=21000"};
    // bsnes 115 exposes no memory: its work RAM and cartridge RAM are read from its
    // states (the work RAM of a cartridge without RAM).
    const QStringList bsnes115{"--state-memory", "7E0000=284", "--state-memory", "700000=22E"};
    // The Genesis cores keep the 68000's RAM in swapped words.
    const QStringList swapped{"--swapped"};
    static const std::vector<Setup> list{
        // The cores Debian packages.
        {.name = "snes",
         .console = Console::SuperNintendo,
         .core = "bsnes_mercury_balanced",
         .package = "libretro-bsnes-mercury-balanced",
         .trips = superNintendoTrips(snes),
         .cheatRom = VARNOLITH_CHEAT_ROM,
         .batteryRom = snesBattery},
        {.name = "nes",
         .console = Console::Nintendo,
         .core = "nestopia",
         .package = "libretro-nestopia",
         .trips = nintendoTrips(),
         .cheatGames = {{"mm2", romDir + "/test.nes"}},
         .batteryRom = nes},
        {.name = "gb",
         .console = Console::GameBoy,
         .core = "gambatte",
         .package = "libretro-gambatte",
         .trips = gameBoyTrips(),
         .cheatGames = {{"rmx", gb + "testc-vblank.gbc"}, {"mm1gb", gb + "test-vblank.gb"}},
         .batteryRom = gb + "test.gb"},
        {.name = "gba",
         .console = Console::GameBoyAdvance,
         .core = "mgba",
         .package = "libretro-mgba",
         .trips = gameBoyAdvanceTrips(),
         .hostOptions = mgbaAdvance,
         .cheatGames = {{"exe", prebuiltRoms + "/gba/test.gba"}},
         .batteryRom = gbaSram,
         .batteryRamSize = 0x8000,
         .loadedRamOptions = {"--state-memory", "0E000000=61030"}},
        {.name = "mgba_gb",
         .console = Console::GameBoy,
         .core = "mgba",
         .package = "libretro-mgba",
         .trips = gameBoyTrips(),
         .hostOptions = mgbaGameBoy,
         .batteryRom = gb + "test.gb",
         .sramSize = "8192",
         .loadedRamOptions = {"--state-memory", "A000=11830"},
         .progressFrom = "gb"},
        // The cores of the default frontends.
        {.name = "gpgx",
         .console = Console::Genesis,
         .core = "genesis_plus_gx",
         .trips = genesisTrips(),
         .hostOptions = swapped},
        {.name = "picodrive",
         .console = Console::Genesis,
         .core = "picodrive",
         .trips = genesisTrips(),
         .hostOptions = swapped},
        {.name = "fceumm",
         .console = Console::Nintendo,
         .core = "fceumm",
         .trips = nintendoTrips(),
         .batteryRom = nes,
         .progressFrom = "nes"},
        {.name = "mesen", .console = Console::Nintendo, .core = "mesen", .trips = nintendoTrips(), .batteryRom = nes},
        {.name = "gambatte2026",
         .console = Console::GameBoy,
         .core = "gambatte2026",
         .trips = gameBoyTrips(),
         .batteryRom = gb + "test.gb",
         .progressFrom = "gb"},
        // SameBoy's boot ROM runs for about 400 frames before the cartridge starts.
        {.name = "sameboy",
         .console = Console::GameBoy,
         .core = "sameboy",
         .trips = gameBoyTrips(),
         .framesBeforeSave = 400,
         .batteryRom = gb + "test.gb"},
        // VBA-M runs every Game Boy cartridge as a colour Game Boy by default.
        {.name = "vbam_gb",
         .console = Console::GameBoy,
         .core = "vbam",
         .trips = gameBoyTrips({"vbam_gbHardware=auto"}),
         .batteryRom = gb + "test.gb"},
        {.name = "vbam_gba", .console = Console::GameBoyAdvance, .core = "vbam", .trips = gameBoyAdvanceTrips()},
        {.name = "gpsp", .console = Console::GameBoyAdvance, .core = "gpsp", .trips = gameBoyAdvanceTrips()},
        // snes9x2010 refuses a cartridge under 128 KiB.
        {.name = "snes9x2010",
         .console = Console::SuperNintendo,
         .core = "snes9x2010",
         .trips = superNintendoTrips(romDir + "/wrampat128k.sfc"),
         .batteryRom = romDir + "/wrampat-battery128k.sfc",
         .sramSize = "8192"},
        {.name = "snes9x",
         .console = Console::SuperNintendo,
         .core = "snes9x",
         .trips = superNintendoTrips(snes),
         .batteryRom = snesBattery,
         .sramSize = "8192"},
        {.name = "bsnes115",
         .console = Console::SuperNintendo,
         .core = "bsnes115",
         .trips = superNintendoTrips(snes),
         .hostOptions = bsnes115,
         .batteryRom = snesBattery,
         .writesOwnSrm = true},
        // Its states have no signature, and where they keep the RAM depends on the
        // machine that built the core.
        {.name = "snes9x2005",
         .console = Console::SuperNintendo,
         .core = "snes9x2005",
         .trips = superNintendoTrips(snes),
         .refused = true},
    };
    return list;
}

} // namespace

Q_DECLARE_METATYPE(Trip)
Q_DECLARE_METATYPE(std::vector<varnolith::realcores::ExportedCheat>)

namespace {

// The setup this run tests (the first argument).
const Setup* tested = nullptr;

QString corePath(const Setup& s)
{
    const QString folder = s.package.isEmpty() ? qEnvironmentVariable(moreCoresVariable)
                                               : QStringLiteral(VARNOLITH_LIBRETRO_DIR);
    return QStringLiteral("%1/%2_libretro.so").arg(folder, s.core);
}

// Why the setup cannot be tested here, or nothing; `always` when that skips the
// test even where real cores are required.
QString missing(const Setup& s, bool* always)
{
    *always = false;
    if (s.package.isEmpty() && qEnvironmentVariableIsEmpty(moreCoresVariable)) {
        *always = true;
        return QStringLiteral("%1 is not set: it names the folder of the cores that Debian does not package "
                              "(.ci/run sets it where ../shared/states/more/cores exists)")
            .arg(QLatin1String(moreCoresVariable));
    }
    if (!QFile::exists(corePath(s)))
        return s.package.isEmpty()
            ? QStringLiteral("no %1: the folder %2 names has no %3_libretro.so")
                  .arg(corePath(s), QLatin1String(moreCoresVariable), s.core)
            : QStringLiteral("no %1: install the Debian package %2").arg(corePath(s), s.package);
    for (const QString& rom : s.roms())
        if (!QFile::exists(rom))
            return QStringLiteral("no cartridge %1: %2").arg(rom, rom.startsWith(romDir) ? cc65Missing
                                                                                     : QStringLiteral("it is missing"));
    return {};
}

// Runs varnolith-retro-host with the core of `setup`, `rom` and `commands` in
// `folder`, the core options `coreOptions` and the host's options `extra` besides
// the setup's; logs what it prints and gives its exit status (-1 when it did not
// end).
int runCore(const Setup& setup, const QString& rom, const QStringList& commands, const QString& folder,
            const QStringList& coreOptions = {}, const QStringList& extra = {})
{
    QStringList options = setup.hostOptions + extra;
    for (const QString& option : coreOptions)
        options << QStringLiteral("--option") << option;
    qInfo("$ varnolith-retro-host %s", qPrintable((options + QStringList{QFileInfo(corePath(setup)).fileName(),
                                                                         QFileInfo(rom).fileName()}
                                                   + commands)
                                                      .join(QLatin1Char(' '))));
    QProcess host;
    host.setWorkingDirectory(folder);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QStringLiteral(VARNOLITH_RETRO_HOST), options + QStringList{corePath(setup), rom} + commands);
    const bool ended = host.waitForFinished(240000);
    for (const QByteArray& line : host.readAll().split('\n'))
        if (!line.isEmpty())
            qInfo("  %s", line.constData());
    return ended && host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
}

// The same with the tested setup's core.
int runHost(const QString& rom, const QStringList& commands, const QString& folder,
            const QStringList& coreOptions = {}, const QStringList& extra = {})
{
    return runCore(*tested, rom, commands, folder, coreOptions, extra);
}

// `varnolith ARGUMENTS`, as a player runs it without a display; logs what it
// prints and gives its exit status.
int runVarnolith(const QStringList& arguments)
{
    qInfo("$ varnolith %s", qPrintable(arguments.join(QLatin1Char(' '))));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VARNOLITH_PROGRAM), arguments);
    const bool ended = program.waitForFinished(60000);
    for (const QByteArray& line : program.readAll().split('\n'))
        if (!line.isEmpty())
            qInfo("  %s", line.constData());
    return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

QString byteText(quint8 value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The host's name of byte `k` of a memory of the tested console: "7F0053", "601C",
// "D384", "3:D384" (bank 3 of a colour Game Boy), "FFFFB0".
QString hostName(Memory memory, quint32 k)
{
    const Console console = tested->console;
    const Cartridge& c = cartridgeOn(console);
    if (memory == Memory::CartridgeRam)
        return hostAddress(console, c.cartridgeRam + k);
    if (console == Console::GameBoy && k >= 0x2000)
        return QStringLiteral("%1:%2").arg(k / 0x1000).arg(hostAddress(console, 0xD000 + k % 0x1000));
    return hostAddress(console, c.workRam + k);
}

// "expect NAME=VV[,VV...]" for the host.
QStringList expect(const QString& name, const std::vector<quint8>& values)
{
    QStringList bytes;
    for (const quint8 v : values)
        bytes << byteText(v);
    return {QStringLiteral("expect"), name + QLatin1Char('=') + bytes.join(QLatin1Char(','))};
}

QStringList expect(quint32 address, quint8 value)
{
    return expect(hostAddress(tested->console, address), {value});
}

// Where two state data differ, in order: the host's names of the bytes where one
// of `memories` holds them, else "byte N" of the data (and past the shorter).
QStringList changes(const QByteArray& a, const QByteArray& b, const std::map<Memory, MemorySpan>& memories)
{
    QStringList at;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size() && i < b.size() && a[i] == b[i])
            continue;
        QString where = QStringLiteral("byte %1").arg(i);
        for (const auto& [memory, span] : memories)
            if (i >= span.offset && i < span.offset + span.size)
                where = hostName(memory, quint32(i - span.offset) ^ (span.swapped ? 1u : 0u));
        at << where;
    }
    at.sort();
    return at;
}

const std::vector<ExportedGame>* exported(QString* error)
{
    static std::optional<std::vector<ExportedGame>> games;
    static QString why;
    if (!games && why.isEmpty())
        games = exportAll(QStringLiteral(VARNOLITH_PROGRAM), &why);
    *error = why;
    return games ? &*games : nullptr;
}

// Where the cheat cartridge copies what the CPU reads at each address, from the
// list it was built from, which must be the one the export gives now.
std::optional<std::map<quint32, quint32>> cheatCopies(QString* error)
{
    const std::vector<ExportedGame>* games = exported(error);
    if (!games)
        return std::nullopt;
    const auto addresses = superNintendoReadAddresses(superNintendoCheatCases(*games), error);
    if (!addresses)
        return std::nullopt;
    const std::optional<quint32> copies = copyArea(*addresses);
    const QByteArray built = contentsOf(QStringLiteral(VARNOLITH_CHEAT_READS));
    if (!copies || built != cheatReadsSource(*addresses, *copies).toUtf8()) {
        *error = QStringLiteral("the cartridge %1 was built for other codes than the export gives now: build "
                                "it again")
                     .arg(QStringLiteral(VARNOLITH_CHEAT_ROM));
        return std::nullopt;
    }
    std::map<quint32, quint32> copyOf;
    for (std::size_t i = 0; i < addresses->size(); ++i)
        copyOf[(*addresses)[i]] = *copies + quint32(i);
    return copyOf;
}

// What a file was recognised as, for a failure's message.
QString recognised(const Recognition& r)
{
    switch (r.kind) {
    case Recognition::Kind::Classic: return QStringLiteral("taken for a classic emulator's file");
    case Recognition::Kind::Today: return QStringLiteral("recognised: %1").arg(r.state->description());
    case Recognition::Kind::Refused: break;
    }
    return QStringLiteral("refused (%1): %2").arg(r.found, r.reason);
}

// The editor of the trip: Load the file, tick the box, Save.
void saveInEditor(const Trip& trip, const QString& path, ScriptedPrompter& prompter)
{
    EditorDocument document;
    const std::optional<CatalogueEntry> entry = catalogueEntry(trip.editorKey);
    QVERIFY(entry && entry->factory);
    std::unique_ptr<EditorWindow> window(entry->factory(document));
    loadFile(window.get(), prompter, path, trip.load);
    tick(window.get(), trip.box);
    invoke(window.get(), trip.save);
    for (const ScriptedPrompter::Told& told : prompter.told)
        qInfo("the editor says: %s", qPrintable(told.text));
}

} // namespace

class RealCoreVarnolithTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Trip>("trip");
        QTest::addColumn<bool>("retroArch");
        for (const Trip& trip : tested->trips) {
            QString name = QStringLiteral("%1 on %2").arg(trip.editorKey, QFileInfo(trip.rom).fileName());
            if (!trip.coreOptions.isEmpty())
                name += QStringLiteral(" (%1)").arg(trip.coreOptions.join(QStringLiteral(", ")));
            QTest::newRow(qPrintable(name + QLatin1String(", raw state"))) << trip << false;
            QTest::newRow(qPrintable(name + QLatin1String(", RetroArch file, compressed"))) << trip << true;
        }
    }

    // Save the state, Save in the editor, patch with the engine, load in a fresh core.
    void roundTrip()
    {
        QFETCH(Trip, trip);
        QFETCH(bool, retroArch);
        const Setup& s = *tested;
        const Cartridge& cartridge = cartridgeOn(s.console);
        const quint8 frameValue = 0xC3;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(retroArch ? QStringLiteral("game.state") : QStringLiteral("game.bin"));
        const QStringList save{"run", QString::number(s.framesBeforeSave), retroArch ? "save-retroarch" : "save", path};
        QCOMPARE(runHost(trip.rom, save, folder.path(), trip.coreOptions), 0);
        const QByteArray made = contentsOf(path);
        const Recognition before = recognise(made);

        if (s.refused) {
            // Never taken for a classic emulator's file; the Save writes nothing and says why.
            QVERIFY2(before.kind == Recognition::Kind::Refused, qPrintable(recognised(before)));
            qInfo("%s", qPrintable(recognised(before)));
            QVERIFY(!before.reason.isEmpty());
            ScriptedPrompter prompter;
            saveInEditor(trip, path, prompter);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(contentsOf(path), made);
            QVERIFY(std::any_of(prompter.told.begin(), prompter.told.end(), [](const ScriptedPrompter::Told& told) {
                return told.tone == Prompter::Tone::Warning && !told.text.isEmpty();
            }));
            return;
        }

        QVERIFY2(before.kind == Recognition::Kind::Today, qPrintable(recognised(before)));
        qInfo("%s", qPrintable(recognised(before)));
        QCOMPARE(before.state->core.console, s.console);
        const std::map<Memory, MemorySpan>& memories = before.state->core.memories;
        QVERIFY2(memories.contains(trip.memory), qPrintable(memoryName(trip.memory) + QLatin1String(" not found")));
        QVERIFY(memories.contains(Memory::WorkRam));
        const MemorySpan optionSpan = memories.at(trip.memory);
        const MemorySpan workRam = memories.at(Memory::WorkRam);
        const qsizetype frameByte = workRam.indexOf(cartridge.frameOffset);
        QStringList optionNames;
        for (std::size_t j = 0; j < trip.values.size(); ++j) {
            const quint32 k = trip.offset + quint32(j);
            optionNames << hostName(trip.memory, k);
            QVERIFY2(quint8(before.state->data[optionSpan.indexOf(k)]) != trip.values[j],
                     qPrintable(optionNames.last() + QLatin1String(" holds the option's byte already")));
        }
        optionNames.sort();
        QVERIFY(quint8(before.state->data[frameByte]) != frameValue);

        // The editor: Load, tick the box, Save.
        ScriptedPrompter prompter;
        saveInEditor(trip, path, prompter);
        if (QTest::currentTestFailed())
            return;
        for (const ScriptedPrompter::Told& told : prompter.told)
            QVERIFY(told.tone != Prompter::Tone::Warning);
        QVERIFY2(prompter.questions.isEmpty(), qPrintable(prompter.questions.join(QLatin1Char('\n'))));
        const QByteArray edited = contentsOf(path);
        const Recognition afterEditor = recognise(edited);
        QVERIFY2(afterEditor.kind == Recognition::Kind::Today, qPrintable(recognised(afterEditor)));
        QCOMPARE(afterEditor.state->structure(), before.state->structure());
        QCOMPARE(changes(before.state->data, afterEditor.state->data, memories), optionNames);

        // The engine: the byte the cartridge copies every frame, in the file as saved.
        const StateImage image(edited);
        QVERIFY(image.isToday());
        QByteArray data = image.bytes();
        data[frameByte] = char(frameValue);
        QString error;
        const std::optional<QByteArray> patched = image.fileWith(data, &error);
        QVERIFY2(patched, qPrintable(error));
        writeFile(path, *patched);
        const Recognition afterEngine = recognise(*patched);
        QVERIFY2(afterEngine.kind == Recognition::Kind::Today, qPrintable(recognised(afterEngine)));
        QCOMPARE(afterEngine.state->structure(), before.state->structure());
        QCOMPARE(changes(afterEditor.state->data, afterEngine.state->data, memories),
                 QStringList{hostName(Memory::WorkRam, cartridge.frameOffset)});

        // A fresh core loads it, holds the bytes, and the cartridge copies the patched one.
        const QStringList option = expect(hostName(trip.memory, trip.offset), trip.values);
        QCOMPARE(runHost(trip.rom,
                         QStringList{"load", path} + option
                             + expect(cartridge.workRam + cartridge.frameOffset, frameValue) + QStringList{"run", "3"}
                             + expect(cartridge.workRam + cartridge.copyOffset, frameValue) + option,
                         folder.path(), trip.coreOptions),
                 0);
    }

    void batterySave_data()
    {
        QTest::addColumn<bool>("retroArch");
        QTest::addColumn<bool>("clock"); // the Game Boy cartridge with a clock (MBC3)
        QTest::newRow("raw state") << false << false;
        QTest::newRow("RetroArch file, compressed") << true << false;
        if (tested->console == Console::GameBoy) {
            QTest::newRow("clock cartridge, raw state") << false << true;
            QTest::newRow("clock cartridge, RetroArch file, compressed") << true << true;
        }
    }

    // The core's state: exported, its battery save is the core's own; a changed one
    // imported, a fresh core loads the state with it and the game reads it. With a
    // clock cartridge, the core's own battery save is its RAM alone (the clock goes
    // to a file of its own), and one with a clock after the RAM, as standalone
    // emulators write it, goes in without the clock.
    void batterySave()
    {
        QFETCH(bool, retroArch);
        QFETCH(bool, clock);
        const Setup& s = *tested;
        if (s.batteryRom.isEmpty())
            QSKIP("this setup runs no cartridge with battery RAM");
        const QString rom = clock ? clockRom() : s.batteryRom;
        const Cartridge& c = cartridgeOn(s.console);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString state = folder.filePath(retroArch ? QStringLiteral("game.state") : QStringLiteral("game.bin"));
        const QString own = s.writesOwnSrm ? folder.filePath(QFileInfo(rom).completeBaseName() + ".srm")
                                           : folder.filePath(QStringLiteral("core.srm"));
        QStringList made{"run", QString::number(s.framesBeforeSave), "poke",
                         hostAddress(s.console, c.cartridgeRam + 0x100) + QStringLiteral("=12,34,56"), "run", "1",
                         retroArch ? "save-retroarch" : "save", state};
        if (!s.writesOwnSrm)
            made << "save-ram" << own;
        QCOMPARE(runHost(rom, made, folder.path()), 0);

        const QString exported = folder.filePath(QStringLiteral("exported.srm"));
        QStringList exportSram{"--export-sram", state, exported};
        if (!s.sramSize.isEmpty())
            exportSram << "--sram-size" << s.sramSize;
        QCOMPARE(runVarnolith(exportSram), 0);
        QCOMPARE(contentsOf(own).size(), s.batteryRamSize);
        QCOMPARE(contentsOf(own).mid(0x100, 3), QByteArray("\x12\x34\x56"));
        QVERIFY2(contentsOf(exported) == contentsOf(own),
                 qPrintable(firstDifference(contentsOf(exported), contentsOf(own))));

        QByteArray changed(s.batteryRamSize, '\0');
        for (int i = 0; i < changed.size(); ++i)
            changed[i] = char(i * 7 + 3);
        const QString imported = folder.filePath(QStringLiteral("imported.srm"));
        writeFile(imported, changed);
        const QString withClock = folder.filePath(QStringLiteral("clock.srm"));
        writeFile(withClock, changed + QByteArray(48, '\x3C'));
        QCOMPARE(runVarnolith({"--import-sram", state, clock ? withClock : imported}), 0);
        const QString first = hostAddress(s.console, c.cartridgeRam);
        QCOMPARE(runHost(rom,
                         QStringList{"load", state, "expect-file", first + QLatin1Char('=') + imported, "run", "3"}
                             + expect(first, {quint8(changed[0]), quint8(changed[0])}),
                         folder.path(), {}, s.loadedRamOptions),
                 0);
    }

    void carryProgress_data()
    {
        QTest::addColumn<bool>("retroArch");
        QTest::newRow("into a raw state") << false;
        QTest::newRow("into a RetroArch file, compressed") << true;
    }

    // The other core's state, which this core does not load, carried into this
    // core's own: all of the work RAM and the cartridge RAM, and the game runs on.
    void carryProgress()
    {
        QFETCH(bool, retroArch);
        const Setup& s = *tested;
        if (s.progressFrom.isEmpty())
            QSKIP("this setup is the target of no memory copy");
        const auto from = std::find_if(setups().begin(), setups().end(),
                                       [&](const Setup& other) { return other.name == s.progressFrom; });
        QVERIFY(from != setups().end());
        bool always = false;
        if (const QString why = missing(*from, &always); !why.isEmpty()) {
            if (!always && qgetenv("VARNOLITH_REQUIRE_REAL_CORES") == "1")
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        const Cartridge& c = cartridgeOn(s.console);
        const QString work = hostAddress(s.console, c.workRam);
        const QString copied = hostAddress(s.console, c.workRam + c.frameOffset);
        const QString cartridge = hostAddress(s.console, c.cartridgeRam);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString old = folder.filePath(QStringLiteral("old.state"));
        const QString oldWork = folder.filePath(QStringLiteral("old-work.bin"));
        const QString oldCartridge = folder.filePath(QStringLiteral("old-cartridge.bin"));
        // Bytes the target's own run never makes: the byte the cartridge copies every
        // frame, a few more of work RAM, cartridge RAM and its copy.
        QCOMPARE(runCore(*from, s.batteryRom,
                         {"run", QString::number(from->framesBeforeSave), "poke", copied + "=77", "poke",
                          hostAddress(s.console, c.workRam + 0x123) + "=AB,CD,EF", "poke", cartridge + "=66", "poke",
                          hostAddress(s.console, c.cartridgeRam + 0x100) + "=12,34,56", "run", "1", "save", old,
                          "save-memory", work + QLatin1Char('=') + oldWork, "save-memory",
                          cartridge + QLatin1Char('=') + oldCartridge},
                         folder.path()),
                 0);
        QCOMPARE(contentsOf(oldWork).size(), s.console == Console::Nintendo ? 0x800 : 0x2000);
        // This core does not take the other's state as it is: it refuses it
        // (Gambatte 2026, mGBA), or takes it and holds none of its memory (FCEUmm).
        const int asItIs = runHost(s.batteryRom, QStringList{"load", old} + expect(copied, {0x77, 0x77}), folder.path(),
                                   {}, s.loadedRamOptions);
        QVERIFY2(asItIs == 4 || asItIs == 1, qPrintable(QString::number(asItIs)));

        const QString target = folder.filePath(retroArch ? QStringLiteral("game.state") : QStringLiteral("game.bin"));
        QCOMPARE(runHost(s.batteryRom,
                         {"run", QString::number(s.framesBeforeSave), retroArch ? "save-retroarch" : "save", target},
                         folder.path()),
                 0);
        const QByteArray before = contentsOf(target);
        QCOMPARE(runVarnolith({"--copy-memory", old, target, "--same-game"}), 0);
        const Recognition after = recognise(contentsOf(target));
        QVERIFY(after.kind == Recognition::Kind::Today);
        QCOMPARE(after.state->structure(), recognise(before).state->structure());
        QCOMPARE(runHost(s.batteryRom,
                         QStringList{"load", target, "expect-file", work + QLatin1Char('=') + oldWork, "expect-file",
                                     cartridge + QLatin1Char('=') + oldCartridge, "run", "3"}
                             + expect(copied, {0x77, 0x77}) + expect(cartridge, {0x66, 0x66}),
                         folder.path(), {}, s.loadedRamOptions),
                 0);
    }

    void exportedCheats_data()
    {
        QTest::addColumn<QString>("rom");
        QTest::addColumn<std::vector<ExportedCheat>>("cheats");
        QTest::addColumn<int>("parts");
        QString error;
        const std::vector<ExportedGame>* games = exported(&error);
        if (!games)
            QFAIL(qPrintable(error));
        const Setup& s = *tested;
        for (const CheatGame& wanted : s.cheatGames) {
            const auto game = std::find_if(games->begin(), games->end(),
                                           [&](const ExportedGame& g) { return g.key == wanted.key; });
            QVERIFY2(game != games->end(), qPrintable(wanted.key + QLatin1String(" exports nothing")));
            QTest::newRow(qPrintable(QStringLiteral("%1 (%2), every cheat, on %3")
                                         .arg(game->label, game->key, QFileInfo(wanted.rom).fileName())))
                << wanted.rom << game->cheats << 1;
        }
        if (s.console == Console::SuperNintendo) {
            const std::vector<CheatCase> cases = superNintendoCheatCases(*games);
            QVERIFY2(std::any_of(cases.begin(), cases.end(), [](const CheatCase& c) { return c.parts > 1; }),
                     "no Super Nintendo option is split");
            for (const CheatCase& c : cases)
                QTest::newRow(qPrintable(c.name)) << s.cheatRom << c.cheats << c.parts;
        }
    }

    void exportedCheats()
    {
        QFETCH(QString, rom);
        QFETCH(std::vector<ExportedCheat>, cheats);
        QFETCH(int, parts);
        const Setup& s = *tested;
        QVERIFY(!cheats.empty());
        // A split option comes whole, its parts in order.
        if (parts > 1) {
            QCOMPARE(int(cheats.size()), parts);
            for (int i = 0; i < parts; ++i)
                QVERIFY2(cheats[i].description.endsWith(QStringLiteral(" (%1 of %2)").arg(i + 1).arg(parts)),
                         qPrintable(cheats[i].description));
        }

        // Each cheat's writes, one per address.
        std::vector<std::map<quint32, quint8>> writes;
        for (const ExportedCheat& cheat : cheats) {
            const QString named = QStringLiteral("\"%1\" = %2").arg(cheat.description, cheat.code);
            QVERIFY2(cheat.code.size() <= longestCode, qPrintable(named + QLatin1String(": too long for the cores")));
            const std::optional<std::vector<CodeWrite>> parsed = codeWrites(s.console, cheat.code);
            QVERIFY2(parsed, qPrintable(named + QLatin1String(": not a code of this console's form")));
            std::map<quint32, quint8> byAddress;
            for (const CodeWrite& w : *parsed) {
                QVERIFY2(byAddress.emplace(w.address, w.value).second,
                         qPrintable(named + QLatin1String(": writes one address twice")));
                QVERIFY2(!cartridgeOn(s.console).ownBytes.contains(w.address),
                         qPrintable(named + QLatin1String(": the cartridge itself writes that address")));
                // Nestopia replaces the reads of cartridge RAM, which this cartridge
                // copies at 6000 only: work RAM is where a write can be seen.
                QVERIFY2(s.console != Console::Nintendo || w.address < 0x800,
                         qPrintable(named + QLatin1String(": not in the work RAM")));
            }
            writes.push_back(std::move(byAddress));
        }

        // bsnes-mercury leaves RAM alone: the cartridge's copy of what the CPU read
        // at an address shows the cheat. The other cores write RAM.
        std::map<quint32, quint32> copyOf;
        if (s.console == Console::SuperNintendo) {
            QString error;
            const auto copies = cheatCopies(&error);
            QVERIFY2(copies, qPrintable(error));
            copyOf = *copies;
        }
        const auto seenAt = [&](quint32 address) {
            return s.console == Console::SuperNintendo ? copyOf.at(address) : address;
        };

        // Steps of cheats set together, and the host runs that make them. Gambatte
        // keeps only the codes of the last retro_cheat_set: each cheat is a step,
        // all in one run. The other cores keep every cheat set: a run per step, each
        // of cheats that share no address (two values for one would leave either).
        std::vector<std::vector<std::vector<std::size_t>>> runs;
        if (s.console == Console::GameBoy) {
            runs.emplace_back();
            for (std::size_t i = 0; i < cheats.size(); ++i)
                runs.back().push_back({i});
        } else {
            std::vector<std::set<quint32>> used;
            for (std::size_t i = 0; i < cheats.size(); ++i) {
                std::size_t r = 0;
                for (; r < runs.size(); ++r)
                    if (std::none_of(writes[i].begin(), writes[i].end(),
                                     [&](const auto& w) { return used[r].contains(w.first); }))
                        break;
                if (r == runs.size()) {
                    runs.push_back({{}});
                    used.emplace_back();
                }
                runs[r].front().push_back(i);
                for (const auto& w : writes[i])
                    used[r].insert(w.first);
            }
        }

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const auto& steps : runs) {
            QStringList commands{"run", "10"};
            for (const std::vector<std::size_t>& step : steps) {
                // First another byte at every address, as the console sees it.
                QStringList before, after, set;
                for (const std::size_t i : step) {
                    for (const auto& [address, value] : writes[i]) {
                        commands << QStringLiteral("poke")
                                 << hostAddress(s.console, address) + QLatin1Char('=') + byteText(value ^ 0xFF);
                        before << expect(seenAt(address), value ^ 0xFF);
                        after << expect(seenAt(address), value);
                    }
                    set << QStringLiteral("cheat") << cheats[i].code;
                }
                commands << QStringList{"run", "1"} << before << set << QStringList{"run", "3"} << after;
            }
            QCOMPARE(runHost(rom, commands, folder.path()), 0);
        }
    }
};

int main(int argc, char** argv)
{
    for (const Setup& s : setups())
        if (argc >= 2 && s.name == QLatin1String(argv[1]))
            tested = &s;
    if (!tested) {
        QStringList names;
        for (const Setup& s : setups())
            names << s.name;
        std::fprintf(stderr, "usage: %s %s [Qt Test arguments]\n", argv[0], qPrintable(names.join(QLatin1Char('|'))));
        return 2;
    }
    bool always = false;
    if (const QString why = missing(*tested, &always); !why.isEmpty()) {
        if (!always && qgetenv("VARNOLITH_REQUIRE_REAL_CORES") == "1") {
            std::printf("FAILED: %s (required: VARNOLITH_REQUIRE_REAL_CORES=1)\n", qPrintable(why));
            return 1;
        }
        std::printf("SKIPPED: %s\n", qPrintable(why));
        return 77;
    }
    // Qt Test reads the arguments after the setup's name.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(count, arguments.data());
    RealCoreVarnolithTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "real_core_varnolith_test.moc"
