#include "core/format_readers.h"

#include "core/zlib_codec.h"

#include <QObject>
#include <QStringList>
#include <algorithm>

// The states of the Nintendo, Game Boy, Game Boy Advance and Genesis emulators:
// Nestopia, FCEUX, Gambatte, mGBA (raw, and in its PNG pictures) and Mednafen.

namespace varnolith::formats {

namespace {

// What a reader answers when the data is of its kind but cannot be used.
std::nullopt_t fail(QString* error, const QString& why)
{
    *error = why;
    return std::nullopt;
}

// Whether `length` bytes from `at` on end at `end` or before.
bool fits(qsizetype at, quint64 length, qsizetype end)
{
    return at >= 0 && at <= end && length <= quint64(end - at);
}

// A name read from a state, for comparing and for messages: without the zero bytes
// that pad it, anything unprintable shown as "?".
QString nameOf(QByteArray raw)
{
    while (raw.endsWith('\0'))
        raw.chop(1);
    for (char& c : raw)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    return QString::fromLatin1(raw);
}

// A named part of a state (a chunk, field or entry): where its data starts, and
// how long it is.
struct Piece {
    QString name;
    qsizetype at;
    qsizetype size;
};
using Pieces = std::vector<Piece>;

// The part called `name` (`what` says what kind of part it is, for messages), if
// there is one. Two of them leave it open which one the emulator loads: nothing,
// with `error` set.
std::optional<Piece> only(const Pieces& pieces, const QString& name, const QString& what, QString* error)
{
    std::optional<Piece> found;
    for (const Piece& piece : pieces) {
        if (piece.name != name)
            continue;
        if (found)
            return fail(error, QObject::tr("its %1 %2 appears twice").arg(name, what));
        found = piece;
    }
    return found;
}

// The same, for a part that the state must hold.
std::optional<Piece> needed(const Pieces& pieces, const QString& name, const QString& what, QString* error)
{
    auto piece = only(pieces, name, what, error);
    if (!piece && error->isEmpty())
        *error = QObject::tr("it holds no %1 %2").arg(name, what);
    return piece;
}

std::nullopt_t unexpectedSize(QString* error, const Piece& piece, const QString& what)
{
    return fail(error, QObject::tr("its %1 %2 has an unexpected size").arg(piece.name, what));
}

MemorySpan spanOf(const Piece& piece)
{
    return {piece.at, piece.size};
}

// The level a zlib stream of `data` was made at: of the levels its header's class
// names, the one that makes the same bytes, else the class's usual level (last).
// Written back at it, unchanged data comes out as the emulator wrote it.
int zlibLevel(const QByteArray& stream, const QByteArray& data)
{
    static const std::vector<int> classes[4] = {{0, 1}, {2, 3, 4, 5}, {6}, {7, 8, 9}};
    const std::vector<int>& levels = classes[quint8(stream[1]) >> 6];
    for (int level : levels)
        if (level == levels.back() || zlib::deflate(data, level, zlib::Wrapping::Zlib) == stream)
            return level;
    return levels.back();
}

// ---- Nestopia --------------------------------------------------------------
//
// "NST\x1a" and the length of what follows, then chunks: a four-letter tag, a
// length, the data; some chunks hold chunks. A chunk of memory starts with a byte
// that tells how the memory follows: 0 as it is, 1 zlib-compressed.

// The chunks from `at` to `end` and those inside the chunks that hold the ones
// Varnolith needs, named by their path ("CPU/RAM").
bool nestopiaChunks(const QByteArray& data, qsizetype at, qsizetype end, const QString& parent, Pieces& chunks,
                    QString* error)
{
    static const QStringList holders{QStringLiteral("CPU"), QStringLiteral("IMG"), QStringLiteral("IMG/MPR")};
    while (at < end) {
        const QString name = parent + nameOf(data.mid(at, 4));
        const auto length = le32(data, at + 4);
        if (!fits(at, 8, end) || !length || !fits(at + 8, *length, end)) {
            *error = QObject::tr("its %1 chunk is cut short").arg(name);
            return false;
        }
        chunks.push_back({name, at + 8, qsizetype(*length)});
        if (holders.contains(name) && !nestopiaChunks(data, at + 8, at + 8 + *length, name + '/', chunks, error))
            return false;
        at += 8 + qsizetype(*length);
    }
    return true;
}

// The memory a chunk holds after its flag byte: `size` bytes, or all it holds when
// `size` is 0.
std::optional<MemorySpan> nestopiaMemory(const QByteArray& data, const Piece& chunk, qsizetype size, QString* error)
{
    const int flag = chunk.size > 1 ? quint8(data[chunk.at]) : -1;
    if (flag == 1)
        return fail(error, QObject::tr("its %1 chunk is compressed, and Varnolith writes back only Nestopia states "
                                       "whose memory is not compressed")
                               .arg(chunk.name));
    if (flag != 0)
        return fail(error, QObject::tr("its %1 chunk is damaged").arg(chunk.name));
    if (size && chunk.size - 1 != size)
        return unexpectedSize(error, chunk, QObject::tr("chunk"));
    return MemorySpan{chunk.at + 1, chunk.size - 1};
}

// ---- FCEUX -----------------------------------------------------------------
//
// A 16-byte header: "FCSX", the length of the body, the emulator's version, and the
// length of the body compressed with zlib (FFFFFFFF when it is stored as it is).
// The body is a row of chunks (a type byte and a length); those of the CPU (1) and
// the cartridge board (0x10) hold entries: a four-letter name, a length, the data.

constexpr qsizetype fceuxHeader = 16;
constexpr quint32 fceuxStored = 0xFFFFFFFF;

// The FCSX header and body; the layer itself hands on the stored form of the file.
class FceuxLayer final : public Layer {
public:
    explicit FceuxLayer(std::optional<int> level) : level_(level) {}
    QString name() const override { return QStringLiteral("FCEUX"); }
    bool compresses() const override { return level_.has_value(); }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        if (!inner.startsWith("FCSX") || inner.size() < fceuxHeader)
            return fail(error, QObject::tr("its FCEUX header is missing"));
        QByteArray file = inner.left(fceuxHeader);
        QByteArray body = inner.mid(fceuxHeader);
        putLe32(file, 4, quint32(body.size()));
        putLe32(file, 12, fceuxStored);
        if (level_) {
            body = zlib::deflate(body, *level_, zlib::Wrapping::Zlib);
            if (body.isEmpty())
                return fail(error, QObject::tr("the data could not be compressed"));
            putLe32(file, 12, quint32(body.size()));
        }
        return file + body;
    }

private:
    std::optional<int> level_; // the body's compression level; nothing when it is stored
};

// ---- Gambatte --------------------------------------------------------------
//
// Two bytes 00 01, a picture (its 24-bit big-endian length, then its pixels), then
// fields: a name ended by a zero byte, a 24-bit big-endian length, the data.

// Whether a field's name is one the emulator writes: a few letters and digits.
bool gambatteName(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > 16)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// ---- mGBA ------------------------------------------------------------------
//
// GBASerializedState: 0x61000 bytes starting with 0x01000000 plus the version of
// the layout, the game's title and code at 0x10; EWRAM at 0x21000. Other data
// (the save data, the clock) may follow, listed right after it.

constexpr qsizetype mgbaStateSize = 0x61000;
constexpr quint32 mgbaLatestVersion = 7;

// The PNG picture of mGBA's own slots: the state, zlib-compressed, is the data of
// its chunk "gbAs"; every other chunk is kept as it is.
class MgbaPictureLayer final : public Layer {
public:
    MgbaPictureLayer(QByteArray before, QByteArray after, int level)
        : before_(std::move(before)), after_(std::move(after)), level_(level)
    {
    }
    QString name() const override { return QStringLiteral("PNG"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        const QByteArray packed = zlib::deflate(inner, level_, zlib::Wrapping::Zlib);
        if (packed.isEmpty())
            return fail(error, QObject::tr("the data could not be compressed"));
        const QByteArray chunk = QByteArray("gbAs") + packed;
        QByteArray length(4, '\0');
        QByteArray crc(4, '\0');
        putBe32(length, 0, quint32(packed.size()));
        putBe32(crc, 0, zlib::crc32(chunk));
        return before_ + length + chunk + crc + after_;
    }

private:
    QByteArray before_; // the file up to the chunk "gbAs"
    QByteArray after_;  // the file after it
    int level_;
};

// ---- Mednafen --------------------------------------------------------------
//
// A 32-byte header: "MDFNSVST", the time, the emulator's version at 16, the length
// of the whole at 20, the width and height of a preview picture at 24 and 28 (3
// bytes a pixel, right after the header). Then sections: a 32-byte name, a length,
// and entries: the length of the name in one byte, the name, a length, the data.

// What shows a state's console for sure: an entry only its Mednafen module writes
// and its work RAM (and where it has one, the cartridge RAM).
struct MednafenConsole {
    Console console;
    const char* mark;
    const char* workRam;
    std::vector<qsizetype> workRamSizes;
    const char* cartridgeRam;
};

const std::vector<MednafenConsole>& mednafenConsoles()
{
    static const std::vector<MednafenConsole> consoles{
        {Console::Nintendo, "PPU/NTAR", "CPU/RAM", {0x800}, nullptr},
        {Console::GameBoy, "RAM/HRAM", "RAM/WRAM", {0x2000, 0x8000}, "RAM/RAM"},
        {Console::GameBoyAdvance, "RAM/internalRAM", "RAM/workRAM", {0x40000}, nullptr},
        {Console::Genesis, "M68K/PC", "MAIN/work_ram", {0x10000}, nullptr},
    };
    return consoles;
}

bool holds(const Pieces& pieces, const QString& name)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) { return piece.name == name; });
}

} // namespace

