// Cheats applied once to a state: every editor's exported cheat file gives the
// bytes of the editor's own Save with the same boxes ticked, and what a state does
// not hold, or holds otherwise than a compare code asks, is refused.

#include "app/catalogue.h"
#include "app/cheat_export.h"
#include "app/state_command_line.h"
#include "core/cheat_file.h"
#include "core/cheats.h"
#include "core/state_memory.h"
#include "support/harness.h"
#include "support/independent_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// The cheats of a file, read for a console, each applied as it reads.
std::vector<CheatToApply> cheatsOf(const QString& file, Console console, QStringList& unread)
{
    std::vector<CheatToApply> cheats;
    for (const FileCheat& cheat : readCheatFile(file.toUtf8()).cheats) {
        MemoryWrites writes = cheatWrites(console, cheat);
        if (!writes.whyNot.isEmpty())
            unread << cheat.description() + ": " + writes.whyNot;
        cheats.push_back({cheat.description(), std::move(writes.writes)});
    }
    return cheats;
}

// The boxes of a window whose options its cheat file holds: options that write
// constant bytes, all where the console's codes reach (the same rule the export
// follows), in the steps of every routine.
QStringList exportedBoxes(const EditorWindow& window)
{
    const MemoryMap& map = memoryMap(*window.classicFormat(StateLayout::A));
    QStringList boxes;
    for (const auto& step : window.steps()) {
        const CheatWrites cheat = step->asCheat();
        bool fits = !cheat.writes.empty() && cheat.whyNot.isEmpty();
        for (const ByteWrite& w : cheat.writes) {
            const int position = w.position.in(StateLayout::A);
            const std::optional<Location> location = map.locate(position);
            fits = fits && location && !window.isOffMap(StateLayout::A, position)
                && !(map.console == Console::GameBoy && location->offset >= 0x2000);
        }
        if (fits)
            boxes << step->key();
    }
    return boxes;
}

// A today's state of the editor's console made by our test cartridge: for the
// Game Boy, of the colour console when the editor's table reaches its banks.
QString fixtureFor(Console console, const EditorWindow& window)
{
    switch (console) {
    case Console::SuperNintendo: return QStringLiteral("snes/snes9x-retroarch.state");
    case Console::Nintendo: return QStringLiteral("other/nestopia-libretro-nes.state");
    case Console::GameBoyAdvance: return QStringLiteral("other/mgba-libretro-gba.state");
    case Console::Genesis: return {};
    case Console::GameBoy: break;
    }
    const MemoryMap& map = memoryMap(*window.classicFormat(StateLayout::A));
    for (const auto& step : window.steps())
        for (const ByteWrite& w : step->declaredWrites())
            if (w.position.in(StateLayout::A) >= map.blocks.back().firstPosition)
                return QStringLiteral("other/gambatte-libretro-cgb.state");
    return QStringLiteral("other/gambatte-libretro-dmg.state");
}

QByteArray writeCopy(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return bytes;
}

QString refusals(const Application& applied)
{
    QStringList texts;
    for (const RefusedCheat& r : applied.refused)
        texts << r.name + ": " + r.reason;
    return texts.join("; ");
}

QString warningsOf(const ScriptedPrompter& prompter)
{
    QStringList texts;
    for (const ScriptedPrompter::Told& told : prompter.told)
        if (told.tone == Prompter::Tone::Warning)
            texts << told.text;
    return texts.join("\n---\n");
}

// `varnolith ARGUMENTS` for the options on states, run in this process; its exit code.
int commandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const StateOptions options;
    options.addTo(parser);
    if (!parser.parse(QStringList{QStringLiteral("varnolith")} + arguments) || !options.anyIn(parser))
        qFatal("%s", qPrintable(parser.errorText()));
    return options.run(parser);
}

// Applies codes of one console to a fixture: what was applied, what refused.
Application apply(const QString& fixture, const std::vector<std::pair<QString, QString>>& codes)
{
    const StateImage image(readFixture(fixture));
    const Console console = stateMemory(image).console;
    std::vector<CheatToApply> cheats;
    for (const auto& [name, code] : codes)
        cheats.push_back({name, readCheatCode(console, code).writes});
    return applyCheats(image, cheats);
}

} // namespace

