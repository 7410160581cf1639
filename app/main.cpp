#include "app/cheat_export.h"
#include "app/main_window.h"
#include "app/pictures.h"
#include "app/state_command_line.h"
#include "core/child_window.h"
#include "core/state_file.h"
#ifdef VARNOLITH_TIMED_START
#include "tools/timed_start.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

// The options Qt itself reads on every platform (they take effect in QApplication);
// they are accepted here so that they are not reported as unknown.
void acceptQtOptions(QCommandLineParser& parser)
{
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowtitle", "qwindowicon", "style", "stylesheet", "session", "display"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

[[noreturn]] void noDisplay()
{
    std::fputs("varnolith: cannot open a display; start Varnolith in a desktop session "
               "(DISPLAY or WAYLAND_DISPLAY must name a running display)\n",
               stderr);
    std::_Exit(1); // also from within QApplication's start, which is not to be unwound
}

// Exporting cheats shows no window: Qt's notes about the platform without a
// display are of no use there. Errors still show.
void quietExport(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// Where a window system is expected (Linux and the other Unix desktops), Qt ends
// the program with an abort when it finds no display. Tell the user in one line
// instead, and end with an error.
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
bool platformChosen(const QCommandLineParser& parser)
{
    return parser.isSet(QStringLiteral("platform")) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// While QApplication starts, Qt's messages are held back: when it cannot open the
// display (one named in DISPLAY that does not answer), the program ends with the
// one line of noDisplay() instead of Qt's abort; when it starts, they are passed on.
std::mutex& heldMessagesLock()
{
    static std::mutex lock;
    return lock;
}

QStringList& heldMessages()
{
    static QStringList held;
    return held;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        noDisplay();
    // Also from the threads Qt starts meanwhile.
    const std::lock_guard lock(heldMessagesLock());
    heldMessages() << qFormatLogMessage(type, context, text);
}
#endif

} // namespace

int main(int argc, char* argv[])
{
    varnolith::keepFreedBuffers();
    QApplication::setApplicationName(QStringLiteral("Varnolith"));
    QApplication::setApplicationVersion(QStringLiteral(VARNOLITH_VERSION));

    // Read before QApplication, so that --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Edits emulator save-state files."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    acceptQtOptions(parser);
    const QCommandLineOption exportOption(
        QStringLiteral("export-cheats"),
        QStringLiteral("Writes the options of the editor of catalogue entry KEY (ct, mm2, rmx, exe, ...) as a cheat "
                       "file to FILE, or to standard output; with KEY all, one file per game that has cheats (Super "
                       "Nintendo, Nintendo, Game Boy and Game Boy Advance editors) into the folder DIR. Needs no "
                       "display."),
        QStringLiteral("KEY"));
    parser.addOption(exportOption);
    const varnolith::StateOptions stateOptions;
    stateOptions.addTo(parser);
    parser.addPositionalArgument(QStringLiteral("FILE|DIR"),
                                 QStringLiteral("A state file to open (Varnolith asks which game it is of). "
                                                "With --export-cheats: where to write; with --info, "
                                                "--export-sram, --import-sram, --copy-memory, --apply-cheats and "
                                                "--compare: the files that follow the first."),
                                 QStringLiteral("[FILE|DIR]"));
    if (!parser.parse(arguments) || parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
        || parser.isSet(QStringLiteral("version"))) {
        // Prints the help, the version or what is wrong, and ends the program.
        QCoreApplication console(argc, argv);
        parser.process(console);
    }

    if (stateOptions.anyIn(parser)) {
        QCoreApplication console(argc, argv);
        return stateOptions.run(parser);
    }

    if (parser.isSet(exportOption)) {
        // The editors are built to read their options, never shown.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietExport);
        QApplication app(argc, argv);
        return varnolith::exportCheats(parser.value(exportOption), parser.positionalArguments());
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
    if (!platformChosen(parser) && !displayNamed())
        noDisplay();
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
#endif
    QApplication app(argc, argv);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
    qInstallMessageHandler(previous);
    const QStringList held = [] {
        const std::lock_guard lock(heldMessagesLock());
        return std::exchange(heldMessages(), {});
    }();
    for (const QString& text : held)
        std::fprintf(stderr, "%s\n", qPrintable(text));
#endif

    QApplication::setDesktopFileName(QString::fromLatin1(varnolith::applicationId));
    QApplication::setWindowIcon(varnolith::applicationIcon());
    // The program ends through the main window alone, also while it is hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    varnolith::useUserSettings();
    varnolith::MainWindow window;
#ifdef VARNOLITH_TIMED_START
    varnolith::reportWhenShown(&window);
#endif
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty()) {
        if (files.size() > 1)
            std::fprintf(stderr, "varnolith: opens one state file at a time; %s is opened, the others are not\n",
                         qPrintable(files.constFirst()));
        // Once the main window is up, so that the question shows over it.
        QTimer::singleShot(0, &window, [&window, file = files.constFirst()] { window.openStateFile(file); });
    }
    return app.exec();
}
