// What Varnolith writes, run in real emulator cores (Debian's libretro cores,
// through varnolith-retro-host):
//  - roundTrip: our cartridge's state, saved raw and as RetroArch's compressed
//    file, is patched by an editor window (a tick box whose byte we can check),
//    then by the engine (the byte the cartridge copies every frame). A fresh core
//    loads the result and holds both bytes, and the cartridge's copy shows that
//    the console itself read the patched one. Nothing else of the state changes.
//  - exportedCheats: codes that `varnolith --export-cheats` writes, set with
//    retro_cheat_set, reach the console: in RAM for the cores that write RAM, and
//    for bsnes-mercury, which replaces what the CPU reads, in the copies of a
//    cartridge that reads every code's address each frame. Each address is first
//    given another byte (poked), so only the cheat can have put its value there.
//
//   real_core_varnolith_test CONSOLE [Qt Test arguments]
//
// CONSOLE is snes, nes, gb or gba. Exits 77 (skipped) when the console's core or a
// cartridge is missing, unless VARNOLITH_REQUIRE_REAL_CORES=1: then it fails.

#include "app/catalogue.h"
#include "formats/state.h"
#include "core/state_image.h"
#include "exported_cheats.h"
#include "support/harness.h"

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

// A round trip: the cartridge, the editor, the controls that load, tick and save,
// and the byte the box writes (its offset in the work RAM, and its value).
struct Trip {
    QString rom;
    QString editorKey;
    QString load;
    QString box;
    QString save;
    quint32 optionOffset;
    quint8 optionValue;
};

// A game whose every exported cheat is set, and the cartridge it runs on.
struct CheatGame {
    QString key;
    QString rom;
};

// A console: its core, our cartridges, and what the tests do with them.
struct Setup {
    QString name;
    Console console;
    QString core;
    QString package;
    std::vector<Trip> trips;
    std::vector<CheatGame> cheatGames = {};
    // The Super Nintendo's cheat cartridge (its codes are chosen from every game's).
    QString cheatRom = {};
    // The console address of the work RAM's first byte; the byte the cartridge
    // copies every frame, and where to, as offsets of the work RAM.
    quint32 workRam;
    quint32 frameOffset;
    quint32 copyOffset;
    // The bytes the cartridge itself writes every frame: a code there shows nothing.
    std::set<quint32> ownBytes;

    QStringList roms() const
    {
        QStringList all;
        for (const Trip& t : trips)
            all << t.rom;
        for (const CheatGame& g : cheatGames)
            all << g.rom;
        if (!cheatRom.isEmpty())
            all << cheatRom;
        return all;
    }
};

const QString cc65Missing = QStringLiteral("cc65 (ca65, ld65) was not found when the build was configured");

const std::vector<Setup>& setups()
{
    const QString gb = prebuiltRoms + QStringLiteral("/gb/");
    const QString gba = prebuiltRoms + QStringLiteral("/gba/test.gba");
    const QString nes = romDir + QStringLiteral("/test.nes");
    static const std::vector<Setup> list{
        {.name = "snes",
         .console = Console::SuperNintendo,
         .core = "bsnes_mercury_balanced",
         .package = "libretro-bsnes-mercury-balanced",
         .trips = {{romDir + "/wrampat.sfc", "ct", "Command1", "Check13", "Command2", 0x10053, 0xFF}},
         .cheatRom = VARNOLITH_CHEAT_ROM,
         .workRam = 0x7E0000,
         .frameOffset = 0x100,
         .copyOffset = 0x200,
         .ownBytes = {0x7E0200, 0x7E0300}},
        {.name = "nes",
         .console = Console::Nintendo,
         .core = "nestopia",
         .package = "libretro-nestopia",
         .trips = {{nes, "mm1", "load", "Check1", "save", 0x5D, 0xFF}},
         .cheatGames = {{"mm2", nes}},
         .workRam = 0x0000,
         .frameOffset = 0x400,
         .copyOffset = 0x401,
         .ownBytes = {0x0401, 0x0402}},
        // The colour cartridge runs with bank 1 at D000, the bank of MegaMan Xtreme's
        // D384; the interrupt of the -vblank cartridges pushes onto DFEE-DFEF.
        {.name = "gb",
         .console = Console::GameBoy,
         .core = "gambatte",
         .package = "libretro-gambatte",
         .trips = {{gb + "testc.gbc", "rmx", "load", "Check11", "save", 0x1384, 0x20},
                   {gb + "test.gb", "mm1gb", "Command1", "Check2", "Command2", 0x1FA3, 0x63}},
         .cheatGames = {{"rmx", gb + "testc-vblank.gbc"}, {"mm1gb", gb + "test-vblank.gb"}},
         .workRam = 0xC000,
         .frameOffset = 0x0000,
         .copyOffset = 0x0001,
         .ownBytes = {0xC001, 0xC002, 0xD001, 0xDFEE, 0xDFEF}},
        {.name = "gba",
         .console = Console::GameBoyAdvance,
         .core = "mgba",
         .package = "libretro-mgba",
         .trips = {{gba, "exe", "load", "Check3", "save", 0x224, 0x04}},
         .cheatGames = {{"exe", gba}},
         .workRam = 0x02000000,
         .frameOffset = 0x0000,
         .copyOffset = 0x0001,
         .ownBytes = {0x02000001, 0x02000002}},
    };
    return list;
}

} // namespace

