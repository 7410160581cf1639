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

} // namespace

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

}
