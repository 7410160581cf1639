// The window of a state file itself, driven by its controls as a player drives it:
// what the file is, its battery save out and in, its memory copied into another
// state, cheats pasted or read from a file and applied once, and a comparison
// with an earlier state whose found byte is written or kept as a cheat. The bytes
// are checked at the offsets the fixtures' manifests give.

#include "app/game_chooser.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "app/state_window.h"
#include "support/harness.h"
#include "support/independent_state.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Gambatte 2016's DMG fixture: the fields "sram" (8 KiB) and "wram" (8 KiB).
constexpr qsizetype gambatteSram = 0x72D;
constexpr qsizetype gambatteWram = 0x6802;
// Gambatte 2026's: the same fields elsewhere.
constexpr qsizetype gambatte2026Sram = 0x81B;
constexpr qsizetype gambatte2026Wram = 0x68F0;
// Nestopia's: CPU RAM $0000 at 0x38.
constexpr qsizetype nestopiaRam = 0x38;

// Byte i is i*7+seed with only its low 8 bits kept, e.g. seed 3 gives 3, 10, 17, and at i = 37 the
// value 262 wraps to 6. Different seeds give different contents, so a copied block can be told
// apart from what was there before.
QByteArray pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + seed);
    return bytes;
}

// Gives an empty string when no label has that name, so a missing label fails the comparison
// instead of crashing.
QString textOfLabel(QWidget* window, const QString& name)
{
    auto* label = control<QLabel>(window, name);
    return label ? label->text() : QString();
}

// A chooser that answers "the state itself".
class StateItselfChooser final : public GameChooser {
public:
    // Registers itself as the chooser for as long as it lives; the destructor clears the
    // registration, so a chooser only holds within the scope that made it.
    StateItselfChooser() { setGameChooser(this); }
    ~StateItselfChooser() override { setGameChooser(nullptr); }
    // Gives the same answer whatever games, title or prompt it is handed.
    std::optional<Game> choose(QWidget*, const QString&, const std::vector<Game>&, const QString&) override
    {
        return Game{stateItselfKey, 1, QStringLiteral("The state itself")};
    }
};

} // namespace

// Each test gets a fresh prompter, window and folder from init, and cleanup drops all three, so no
// file or scripted answer carries over between tests.
class StateWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<StateWindow> window;
    std::unique_ptr<QTemporaryDir> dir;

    // A copy of a fixture in the test's folder, opened in the window.
    QString open(const QString& fixture, const QString& name = {})
    {
        // The fixture is copied first, so the window works on a copy and the fixture itself is
        // never changed.
        const QString path = copy(fixture, name);
        window->openFile(path);
        return path;
    }
    QString copy(const QString& fixture, const QString& name = {})
    {
        // With no name given, the copy keeps the fixture's own file name.
        const QString path = dir->filePath(name.isEmpty() ? QFileInfo(fixture).fileName() : name);
        QFile file(path);
        const QByteArray bytes = readFixture(fixture);
        // A short or failed write stops the whole run, since every later check would read a wrong
        // file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        // Gives the full path inside the test folder, ready to be queued as a dialog's answer.
        return file.fileName();
    }
    QStringList warnings()
    {
        // Only warning messages are returned, yet all messages are cleared, so each call sees only
        // what was said since the previous call.
        QStringList texts;
        for (const ScriptedPrompter::Told& told : prompter->told)
            if (told.tone == Prompter::Tone::Warning)
                texts << told.text;
        prompter->told.clear();
        return texts;
    }
    QTreeWidget* list(const QString& name) { return control<QTreeWidget>(window.get(), name); }

