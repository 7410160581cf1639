#include "core/not_a_state.h"

#include <QObject>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace varnolith {

namespace {

// What a file is, where it is plainly no emulator's state: a picture, a document,
// an archive or a text.
struct FileKind {
    QString name; // "a JPEG picture"
    bool archive = false;
};

std::optional<FileKind> kindOfFile(const QByteArray& bytes)
{
    // The first bytes of each kind, at their place in the file.
    struct Mark {
        qsizetype at;
        QByteArray bytes;
        FileKind kind;
    };
    static const Mark marks[] = {
        {0, QByteArray("\xff\xd8\xff"), {QStringLiteral("a JPEG picture")}},
        {0, QByteArray("GIF87a"), {QStringLiteral("a GIF picture")}},
        {0, QByteArray("GIF89a"), {QStringLiteral("a GIF picture")}},
        {8, QByteArray("WEBPVP8"), {QStringLiteral("a WebP picture")}},
        {0, QByteArray("II*\0", 4), {QStringLiteral("a TIFF picture")}},
        {0, QByteArray("MM\0*", 4), {QStringLiteral("a TIFF picture")}},
        {0, QByteArray("%PDF-"), {QStringLiteral("a PDF document")}},
        {257, QByteArray("ustar"), {QStringLiteral("a tar archive"), true}},
        {0, QByteArray("Rar!\x1a\x07"), {QStringLiteral("a RAR archive"), true}},
        {0, QByteArray("\xfd" "7zXZ\0", 6), {QStringLiteral("an xz archive"), true}},
        {4, QByteArray("1AY&SY"), {QStringLiteral("a bzip2 archive"), true}},
        {0, QByteArray("\x28\xb5\x2f\xfd"), {QStringLiteral("a Zstandard archive"), true}},
    };
    for (const Mark& mark : marks)
        if (bytes.mid(mark.at, mark.bytes.size()) == mark.bytes)
            return mark.kind;
    // "BM" and the file's own size, low byte first.
    if (bytes.size() >= 6 && bytes.startsWith("BM") && qFromLittleEndian<quint32>(bytes.constData() + 2) == bytes.size())
        return FileKind{QStringLiteral("a BMP picture")};
    // Text in UTF-8 (or ASCII): no state is made of letters and line ends only.
    // A control character other than a tab, a line or page end tells at once
    // (a state has zeros near its start).
    const auto control = [](char c) {
        const auto u = uchar(c);
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') || u == 0x7F;
    };
    if (std::any_of(bytes.begin(), bytes.end(), control))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    const auto isText = [](QChar c) {
        return c.category() != QChar::Other_Control || QStringLiteral("\t\n\r\f").contains(c);
    };
    if (!utf8.hasError() && std::all_of(text.begin(), text.end(), isText))
        return FileKind{QStringLiteral("a text file")};
    return std::nullopt;
}

} // namespace

std::optional<NoState> noStateIn(const QByteArray& bytes, const Recognition& found)
{
    if (found.kind == Recognition::Kind::Refused)
        return NoState{found.found.isEmpty() ? QObject::tr("a state Varnolith cannot use") : found.found,
                       QObject::tr("It is not a state Varnolith can use%1: %2.")
                           .arg(found.found.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(found.found),
                                found.reason)};
    if (found.kind != Recognition::Kind::Classic || found.classic)
        return std::nullopt;
    if (bytes.isEmpty())
        return NoState{QObject::tr("an empty file"), QObject::tr("It is empty: no game's state is in it.")};
    const std::optional<FileKind> kind = kindOfFile(bytes);
    if (!kind)
        return std::nullopt;
    if (kind->archive)
        return NoState{kind->name, QObject::tr("It is %1: no game's state is in it as it is. Take the state file out "
                                               "of the archive and open that.")
                                       .arg(kind->name)};
    return NoState{kind->name, QObject::tr("It is %1: no game's state is in it.").arg(kind->name)};
}

}
