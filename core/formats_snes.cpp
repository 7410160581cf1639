#include "core/format_readers.h"

// Placeholder readers: they recognise nothing yet.

namespace varnolith::formats {

std::optional<Peeled> readRzip(const QByteArray&, QString*) { return std::nullopt; }
std::optional<Peeled> readRastate(const QByteArray&, QString*) { return std::nullopt; }
std::optional<Peeled> readBst(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readSnes9x(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readBsnesMercury(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readBsnes115(const QByteArray&, QString*) { return std::nullopt; }

}