Q_DECLARE_METATYPE(Trip)
Q_DECLARE_METATYPE(std::vector<varnolith::realcores::ExportedCheat>)

namespace {

// The console this run tests (the first argument).
const Setup* tested = nullptr;

QString corePath(const Setup& s)
{
    return QStringLiteral(VARNOLITH_LIBRETRO_DIR "/%1_libretro.so").arg(s.core);
}

// Why the console cannot be tested here, or nothing.
QString missing(const Setup& s)
{
    if (!QFile::exists(corePath(s)))
        return QStringLiteral("no %1: install the Debian package %2").arg(corePath(s), s.package);
    for (const QString& rom : s.roms())
        if (!QFile::exists(rom))
            return QStringLiteral("no cartridge %1: %2").arg(rom, rom.startsWith(romDir) ? cc65Missing
                                                                                     : QStringLiteral("it is missing"));
    return {};
}

// Runs varnolith-retro-host with the console's core, `rom` and `commands` in
// `folder`; logs what it prints and gives its exit status (-1 when it did not end).
int runHost(const QString& rom, const QStringList& commands, const QString& folder)
{
    qInfo("$ varnolith-retro-host %s %s %s", qPrintable(QFileInfo(corePath(*tested)).fileName()),
          qPrintable(QFileInfo(rom).fileName()), qPrintable(commands.join(QLatin1Char(' '))));
    QProcess host;
    host.setWorkingDirectory(folder);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QStringLiteral(VARNOLITH_RETRO_HOST), QStringList{corePath(*tested), rom} + commands);
    const bool ended = host.waitForFinished(240000);
    for (const QByteArray& line : host.readAll().split('\n'))
        if (!line.isEmpty())
            qInfo("  %s", line.constData());
    return ended && host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
}

