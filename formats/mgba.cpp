#include "formats/deflate_patch.h"
#include "formats/readers.h"
#include "formats/reading.h"
#include "formats/zlib_codec.h"

#include <QObject>
#include <algorithm>

// mGBA's states: the raw serialized state of the libretro core and the PNG
// pictures of its own slots.

namespace varnolith::formats {

namespace {

// ---- mGBA ------------------------------------------------------------------
//
// The state of a Game Boy Advance game (GBASerializedState): 0x61000 bytes starting
// with 0x01000000 plus the version of the layout, the CRC-32 of the ROM at 8, the
// game's title and code at 0x10; EWRAM at 0x21000.
//
// The state of a Game Boy or Game Boy Color game (GBSerializedState): 0x11800 bytes
// starting with 0x00400000 plus the version, the cartridge's CRC-32 at 4, the
// console model at 8, the cartridge header's title at 0x10 (its last byte is the
// header's colour flag); work RAM at 0x4400: all eight 4 KiB banks of the colour
// console one after the other (C000 is bank 0, bank n of D000 lies n × 0x1000 on),
// the same on the first Game Boy, whose D000 is bank 1.
//
// Other data (the save data, the clock) may follow either, listed right after it:
// tag 2 is the save data, the cartridge's battery RAM.

constexpr qsizetype mgbaStateSize = 0x61000;
constexpr quint32 mgbaLatestVersion = 7;
constexpr qsizetype mgbaGameBoyStateSize = 0x11800;
constexpr quint32 mgbaGameBoyLatestVersion = 3;
constexpr qsizetype mgbaGameBoyModel = 8;
constexpr qsizetype mgbaGameBoyWorkRam = 0x4400;
constexpr quint32 mgbaSaveData = 2; // the tag of the save data: the cartridge RAM

// The console models a Game Boy state names: the first Game Boy (0x00), the Super
// Game Boy (0x20), the Game Boy Pocket (0x40), the Super Game Boy 2 (0x60) hold
// 8 KiB of work RAM; the Game Boy Color (0x80), its Super Game Boy form (0xA0) and
// the Game Boy Advance (0xC0) the colour console's 32 KiB.
bool mgbaColour(quint8 model)
{
    return model & 0x80;
}
bool mgbaModelKnown(quint8 model)
{
    return model % 0x20 == 0 && model <= 0xC0;
}

// Whether the bytes from `at` to `end` are printable characters and zero bytes, as
// a title copied from a cartridge's header is.
bool printable(const QByteArray& data, qsizetype at, qsizetype end)
{
    for (; at < end; ++at)
        if (data[at] != '\0' && (data[at] < 0x20 || data[at] > 0x7e))
            return false;
    return true;
}

// What follows a state of `stateSize` bytes: a list of what else is kept (a tag, a
// length and where it lies, from the start of the data), ended by tag 0, then those
// things. Every entry lies after the list. Nothing, with `error` set, when it does
// not hold together.
std::optional<std::vector<std::pair<quint32, MemorySpan>>> mgbaExtraData(const QByteArray& data,
                                                                          qsizetype stateSize, QString* error)
{
    std::vector<std::pair<quint32, MemorySpan>> entries;
    if (data.size() == stateSize)
        return entries;
    qsizetype at = stateSize;
    for (;; at += 16) {
        const auto tag = le32(data, at);
        const auto size = le32(data, at + 4);
        const auto offset = le64(data, at + 8);
        if (!offset)
            return fail(error, QObject::tr("its extra data is cut short"));
        if (*tag == 0)
            break;
        if (*offset > quint64(data.size()) || !fits(qsizetype(*offset), *size, data.size()))
            return fail(error, QObject::tr("its extra data is cut short"));
        entries.push_back({*tag, {qsizetype(*offset), qsizetype(*size)}});
    }
    for (const auto& entry : entries)
        if (entry.second.offset < at + 16)
            return fail(error, QObject::tr("its extra data overlaps the list of it"));
    return entries;
}

// The PNG picture of mGBA's own slots: the state, zlib-compressed, is the data of
// its chunk "gbAs"; every other chunk is kept as it is.
class MgbaPictureLayer final : public Layer {
public:
    MgbaPictureLayer(QByteArray before, QByteArray after, QByteArray packed, QByteArray state, int level)
        : before_(std::move(before))
        , after_(std::move(after))
        , packed_(std::move(packed))
        , state_(std::move(state))
        , level_(level)
    {
    }
    QString name() const override { return QStringLiteral("PNG"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        const QByteArray packed = zlib::repacked(packed_, zlib::Wrapping::Zlib, state_, inner, level_);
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
    QByteArray packed_; // its data as read
    QByteArray state_;  // what that unpacked to
    int level_;
};

} // namespace

std::optional<CoreState> readMgba(const QByteArray& data, QString* error)
{
    const auto magic = le32(data, 0);
    if (!magic || data.size() < 0x20)
        return std::nullopt;
    const bool advance = *magic >> 8 == 0x010000;
    if (!advance && *magic >> 8 != 0x004000)
        return std::nullopt;
    // The game's title (and code), copied from the cartridge's header: printable
    // characters and zero bytes. Four bytes alone are too few to claim the data by.
    if (!printable(data, 0x10, advance ? 0x20 : 0x1F))
        return std::nullopt;
    const quint32 version = *magic & 0xFF;
    if (version > (advance ? mgbaLatestVersion : mgbaGameBoyLatestVersion))
        return fail(error, QObject::tr("it is of an mGBA state layout newer than Varnolith knows (version %1)")
                               .arg(version));
    const qsizetype stateSize = advance ? mgbaStateSize : mgbaGameBoyStateSize;
    if (data.size() < stateSize)
        return fail(error, QObject::tr("it is cut short"));
    const auto extra = mgbaExtraData(data, stateSize, error);
    if (!extra)
        return std::nullopt;
    // The save data, where the state holds it: the one entry tagged 2.
    std::optional<MemorySpan> saveData;
    for (const auto& [tag, span] : *extra) {
        if (tag != mgbaSaveData || span.size == 0)
            continue;
        if (saveData)
            return fail(error, QObject::tr("it holds its save data twice"));
        saveData = span;
    }
    if (advance) {
        CoreState state{
            QStringLiteral("mGBA state"), Console::GameBoyAdvance, {{Memory::WorkRam, {0x21000, 0x40000}}}};
        state.version = QObject::tr("state version %1").arg(version);
        state.title = advanceTitle(data, 0x10);
        state.checksum = CoreState::Checksum{QStringLiteral("CRC-32"), hexText(*le32(data, 8), 8)};
        // A Game Boy Advance game's save data is its save memory exactly, of the
        // size of its kind (SRAM 32 KiB, flash 64 or 128 KiB, EEPROM 512 bytes or
        // 8 KiB), as the libretro core's .srm holds it (measured with SRAM).
        if (saveData)
            state.memories[Memory::CartridgeRam] = *saveData;
        return state;
    }

    const quint8 model = quint8(data[mgbaGameBoyModel]);
    if (!mgbaModelKnown(model))
        return fail(error, QObject::tr("its Game Boy model (%1) is not one Varnolith knows")
                               .arg(model, 2, 16, QChar(u'0')));
    CoreState state{QStringLiteral("mGBA state"),
                    Console::GameBoy,
                    {{Memory::WorkRam, {mgbaGameBoyWorkRam, mgbaColour(model) ? 0x8000 : 0x2000}}}};
    state.version = QObject::tr("state version %1").arg(version);
    state.title = headerTitle(data, 0x10, 15);
    state.checksum = CoreState::Checksum{QStringLiteral("CRC-32"), hexText(*le32(data, 4), 8)};
    // The save data of a Game Boy game is the emulator's buffer for the cartridge's
    // battery RAM: the RAM from its start, then what the buffer holds beyond it (the
    // libretro core's buffer is 128 KiB, whatever the cartridge holds; after the RAM
    // of a cartridge with a clock, the clock's 48 bytes). The state does not say how
    // much of it the cartridge has, so all of it is given.
    if (saveData) {
        state.memories[Memory::CartridgeRam] = *saveData;
        state.cartridgeRamSizeUnknown = true;
    }
    return state;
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
                                                    packed, inflated->data, zlibLevel(packed, inflated->data));
    return Peeled{std::move(layer), std::move(inflated->data), readMgba};
}

}
