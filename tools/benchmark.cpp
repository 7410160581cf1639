// A developer's tool: times Load and Save as a user does them, through the
// editors' own windows, and prints the medians.
//
//   varnolith-benchmark [RUNS]
//
// - the editor that writes the most bytes, all its boxes ticked, saving into a
//   classic file: with a backup (the first Save of a run) and without one;
// - every Super Nintendo editor on the largest snes9x state (uncompressed) and on
//   a RetroArch file (compressed chunks);
// - the editors of the other consoles on the largest of their fixtures.
// Runs on Qt's offscreen platform; needs no display.

#include "app/catalogue.h"
#include "core/backups.h"
#include "core/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace varnolith;

namespace {

// Answers nothing and shows nothing: the benchmark measures the file work.
class Silent final : public Prompter {
public:
    std::optional<QString> chooseFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void tell(QWidget*, const QString&, const QString&, Tone tone) override { refused += tone == Tone::Warning; }
    bool ask(QWidget*, const QString&, const QString&, bool) override { return true; }
    int refused = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QString fixture(const QString& name)
{
    return QStringLiteral(VARNOLITH_SOURCE_DIR "/tests/fixtures/") + name;
}

struct Timing {
    double load = 0;
    double save = 0;
    int refused = 0;
};

// Loads `source` (copied afresh for every run) into the entry's editor, ticks
// every visible box but `unticked`, and saves, `runs` times. With `backup`, every
// Save is the first of a run and keeps a backup; otherwise none does.
Timing time(const CatalogueEntry& entry, const QString& source, int runs, bool backup,
            const QStringList& unticked = {})
{
    Silent silent;
    setPrompter(&silent);
    EditorDocument document;
    std::unique_ptr<EditorWindow> window(entry.factory(document));
    std::vector<double> loads, saves;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QFileInfo(source).fileName());
        QFile::copy(source, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        forgetBackupsOfThisRun();
        if (!backup)
            markBackedUpThisRun(path);
        QElapsedTimer timer;
        timer.start();
        window->openFile(path);
        loads.push_back(timer.nsecsElapsed() / 1e6);
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            if (!box->isHidden() && box->isEnabled() && !unticked.contains(box->objectName()))
                box->setChecked(true);
        timer.restart();
        window->save();
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    setPrompter(nullptr);
    return {median(loads), median(saves), silent.refused};
}

// The editor whose Save, every box ticked, writes the most bytes.
CatalogueEntry largestEditor()
{
    Silent silent;
    setPrompter(&silent);
    CatalogueEntry largest;
    std::size_t most = 0;
    for (const CatalogueEntry& entry : catalogueEntries()) {
        if (!entry.factory)
            continue;
        EditorDocument document;
        std::unique_ptr<EditorWindow> window(entry.factory(document));
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            box->setChecked(true);
        const std::size_t writes = window->plan().writes().size();
        if (writes > most) {
            most = writes;
            largest = entry;
        }
    }
    setPrompter(nullptr);
    return largest;
}

void print(const char* what, const QString& editor, const Timing& t)
{
    std::printf("%-44s %-28s %9.2f %9.2f%s\n", what, qPrintable(editor), t.load, t.save,
                t.refused ? "   (refused: not every option fits this state)" : "");
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    std::printf("Medians of %d runs, in milliseconds.\n\n%-44s %-28s %9s %9s\n", runs, "case", "editor", "Load",
                "Save");

    // A classic file long enough for every position of every editor.
    QTemporaryDir scratch;
    const QString classic = scratch.filePath("classic.zst");
    {
        QFile file(classic);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(400000, '\x11'));
    }
    const CatalogueEntry largest = largestEditor();
    print("largest editor, classic file, with backup", largest.label, time(largest, classic, runs, true));
    print("largest editor, classic file, no backup", largest.label, time(largest, classic, runs, false));
    std::printf("\n");

    for (const CatalogueEntry& entry : catalogueEntries()) {
        if (!entry.factory || entry.console != Console::SuperNintendo)
            continue;
        print("snes9x state, 823 KB uncompressed", entry.label,
              time(entry, fixture("snes/snes9x-libretro.bin"), runs, true));
        print("RetroArch RZIP file (bsnes-mercury)", entry.label,
              time(entry, fixture("snes/retroarch-1.14-bsnes-mercury-balanced.state"), runs, true));
    }
    std::printf("\n");
    // Rockman EXE's "Remove Ice Floor" (Check7) lies outside the memory of any
    // state: left unticked, so that the Save writes.
    const struct {
        const char* key;
        const char* what;
        const char* file;
        QStringList unticked;
    } others[] = {
        {"mm1", "Nestopia state", "other/nestopia-libretro-nes.state", {}},
        {"mm1", "FCEUX state, compressed", "other/fceux-zlib.fc0", {}},
        {"rmx", "Gambatte state (colour)", "other/gambatte-libretro-cgb.state", {}},
        {"exe", "mGBA state, the largest fixture", "other/mgba-libretro-gba.state", {"Check7"}},
        {"exe", "Mednafen state (GBA), gzip", "other/mednafen-gba.mca", {"Check7"}},
        {"son13", "Mednafen state (Genesis), gzip", "other/mednafen-md.mca", {}},
        {"son13", "Genesis Plus GX state (1 MB)", "more/gpgx-md.state", {}},
        {"son13", "Genesis Plus GX, RetroArch RZIP file", "more/retroarch-1.14-gpgx-md.state", {}},
        {"exe", "VBA-M state (GBA)", "more/vbam-gba.state", {"Check7"}},
        {"exe", "gpSP state", "more/gpsp-gba.state", {"Check7"}},
    };
    for (const auto& other : others)
        if (const auto entry = catalogueEntry(QString::fromLatin1(other.key)))
            print(other.what, entry->label,
                  time(*entry, fixture(QString::fromLatin1(other.file)), runs, true, other.unticked));
    return 0;
}
