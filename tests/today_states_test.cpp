// Editor windows on the state files of today's emulators, driven as a user drives
// them: Load through the window's command, tick an option, Save. What the Save
// leaves on disk is read back with the test's own decoding
// (support/independent_state.h), never with the readers that wrote it.

#include "app/catalogue.h"
#include "core/backups.h"
#include "support/harness.h"
#include "support/independent_state.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

using namespace varnolith;
using namespace varnolith::testing;

namespace {


// A byte of the console's work RAM: how far into it, and its value.
struct Byte {
    quint32 offset;
    quint8 value;
};
using Bytes = std::vector<Byte>;

// Bytes at offsets of the emulator's data (the file inside its containers).
struct At {
    qsizetype offset;
    quint8 value;
};
using Ats = std::vector<At>;

// A state file alone in a folder of its own, as a player keeps one.
class StateCopy {
public:
    StateCopy(const QByteArray& bytes, const QString& name)
        : path_(dir_.filePath(name))
    {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path_));
    }
    const QString& path() const { return path_; }
    QByteArray bytes() const { return contentsOf(path_); }
    // What else the folder holds: backups, left-over temporary files.
    QStringList others() const
    {
        QStringList names = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot);
        names.removeOne(QFileInfo(path_).fileName());
        return names;
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// A catalogue editor's window on a document of its own, and the names of its
// Load and Save commands: menu items "load" and "save" where the window has a
// menu, else the buttons Command1 and Command2.
struct Editor {
    explicit Editor(const QString& key)
    {
        const auto entry = catalogueEntry(key);
        if (!entry || !entry->factory)
            qFatal("the catalogue has no editor %s", qPrintable(key));
        window.reset(entry->factory(document));
        const bool menu = window->findChild<QAction*>(QStringLiteral("load"));
        load = menu ? QStringLiteral("load") : QStringLiteral("Command1");
        save = menu ? QStringLiteral("save") : QStringLiteral("Command2");
    }
    EditorDocument document;
    std::unique_ptr<EditorWindow> window;
    QString load;
    QString save;
};

const QString separator = QStringLiteral(" \u2014 ");

// A fixture and the name of its copy, for the cases' names.
QString shown(const QString& fixture, const QString& name)
{
    const QString file = QFileInfo(fixture).fileName();
    return file == name ? file : file + QStringLiteral(" as ") + name;
}

QString warnings(const ScriptedPrompter& prompter)
{
    QStringList texts;
    for (const ScriptedPrompter::Told& told : prompter.told)
        if (told.tone == Prompter::Tone::Warning)
            texts << told.text;
    return texts.join(QStringLiteral("\n---\n"));
}

} // namespace

Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Byte)
Q_DECLARE_METATYPE(Ats)

class TodayStatesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;

