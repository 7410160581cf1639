#pragma once

// Files the tests read: fixtures and what a Save left. Qt Core only, so that the
// tests of the formats alone use it too.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varnolith::testing {

// A file's bytes; nothing when it cannot be read.
QByteArray contentsOf(const QString& path);
// A fixture by its path under tests/fixtures ("snes/snes9x-libretro.bin"); ends
// the test program when it is missing.
QByteArray readFixture(const QString& path);
// Writes `bytes` as the whole file; ends the test program when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The names of the files in a folder, hidden ones too, sorted.
QStringList filesIn(const QString& folder);

}
