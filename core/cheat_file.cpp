/*
 * Reads frontend cheat files into numbered cheats and turns one cheat into the memory writes it
 * makes. readCheatFile splits the text into lines, parses each with lineOf, gathers fields by
 * cheat number in a map, and then keeps only the numbers below the declared count, noting every
 * problem as text instead of stopping. cheatWrites then checks the handler and either builds an
 * address cheat's writes from its number fields with valueWrites or passes the code to
 * readCheatCode.
 */
#include "core/cheat_file.h"

#include <QObject>
#include <QRegularExpression>

namespace varnolith {

QString FileCheat::description() const
{
    // A desc that is missing or only blanks falls back to "Cheat N", using the cheat's own index.
    const auto desc = fields.find(QStringLiteral("desc"));
    if (desc == fields.end() || desc->second.trimmed().isEmpty())
        return QObject::tr("Cheat %1").arg(index);
    return desc->second;
}

QString FileCheat::code() const
{
    const auto code = fields.find(QStringLiteral("code"));
    // A missing code gives an empty string, which cheatWrites refuses as having no code.
    return code == fields.end() ? QString() : code->second;
}

namespace {

std::optional<bool> boolOf(const QString& text)
{
    // Only true, 1, false and 0 are accepted, in any case and with blanks around them. Anything
    // else gives nullopt, and callers treat that as false.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// A line `key = value`: nothing when it is not of that form; `unclosed` when its
// quoted value has no closing quote (the rest of the line is taken).
struct Line {
    QString key;
    QString value;
    bool unclosed = false;
};

std::optional<Line> lineOf(const QString& text)
{
    // Keys may hold letters, digits, underscore, dot and hyphen, and blanks around "=" are
    // optional. The caller has already trimmed the line.
    static const QRegularExpression keyed(QStringLiteral("^([A-Za-z0-9_.\\-]+)\\s*=\\s*(.*)$"));
    const QRegularExpressionMatch m = keyed.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Line line{m.captured(1), {}, false};
    // For `x = 5 # note`, rest is `5 # note` and the value becomes `5`.
    const QString rest = m.captured(2);
    if (!rest.startsWith(QLatin1Char('"'))) {
        // A bare value ends where a comment starts.
        line.value = rest.section(QLatin1Char('#'), 0, 0).trimmed();
        return line;
    }
    // The value stays unclosed until a closing quote is found. Anything after that quote, such as
    // a trailing comment, is dropped.
    line.unclosed = true;
    for (qsizetype i = 1; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == QLatin1Char('"')) {
            line.unclosed = false;
            break;
        }
        if (c == QLatin1Char('\\') && i + 1 < rest.size()
            && (rest[i + 1] == QLatin1Char('"') || rest[i + 1] == QLatin1Char('\\')))
            line.value += rest[++i];
        else
            line.value += c;
    }
    return line;
}

} // namespace

bool FileCheat::enabled() const
{
    const auto enable = fields.find(QStringLiteral("enable"));
    // A missing or unparseable enable field means the cheat is off.
    return enable != fields.end() && boolOf(enable->second).value_or(false);
}

bool FileCheat::isAddressCheat() const
{
    const auto handler = fields.find(QStringLiteral("handler"));
    // The trimmed value must be exactly "1", so "01" or "true" does not count.
    return handler != fields.end() && handler->second.trimmed() == QLatin1String("1");
}

CheatFileContents readCheatFile(const QByteArray& bytes)
{
    CheatFileContents contents;
    // The size is checked before decoding. The message shows the limit in MiB (16).
    if (bytes.size() > largestCheatFile) {
        contents.problems << QObject::tr("the file is larger than %1 MiB: no cheat file is").arg(largestCheatFile >> 20);
        return contents;
    }
    QString text = QString::fromUtf8(bytes);
    // The byte-order mark is removed so that the first key still matches the key pattern.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // CRLF comes first in the pattern so that a Windows line end counts as one break, not two.
    const QStringList lines = text.split(lineEnd);

    // Up to nine digits always fit in quint32. For cheat12_desc, the index is 12 and the field is
    // desc.
    static const QRegularExpression cheatKey(QStringLiteral("^cheat(\\d{1,9})_(.+)$"));
    std::optional<quint32> count;
    std::map<quint32, FileCheat> found;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString trimmed = lines[n].trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const std::optional<Line> line = lineOf(trimmed);
        if (!line) {
            contents.problems << QObject::tr("line %1 is not of the form key = value").arg(n + 1);
            continue;
        }
        // The value of an unclosed line is still stored; the problem is only reported.
        if (line->unclosed)
            contents.problems << QObject::tr("line %1: the quoted value has no closing quote").arg(n + 1);
        if (line->key == QLatin1String("cheats")) {
            bool ok = false;
            // An invalid count leaves any earlier valid count in place, and a later valid line
            // replaces it.
            const quint32 value = line->value.trimmed().toUInt(&ok);
            if (ok)
                count = value;
            else
                contents.problems << QObject::tr("line %1: the number of cheats is not a number").arg(n + 1);
            continue;
        }
        const QRegularExpressionMatch m = cheatKey.match(line->key);
        if (!m.hasMatch())
            continue; // a setting of the frontend's own
        const quint32 index = m.captured(1).toUInt();
        // The map creates the cheat on its first field, and a repeated field overwrites the
        // earlier one. Ascending keys give cheats in number order.
        FileCheat& cheat = found[index];
        cheat.index = index;
        cheat.fields[m.captured(2)] = line->value;
    }
    if (!count && !found.empty())
        contents.problems << QObject::tr("the file has no line \"cheats = N\": none of its cheats is read");
    for (auto& [index, cheat] : found) {
        // With cheats = 2, cheat0 and cheat1 are kept and cheat2 is reported. Without a count,
        // nothing is kept.
        if (count && index < *count)
            contents.cheats.push_back(std::move(cheat));
        else if (count)
            contents.problems << QObject::tr("cheat%1 lies past the %2 cheats the file declares").arg(index).arg(*count);
    }
    return contents;
}