std::optional<CoreState> readNestopia(const QByteArray& data, QString* error)
{
    if (!data.startsWith("NST\x1a"))
        return std::nullopt;
    const auto length = le32(data, 4);
    if (!length || !fits(8, *length, data.size()))
        return fail(error, QObject::tr("it is cut short"));
    if (8 + qsizetype(*length) != data.size())
        return fail(error, QObject::tr("it holds more after its state data"));
    Pieces chunks;
    if (!nestopiaChunks(data, 8, data.size(), {}, chunks, error))
        return std::nullopt;

    const QString chunk = QObject::tr("chunk");
    const auto ram = needed(chunks, QStringLiteral("CPU/RAM"), chunk, error);
    if (!ram)
        return std::nullopt;
    const auto workRam = nestopiaMemory(data, *ram, 0x800, error);
    if (!workRam)
        return std::nullopt;
    CoreState state{QStringLiteral("Nestopia state"), Console::Nintendo, {{Memory::WorkRam, *workRam}}};
    // The board's RAM at $6000, where the cartridge has some.
    const auto wrm = only(chunks, QStringLiteral("IMG/MPR/WRM"), chunk, error);
    if (!error->isEmpty())
        return std::nullopt;
    if (wrm) {
        const auto cartridgeRam = nestopiaMemory(data, *wrm, 0, error);
        if (!cartridgeRam)
            return std::nullopt;
        state.memories[Memory::CartridgeRam] = *cartridgeRam;
    }
    return state;
}

