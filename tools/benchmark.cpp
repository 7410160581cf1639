// A developer's tool: times what a user waits for, and prints medians.
//
//   varnolith-benchmark [RUNS [start|windows|saves [CASE]]]
//
// - Start-up: the program (built to end once its main window is painted,
//   varnolith-timed-start) against a Qt window with a line of text (and so the
//   fonts loaded, as every window with text loads them) and an empty one
//   (varnolith-bare-window), in rounds of runs, each a new process; on the
//   display in DISPLAY (xvfb-run -a varnolith-benchmark), else offscreen.
// - Every editor's window, opened from the main window until it is painted.
// - Load and Save through the editors' own windows, each Save next to its floor,
//   measured in the same runs: the same bytes written to a new file in the same
//   folder, synced, renamed over the state file, the folder synced; for a Save
//   that keeps a backup, a copy of the file as it was written, synced and named
//   first. The cases: the editor that writes the most bytes, all its boxes
//   ticked, saving into a classic file, with a backup (the first Save of a run)
//   and without one; every Super Nintendo editor on the largest snes9x state
//   (uncompressed) and on a RetroArch file (compressed chunks); the editors of
//   the other consoles on the largest of their fixtures.
// Its own windows are on Qt's offscreen platform; it needs no display.

#include "app/catalogue.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "core/backups.h"
#include "core/prompter.h"
#include "core/state_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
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

double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QString fixture(const QString& name)
{
    return QStringLiteral(VARNOLITH_SOURCE_DIR "/tests/fixtures/") + name;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// ---------------------------------------------------------------------------
// Start-up

// From starting the program to its "shown" (tools/timed_start.h), in ms.
double timeToShown(const QString& program, const QStringList& arguments = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // On the display the benchmark was given (xvfb-run, say), as a user starts
    // it; without one, on Qt's offscreen platform.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start();
    QByteArray said;
    while (!said.contains("shown\n") && process.waitForReadyRead(30000))
        said += process.readAllStandardOutput();
    const double elapsed = ms(timer);
    process.waitForFinished(30000);
    if (!said.contains("shown\n")) {
        std::fprintf(stderr, "%s never said it was shown\n", qPrintable(program));
        return 0;
    }
    return elapsed;
}

void timeStartUp(int runs)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString bare = folder + QStringLiteral("/varnolith-bare-window");
    const QString program = folder + QStringLiteral("/varnolith-timed-start");
    const QStringList text{QStringLiteral("text")};
    // Once each first: the files come into the system's cache.
    timeToShown(bare);
    timeToShown(bare, text);
    timeToShown(program);
    std::vector<double> empties, bares, programs, ratios;
    for (int run = 0; run < runs; ++run) {
        // Each round in turn the other way round, so that a slow moment of the
        // machine falls on all alike.
        double e = 0, b = 0, p = 0;
        if (run % 2 == 0) {
            e = timeToShown(bare);
            b = timeToShown(bare, text);
            p = timeToShown(program);
        } else {
            p = timeToShown(program);
            b = timeToShown(bare, text);
            e = timeToShown(bare);
        }
        // A run that never showed its window (said above) counts for nothing.
        for (auto [time, times] : {std::pair{e, &empties}, std::pair{b, &bares}, std::pair{p, &programs}})
            if (time > 0)
                times->push_back(time);
        if (b > 0 && p > 0)
            ratios.push_back(p / b);
    }
    std::printf("Start-up to the first painted window (%s), %d rounds (ms):\n",
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "on the display", runs);
    std::printf("  empty Qt window, no text      %8.2f\n"
                "  Qt window with a line of text %8.2f\n"
                "  Varnolith                     %8.2f\n"
                "  Varnolith / window with text: ratio of the medians %.3f, median of the pairs' ratios %.3f\n\n",
                median(empties), median(bares), median(programs), median(programs) / median(bares), median(ratios));
}

// ---------------------------------------------------------------------------
// Editor windows

// Whether a window has been painted since it was watched.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

