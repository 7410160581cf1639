// A BlastEm state written by Varnolith, loaded by Debian's BlastEm: the state that
// BlastEm saved running our colour cartridge (roms/genesis/color.md) gets FF0000 =
// 77 through the engine, as an editor's Genecyst position 9337 is written, and
// BlastEm, loading it, shows the byte. The cartridge copies FF0000 to FF0001 every
// frame and paints the screen's backdrop from FF0001, so the colour is that of the
// byte the 68000 read at FF0000; a byte written anywhere else (the other byte of
// the word, say) leaves the colour of 42.
//
//   real_core_blastem_test CARTRIDGE STATE WORK_DIR
//
// BlastEm runs in a virtual X server (Xvfb), its picture read from the server's
// frame buffer file, with its own settings but for OpenGL (off: under Xvfb it fails
// to set the frame rate and says so in a box that waits for a click). Exits 77
// (skipped) when BlastEm or Xvfb is missing, or 1 when VARNOLITH_REQUIRE_REAL_CORES=1.

#include "core/state_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

using namespace varnolith;

namespace {

constexpr int skipped = 77;

struct Colour {
    int red, green, blue;
    friend bool operator==(const Colour&, const Colour&) = default;
    friend bool operator<(const Colour& a, const Colour& b)
    {
        return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
    }
    QString text() const { return QStringLiteral("(%1, %2, %3)").arg(red).arg(green).arg(blue); }
};

// The colours BlastEm shows for the cartridge's backdrop (FF0001 << 1) & 0x0EEE.
const Colour colourOf42{87, 146, 0};
const Colour colourOf77{255, 255, 0};

int failed(const QString& why)
{
    std::printf("FAILED: %s\n", qPrintable(why));
    return 1;
}

int missing(const QString& why)
{
    if (qEnvironmentVariable("VARNOLITH_REQUIRE_REAL_CORES") == QLatin1String("1"))
        return failed(why + QStringLiteral(" (required: VARNOLITH_REQUIRE_REAL_CORES=1)"));
    std::printf("SKIPPED: %s\n", qPrintable(why));
    return skipped;
}

QString executable(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/games")}) : found;
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(1000)) {
        process.kill(); // BlastEm 0.6.3 does not always end on SIGTERM
        process.waitForFinished(3000);
    }
}

// The colour most of the screen shows, from the X server's frame buffer (an XWD
// file: a header of big-endian numbers, a colour map, then the pixels).
std::optional<Colour> screenColour(const QString& frameBuffer)
{
    QFile file(frameBuffer);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray xwd = file.readAll();
    const auto field = [&](int n) { return qFromBigEndian<quint32>(xwd.constData() + 4 * n); };
    if (xwd.size() < 100)
        return std::nullopt;
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                  blueMask = field(16), colourCount = field(19);
    const qsizetype pixels = qsizetype(headerSize) + 12 * qsizetype(colourCount);
    if (bitsPerPixel != 32 || pixels + qsizetype(bytesPerLine) * height > xwd.size())
        return std::nullopt;
    const auto channel = [](quint32 pixel, quint32 mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return int((pixel >> shift) & mask);
    };
    std::map<Colour, int> counts;
    for (quint32 y = 0; y < height; y += 4)
        for (quint32 x = 0; x < width; x += 4) {
            const char* at = xwd.constData() + pixels + qsizetype(y) * bytesPerLine + 4 * x;
            const quint32 pixel = byteOrder ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
            ++counts[{channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask)}];
        }
    auto most = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > most->second)
            most = it;
    return most == counts.end() ? std::nullopt : std::optional<Colour>(most->first);
}