std::optional<Peeled> readFceuxFile(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("FCS"))
        return std::nullopt;
    if (!bytes.startsWith("FCSX"))
        return fail(error,
                    QObject::tr("it is a state of an old FCEUX or FCE Ultra version, which Varnolith does not read"));
    const auto bodySize = le32(bytes, 4);
    const auto packedSize = le32(bytes, 12);
    if (!packedSize)
        return fail(error, QObject::tr("its FCEUX header is cut short"));
    if (*bodySize > quint32(largestStateFile))
        return fail(error, QObject::tr("its state data is larger than any Varnolith opens"));
    const quint32 stored = *packedSize == fceuxStored ? *bodySize : *packedSize;
    if (!fits(fceuxHeader, stored, bytes.size()))
        return fail(error, QObject::tr("it is cut short"));
    if (fceuxHeader + qsizetype(stored) != bytes.size())
        return fail(error, QObject::tr("it holds more after its state data"));

    QByteArray inner = bytes;
    std::optional<int> level;
    if (*packedSize != fceuxStored) {
        const QByteArray packed = bytes.mid(fceuxHeader);
        QString why;
        auto body = zlib::inflate(packed, zlib::Wrapping::Zlib, largestStateFile, &why);
        if (!body)
            return fail(error, QObject::tr("its compressed body cannot be unpacked: %1").arg(why));
        if (body->used != packed.size() || body->data.size() != qsizetype(*bodySize))
            return fail(error, QObject::tr("its compressed body does not match its header"));
        level = zlibLevel(packed, body->data);
        inner = bytes.left(fceuxHeader) + body->data;
        putLe32(inner, 12, fceuxStored);
    }
    return Peeled{std::make_unique<FceuxLayer>(level), std::move(inner), readFceux};
}