void timeWindows(int runs, const QString& wanted)
{
    Silent silent;
    setPrompter(&silent);
    MainWindow main;
    main.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    PaintWatch watch;
    QObject::connect(&main.navigator(), &Navigator::built, &watch,
                     [&watch](const QString&, ChildWindow* window) { window->installEventFilter(&watch); });

    struct Opening {
        QString label;
        double first;
        double median;
    };
    std::vector<Opening> openings;
    double firstOfAll = -1;
    for (const CatalogueEntry& entry : catalogueEntries()) {
        if (!entry.factory || !entry.label.contains(wanted))
            continue;
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            watch.painted = false;
            QElapsedTimer timer;
            timer.start();
            main.navigator().open(entry.key);
            while (!watch.painted && timer.elapsed() < 5000)
                QApplication::processEvents();
            times.push_back(ms(timer));
            if (firstOfAll < 0)
                firstOfAll = times.back();
            // The close box: the window's controls go, as they do for the user.
            if (ChildWindow* window = main.navigator().window(entry.key))
                window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
        openings.push_back({entry.label, times.front(), median(times)});
    }
    setPrompter(nullptr);

    std::sort(openings.begin(), openings.end(), [](const Opening& a, const Opening& b) { return a.median > b.median; });
    std::printf("Opening an editor's window until it is painted, %d times each (ms); the slowest first:\n", runs);
    std::printf("  %-32s %8s %8s\n", "editor", "first", "median");
    for (std::size_t i = 0; i < openings.size() && i < 8; ++i)
        std::printf("  %-32s %8.2f %8.2f\n", qPrintable(openings[i].label), openings[i].first, openings[i].median);
    double slowestFirst = 0;
    for (const Opening& o : openings)
        slowestFirst = std::max(slowestFirst, o.first);
    std::printf("  (%zu editors; the first window of the run %.2f, the slowest first opening %.2f)\n\n",
                openings.size(), firstOfAll, slowestFirst);
}

// ---------------------------------------------------------------------------
// Load and Save

// Writes `bytes` whole to a new file `name`, synced and closed.
void writeNew(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    for (qsizetype done = 0; fd >= 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
}

void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

// The disk's own cost of a Save that leaves `after` in place of a file that
// holds `before` (and, with a backup, keeps `before` first), in ms: measured on
// a file of its own beside `path`, so that it can come before the Save or after.
double floorOf(const QString& path, const QByteArray& before, const QByteArray& after, bool backup)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    const QByteArray target = folder + "/floor-" + QFile::encodeName(QFileInfo(path).fileName());
    writeNew(target, before);
    QElapsedTimer timer;
    timer.start();
    if (backup) {
        writeNew(folder + "/.floor-backup", before);
        ::rename((folder + "/.floor-backup").constData(), (target + ".bak").constData());
        syncFolder(folder);
    }
    writeNew(folder + "/.floor-new", after);
    ::rename((folder + "/.floor-new").constData(), target.constData());
    syncFolder(folder);
    return ms(timer);
}

struct Timing {
    double load = 0;
    double save = 0;
    double floor = 0;
    int refused = 0;
};

// Loads `source` (copied afresh for every run) into the entry's editor, ticks
// every visible box but `unticked`, and saves, `runs` times; then measures the
// floor of that Save. With `backup`, every Save is the first of a run and keeps a
// backup; otherwise none does.
Timing time(const CatalogueEntry& entry, const QString& source, int runs, bool backup,
            const QStringList& unticked = {})
{
    Silent silent;
    setPrompter(&silent);
    EditorDocument document;
    std::unique_ptr<EditorWindow> window(entry.factory(document));
    std::vector<double> loads, saves, floors;
    QByteArray written;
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
        loads.push_back(ms(timer));
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            if (!box->isHidden() && box->isEnabled() && !unticked.contains(box->objectName()))
                box->setChecked(true);
        const QByteArray before = contentsOf(path);
        // Every other run the floor first, with what the last Save wrote: a slow
        // moment of the disk after either falls on both alike.
        const bool floorFirst = run % 2 == 1 && !written.isEmpty();
        if (floorFirst)
            floors.push_back(floorOf(path, before, written, backup));
        const int refusedBefore = silent.refused;
        timer.restart();
        window->save();
        saves.push_back(ms(timer));
        if (silent.refused == refusedBefore) {
            written = contentsOf(path);
            if (backup != !QDir(dir.path()).entryList({QStringLiteral("*.bak")}, QDir::Files).isEmpty())
                std::fprintf(stderr, "%s: a backup was %s\n", qPrintable(entry.label), backup ? "not made" : "made");
            if (!floorFirst)
                floors.push_back(floorOf(path, before, written, backup));
        }
    }
    setPrompter(nullptr);
    return {median(loads), median(saves), median(floors), silent.refused};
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

