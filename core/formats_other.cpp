#include "core/format_readers.h"

// Placeholder readers: they recognise nothing yet.

namespace varnolith::formats {

std::optional<Peeled> readFceuxFile(const QByteArray&, QString*) { return std::nullopt; }
std::optional<Peeled> readMgbaPicture(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readNestopia(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readFceux(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readGambatte(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readMgba(const QByteArray&, QString*) { return std::nullopt; }
std::optional<CoreState> readMednafen(const QByteArray&, QString*) { return std::nullopt; }

}
