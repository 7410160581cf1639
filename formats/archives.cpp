#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <QStringList>
#include <algorithm>

// Archives and containers of many files: a state may be inside one, but which of
// its files, and how to put it back, is the archive's business, not Varnolith's.

namespace varnolith::formats {

namespace {

bool isZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

// The names of the files in a ZIP archive, from its central directory: the end
// record ("PK\5\6", followed by at most 65,535 bytes of comment) gives how many
// entries there are and where the first lies; each entry ("PK\1\2", 46 bytes)
// gives the lengths of its name, its extra field and its comment. Nothing when
// the directory cannot be read.
std::optional<QStringList> zipEntries(const QByteArray& bytes)
{
    constexpr qsizetype endRecord = 22;
    constexpr qsizetype entryHeader = 46;
    const qsizetype end = bytes.lastIndexOf("PK\x05\x06");
    if (end < 0 || end < bytes.size() - endRecord - 0xFFFF || !fits(end, endRecord, bytes.size()))
        return std::nullopt;
    const int count = *le16(bytes, end + 10);
    qsizetype at = *le32(bytes, end + 16);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const auto nameLength = le16(bytes, at + 28);
        const auto extraLength = le16(bytes, at + 30);
        const auto commentLength = le16(bytes, at + 32);
        if (bytes.mid(at, 4) != "PK\x01\x02" || !commentLength
            || !fits(at + entryHeader, *nameLength + *extraLength + *commentLength, end))
            return std::nullopt;
        names << QString::fromUtf8(bytes.mid(at + entryHeader, *nameLength));
        at += entryHeader + *nameLength + *extraLength + *commentLength;
    }
    return names;
}

} // namespace

// BizHawk's states: ZIP archives whose first entries are BizHawk's own ("BizState
// 1.0", "BizVersion.txt"), then the state of the core that ran ("Core.bin") and the
// screen ("Framebuffer.bmp"). The core's state is BizHawk's own, even for cores
// that other programs run too.
std::optional<Peeled> readBizHawk(const QByteArray& bytes, QString* error)
{
    if (!isZip(bytes))
        return std::nullopt;
    const auto entries = zipEntries(bytes);
    if (!entries || std::none_of(entries->begin(), entries->end(), [](const QString& name) {
            return name.startsWith(QLatin1String("BizState ")) || name == QLatin1String("BizVersion.txt");
        }))
        return std::nullopt;
    return fail(error, QObject::tr("it is a BizHawk state (a ZIP archive of BizHawk's own files), which Varnolith "
                                   "does not read"));
}

std::optional<Peeled> readUnsupported(const QByteArray& bytes, QString* error)
{
    if (isZip(bytes)) {
        const auto entries = zipEntries(bytes);
        // bsnes keeps the states of a game that is a single file in a ZIP archive
        // ("Quick/Slot 1.bst"); a .bst on its own is read.
        if (entries && std::any_of(entries->begin(), entries->end(), [](const QString& name) {
                return name.endsWith(QLatin1String(".bst"), Qt::CaseInsensitive);
            }))
            return fail(error, QObject::tr("it is a ZIP archive of bsnes states; take the .bst file of the state out "
                                           "of the archive and open that"));
        return fail(error, QObject::tr("it is a ZIP archive; take the state file out of the archive and open that"));
    }
    if (bytes.startsWith("7z\xbc\xaf\x27\x1c")) {
        *error = QObject::tr("it is a 7-Zip archive; take the state file out of the archive and open that");
        return std::nullopt;
    }
    return std::nullopt;
}

}