double worstRatio = 0;

void print(const char* what, const QString& editor, const Timing& t)
{
    if (t.refused) {
        std::printf("%-40s %-26s %7.2f %7.2f %7s %6s   refused: not every option fits this state\n", what,
                    qPrintable(editor), t.load, t.save, "", "");
        return;
    }
    const double ratio = t.floor > 0 ? t.save / t.floor : 0;
    worstRatio = std::max(worstRatio, ratio);
    std::printf("%-40s %-26s %7.2f %7.2f %7.2f %6.2f\n", what, qPrintable(editor), t.load, t.save, t.floor, ratio);
}

} // namespace

int main(int argc, char* argv[])
{
    // As the program does at its start.
    keepFreedBuffers();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    // One part alone (for a profiler, say), and in it only the cases whose name
    // or editor holds CASE.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString wanted = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (only.isEmpty() || only == QLatin1String("start"))
        timeStartUp(runs);
    if (only.isEmpty() || only == QLatin1String("windows"))
        timeWindows(only.isEmpty() ? std::max(3, runs / 3) : runs, wanted);
    if (!only.isEmpty() && only != QLatin1String("saves"))
        return 0;

    std::printf("Load and Save, medians of %d runs (ms); the floor measured in the same runs:\n\n"
                "%-40s %-26s %7s %7s %7s %6s\n",
                runs, "case", "editor", "Load", "Save", "floor", "ratio");

    // A classic file long enough for every position of every editor.
    QTemporaryDir scratch;
    const QString classic = scratch.filePath("classic.zst");
    {
        QFile file(classic);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(400000, '\x11'));
    }
    const auto measure = [&](const char* what, const CatalogueEntry& entry, const QString& source, bool backup,
                             const QStringList& unticked = {}) {
        if (wanted.isEmpty() || QString::fromLatin1(what).contains(wanted) || entry.label.contains(wanted))
            print(what, entry.label, time(entry, source, runs, backup, unticked));
    };
    const CatalogueEntry largest = largestEditor();
    measure("largest editor, classic 400 KB, backup", largest, classic, true);
    measure("largest editor, classic 400 KB", largest, classic, false);
    std::printf("\n");

    for (const CatalogueEntry& entry : catalogueEntries()) {
        if (!entry.factory || entry.console != Console::SuperNintendo)
            continue;
        measure("snes9x state, 823 KB uncompressed", entry, fixture("snes/snes9x-libretro.bin"), true);
        measure("RetroArch RZIP file (bsnes-mercury)", entry,
                fixture("snes/retroarch-1.14-bsnes-mercury-balanced.state"), true);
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
        {"exe", "VBA-M state (GBA, 723 KB, the largest)", "more/vbam-gba.state", {"Check7"}},
        {"exe", "mGBA state", "other/mgba-libretro-gba.state", {"Check7"}},
        {"exe", "gpSP state", "more/gpsp-gba.state", {"Check7"}},
        {"exe", "Mednafen state (GBA), gzip", "other/mednafen-gba.mca", {"Check7"}},
        {"son13", "Mednafen state (Genesis), gzip", "other/mednafen-md.mca", {}},
        {"son13", "Genesis Plus GX state (1 MB)", "more/gpgx-md.state", {}},
        {"son13", "Genesis Plus GX, RetroArch RZIP file", "more/retroarch-1.14-gpgx-md.state", {}},
    };
    for (const auto& other : others)
        if (const auto entry = catalogueEntry(QString::fromLatin1(other.key)))
            measure(other.what, *entry, fixture(QString::fromLatin1(other.file)), true, other.unticked);
    std::printf("\nThe largest ratio of a Save to its floor: %.2f\n", worstRatio);
    return 0;
}
