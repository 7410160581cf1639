#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>

// Archives and containers of many files: a state may be inside one, but which of
// its files, and how to put it back, is the archive's business, not Varnolith's.

namespace varnolith::formats {

std::optional<Peeled> readUnsupported(const QByteArray& bytes, QString* error)
{
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06")) {
        *error = QObject::tr("it is a ZIP archive; take the state file out of the archive and open that");
        return std::nullopt;
    }
    if (bytes.startsWith("7z\xbc\xaf\x27\x1c")) {
        *error = QObject::tr("it is a 7-Zip archive; take the state file out of the archive and open that");
        return std::nullopt;
    }
    return std::nullopt;
}


}