std::optional<CoreState> readFceux(const QByteArray& data, QString* error)
{
    if (!data.startsWith("FCSX"))
        return std::nullopt;
    if (data.size() < fceuxHeader || le32(data, 4) != quint32(data.size() - fceuxHeader)
        || le32(data, 12) != fceuxStored)
        return fail(error, QObject::tr("its FCEUX header does not match its body"));

    Pieces entries;
    for (qsizetype at = fceuxHeader; at < data.size();) {
        const int type = quint8(data[at]);
        const auto length = le32(data, at + 1);
        if (!length || !fits(at + 5, *length, data.size()))
            return fail(error, QObject::tr("its chunk %1 is cut short").arg(type));
        const qsizetype end = at + 5 + qsizetype(*length);
        if (type == 1 || type == 0x10) {
            const QString chunk = type == 1 ? QStringLiteral("CPU/") : QStringLiteral("board/");
            for (qsizetype p = at + 5; p < end;) {
                const QString name = chunk + nameOf(data.mid(p, 4));
                const auto size = le32(data, p + 4);
                if (!fits(p, 8, end) || !size || !fits(p + 8, *size, end))
                    return fail(error, QObject::tr("its %1 entry is cut short").arg(name));
                entries.push_back({name, p + 8, qsizetype(*size)});
                p += 8 + qsizetype(*size);
            }
        }
        at = end;
    }

    const QString entry = QObject::tr("entry");
    const auto ram = needed(entries, QStringLiteral("CPU/RAM"), entry, error);
    if (!ram)
        return std::nullopt;
    if (ram->size != 0x800)
        return unexpectedSize(error, *ram, entry);
    CoreState state{QStringLiteral("FCEUX state"), Console::Nintendo, {{Memory::WorkRam, spanOf(*ram)}}};
    const auto wram = only(entries, QStringLiteral("board/WRAM"), entry, error);
    if (!error->isEmpty())
        return std::nullopt;
    if (wram && wram->size > 0)
        state.memories[Memory::CartridgeRam] = spanOf(*wram);
    return state;
}