class CheatApplyTest : public QObject {
    Q_OBJECT

private slots:
    // For every editor with a cheat file: the file applied to a state of its
    // console gives the emulator data of the editor's Save, every exported box
    // ticked, of a copy of that state (each routine of a window with several
    // loaded and saved in turn); applied by the command line, the same file.
    void exportedFilesGiveTheEditorsSave()
    {
        int editors = 0;
        for (const CatalogueEntry& entry : catalogueEntries()) {
            if (!entry.factory)
                continue;
            const EntryCheats exported = entryCheats(entry);
            if (!exported.whyNone.isEmpty())
                continue;
            ++editors;
            const QString key = entry.key;
            ScriptedPrompter prompter;
            EditorDocument document;
            std::unique_ptr<EditorWindow> window(entry.factory(document));
            const QString fixture = fixtureFor(entry.console, *window);
            const StateImage original(readFixture(fixture));
            QVERIFY2(original.isToday(), qPrintable(fixture));

            QStringList unread;
            const Application applied = applyCheats(
                original, cheatsOf(cheatFile(entry.label, exported.list), stateMemory(original).console, unread));
            QVERIFY2(unread.isEmpty(), qPrintable(key + ": " + unread.join("; ")));
            QVERIFY2(applied.refused.empty(), qPrintable(key + ": " + refusals(applied)));
            QCOMPARE(applied.applied.size(), qsizetype(exported.list.cheats.size()));

            QTemporaryDir dir;
            const QString path = dir.filePath(QFileInfo(fixture).fileName());
            writeCopy(dir, QFileInfo(fixture).fileName(), original.file());
            const QStringList boxes = exportedBoxes(*window);
            for (int routine = 1; routine <= window->routines(); ++routine) {
                window->openFile(path, routine);
                for (const QString& box : boxes)
                    tick(window.get(), box);
                window->saveRoutine(routine);
            }
            QVERIFY2(warningsOf(prompter).isEmpty(), qPrintable(key + ": " + warningsOf(prompter)));
            const StateImage saved(contentsOf(path));
            QVERIFY2(saved.isToday(), qPrintable(key));
            QVERIFY2(saved.bytes() == applied.data, qPrintable(key + ": " + firstDifference(saved.bytes(), applied.data)));
            QVERIFY2(applied.data != original.bytes(), qPrintable(key + ": the cheats changed nothing"));

            // `varnolith --apply-cheats` of the same file, every cheat named, into
            // another copy of the state gives the state of the editor's Save, in the
            // same layers. (A Save writes changed bytes into compressed data as it
            // finds it, so that a window of two games' two Saves in turn may
            // compress the same data otherwise than one Save of all.)
            const QString file = cheatFile(entry.label, exported.list);
            writeCopy(dir, QStringLiteral("game.cht"), file.toUtf8());
            const QString viaCommandLine =
                dir.filePath(QStringLiteral("command-line-") + QFileInfo(fixture).fileName());
            writeCopy(dir, QFileInfo(viaCommandLine).fileName(), original.file());
            QStringList names;
            for (const FileCheat& cheat : readCheatFile(file.toUtf8()).cheats)
                names << cheat.description();
            QCOMPARE(commandLine(QStringList{"--apply-cheats", viaCommandLine, dir.filePath("game.cht")} + names), 0);
            const StateImage viaCommand(contentsOf(viaCommandLine));
            QVERIFY2(viaCommand.isToday(), qPrintable(key));
            QCOMPARE(viaCommand.recognition().state->structure(), saved.recognition().state->structure());
            QVERIFY2(viaCommand.bytes() == saved.bytes(),
                     qPrintable(key + ": " + firstDifference(viaCommand.bytes(), saved.bytes())));
            const auto& layers = saved.recognition().state->layers;
            if (std::none_of(layers.begin(), layers.end(), [](const auto& layer) { return layer->compresses(); }))
                QVERIFY2(viaCommand.file() == saved.file(),
                         qPrintable(key + ": " + firstDifference(viaCommand.file(), saved.file())));
        }
        qInfo("%d editors: their cheat files applied give the bytes of their Saves", editors);
        QVERIFY(editors > 0);
    }