// Runs BlastEm on the cartridge with `state` loaded until the screen shows
// `expected` (or 20 seconds have passed); what it showed last.
QString shown(const QString& blastem, const QProcessEnvironment& environment, const QString& cartridge,
              const QString& state, const QString& frameBuffer, const Colour& expected)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(blastem, {QStringLiteral("-g"), QStringLiteral("-s"), state, cartridge});
    if (!process.waitForStarted())
        return QStringLiteral("nothing: BlastEm did not start");
    std::optional<Colour> colour;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && process.state() == QProcess::Running) {
        QThread::msleep(250);
        colour = screenColour(frameBuffer);
        if (colour == expected)
            break;
    }
    const bool ended = process.state() == QProcess::NotRunning;
    stop(process);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    QString text = colour ? colour->text() : QStringLiteral("no picture");
    if (ended)
        text += QStringLiteral(" (BlastEm ended: %1)").arg(output);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: real_core_blastem_test CARTRIDGE STATE WORK_DIR\n");
        return 2;
    }
    const QString cartridge = QString::fromLocal8Bit(argv[1]);
    const QString original = QString::fromLocal8Bit(argv[2]);
    const QDir work(QString::fromLocal8Bit(argv[3]));

    const QString blastem = executable(QStringLiteral("blastem"));
    const QString xvfb = executable(QStringLiteral("Xvfb"));
    const QString defaults = QStringLiteral("/etc/blastem/default.cfg");
    if (blastem.isEmpty() || !QFile::exists(defaults))
        return missing(QStringLiteral("no BlastEm: install the Debian package blastem"));
    if (xvfb.isEmpty())
        return missing(QStringLiteral("no Xvfb: install the Debian package xvfb"));

    // The state, with FF0000 = 77 written as an editor writes position 9337.
    QFile in(original);
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot read %1").arg(original));
    const StateImage image(in.readAll());
    const StateImage::Place place = image.place(9337, ClassicFormat::Genecyst);
    if (!image.isToday() || place.index < 0)
        return failed(QStringLiteral("the engine does not place FF0000 in %1 (%2): %3")
                          .arg(original, image.description(ClassicFormat::Genecyst), place.whyNot));
    std::printf("%s: FF0000 at offset 0x%llx of its data\n", qPrintable(image.description(ClassicFormat::Genecyst)),
                qlonglong(place.index));
    if (quint8(image.bytes()[place.index]) != 0x42)
        return failed(QStringLiteral("FF0000 is not 42 in %1").arg(original));
    QByteArray data = image.bytes();
    data[place.index] = char(0x77);
    QString error;
    const std::optional<QByteArray> patched = image.fileWith(data, &error);
    if (!patched)
        return failed(QStringLiteral("the engine did not write the state: %1").arg(error));

    QDir(work).removeRecursively();
    const QString home = work.filePath(QStringLiteral("home"));
    const QString frameBuffers = work.filePath(QStringLiteral("screen"));
    if (!QDir().mkpath(home + QStringLiteral("/.config/blastem")) || !QDir().mkpath(frameBuffers))
        return failed(QStringLiteral("cannot make %1").arg(work.path()));
    const QString patchedPath = work.filePath(QStringLiteral("patched.state"));
    QFile out(patchedPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(*patched) != patched->size())
        return failed(QStringLiteral("cannot write %1").arg(patchedPath));
    out.close();

    QFile defaultSettings(defaults);
    QFile settings(home + QStringLiteral("/.config/blastem/blastem.cfg"));
    if (!defaultSettings.open(QIODevice::ReadOnly) || !settings.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("cannot write BlastEm's settings"));
    QString text = QString::fromUtf8(defaultSettings.readAll());
    const QRegularExpression openGl(QStringLiteral("(^\\s*gl\\s+)on\\b"), QRegularExpression::MultilineOption);
    if (!text.contains(openGl))
        return failed(QStringLiteral("%1 does not turn OpenGL on as BlastEm 0.6.3's does").arg(defaults));
    text.replace(openGl, QStringLiteral("\\1off"));
    settings.write(text.toUtf8());
    settings.close();

    // A virtual X server on a display number it picks and prints.
    QProcess server;
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-fbdir"), frameBuffers,
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray printed;
    QElapsedTimer clock;
    clock.start();
    server.waitForStarted();
    while (!printed.contains('\n') && clock.elapsed() < 10000 && server.state() == QProcess::Running) {
        server.waitForReadyRead(250);
        printed += server.readAllStandardOutput();
    }
    const QString display = QString::fromLatin1(printed).trimmed();
    if (!printed.contains('\n') || display.isEmpty()) {
        stop(server);
        return missing(QStringLiteral("Xvfb did not start: %1")
                           .arg(QString::fromLocal8Bit(server.readAllStandardError()).trimmed()));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    const QString frameBuffer = frameBuffers + QStringLiteral("/Xvfb_screen0");

    int status = 0;
    const struct {
        const char* what;
        QString state;
        Colour expected;
    } runs[] = {{"the state BlastEm saved (FF0000 = 42)", original, colourOf42},
                {"the state Varnolith wrote (FF0000 = 77)", patchedPath, colourOf77}};
    for (const auto& run : runs) {
        const QString seen = shown(blastem, environment, cartridge, run.state, frameBuffer, run.expected);
        const bool ok = seen == run.expected.text();
        std::printf("%s: BlastEm shows %s, expected %s: %s\n", run.what, qPrintable(seen),
                    qPrintable(run.expected.text()), ok ? "ok" : "DIFFERS");
        if (!ok)
            status = 1;
    }
    stop(server);
    std::printf(status ? "FAILED\n" : "PASSED\n");
    return status;
}