private slots:
    void init() { prompter = std::make_unique<ScriptedPrompter>(); }
    void cleanup() { prompter.reset(); }

    // An option ticked and saved lands at its console address in the state's
    // memory, and nowhere else: every other byte of the emulator's data and every
    // byte its containers keep stay as they were, and the file as it was is kept
    // as a backup. Two-table windows place by address whatever the file's name.
    void savesAnOption_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");   // of the copy the window loads
        QTest::addColumn<QString>("format"); // as the window's file line tells it
        QTest::addColumn<Bytes>("writes");
        QTest::addColumn<Byte>("known"); // a byte the emulator's test cartridge left
        const auto row = [](const char* key, const char* box, const char* option, const QString& fixture,
                            const QString& name, const QString& format, const Bytes& writes, Byte known) {
            QTest::addRow("%s %s into %s", key, option, qPrintable(shown(fixture, name)))
                << QString(key) << QString(box) << fixture << name << format << writes << known;
        };

        // Chrono Trigger's Max Cats: 7F0053 = FF; the cartridge left 7E0100 = 11.
        const QString retroArchSnes9x = "snes9x state in a RetroArch file, compressed";
        const QString retroArchMercury = "bsnes-mercury state in a RetroArch file, compressed";
        const QString retroArchBsnes = "bsnes state in a RetroArch file, compressed";
        const std::pair<const char*, QString> snes[] = {
            {"snes9x-libretro.bin", "snes9x state"},
            {"snes9x-standalone-style.000", "snes9x state, compressed"},
            {"synthetic-snes9x-v12-sho.000", "snes9x state, compressed"},
            {"snes9x-retroarch.state", retroArchSnes9x},
            {"retroarch-1.14-snes9x.state", retroArchSnes9x},
            {"retroarch-1.14-bsnes-mercury-balanced.state", retroArchMercury},
            {"bsnes-mercury-balanced.bin", "bsnes-mercury state"},
            {"bsnes-mercury-balanced.uncompressed.state", "bsnes-mercury state in a RetroArch file"},
            {"bsnes-mercury-balanced.state", retroArchMercury},
            {"bsnes-mercury-accuracy.state", retroArchMercury},
            {"bsnes-mercury-performance.state", retroArchMercury},
            {"sram8k-bsnes-mercury-balanced.state", retroArchMercury},
            {"bsnes115-libretro.bin", "bsnes state"},
            {"bsnes115-retroarch.state", retroArchBsnes},
            {"sram8k-bsnes115-retroarch.state", retroArchBsnes},
            {"bsnes115-synthetic.bst", "bsnes state, compressed"},
        };
        for (const auto& [file, format] : snes)
            row("ct", "Check13", "Max Cats", QStringLiteral("snes/") + file, file, format, {{0x10053, 0xFF}},
                {0x0100, 0x11});

        // MegaMan 1's All Weapons: $005D = FF; the cartridge left $0400 = 42.
        const Bytes weapons{{0x5D, 0xFF}};
        const Byte nes{0x400, 0x42};
        row("mm1", "Check1", "All Weapons", "other/nestopia-libretro-nes.state", "game.state", "Nestopia state",
            weapons, nes);
        row("mm1", "Check1", "All Weapons", "other/fceux-lua-slot.fc1", "fceux-lua-slot.fc1", "FCEUX state", weapons,
            nes);
        row("mm1", "Check1", "All Weapons", "other/fceux-zlib.fc0", "fceux-zlib.fc0", "FCEUX state, compressed",
            weapons, nes);
        row("mm1", "Check1", "All Weapons", "other/mednafen-nes.mca", "mednafen-nes.mca",
            "Mednafen state, compressed", weapons, nes);

        // MegaMan Xtreme's Max Energy Bar: D384 of bank 1 = 20 (32); the cartridge
        // left D000 of bank 1 = B1.
        const Bytes bar{{0x1384, 0x20}};
        const Byte bank1{0x1000, 0xB1};
        row("rmx", "Check11", "Max Energy Bar", "other/gambatte-libretro-cgb.state", "gambatte-libretro-cgb.state",
            "Gambatte state", bar, bank1);
        row("rmx", "Check11", "Max Energy Bar", "other/mednafen-gbc.mca", "mednafen-gbc.mca",
            "Mednafen state, compressed", bar, bank1);

        // The Game Boy MegaMan 1's All Weapons: DFA1 and DFA2 = FF, under names of
        // neither of its tables, and one of its second table (helloGB).
        const Bytes gbWeapons{{0x1FA1, 0xFF}, {0x1FA2, 0xFF}};
        const Byte c000{0, 0x42};
        row("mm1gb", "Check1", "All Weapons", "other/gambatte-libretro-dmg.state", "game.state", "Gambatte state",
            gbWeapons, c000);
        row("mm1gb", "Check1", "All Weapons", "other/mednafen-gb.mca", "game.gs1", "Mednafen state, compressed",
            gbWeapons, c000);

        // Rockman EXE's Max Attack Slot: 02000224 = 04; the cartridge left 02000000 = 42.
        const Bytes slot{{0x224, 0x04}};
        row("exe", "Check3", "Max Attack Slot", "other/mgba-libretro-gba.state", "mgba-libretro-gba.state",
            "mGBA state", slot, {0, 0x42});
        row("exe", "Check3", "Max Attack Slot", "other/mednafen-gba.mca", "mednafen-gba.mca",
            "Mednafen state, compressed", slot, {0, 0x42});

        // Sonic's Max Emeralds: FFFFB0 = 07; the cartridges left FF0000 = 42. A GST
        // file is the editor's own layout: the byte lands at position 9337 + 0xFFB0.
        const Bytes emeralds{{0xFFB0, 0x07}};
        row("son13", "Check2", "Max Emeralds", "other/mednafen-md.mca", "mednafen-md.mca",
            "Mednafen state, compressed", emeralds, {0, 0x42});
        row("son13", "Check2", "Max Emeralds", "other/blastem-color.gst", "blastem-color.gst", "Genecyst state",
            emeralds, {0, 0x42});
    }
    void savesAnOption()
    {
        QFETCH(QString, key);
        QFETCH(QString, box);
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(Bytes, writes);
        QFETCH(Byte, known);

        const QByteArray original = readFixture(fixture);
        const auto before = decodeState(original);
        QVERIFY2(before, "the test's own decoding cannot read the fixture");
        const auto byteAt = [](const IndependentState& state, quint32 offset) {
            return quint8(state.data[state.workRam + offset]);
        };
        QCOMPARE(byteAt(*before, known.offset), known.value);
        for (const Byte& w : writes)
            QVERIFY2(byteAt(*before, w.offset) != w.value, "the fixture already holds the option's value");

        StateCopy file(original, name);
        Editor editor(key);
        EditorWindow* window = editor.window.get();
        QSignalSpy saved(window, &EditorWindow::saved);
        loadFile(window, *prompter, file.path(), editor.load);
        QCOMPARE(prompter->takeMessages(), QStringList());
        QCOMPARE(textOf(window, "fileLine").section(separator, 0, 1), name + separator + format);

        tick(window, box);
        invoke(window, editor.save);
        QVERIFY2(warnings(*prompter).isEmpty(), qPrintable(warnings(*prompter)));
        QCOMPARE(saved.count(), 1);

        const auto after = decodeState(file.bytes());
        QVERIFY2(after, "the saved file does not read back");
        QCOMPARE(after->layers, before->layers);
        QCOMPARE(after->workRam, before->workRam);
        QByteArray expected = before->data;
        for (const Byte& w : writes)
            expected[before->workRam + w.offset] = char(w.value);
        QVERIFY2(after->data == expected, qPrintable(firstDifference(after->data, expected)));

        const std::vector<Backup> backups = backupsOf(file.path());
        QCOMPARE(backups.size(), std::size_t(1));
        QVERIFY(contentsOf(backups.front().path) == original);
        QCOMPARE(file.others(), QStringList{QFileInfo(backups.front().path).fileName()});
    }

    // The states of the cores today's frontends run by default: an option saved
    // through its editor changes exactly its bytes at the offsets measured in
    // each emulator's own files, and nothing else of the file; a name that an
    // old emulator would give its files changes nothing of that.
    void savesIntoTheDefaultCores_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<Ats>("writes");
        const auto row = [](const char* key, const char* box, const char* option, const char* fixture,
                            const char* name, const char* format, const Ats& writes) {
            const QString file = QStringLiteral("more/") + fixture;
            QTest::addRow("%s %s into %s", key, option, qPrintable(shown(file, name)))
                << QString(key) << QString(box) << file << QString(name) << QString(format) << writes;
        };
        const auto own = [&](const char* key, const char* box, const char* option, const char* fixture,
                             const char* format, const Ats& writes) {
            row(key, box, option, fixture, fixture, format, writes);
        };

        // Sonic 1-3's Max Emeralds: FFFFB0 = 07. Genesis Plus GX and PicoDrive keep
        // the 68000's RAM in swapped words (FFFFB0 at the odd byte), BlastEm as it is.
        own("son13", "Check2", "Max Emeralds", "gpgx-md.state", "Genesis Plus GX state", {{0xFFC1, 7}});
        own("son13", "Check2", "Max Emeralds", "retroarch-1.14-gpgx-md.state",
            "Genesis Plus GX state in a RetroArch file, compressed", {{0xFFC1, 7}});
        own("son13", "Check2", "Max Emeralds", "picodrive-md.state", "PicoDrive state", {{0x76 + 0xFFB1, 7}});
        own("son13", "Check2", "Max Emeralds", "blastem-native-color.state", "BlastEm state",
            {{0x1090A + 0xFFB0, 7}});
        row("son13", "Check2", "Max Emeralds", "gpgx-md.state", "game.gs0", "Genesis Plus GX state", {{0xFFC1, 7}});

        // MegaMan 1's All Weapons: $005D = FF; Final Fantasy 1's gold: $601C-$601E.
        own("mm1", "Check1", "All Weapons", "fceumm-nes.state", "FCEUmm state", {{0x5D + 0x5D, 0xFF}});
        own("mm1", "Check1", "All Weapons", "mesen-nes.state", "Mesen state", {{0x6C4 + 0x5D, 0xFF}});
        row("mm1", "Check1", "All Weapons", "fceumm-nes.state", "game.st0", "FCEUmm state", {{0x5D + 0x5D, 0xFF}});
        row("mm1", "Check1", "All Weapons", "mesen-nes.state", "game.ss1", "Mesen state", {{0x6C4 + 0x5D, 0xFF}});
        const Ats gold{{0x1C, 63}, {0x1D, 66}, {0x1E, 15}};
        const auto at = [](qsizetype base, Ats writes) {
            for (At& w : writes)
                w.offset += base;
            return writes;
        };
        own("ff1", "Check6", "999999 Gold", "fceumm-nes.state", "FCEUmm state", at(0x15AE, gold));
        own("ff1", "Check6", "999999 Gold", "mesen-nes.state", "Mesen state", at(0x1172, gold));
        own("ff1", "Check6", "999999 Gold", "mesen-nes-mmc1.state", "Mesen state", at(0x1172, gold));
        own("ff1", "Check6", "999999 Gold", "mednafen-nes-mmc1.mca", "Mednafen state, compressed",
            at(0x17C7, gold));

        // MegaMan Xtreme's Max Energy Bar: D384 of bank 1 = 20 (32), in work RAM
        // kept bank after bank from C000 on; the Game Boy MegaMan 1's All Weapons:
        // DFA1 and DFA2 = FF.
        const auto bar = [](qsizetype c000) { return Ats{{c000 + 0x1384, 0x20}}; };
        const auto weapons = [](qsizetype c000) { return Ats{{c000 + 0x1FA1, 0xFF}, {c000 + 0x1FA2, 0xFF}}; };
        own("rmx", "Check11", "Max Energy Bar", "mgba-gbc.state", "mGBA state", bar(0x4400));
        own("rmx", "Check11", "Max Energy Bar", "vbam-gbc.state", "VBA-M state", bar(0xE37C));
        own("rmx", "Check11", "Max Energy Bar", "sameboy-gbc.state", "SameBoy state", bar(0xA47C));
        own("rmx", "Check11", "Max Energy Bar", "mgba-gb.state", "mGBA state", bar(0x4400));
        own("rmx", "Check11", "Max Energy Bar", "vbam-gb.state", "VBA-M state", bar(0x4378));
        own("rmx", "Check11", "Max Energy Bar", "gambatte-2026-gb.state", "Gambatte state", bar(0x68F0));
        own("rmx", "Check11", "Max Energy Bar", "retroarch-1.14-sameboy-gb.state",
            "SameBoy state in a RetroArch file, compressed", bar(0xA47C));
        row("rmx", "Check11", "Max Energy Bar", "mgba-gbc.state", "game.st0", "mGBA state", bar(0x4400));
        row("mm1gb", "Check1", "All Weapons", "mgba-gb.state", "game.st0", "mGBA state", weapons(0x4400));
        row("mm1gb", "Check1", "All Weapons", "vbam-gb.state", "game.gs0", "VBA-M state", weapons(0x4378));
        own("mm1gb", "Check1", "All Weapons", "sameboy-gb.state", "SameBoy state", weapons(0xA47C));
        own("mm1gb", "Check1", "All Weapons", "gambatte-2026-gb.state", "Gambatte state", weapons(0x68F0));

        // Rockman EXE's Max Attack Slot: 02000224 = 04.
        own("exe", "Check3", "Max Attack Slot", "vbam-gba.state", "VBA-M state", {{0x85DF + 0x224, 4}});
        own("exe", "Check3", "Max Attack Slot", "gpsp-gba.state", "gpSP state", {{0x8530 + 0x224, 4}});
        row("exe", "Check3", "Max Attack Slot", "gpsp-gba.state", "game.st0", "gpSP state", {{0x8530 + 0x224, 4}});

        // Chrono Trigger's Max Cats: 7F0053 = FF.
        own("ct", "Check13", "Max Cats", "snes9x2010.state", "snes9x state", {{0x10B89 + 0x10053, 0xFF}});
    }
    void savesIntoTheDefaultCores()
    {
        QFETCH(QString, key);
        QFETCH(QString, box);
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(Ats, writes);

        const QByteArray original = readFixture(fixture);
        const auto before = unwrapState(original);
        QVERIFY2(before, "the test's own reading cannot take the fixture's containers off");
        QByteArray expected = before->data;
        for (const At& w : writes) {
            QVERIFY2(quint8(expected[w.offset]) != w.value, "the fixture already holds the option's value");
            expected[w.offset] = char(w.value);
        }

        StateCopy file(original, name);
        Editor editor(key);
        EditorWindow* window = editor.window.get();
        QSignalSpy saved(window, &EditorWindow::saved);
        loadFile(window, *prompter, file.path(), editor.load);
        QCOMPARE(prompter->takeMessages(), QStringList());
        QCOMPARE(textOf(window, "fileLine").section(separator, 0, 1), name + separator + format);
        tick(window, box);
        invoke(window, editor.save);
        QVERIFY2(warnings(*prompter).isEmpty(), qPrintable(warnings(*prompter)));
        QCOMPARE(saved.count(), 1);

        const auto after = unwrapState(file.bytes());
        QVERIFY2(after, "the saved file's containers do not hold together");
        QCOMPARE(after->layers, before->layers);
        QVERIFY2(after->data == expected, qPrintable(firstDifference(after->data, expected)));
        const std::vector<Backup> backups = backupsOf(file.path());
        QCOMPARE(backups.size(), std::size_t(1));
        QVERIFY(contentsOf(backups.front().path) == original);
    }

    // A Load fills the value boxes from the state's memory; a Save right after it
    // (the boxes as loaded, nothing ticked) leaves the file byte for byte as it was
    // and makes no backup. Where the file holds the emulator's data as it is, the
    // test first gives the box's byte a value of its own.
    void loadThenSaveKeepsTheFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field"); // empty: the window shows no value
        QTest::addColumn<quint32>("offset"); // of the field's byte in work RAM
        const auto row = [](const char* key, const QString& fixture, const QString& name, const char* field,
                            quint32 offset) {
            QTest::addRow("%s, %s", key, qPrintable(shown(fixture, name)))
                << QString(key) << fixture << name << QString(field) << offset;
        };
        // The lives: MegaMan 1 $00A6, MegaMan Xtreme D365 of bank 1.
        row("mm1", "other/nestopia-libretro-nes.state", "game.state", "Text1", 0xA6);
        row("mm1", "other/fceux-lua-slot.fc1", "fceux-lua-slot.fc1", "Text1", 0xA6);
        row("mm1", "other/fceux-zlib.fc0", "fceux-zlib.fc0", "Text1", 0xA6);
        row("mm1", "other/mednafen-nes.mca", "mednafen-nes.mca", "Text1", 0xA6);
        row("rmx", "other/gambatte-libretro-cgb.state", "gambatte-libretro-cgb.state", "Text1", 0x1365);
        row("rmx", "other/mednafen-gbc.mca", "mednafen-gbc.mca", "Text1", 0x1365);
        row("ct", "snes/retroarch-1.14-snes9x.state", "retroarch-1.14-snes9x.state", "", 0);
    }
    void loadThenSaveKeepsTheFile()
    {
        QFETCH(QString, key);
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QString, field);
        QFETCH(quint32, offset);

        QByteArray original = readFixture(fixture);
        auto state = decodeState(original);
        QVERIFY2(state, "the test's own decoding cannot read the fixture");
        if (!field.isEmpty() && state->data == original) {
            original[state->workRam + offset] = char(7);
            state = decodeState(original);
        }

        StateCopy file(original, name);
        Editor editor(key);
        EditorWindow* window = editor.window.get();
        QSignalSpy saved(window, &EditorWindow::saved);
        loadFile(window, *prompter, file.path(), editor.load);
        QCOMPARE(prompter->takeMessages(), QStringList());
        if (!field.isEmpty())
            QCOMPARE(textOf(window, field), QString::number(quint8(state->data[state->workRam + offset])));

        invoke(window, editor.save);
        QVERIFY2(warnings(*prompter).isEmpty(), qPrintable(warnings(*prompter)));
        QCOMPARE(saved.count(), 1);
        QVERIFY2(file.bytes() == original, qPrintable(firstDifference(file.bytes(), original)));
        QCOMPARE(file.others(), QStringList());
    }

    // A Save uses what the Load (or the last Save) found in the file only while the
    // file still holds those bytes: a state of another layout that another
    // program wrote in its place meanwhile is read anew, and the option lands at
    // its own place in that state.
    void aStateWrittenOverTheLoadedOneIsReadAnew()
    {
        const QByteArray compressed = readFixture("snes/retroarch-1.14-bsnes-mercury-balanced.state");
        const QByteArray plain = readFixture("snes/snes9x-libretro.bin");
        const auto withCats = [](const QByteArray& file) {
            auto state = decodeState(file);
            if (state)
                state->data[state->workRam + 0x10053] = char(0xFF); // Chrono Trigger's Max Cats
            return state;
        };
        StateCopy file(compressed, "game.state");
        Editor editor("ct");
        EditorWindow* window = editor.window.get();
        loadFile(window, *prompter, file.path(), editor.load);
        tick(window, "Check13");

        // The first Save, on the file as loaded; the second on another state
        // written over the one the first Save left.
        for (const QByteArray& overwrite : {QByteArray(), plain}) {
            const QByteArray before = overwrite.isEmpty() ? compressed : overwrite;
            if (!overwrite.isEmpty()) {
                QFile over(file.path());
                QVERIFY(over.open(QIODevice::WriteOnly) && over.write(overwrite) == overwrite.size());
                prompter->answers.push_back(true); // "has changed since it was loaded": save anyway
            }
            invoke(window, editor.save);
            QVERIFY2(warnings(*prompter).isEmpty(), qPrintable(warnings(*prompter)));
            const auto after = decodeState(file.bytes());
            const auto expected = withCats(before);
            QVERIFY2(after && expected, "the test's own decoding cannot read the file");
            QCOMPARE(after->layers, expected->layers);
            QVERIFY2(after->data == expected->data, qPrintable(firstDifference(after->data, expected->data)));
        }
        QCOMPARE(prompter->questions.size(), qsizetype(1));

        // Saved again unchanged: the file stays as the last Save left it.
        const QByteArray last = file.bytes();
        invoke(window, editor.save);
        QVERIFY(file.bytes() == last);
    }

    // What cannot be done is said, naming the file, what it was found to be and
    // why, and nothing is written: the file stays as it was and no backup is made.
    void refusesWhatCannotBeDone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("says"); // besides the file's path
        const auto row = [](const char* tag, const char* key, const char* box, const QByteArray& bytes,
                            const char* name, const QStringList& says) {
            QTest::newRow(tag) << QString(key) << QString(box) << bytes << QString(name) << says;
        };
        const QByteArray nestopia = readFixture("other/nestopia-libretro-nes.state");
        const QByteArray rzip = readFixture("snes/retroarch-1.14-snes9x.state");

        row("kss Max Lives into snes9x: outside work RAM", "kss", "Check2", readFixture("snes/snes9x-libretro.bin"),
            "kss.000", {"snes9x state", "\"Max Lives\": position 274607 lies outside"});
        row("ct into a Game Boy state", "ct", "Check13", readFixture("other/gambatte-libretro-dmg.state"), "ct.state",
            {"Gambatte state", "Game Boy state", "Super Nintendo games"});
        row("ct into a RetroArch file cut short", "ct", "Check13", rzip.left(rzip.size() / 2), "ct.state",
            {"RZIP", "cut short"});
        row("mm1 into a Nestopia state cut short", "mm1", "Check1", nestopia.left(nestopia.size() / 2), "mm1.state",
            {"Nestopia", "cut short"});
        const QByteArray mgba = readFixture("other/mgba-libretro-gba.state");
        row("exe into an mGBA state cut short", "exe", "Check3", mgba.left(mgba.size() / 2), "exe.state",
            {"mGBA", "cut short"});
        const QString uncertainMap = "where these files keep the console's RAM is not known for sure";
        for (const char* key : {"dbzapts", "dbz2lff", "dbz3bwta", "dbzzmg"})
            row(qPrintable(QStringLiteral("%1 into Nestopia: uncertain map").arg(key)), key, "Check1", nestopia,
                "dbz.state", {"Nestopia state", uncertainMap});
        row("mm6 Adapt Icon into Nestopia: off the map", "mm6", "Check10", nestopia, "mm6.state",
            {"Nestopia state", "\"Adapt Icon\": its position does not match this console's memory"});
        row("ct into a snes9x2005 state: its layout depends on the machine", "ct", "Check13",
            readFixture("more/snes9x2005-x86_64.state"), "ct.st0", {"snes9x2005", "depends on the machine"});
        row("ff1 gold into Mednafen without cartridge RAM", "ff1", "Check6", readFixture("other/mednafen-nes.mca"),
            "ff1.mca", {"Mednafen state, compressed", "\"999999 Gold\": this Mednafen state holds no cartridge RAM"});
    }
    void refusesWhatCannotBeDone()
    {
        QFETCH(QString, key);
        QFETCH(QString, box);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QStringList, says);

        StateCopy file(bytes, name);
        Editor editor(key);
        EditorWindow* window = editor.window.get();
        QSignalSpy saved(window, &EditorWindow::saved);
        loadFile(window, *prompter, file.path(), editor.load);
        tick(window, box);
        invoke(window, editor.save);

        QVERIFY(!prompter->told.empty());
        const QString message = prompter->told.back().text; // the Save's
        for (const QString& part : QStringList{QDir::toNativeSeparators(file.path())} + says)
            QVERIFY2(message.contains(part), qPrintable(QStringLiteral("\"%1\" not in: %2").arg(part, message)));
        QVERIFY(refused(*prompter));
        QCOMPARE(saved.count(), 0);
        QVERIFY(file.bytes() == bytes);
        QCOMPARE(file.others(), QStringList());
    }
};

QTEST_MAIN(TodayStatesTest)
#include "today_states_test.moc"