std::optional<CoreState> readGambatte(const QByteArray& data, QString* error)
{
    const auto picture = be24(data, 2);
    if (!data.startsWith(QByteArray("\0\1", 2)) || !picture || !fits(5, *picture, data.size()))
        return std::nullopt;
    Pieces fields;
    for (qsizetype at = 5 + qsizetype(*picture); at < data.size();) {
        const qsizetype end = data.indexOf('\0', at);
        const QByteArray name = data.mid(at, end - at);
        const auto size = be24(data, end + 1);
        const bool whole = end >= 0 && gambatteName(name) && size && fits(end + 4, *size, data.size());
        if (!whole && fields.empty())
            return std::nullopt; // it does not start as a Gambatte state does
        if (!whole && (end < 0 || !gambatteName(name)))
            return fail(error, QObject::tr("its fields are damaged or cut short after %1").arg(fields.back().name));
        if (!whole)
            return fail(error, QObject::tr("its %1 field is cut short").arg(QString::fromLatin1(name)));
        fields.push_back({QString::fromLatin1(name), end + 4, qsizetype(*size)});
        at = end + 4 + qsizetype(*size);
    }

    const QString field = QObject::tr("field");
    const auto wram = needed(fields, QStringLiteral("wram"), field, error);
    if (!wram)
        return std::nullopt;
    if (wram->size != 0x2000 && wram->size != 0x8000) // the first Game Boy's two banks, the colour one's eight
        return unexpectedSize(error, *wram, field);
    CoreState state{QStringLiteral("Gambatte state"), Console::GameBoy, {{Memory::WorkRam, spanOf(*wram)}}};
    const auto sram = only(fields, QStringLiteral("sram"), field, error);
    if (!error->isEmpty())
        return std::nullopt;
    if (sram && sram->size > 0)
        state.memories[Memory::CartridgeRam] = spanOf(*sram);
    return state;
}

std::optional<CoreState> readMgba(const QByteArray& data, QString* error)
{
    const auto magic = le32(data, 0);
    if (!magic || *magic >> 8 != 0x010000 || data.size() < 0x20)
        return std::nullopt;
    // The game's title and code, copied from the cartridge's header: printable
    // characters and zero bytes. Four bytes alone are too few to claim the data by.
    for (qsizetype at = 0x10; at < 0x20; ++at)
        if (data[at] != '\0' && (data[at] < 0x20 || data[at] > 0x7e))
            return std::nullopt;
    if ((*magic & 0xFF) > mgbaLatestVersion)
        return fail(error, QObject::tr("it is of an mGBA state layout newer than Varnolith knows (version %1)")
                               .arg(*magic & 0xFF));
    if (data.size() < mgbaStateSize)
        return fail(error, QObject::tr("it is cut short"));
    // What follows the state: a list of what else is kept (a tag, a length and
    // where it lies, from the start of the data), ended by tag 0, then those things.
    if (data.size() > mgbaStateSize)
        for (qsizetype at = mgbaStateSize;; at += 16) {
            const auto tag = le32(data, at);
            const auto size = le32(data, at + 4);
            const auto offset = le64(data, at + 8);
            if (!offset)
                return fail(error, QObject::tr("its extra data is cut short"));
            if (*tag == 0)
                break;
            if (*offset > quint64(data.size()) || !fits(qsizetype(*offset), *size, data.size()))
                return fail(error, QObject::tr("its extra data is cut short"));
        }
    return CoreState{QStringLiteral("mGBA state"), Console::GameBoyAdvance, {{Memory::WorkRam, {0x21000, 0x40000}}}};
}

std::optional<Peeled> readMgbaPicture(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return std::nullopt;
    std::optional<Piece> state; // the chunk gbAs: where it starts, and its data's length
    qsizetype at = 8;
    for (bool last = false; !last;) {
        const auto length = be32(bytes, at);
        if (!length || !fits(at + 8, quint64(*length) + 4, bytes.size()))
            return fail(error, QObject::tr("its PNG picture is cut short"));
        const QByteArray typed = bytes.mid(at + 4, 4 + qsizetype(*length)); // type and data
        if (be32(bytes, at + 8 + *length) != zlib::crc32(typed))
            return fail(error, QObject::tr("a checksum in its PNG picture does not match: the file is damaged"));
        const QByteArray type = typed.left(4);
        if (type == "gbAs") {
            if (state)
                return fail(error, QObject::tr("its PNG picture holds two mGBA states"));
            state = Piece{{}, at, qsizetype(*length)};
        }
        last = type == "IEND";
        at += 12 + qsizetype(*length);
    }
    if (at != bytes.size())
        return fail(error, QObject::tr("it holds more after its PNG picture"));
    if (!state)
        return fail(error, QObject::tr("it is a PNG picture with no mGBA state in it"));

    const QByteArray packed = bytes.mid(state->at + 8, state->size);
    QString why;
    auto inflated = zlib::inflate(packed, zlib::Wrapping::Zlib, largestStateFile, &why);
    if (!inflated)
        return fail(error, QObject::tr("its mGBA state cannot be unpacked: %1").arg(why));
    if (inflated->used != packed.size())
        return fail(error, QObject::tr("its mGBA state is followed by other data in its chunk"));
    auto layer = std::make_unique<MgbaPictureLayer>(bytes.left(state->at), bytes.mid(state->at + 12 + state->size),
                                                    zlibLevel(packed, inflated->data));
    return Peeled{std::move(layer), std::move(inflated->data), readMgba};
}