namespace {

// A number field of an address cheat, or its default where it is missing.
std::optional<quint64> numberOf(const FileCheat& cheat, const char* name, std::optional<quint64> fallback,
                                QString& whyNot)
{
    // A missing field silently gives its fallback. With no fallback, it sets whyNot and returns
    // nullopt.
    const auto field = cheat.fields.find(QString::fromLatin1(name));
    if (field == cheat.fields.end()) {
        if (!fallback)
            whyNot = QObject::tr("it has no cheat%1_%2").arg(cheat.index).arg(QLatin1String(name));
        return fallback;
    }
    bool ok = false;
    const quint64 value = field->second.trimmed().toULongLong(&ok);
    // The text is read as decimal, and values wider than 32 bits are refused.
    if (!ok || value > 0xFFFFFFFFu) {
        whyNot = QObject::tr("its cheat%1_%2 \"%3\" is not a number").arg(cheat.index).arg(QLatin1String(name), field->second);
        return std::nullopt;
    }
    return value;
}

// The largest number of writes an address cheat may make: more than any work RAM holds.
constexpr quint64 mostRepeats = 0x40000;

MemoryWrites addressCheatWrites(Console console, const FileCheat& cheat)
{
    // Other consoles are refused before any field is read.
    if (console != Console::Nintendo && console != Console::GameBoy)
        return {{},
                QObject::tr("it is an address cheat of the frontend, and where the %1 cores place its addresses is "
                            "not known for sure")
                    .arg(consoleName(console))};
    QString whyNot;
    const auto type = numberOf(cheat, "cheat_type", 1, whyNot);
    const auto size = numberOf(cheat, "memory_search_size", 3, whyNot);
    const auto address = numberOf(cheat, "address", std::nullopt, whyNot);
    const auto value = numberOf(cheat, "value", std::nullopt, whyNot);
    const auto count = numberOf(cheat, "repeat_count", 1, whyNot);
    const auto addressStep = numberOf(cheat, "repeat_add_to_address", 1, whyNot);
    const auto valueStep = numberOf(cheat, "repeat_add_to_value", 0, whyNot);
    // Every field is read first, so any single failure refuses the whole cheat.
    if (!whyNot.isEmpty())
        return {{}, whyNot};
    if (*type != 1)
        return {{},
                QObject::tr("its type %1 does not set a value (only type 1, \"Set to Value\", is applied once)")
                    .arg(*type)};
    if (*size < 3 || *size > 5)
        return {{},
                QObject::tr("its memory_search_size %1 is not one of 3, 4 and 5 (8, 16 and 32 bits): cheats of "
                            "single bits are not applied")
                    .arg(*size)};
    if (*count == 0 || *count > mostRepeats)
        return {{}, QObject::tr("its repeat_count %1 is not between 1 and %2").arg(*count).arg(mostRepeats)};
    // Sizes 3, 4 and 5 give 1, 2 and 4 bytes, so the largest values are 0xFF, 0xFFFF and
    // 0xFFFFFFFF.
    const int bytes = 1 << (*size - 3);
    const quint64 largest = bytes == 4 ? 0xFFFFFFFFu : (quint64(1) << (8 * bytes)) - 1;
    const auto bigEndian = cheat.fields.find(QStringLiteral("big_endian"));
    const bool highFirst = bigEndian != cheat.fields.end() && boolOf(bigEndian->second).value_or(false);

    MemoryWrites read;
    for (quint64 i = 0; i < *count; ++i) {
        // The address step counts in values, not bytes. For address 0x100 with 2 bytes and a step
        // of 1, the writes land at 0x100, 0x102 and 0x104. With at most 0x40000 repeats and 32-bit
        // steps, the 64-bit product cannot overflow.
        const quint64 at = *address + i * *addressStep * quint64(bytes);
        const quint64 v = *value + i * *valueStep;
        if (v > largest)
            return {{}, QObject::tr("it sets a value of %1, which does not fit in %2 bits").arg(v).arg(8 * bytes)};
        if (at + quint64(bytes) > 0xFFFFFFFFu)
            return {{}, QObject::tr("it writes at %1, past any memory").arg(at)};
        // Offsets are placed in the work RAM, and each repeat's bytes are appended in order, so
        // later repeats follow earlier ones.
        const std::vector<MemoryWrite> written = valueWrites({Memory::WorkRam, quint32(at)}, quint32(v), bytes, highFirst);
        read.writes.insert(read.writes.end(), written.begin(), written.end());
    }
    return read;
}

} // namespace

MemoryWrites cheatWrites(Console console, const FileCheat& cheat)
{
    const auto handler = cheat.fields.find(QStringLiteral("handler"));
    // A missing handler counts as a code cheat. A present handler that is neither "0" nor "1" is
    // refused.
    if (handler != cheat.fields.end() && handler->second.trimmed() != QLatin1String("0") && !cheat.isAddressCheat())
        return {{}, QObject::tr("its handler \"%1\" is neither 0 (the emulator) nor 1 (the frontend)").arg(handler->second)};
    if (cheat.isAddressCheat())
        return addressCheatWrites(console, cheat);
    if (cheat.code().trimmed().isEmpty())
        return {{}, QObject::tr("it has no code")};
    return readCheatCode(console, cheat.code());
}

}