private slots:
    void init()
    {
        // The window is made after the prompter, so the prompter already exists when the window
        // starts.
        prompter = std::make_unique<ScriptedPrompter>();
        window = std::make_unique<StateWindow>();
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        window.reset();
        prompter.reset();
        dir.reset();
    }

    // Every control a player reaches has a name for tests and one for screen readers.
    void everyControlIsNamed()
    {
        // The mGBA Game Boy state is opened first so the pages that need a loaded state are built
        // before the controls are walked.
        open("more/mgba-gb.state");
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Only these kinds of widget count as controls a player reaches; labels and frames are
            // not checked.
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
                || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTreeWidget*>(w)
                || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTabWidget*>(w);
            // Tab bar buttons, tool buttons and Qt's own "qt_"-prefixed widgets are skipped.
            if (!control || w->parent()->inherits("QTabBar") || w->inherits("QToolButton")
                || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // On failure the class name is reported, since the widget has no name of its own to
            // show.
            QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }

    void factsOfTheFile_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("facts"); // "objectName=text"
        QTest::addColumn<bool>("battery");      // the battery save can be exported
        QTest::addColumn<bool>("actions");      // the pages past the first can be used
        // The whole fact text is compared, including the note after the size.
        QTest::newRow("snes9x in RetroArch's file")
            << "snes/snes9x-retroarch.state"
            << QStringList{"factFormat=snes9x state in a RetroArch file, compressed", "factLayers=RZIP / RASTATE",
                           "factVersion=freeze version 14", "factConsole=Super Nintendo",
                           "factWorkRAM=131072 bytes (128 KiB)",
                           "factCartridgeRAM=524288 bytes (512 KiB), a save buffer: the cartridge's RAM is its first "
                           "part, whose size the state does not say"}
            << true << true;
        QTest::newRow("bsnes, cartridge RAM")
            << "snes/sram8k-bsnes115-retroarch.state"
            << QStringList{"factFormat=bsnes state in a RetroArch file, compressed",
                           "factCartridgeRAM=8192 bytes (8 KiB)"}
            << true << true;
        QTest::newRow("VBA-M, Game Boy Advance")
            << "more/vbam-gba.state"
            << QStringList{"factCartridgeRAM=VBA-M states of the Game Boy Advance keep both an EEPROM buffer and a "
                           "flash and SRAM buffer, and do not say which one the cartridge uses"}
            << false << true;
        QTest::newRow("mGBA, Game Boy")
            << "more/mgba-gb.state"
            << QStringList{"factTitle=VARNOLITH-GB", "factROMchecksum=CRC-32 60130FB1",
                           "factCartridgeRAM=131072 bytes (128 KiB), a save buffer: the cartridge's RAM is its first "
                           "part, whose size the state does not say"}
            << true << true;
        QTest::newRow("Genesis Plus GX")
            << "more/gpgx-md.state"
            << QStringList{"factCartridgeRAM=Genesis Plus GX states hold none: the emulator keeps the battery save "
                           "in its .srm file alone"}
            << false << true;
        QTest::newRow("Mesen") << "more/mesen-nes.state"
                               << QStringList{"factVersion=0.9.9", "factGamefile=test.nes",
                                              "factROMchecksum=SHA-1 76C6BABA745326CDF73FC91D39BA2D8EBCBF3E11",
                                              "factCartridgeRAM=8192 bytes (8 KiB)"}
                               << true << true;
        // A refused format still reports its name, while export and the action pages stay off.
        QTest::newRow("snes9x2005, refused") << "more/snes9x2005-x86_64.state"
                                             << QStringList{"factFormat=snes9x2005 state"} << false << false;
    }
    void factsOfTheFile()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, facts);
        QFETCH(bool, battery);
        QFETCH(bool, actions);
        open(fixture);
        QCOMPARE(warnings(), QStringList());
        for (const QString& fact : facts) {
            // The name is the text before the first '='; the expected text is all that follows it,
            // so a fact whose text holds '=' still compares whole.
            const QString name = fact.section('=', 0, 0);
            QCOMPARE(textOfLabel(window.get(), name), fact.section('=', 1));
        }
        auto* tabs = control<QTabWidget>(window.get(), "tabs");
        // Only tab index 2 is checked against the actions column.
        QCOMPARE(tabs->isTabEnabled(2), actions);
        QCOMPARE(control<QAbstractButton>(window.get(), "exportSram")->isEnabled(), battery);
        // The file name label begins with the copy's name and ": ", the copy keeping the fixture's
        // name.
        QVERIFY(textOfLabel(window.get(), "fileName").startsWith(QFileInfo(fixture).fileName() + ": "));
    }

    // Out as the .srm the emulator keeps, in again from another .srm; a battery save
    // of another size is refused with both sizes and the file left as it was.
    void batterySaveOutAndIn()
    {
        const QString path = open("other/gambatte-libretro-dmg.state");
        const QByteArray original = contentsOf(path);
        const QString out = dir->filePath("game.srm");
        // The dialog's answer is queued before the action, so the export goes to game.srm in the
        // test folder.
        prompter->files = {out};
        invoke(window.get(), "exportSram");
        QCOMPARE(warnings(), QStringList());
        // The dialog opens on the state's base name with .srm.
        QCOMPARE(prompter->dialogs.back().start, dir->filePath("gambatte-libretro-dmg.srm"));
        // The export is the 0x2000 (8192) bytes at the cartridge RAM offset, unchanged.
        QCOMPARE(contentsOf(out), original.mid(gambatteSram, 0x2000));
        QVERIFY(textOfLabel(window.get(), "result").contains("Note: a cartridge's clock (MBC3) is not in it"));

        // A full-size battery save with seed 3, so the import is visible against what the state
        // held.
        const QByteArray srm = pattern(0x2000, 3);
        prompter->files = {write("new.srm", srm)};
        invoke(window.get(), "importSram");
        QCOMPARE(warnings(), QStringList());
        const QByteArray saved = contentsOf(path);
        // Only the 8192 bytes at the cartridge RAM offset change.
        QCOMPARE(saved, withBytes(original, gambatteSram, srm));
        QVERIFY(textOfLabel(window.get(), "result").contains("Backup:"));

        // Only the first 100 bytes, the size named in the warning.
        prompter->files = {write("short.srm", srm.left(100))};
        invoke(window.get(), "importSram");
        const QStringList told = warnings();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().contains("the battery save is 100 bytes and the cartridge RAM of this Gambatte state "
                                       "8192 bytes (8 KiB)"),
                 qPrintable(told.front()));
        // The refused import leaves the file as the successful import left it, backup and all.
        QCOMPARE(contentsOf(path), saved);
    }

    // The sizes offered for a save buffer are those of the console's cartridges
    // that the buffer holds.
    void sizesOfASaveBuffer_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("sizes");
        QTest::newRow("mGBA, Game Boy")
            << "more/mgba-gb.state"
            << QStringList{"Choose", "512 bytes", "2048 bytes (2 KiB)", "8192 bytes (8 KiB)", "32768 bytes (32 KiB)",
                           "65536 bytes (64 KiB)", "131072 bytes (128 KiB)"};
        QTest::newRow("snes9x") << "snes/snes9x-libretro.bin"
                                << QStringList{"Choose",
                                               "2048 bytes (2 KiB)",
                                               "4096 bytes (4 KiB)",
                                               "8192 bytes (8 KiB)",
                                               "16384 bytes (16 KiB)",
                                               "32768 bytes (32 KiB)",
                                               "65536 bytes (64 KiB)",
                                               "131072 bytes (128 KiB)",
                                               "262144 bytes (256 KiB)",
                                               "524288 bytes (512 KiB)"};
    }
    void sizesOfASaveBuffer()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, sizes);
        open(fixture);
        auto* size = control<QComboBox>(window.get(), "sramSize");
        // The size box is shown for these save buffers; entry 0 is the "Choose" placeholder, not a
        // size.
        QVERIFY(!size->isHidden());
        QStringList offered;
        for (int i = 0; i < size->count(); ++i)
            offered << size->itemText(i);
        QCOMPARE(offered, sizes);
    }

    // mGBA's save buffer: the size of the cartridge's RAM is chosen first.
    void batterySaveOfASaveBuffer()
    {
        const QString path = open("more/mgba-gb.state");
        auto* size = control<QComboBox>(window.get(), "sramSize");
        QVERIFY(!size->isHidden());
        const QString out = dir->filePath("game.srm");
        // No file is queued here, and none is needed: the export stops at the size warning before
        // asking where to write.
        invoke(window.get(), "exportSram");
        QVERIFY(warnings().front().contains("does not say how much of it the cartridge has"));
        QVERIFY(!QFile::exists(out));
        // 8 KiB is picked, so the export takes 0x2000 bytes.
        size->setCurrentIndex(size->findText("8192 bytes (8 KiB)"));
        prompter->files = {out};
        invoke(window.get(), "exportSram");
        QCOMPARE(warnings(), QStringList());
        QCOMPARE(contentsOf(out), contentsOf(path).mid(0x11830, 0x2000)); // extdata tag 2

        // The state itself is never written over by its battery save.
        prompter->files = {path};
        invoke(window.get(), "exportSram");
        QVERIFY(warnings().front().contains("is the state itself"));
        // Compared against the fixture, so any change the refused export made would show.
        QCOMPARE(contentsOf(path), readFixture("more/mgba-gb.state"));
    }

    // Gambatte 2016's memory into a state of the 2026 core: the files do not name
    // their game, so the player is asked; No writes nothing.
    void memoryIntoAnotherState()
    {
        const QString from = open("other/gambatte-libretro-dmg.state");
        QByteArray source = contentsOf(from);
        // The target is only copied, not opened: the window still holds the 2016 state as the
        // source.
        const QString to = copy("more/gambatte-2026-gb.state");
        const QByteArray target = contentsOf(to);
        // Make the two memories differ, so that the copy shows.
        source = withBytes(source, gambatteWram, pattern(0x2000, 1));
        source = withBytes(source, gambatteSram, pattern(0x2000, 2));
        // The changed source is written after the window opened it, so the expected target below
        // only holds if the memory is read from the file when the copy is made.
        write(QFileInfo(from).fileName(), source);

        prompter->files = {to};
        // The first answer is No: the target must stay as it was.
        prompter->answers = {false};
        invoke(window.get(), "copyMemory");
        QCOMPARE(prompter->questions.size(), 1);
        QVERIFY(prompter->questions.front().contains("Gambatte states do not name their game"));
        QCOMPARE(contentsOf(to), target);
        QCOMPARE(textOfLabel(window.get(), "result"), QString("Nothing was saved."));

        prompter->files = {to};
        prompter->answers = {true};
        invoke(window.get(), "copyMemory");
        QCOMPARE(warnings(), QStringList());
        // The same patterns are expected at the 2026 core's offsets, not at the 2016 ones.
        QByteArray expected = withBytes(target, gambatte2026Wram, pattern(0x2000, 1));
        expected = withBytes(expected, gambatte2026Sram, pattern(0x2000, 2));
        // On failure the first differing byte is reported instead of two whole files.
        QVERIFY2(contentsOf(to) == expected, qPrintable(firstDifference(contentsOf(to), expected)));
        QVERIFY(textOfLabel(window.get(), "result").contains("work RAM: 8192 bytes (8 KiB) copied"));
        // The source is read, never written.
        QCOMPARE(contentsOf(from), source);
    }

    // States that say which game they hold: of one game, copied without a question;
    // of two, refused.
    void memoryBetweenNamedGames_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // An empty refusal means the copy must succeed; otherwise the text is matched as a
        // substring of the warning.
        QTest::addColumn<QString>("refusal"); // empty: copied
        QTest::newRow("VBA-M into mGBA, one title") << "more/vbam-gb.state" << "more/mgba-gb.state" << "";
        QTest::newRow("mGBA into SameBoy, one title") << "more/mgba-gb.state" << "more/sameboy-gb.state" << "";
        QTest::newRow("first Game Boy into a colour one")
            << "more/vbam-gb.state" << "more/vbam-gbc.state"
            << "the first holds 8192 bytes (8 KiB) of work RAM and the target 32768 bytes (32 KiB)";
        QTest::newRow("another console") << "more/mgba-gb.state" << "more/gpgx-md.state"
                                         << "the first is a Game Boy state (mGBA state) and the target a Genesis state";
        // Only the start of the reason is matched; the hashes that follow are left out.
        QTest::newRow("another ROM, one title") << "more/mesen-nes.state" << "more/mesen-nes-mmc1.state"
                                                << "they are of different ROMs (SHA-1";
    }
    void memoryBetweenNamedGames()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        // The fixed names make the result label read "to.state: work RAM" whatever the fixtures
        // are called.
        open(from, "from.state");
        const QString target = copy(to, "to.state");
        prompter->files = {target};
        invoke(window.get(), "copyMemory");
        // No row asks a question: these states name their game, unlike Gambatte's.
        QCOMPARE(prompter->questions, QStringList());
        const QStringList told = warnings();
        if (refusal.isEmpty()) {
            QCOMPARE(told, QStringList());
            QVERIFY(textOfLabel(window.get(), "result").contains("to.state: work RAM"));
        } else {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.front().contains(refusal), qPrintable(told.front()));
            // A refused copy leaves the target byte for byte as the fixture.
            QCOMPARE(contentsOf(target), readFixture(to));
        }
    }

    // Codes pasted: each applied once, a Game Genie code listed with its reason and
    // never applied.
    void pastedCodes()
    {
        const QString path = open("other/nestopia-libretro-nes.state");
        const QByteArray original = contentsOf(path);
        // Five lines, of which the blank one and the comment are dropped, leaving three codes:
        // 0400:77, the Game Genie code SXIOPO as item 1, and the compare code 0401?42:66.
        control<QPlainTextEdit>(window.get(), "cheatCodes")->setPlainText("0400:77\n\n# a comment\nSXIOPO\n0401?42:66");
        invoke(window.get(), "readCodes");
        QTreeWidget* cheats = list("cheatList");
        QCOMPARE(cheats->topLevelItemCount(), 3);
        QTreeWidgetItem* genie = cheats->topLevelItem(1);
        // The Game Genie item is disabled, so it can never be ticked or applied.
        QVERIFY(!(genie->flags() & Qt::ItemIsEnabled));
        QVERIFY2(genie->text(2).contains("Game Genie"), qPrintable(genie->text(2)));
        // Pasted codes start ticked, unlike those read from a cheat file.
        QCOMPARE(cheats->topLevelItem(0)->checkState(0), Qt::Checked);
        invoke(window.get(), "applyCheats");
        QCOMPARE(warnings(), QStringList());
        QByteArray expected = original;
        // A code's address is counted from the CPU RAM's offset in the state, so 0400 lands at
        // 0x38 + 0x400.
        expected[nestopiaRam + 0x400] = char(0x77);
        // The compare code applied, so the state held 0x42 at 0401; now it holds 0x66.
        expected[nestopiaRam + 0x401] = char(0x66);
        QCOMPARE(contentsOf(path), expected);
        QVERIFY(textOfLabel(window.get(), "result").contains("applied: 0400:77"));

        // A compare code that no longer holds is refused, naming the reason.
        cheats->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // With 0400:77 unticked, only the compare code is left, and 0401 now holds 66, not 42:
        // nothing applies and the file must stay as the first apply left it.
        invoke(window.get(), "applyCheats");
        QVERIFY(warnings().front().contains("no cheat could be applied"));
        QVERIFY2(textOfLabel(window.get(), "result")
                     .contains("Not applied: \"0401?42:66\": it writes 0401 only where the state holds 42 there, "
                               "and it holds 66"),
                 qPrintable(textOfLabel(window.get(), "result")));
        QCOMPARE(contentsOf(path), expected);
    }

    // An exported cheat file: its cheats start off; those ticked are applied, the
    // bytes of the editor's options.
    void cheatFileTicked()
    {
        const QString path = open("other/nestopia-libretro-nes.state");
        const QByteArray original = contentsOf(path);
        // The first cheat joins two writes with '+'; both cheats are stored disabled.
        const QString cht = write("mm2.cht", "cheats = 2\n"
                                             "cheat0_desc = \"All Weapons\"\ncheat0_code = \"009A:FF+009B:FF\"\n"
                                             "cheat0_enable = false\n"
                                             "cheat1_desc = \"Lives\"\ncheat1_code = \"00A8:09\"\n"
                                             "cheat1_enable = false\n");
        prompter->files = {cht};
        invoke(window.get(), "openCheatFile");
        QTreeWidget* cheats = list("cheatList");
        QCOMPARE(cheats->topLevelItemCount(), 2);
        QCOMPARE(cheats->topLevelItem(0)->text(0), QString("All Weapons"));
        QCOMPARE(cheats->topLevelItem(0)->checkState(0), Qt::Unchecked);
        invoke(window.get(), "applyCheats");
        // Nothing is ticked, so the apply only tells the player to tick cheats.
        QCOMPARE(textOfLabel(window.get(), "result"), QString("Tick the cheats to apply."));
        // Only "All Weapons" is ticked; "Lives" stays off, so 00A8 keeps its byte.
        cheats->topLevelItem(0)->setCheckState(0, Qt::Checked);
        invoke(window.get(), "applyCheats");
        QByteArray expected = original;
        expected[nestopiaRam + 0x9A] = char(0xFF);
        expected[nestopiaRam + 0x9B] = char(0xFF);
        QCOMPARE(contentsOf(path), expected);
    }

    // The counter of the Nintendo test cartridge, found between two states three
    // frames apart (inside RetroArch's compressed files), written at once and kept
    // as a cheat.
    void compareFindsTheCounter()
    {
        // The later state is opened and the earlier one chosen as "other"; the Was and Now values
        // follow that order, 0x38 at frame 60 and 0x3B at 63.
        const QString path = open("compare/nestopia-63.state");
        const QString earlier = copy("compare/nestopia-60.state");
        prompter->files = {earlier};
        invoke(window.get(), "chooseOther");
        auto* filter = control<QComboBox>(window.get(), "compareFilter");
        filter->setCurrentIndex(filter->findText("Was, now"));
        // The spin boxes take decimal values; 0x38 is 56 and 0x3B is 59, as the list shows them.
        control<QSpinBox>(window.get(), "wasValue")->setValue(0x38);
        control<QSpinBox>(window.get(), "nowValue")->setValue(0x3B);
        invoke(window.get(), "compareButton");
        QTreeWidget* found = list("compareList");
        QCOMPARE(found->topLevelItemCount(), 1);
        // Column 0 holds the address, columns 2 and 3 the was and now bytes in hex with the
        // decimal in brackets.
        QCOMPARE(found->topLevelItem(0)->text(0), QString("0402"));
        QCOMPARE(found->topLevelItem(0)->text(2), QString("38 (56)"));
        QCOMPARE(found->topLevelItem(0)->text(3), QString("3B (59)"));
        QCOMPARE(textOfLabel(window.get(), "foundCount"), QString("1 byte found."));

        filter->setCurrentIndex(filter->findText("Went up"));
        invoke(window.get(), "compareButton");
        // "Went up" may keep more bytes than the exact filter did; the counter must be among them
        // once.
        QVERIFY(found->findItems("0402", Qt::MatchExactly).size() == 1);
        found->setCurrentItem(found->findItems("0402", Qt::MatchExactly).front());
        // The value written to the selected found byte.
        control<QSpinBox>(window.get(), "newValue")->setValue(0x63);
        invoke(window.get(), "writeValue");
        QCOMPARE(warnings(), QStringList());
        // Both files are decoded by the tests' own decoder, so the written byte is checked inside
        // RetroArch's compressed file, not in its raw bytes.
        const std::optional<IndependentState> before = decodeState(readFixture("compare/nestopia-63.state"));
        const std::optional<IndependentState> after = decodeState(contentsOf(path));
        QVERIFY(before && after);
        QByteArray expected = before->data;
        expected[before->workRam + 0x402] = char(0x63);
        QVERIFY2(after->data == expected, qPrintable(firstDifference(after->data, expected)));
        // The file keeps the same layers around the state after the write.
        QCOMPARE(after->layers, before->layers);

        invoke(window.get(), "addCheat");
        QTreeWidget* cheats = list("cheatList");
        QCOMPARE(cheats->topLevelItemCount(), 1);
        // The kept cheat is the selected address with the value just written, as address:value.
        QCOMPARE(cheats->topLevelItem(0)->text(1), QString("0402:63"));
        const QString cht = dir->filePath("found.cht");
        prompter->files = {cht};
        invoke(window.get(), "saveCheatFile");
        QCOMPARE(warnings(), QStringList());
        // Saving the list writes the cheat as cheat0_code in the .cht text.
        QVERIFY2(contentsOf(cht).contains("cheat0_code = \"0402:63\""), contentsOf(cht).constData());
    }

    // Two states of different consoles are not compared; the reason is said.
    void compareRefusesOtherConsoles()
    {
        // The Nintendo state is the one opened; the Game Boy state is chosen as the other.
        open("compare/nestopia-63.state");
        prompter->files = {copy("compare/gambatte-dmg-60.state")};
        invoke(window.get(), "chooseOther");
        invoke(window.get(), "compareButton");
        // The warning calls the chosen state the first, as its "Game Boy" shows.
        QVERIFY(warnings().front().contains("the first is a Game Boy state"));
        QCOMPARE(list("compareList")->topLevelItemCount(), 0);
    }

    // From the main window: File > Open a State..., and the game chooser's answer
    // "the state itself".
    void openedFromTheMainWindow()
    {
        // The test's own state window is dropped, so the window looked up below can only be the
        // one the main window opened.
        window.reset();
        MainWindow main;
        const QString path = copy("more/fceumm-nes.state");
        prompter->files = {path};
        // Opened through the File menu action, which takes its path from the queued dialog answer.
        invoke(&main, "openState");
        // The navigator files the window under the "state itself" key.
        auto* shown = qobject_cast<StateWindow*>(main.navigator().window(stateItselfKey));
        QVERIFY(shown);
        QCOMPARE(shown->path(), path);
        QCOMPARE(textOfLabel(shown, "factVersion"), QString("0.98.13"));
        // F1 and Ctrl+Q work here as in every window.
        QVERIFY(shown->findChild<QAction*>("helpKey") && shown->findChild<QAction*>("quitKey"));

        // The first window is closed before the second open, so the lookup below must find a
        // window showing the new path.
        shown->close();
        // From here until the end of the test, the chooser answers "the state itself" without
        // asking.
        StateItselfChooser chooser;
        const QString other = copy("more/mesen-nes.state");
        // Opened by path directly, with no file dialog.
        main.openStateFile(other);
        shown = qobject_cast<StateWindow*>(main.navigator().window(stateItselfKey));
        QVERIFY(shown);
        QCOMPARE(shown->path(), other);
    }
};

// QTEST_MAIN builds the application the widgets need and runs each private slot, with init and
// cleanup around each test.
QTEST_MAIN(StateWindowTest)
#include "state_window_test.moc"
