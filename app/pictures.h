#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace varnolith {

// The picture ":/<name>.png" as a window shows it at `size`, taken from
// ":/<name>@2x.png" where the screen has more than one pixel per point (a scale
// factor of 2), so that it stays sharp.
QPixmap picture(const QString& name, const QSize& size);

// The program's icon at every size it is drawn in, read when it is first drawn.
QIcon applicationIcon();

// The reverse-DNS id of the program: the name of its desktop entry, metainfo
// and icon.
inline constexpr char applicationId[] = "io.github.varnolith.Varnolith";

}