QString byteText(quint8 value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// "expect ADDR=VV" for the host.
QStringList expect(quint32 address, quint8 value)
{
    return {QStringLiteral("expect"), hostAddress(tested->console, address) + QLatin1Char('=') + byteText(value)};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Where two state data differ: console addresses where the work RAM (`span` of
// the data) holds the byte, else "byte N" of the data (and past the shorter).
QStringList changes(const QByteArray& a, const QByteArray& b, MemorySpan span)
{
    QStringList at;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            at << (i >= span.offset && i < span.offset + span.size
                       ? hostAddress(tested->console, tested->workRam + quint32(i - span.offset))
                       : QStringLiteral("byte %1").arg(i));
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

} // namespace

class RealCoreVarnolithTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Trip>("trip");
        QTest::addColumn<bool>("retroArch");
        for (const Trip& trip : tested->trips) {
            const QString name = QStringLiteral("%1 on %2, ").arg(trip.editorKey, QFileInfo(trip.rom).fileName());
            QTest::newRow(qPrintable(name + QLatin1String("raw state"))) << trip << false;
            QTest::newRow(qPrintable(name + QLatin1String("RetroArch file, compressed"))) << trip << true;
        }
    }

    // Save the state, Save in the editor, patch with the engine, load in a fresh core.
    void roundTrip()
    {
        QFETCH(Trip, trip);
        QFETCH(bool, retroArch);
        const Setup& s = *tested;
        const quint32 optionAddress = s.workRam + trip.optionOffset;
        const quint32 frameAddress = s.workRam + s.frameOffset;
        const quint8 frameValue = 0xC3;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(retroArch ? QStringLiteral("game.state") : QStringLiteral("game.bin"));
        QCOMPARE(runHost(trip.rom, {"run", "60", retroArch ? "save-retroarch" : "save", path}, folder.path()), 0);

        const Recognition before = recognise(contentsOf(path));
        QVERIFY2(before.kind == Recognition::Kind::Today, qPrintable(before.found + QLatin1String(": ") + before.reason));
        qInfo("recognised as %s", qPrintable(before.state->description()));
        QCOMPARE(before.state->core.console, s.console);
        QVERIFY(before.state->core.memories.contains(Memory::WorkRam));
        const MemorySpan workRam = before.state->core.memories.at(Memory::WorkRam);
        const qsizetype option = workRam.offset + trip.optionOffset;
        const qsizetype frameByte = workRam.offset + s.frameOffset;
        QVERIFY(quint8(before.state->data[option]) != trip.optionValue);
        QVERIFY(quint8(before.state->data[frameByte]) != frameValue);

        // The editor: Load, tick the box, Save.
        ScriptedPrompter prompter;
        EditorDocument document;
        const std::optional<CatalogueEntry> entry = catalogueEntry(trip.editorKey);
        QVERIFY(entry && entry->factory);
        std::unique_ptr<EditorWindow> window(entry->factory(document));
        loadFile(window.get(), prompter, path, trip.load);
        tick(window.get(), trip.box);
        invoke(window.get(), trip.save);
        for (const ScriptedPrompter::Told& told : prompter.told) {
            qInfo("the editor says: %s", qPrintable(told.text));
            QVERIFY(told.tone != Prompter::Tone::Warning);
        }
        QVERIFY2(prompter.questions.isEmpty(), qPrintable(prompter.questions.join(QLatin1Char('\n'))));
        const QByteArray edited = contentsOf(path);
        const Recognition afterEditor = recognise(edited);
        QVERIFY2(afterEditor.kind == Recognition::Kind::Today, qPrintable(afterEditor.reason));
        QCOMPARE(afterEditor.state->structure(), before.state->structure());
        QCOMPARE(changes(before.state->data, afterEditor.state->data, workRam),
                 QStringList{hostAddress(s.console, optionAddress)});
        QCOMPARE(quint8(afterEditor.state->data[option]), trip.optionValue);

        // The engine: the byte the cartridge copies every frame, in the file as saved.
        const StateImage image(edited);
        QVERIFY(image.isToday());
        QByteArray data = image.bytes();
        data[frameByte] = char(frameValue);
        QString error;
        const std::optional<QByteArray> patched = image.fileWith(data, &error);
        QVERIFY2(patched, qPrintable(error));
        QVERIFY(writeFile(path, *patched));
        const Recognition afterEngine = recognise(*patched);
        QVERIFY2(afterEngine.kind == Recognition::Kind::Today, qPrintable(afterEngine.reason));
        QCOMPARE(afterEngine.state->structure(), before.state->structure());
        QCOMPARE(changes(afterEditor.state->data, afterEngine.state->data, workRam),
                 QStringList{hostAddress(s.console, frameAddress)});

        // A fresh core loads it, holds both bytes, and the cartridge copies the patched one.
        QCOMPARE(runHost(trip.rom,
                         QStringList{"load", path} + expect(optionAddress, trip.optionValue)
                             + expect(frameAddress, frameValue) + QStringList{"run", "3"}
                             + expect(s.workRam + s.copyOffset, frameValue) + expect(optionAddress, trip.optionValue),
                         folder.path()),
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
                QVERIFY2(!s.ownBytes.contains(w.address),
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
        std::fprintf(stderr, "usage: %s snes|nes|gb|gba [Qt Test arguments]\n", argv[0]);
        return 2;
    }
    if (const QString why = missing(*tested); !why.isEmpty()) {
        if (qgetenv("VARNOLITH_REQUIRE_REAL_CORES") == "1") {
            std::printf("FAILED: %s (required: VARNOLITH_REQUIRE_REAL_CORES=1)\n", qPrintable(why));
            return 1;
        }
        std::printf("SKIPPED: %s\n", qPrintable(why));
        return 77;
    }
    // Qt Test reads the arguments after the console's name.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(count, arguments.data());
    RealCoreVarnolithTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "real_core_varnolith_test.moc"