std::optional<CoreState> readMednafen(const QByteArray& data, QString* error)
{
    if (!data.startsWith("MDFNSVST"))
        return std::nullopt;
    const auto length = le32(data, 20);
    const auto width = le32(data, 24);
    const auto height = le32(data, 28);
    if (!height)
        return fail(error, QObject::tr("it is cut short"));
    if (*length & 0x80000000)
        return fail(error, QObject::tr("its header marks a kind of Mednafen state that Varnolith does not know"));
    if (*length > quint64(data.size()))
        return fail(error, QObject::tr("it is cut short"));
    if (*length != quint64(data.size()))
        return fail(error, QObject::tr("it holds more after its state data"));
    if (*width > 0x7FFF || *height > 0x7FFF)
        return fail(error, QObject::tr("its header is damaged"));
    const quint64 preview = 3 * quint64(*width) * *height;
    if (!fits(32, preview, data.size()))
        return fail(error, QObject::tr("it is cut short"));

    Pieces entries;
    for (qsizetype at = 32 + qsizetype(preview); at < data.size();) {
        QByteArray raw = data.mid(at, 32);
        if (const qsizetype zero = raw.indexOf('\0'); zero >= 0)
            raw.truncate(zero);
        const QString section = nameOf(raw);
        const auto size = le32(data, at + 32);
        if (!size || !fits(at + 36, *size, data.size()))
            return fail(error, QObject::tr("its %1 section is cut short").arg(section));
        const qsizetype end = at + 36 + qsizetype(*size);
        for (qsizetype p = at + 36; p < end;) {
            const int n = quint8(data[p]);
            const QString name = section + '/' + nameOf(data.mid(p + 1, n));
            const auto length = le32(data, p + 1 + n);
            if (!fits(p, 5 + n, end) || !length || !fits(p + 5 + n, *length, end))
                return fail(error, QObject::tr("its %1 entry is cut short").arg(name));
            entries.push_back({name, p + 5 + n, qsizetype(*length)});
            p += 5 + n + qsizetype(*length);
        }
        at = end;
    }

    const MednafenConsole* console = nullptr;
    for (const MednafenConsole& candidate : mednafenConsoles()) {
        if (!holds(entries, QLatin1String(candidate.mark)) || !holds(entries, QLatin1String(candidate.workRam)))
            continue;
        if (console)
            return fail(error, QObject::tr("its sections do not show for sure which console it is of"));
        console = &candidate;
    }
    if (!console)
        return fail(error, QObject::tr("it is a Mednafen state of a console Varnolith does not edit"));

    const QString entry = QObject::tr("entry");
    const auto workRam = only(entries, QLatin1String(console->workRam), entry, error);
    if (!workRam)
        return std::nullopt;
    const auto& sizes = console->workRamSizes;
    if (std::find(sizes.begin(), sizes.end(), workRam->size) == sizes.end())
        return unexpectedSize(error, *workRam, entry);
    CoreState state{QStringLiteral("Mednafen state"), console->console, {{Memory::WorkRam, spanOf(*workRam)}}};
    if (console->cartridgeRam) {
        const auto cartridgeRam = only(entries, QLatin1String(console->cartridgeRam), entry, error);
        if (!error->isEmpty())
            return std::nullopt;
        if (cartridgeRam && cartridgeRam->size > 0)
            state.memories[Memory::CartridgeRam] = spanOf(*cartridgeRam);
    }
    return state;
}

}