    // Options the console's cheats cannot name (no exporter for the Genesis) give
    // the same bytes as their raw codes, through the classic map of a GST file
    // and the memory a today's reader finds: the byte 07 at FFFFB0, Sonic's
    // emeralds.
    void rawCodesLandWhereTheEditorWrites_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("code");
        QTest::newRow("GST file") << "other/blastem-color.gst" << "son13" << "Check2" << "FFFFB0:07";
        QTest::newRow("Mednafen Genesis state") << "other/mednafen-md.mca" << "son13" << "Check2" << "FFFFB0:07";
        QTest::newRow("FCEUX: cartridge RAM") << "other/fceux-lua-slot.fc1" << "ff1" << "Check6"
                                              << "601C:3F+601D:42+601E:0F";
        QTest::newRow("Mednafen colour Game Boy, bank 1") << "other/mednafen-gbc.mca" << "rmx" << "Check11"
                                                          << "012084D3";
    }
    void rawCodesLandWhereTheEditorWrites()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, key);
        QFETCH(QString, box);
        QFETCH(QString, code);
        const StateImage original(readFixture(fixture));
        const Application applied = apply(fixture, {{"code", code}});
        QVERIFY2(applied.refused.empty(), qPrintable(refusals(applied)));

        ScriptedPrompter prompter;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(catalogueEntry(key)->factory(document));
        QTemporaryDir dir;
        const QString path = dir.filePath(QFileInfo(fixture).fileName());
        writeCopy(dir, QFileInfo(fixture).fileName(), original.file());
        window->openFile(path);
        tick(window.get(), box);
        window->saveRoutine(1);
        QCOMPARE(warningsOf(prompter), QString());
        const StateImage saved(contentsOf(path));
        QVERIFY2(saved.bytes() == applied.data, qPrintable(firstDifference(saved.bytes(), applied.data)));
        QVERIFY(applied.data != original.bytes());
    }

    // Each cheat whole or not at all, in order: a compare code sees what the
    // cheats before it left; what the state does not hold is refused, naming it.
    void refusalsNameTheirReason_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason"); // empty: applied
        QTest::newRow("compare holds") << "other/nestopia-libretro-nes.state" << "0400?42:77" << "";
        QTest::newRow("compare differs") << "other/nestopia-libretro-nes.state" << "0400?41:77"
                                         << "it writes 0400 only where the state holds 41 there, and it holds 42";
        QTest::newRow("compare after a write of the same cheat") << "other/nestopia-libretro-nes.state"
                                                                 << "0400:41+0400?41:77" << "";
        QTest::newRow("a refused part writes nothing") << "other/nestopia-libretro-nes.state" << "0300:00+0400?00:77"
                                                       << "it writes 0400 only where the state holds 00 there, and it holds 42";
        QTest::newRow("bank 2 of the first Game Boy") << "other/gambatte-libretro-dmg.state" << "02B200D0"
                                                      << "D000 in bank 2 lies outside the work RAM this Gambatte state "
                                                         "holds (8192 bytes)";
        QTest::newRow("bank 2 of the colour Game Boy") << "other/gambatte-libretro-cgb.state" << "027700D0" << "";
        QTest::newRow("cartridge RAM bank 1 of 8 KiB") << "other/gambatte-libretro-dmg.state" << "0129FFBF"
                                                       << "BFFF in bank 1 lies outside the cartridge RAM this Gambatte state "
                                                          "holds (8192 bytes)";
        QTest::newRow("snes9x state, last byte") << "snes/snes9x-retroarch.state" << "7FFFFF01" << "";
        QTest::newRow("a file of no known emulator") << "other/MANIFEST.md" << "7E000001"
                                                     << "it is not a state file whose emulator its content names";
    }
    void refusalsNameTheirReason()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, code);
        QFETCH(QString, reason);
        const StateImage image(readFixture(fixture));
        const StateMemory memory = stateMemory(image);
        const Application applied = applyCheats(image, {{"it", readCheatCode(memory.console, code).writes}});
        if (reason.isEmpty()) {
            QCOMPARE(applied.applied, QStringList{"it"});
            QVERIFY(applied.data != image.bytes());
        } else {
            QCOMPARE(applied.refused.size(), std::size_t(1));
            QCOMPARE(applied.refused.front().reason, reason);
            QVERIFY(applied.data == image.bytes());
        }
    }

    void cheatsSeeWhatTheCheatsBeforeThemLeft()
    {
        const Application applied = apply("other/nestopia-libretro-nes.state",
                                          {{"first", "0400:41"}, {"second", "0400?41:77"}, {"third", "0400?41:78"}});
        QCOMPARE(applied.applied, QStringList({"first", "second"}));
        QCOMPARE(applied.refused.size(), std::size_t(1));
        QCOMPARE(applied.refused.front().name, QString("third"));
        const StateMemory memory = stateMemory(StateImage(readFixture("other/nestopia-libretro-nes.state")));
        QCOMPARE(quint8(applied.data[memory.place({Memory::WorkRam, 0x400}).index]), quint8(0x77));
    }

    // Old emulators' files whose content names them, through their memory maps:
    // ZSNES work RAM from position 3092, NESten's CPU RAM from position 30.
    void classicFilesThroughTheirMaps()
    {
        QByteArray zsnes(3091 + 0x20000, '\0');
        zsnes.replace(0, 21, "ZSNES Save State File");
        StateImage image(zsnes);
        Application applied = applyCheats(image, {{"max", readCheatCode(Console::SuperNintendo, "7F005399").writes}});
        QCOMPARE(applied.applied.size(), qsizetype(1));
        QCOMPARE(quint8(applied.data[3091 + 0x10053]), quint8(0x99));
        QCOMPARE(applied.data.size(), zsnes.size());

        // A file cut short holds the memory as far as it goes.
        QByteArray snss(29 + 0x100, '\0');
        snss.replace(0, 4, "SNSS");
        image = StateImage(snss);
        applied = applyCheats(image, {{"in", readCheatCode(Console::Nintendo, "00FF:01").writes},
                                      {"out", readCheatCode(Console::Nintendo, "0100:01").writes}});
        QCOMPARE(applied.applied, QStringList{"in"});
        QCOMPARE(quint8(applied.data[29 + 0xFF]), quint8(1));
        QCOMPARE(applied.refused.front().reason,
                 QString("0100 lies outside the work RAM this NESten state holds (256 bytes)"));

        // Files that do not name their emulator, once the user has: a Nesticle file
        // holds both memories; REW files hold the work RAM where the game's console puts it.
        const StateMemory nesticle = classicStateMemory(ClassicFormat::Nesticle, 10240);
        QCOMPARE(nesticle.memories.at(Memory::CartridgeRam), (MemorySpan{0, 0x2000}));
        QCOMPARE(nesticle.memories.at(Memory::WorkRam), (MemorySpan{0x2000, 0x800}));
        QCOMPARE(classicStateMemory(ClassicFormat::Rew, 0x10000).whyNone,
                 QString("REW files keep the work RAM in more than one place, depending on the game"));
    }

    // A memory kept in swapped 16-bit words: a word lands high byte first in the
    // console's order, so swapped in the data.
    void swappedWords()
    {
        StateMemory memory;
        memory.console = Console::Genesis;
        memory.format = "test state";
        memory.memories[Memory::WorkRam] = MemorySpan{4, 0x10000, true};
        const QByteArray bytes(4 + 0x10000, '\0');
        const Application applied =
            applyCheats(memory, bytes, {{"word", readCheatCode(Console::Genesis, "FF0010:1234").writes}});
        QCOMPARE(applied.data.mid(4 + 0x10, 2), QByteArray("\x34\x12", 2));
        QCOMPARE(memory.read(applied.data, Memory::WorkRam).mid(0x10, 2), QByteArray("\x12\x34", 2));
    }
};

QTEST_MAIN(CheatApplyTest)
#include "cheat_apply_test.moc"
