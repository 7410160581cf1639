// varnolith-snes-cheat-reads VARNOLITH OUT: writes OUT (cheat_reads.inc), the
// addresses of the Super Nintendo codes that the real-core test sets, taken from
// `VARNOLITH --export-cheats all`, for the cartridge that copies what the CPU reads
// there (wrampat.s assembled with -D CHEAT_READS).

#include "exported_cheats.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>

using namespace varnolith::realcores;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s VARNOLITH OUT\n", argv[0]);
        return 2;
    }
    QString error;
    const auto games = exportAll(QString::fromLocal8Bit(argv[1]), &error);
    const auto addresses = games ? superNintendoReadAddresses(superNintendoCheatCases(*games), &error) : std::nullopt;
    const std::optional<quint32> copies = addresses ? copyArea(*addresses) : std::nullopt;
    if (addresses && !copies)
        error = QStringLiteral("no free stretch of bank 7F holds %1 copies").arg(addresses->size());
    if (!copies) {
        std::fprintf(stderr, "varnolith-snes-cheat-reads: %s\n", qPrintable(error));
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(cheatReadsSource(*addresses, *copies).toUtf8()) < 0
        || !out.commit()) {
        std::fprintf(stderr, "varnolith-snes-cheat-reads: cannot write %s: %s\n", argv[2],
                     qPrintable(out.errorString()));
        return 1;
    }
    std::printf("%s: %zu addresses, copied to %06X on\n", argv[2], addresses->size(), unsigned(*copies));
    return 0;
}
