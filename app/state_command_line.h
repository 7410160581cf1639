#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <vector>

namespace varnolith {

// The command-line forms of the state window, which need no display:
//
//   varnolith --info FILE [FILE...]              what each file is, one fact a line
//   varnolith --export-sram STATE OUT.srm        the battery save out of a state
//             [--sram-size BYTES]                (the cartridge's RAM size, for mGBA)
//   varnolith --import-sram STATE IN.srm         a battery save into a state
//   varnolith --copy-memory FROM TO              the progress carried into TO
//             [--same-game]                      (where the files do not tell)
//   varnolith --apply-cheats STATE FILE.cht [NAME...]
//                                                cheats written into a state once
//   varnolith --compare BEFORE AFTER [FILTER]    the bytes that changed
//
// Every write goes through the Save transaction without a window: a backup first,
// every question answered No. Each prints one line per thing done on standard
// output, and each refusal in one line on standard error; the exit code is 1 when
// anything was refused or failed.
struct StateOptions {
    StateOptions();

    QCommandLineOption info;
    QCommandLineOption exportSram;
    QCommandLineOption importSram;
    QCommandLineOption copyMemory;
    QCommandLineOption applyCheats;
    QCommandLineOption compare;
    QCommandLineOption sramSize;
    QCommandLineOption sameGame;

    void addTo(QCommandLineParser& parser) const;
    // Whether the parser holds one of the commands above.
    bool anyIn(const QCommandLineParser& parser) const;
    // Runs that command; the program's exit code. Needs a QCoreApplication.
    int run(const QCommandLineParser& parser) const;
};

}
