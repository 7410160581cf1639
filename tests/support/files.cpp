#include "support/files.h"

#include <QFile>

namespace varnolith::testing {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readFixture(const QString& path)
{
    QFile file(QStringLiteral(VARNOLITH_SOURCE_DIR "/tests/fixtures/") + path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(path));
    return file.readAll();
}

}
