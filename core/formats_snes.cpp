#include "core/format_readers.h"

#include "core/zlib_codec.h"

#include <QObject>
#include <algorithm>

// The Super Nintendo states of today's emulators and the containers they come in:
// RetroArch's RZIP chunks and RASTATE blocks, bsnes's own run-length coded .bst,
// snes9x's block stream, and the serializer streams of bsnes-mercury and bsnes 115.

namespace varnolith::formats {

namespace {

constexpr qsizetype workRamSize = 128 * 1024; // 7E0000-7FFFFF

// Gives up with `why` as the reason; converts to any empty optional.
std::nullopt_t refuse(QString* error, const QString& why)
{
    *error = why;
    return std::nullopt;
}

// Bytes of a file as a message shows them: printable ASCII as it is, else '?'.
QString shown(const QByteArray& bytes)
{
    QString text;
    for (char c : bytes)
        text += c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QChar(u'?');
    return text;
}

bool isDigits(const QByteArray& bytes, qsizetype at, qsizetype count)
{
    if (at + count > bytes.size())
        return false;
    return std::all_of(bytes.begin() + at, bytes.begin() + at + count, [](char c) { return c >= '0' && c <= '9'; });
}

// The text of a fixed-size field padded with zero bytes: up to the first zero.
QByteArray paddedText(const QByteArray& bytes, qsizetype at, qsizetype size)
{
    const QByteArray field = bytes.mid(at, size);
    const qsizetype end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
}

// ---------------------------------------------------------------------------
// RetroArch's RZIP: "#RZIPv" 1 "#", LE32 chunk size, LE64 unpacked size, then
// chunks of LE32 compressed length + one complete zlib stream of `chunk size`
// unpacked bytes (the last one shorter). RetroArch compresses each chunk on its
// own at level 6; the same zlib makes the same bytes.

constexpr qsizetype rzipHeaderSize = 20;
constexpr int rzipLevel = 6;

class RzipLayer final : public Layer {
public:
    explicit RzipLayer(quint32 chunkSize) : chunkSize_(chunkSize) {}
    QString name() const override { return QStringLiteral("RZIP"); }
    QString program() const override { return QStringLiteral("RetroArch"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString* error) const override
    {
        QByteArray bytes("#RZIPv\x01#", 8);
        bytes += le32Bytes(chunkSize_);
        bytes += QByteArray(8, '\0');
        putLe64(bytes, 12, quint64(inner.size()));
        for (qsizetype at = 0; at < inner.size(); at += chunkSize_) {
            const QByteArray chunk = zlib::deflate(inner.mid(at, chunkSize_), rzipLevel, zlib::Wrapping::Zlib);
            if (chunk.isEmpty())
                return refuse(error, QObject::tr("the data could not be compressed"));
            bytes += le32Bytes(quint32(chunk.size()));
            bytes += chunk;
        }
        return bytes;
    }

private:
    quint32 chunkSize_;
};

// ---------------------------------------------------------------------------
// RetroArch's RASTATE: "RASTATE" 1, then blocks of a 4-character tag, LE32 size
// and the data padded with zeros to a multiple of 8, up to an "END " block. The
// "MEM " block holds the emulator's state; the others (a replay before it,
// achievements after it, tags of other writers) and whatever follows the end
// are kept as they were read.

class RastateLayer final : public Layer {
public:
    RastateLayer(QByteArray before, QByteArray after) : before_(std::move(before)), after_(std::move(after)) {}
    QString name() const override { return QStringLiteral("RASTATE"); }
    QString program() const override { return QStringLiteral("RetroArch"); }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString*) const override
    {
        return before_ + "MEM " + le32Bytes(quint32(inner.size())) + inner
            + QByteArray((8 - inner.size() % 8) % 8, '\0') + after_;
    }

private:
    QByteArray before_; // the header and the blocks before "MEM "
    QByteArray after_;  // the blocks after it, the end block and what follows
};

// ---------------------------------------------------------------------------
// bsnes's own .bst: LE32 signature, LE32 length of the coded serializer data,
// LE32 length of the coded preview picture, the serializer data run-length
// coded, then the preview (kept as read).
//
// The coding: LE64 unpacked size, then packets. A packet byte n below 128 is
// followed by n + 1 bytes taken as they are; n from 128 on by one byte that
// stands (n & 127) + 4 times.

constexpr quint32 bstSignature = 0x5A220000;
constexpr qsizetype bstHeaderSize = 12;
constexpr qsizetype shortestRun = 4;
constexpr qsizetype longestRun = 127 + shortestRun;
constexpr qsizetype longestLiteral = 128;

// Codes `data` exactly as bsnes does: runs of at least four equal bytes become a
// run packet (at most 131 bytes each), everything between them literal packets
// of at most 128 bytes.
QByteArray runLengthCoded(const QByteArray& data)
{
    QByteArray coded(8, '\0');
    putLe64(coded, 0, quint64(data.size()));
    const char* in = data.constData();
    const qsizetype size = data.size();
    qsizetype base = 0; // the first byte not yet coded
    qsizetype literal = 0; // bytes from `base` on that go into the next literal packet
    const auto flushLiteral = [&] {
        coded += char(literal - 1);
        coded.append(in + base, literal);
        base += literal;
        literal = 0;
    };
    while (base + literal < size) {
        const qsizetype start = base + literal;
        qsizetype same = 1;
        while (start + same < size && same < longestRun && in[start + same] == in[start])
            ++same;
        if (same < shortestRun) {
            if (++literal == longestLiteral)
                flushLiteral();
            continue;
        }
        if (literal)
            flushLiteral();
        coded += char(0x80 | (same - shortestRun));
        coded += in[base];
        base += same;
    }
    if (literal)
        flushLiteral();
    return coded;
}

// The data back from its coding, which must use every byte of `coded`.
std::optional<QByteArray> runLengthDecoded(const QByteArray& coded, QString* error)
{
    const auto size = le64(coded, 0);
    if (!size)
        return refuse(error, QObject::tr("its .bst data is cut short"));
    if (*size > quint64(largestStateFile))
        return refuse(error, QObject::tr("its .bst data would unpack to more than %1 bytes").arg(largestStateFile));
    const auto damaged = QObject::tr("its .bst run-length data is damaged");
    QByteArray data;
    data.reserve(qsizetype(*size));
    qsizetype at = 8;
    while (quint64(data.size()) < *size) {
        if (at >= coded.size())
            return refuse(error, damaged);
        const int packet = quint8(coded[at++]);
        const qsizetype room = qsizetype(*size) - data.size();
        if (packet < 0x80) {
            const qsizetype count = packet + 1;
            if (count > room || count > coded.size() - at)
                return refuse(error, damaged);
            data.append(coded.constData() + at, count);
            at += count;
        } else {
            const qsizetype count = (packet & 0x7f) + shortestRun;
            if (count > room || at >= coded.size())
                return refuse(error, damaged);
            data.append(count, coded[at++]);
        }
    }
    if (at != coded.size())
        return refuse(error, damaged);
    return data;
}

class BstLayer final : public Layer {
public:
    explicit BstLayer(QByteArray preview) : preview_(std::move(preview)) {}
    QString name() const override { return QStringLiteral("bsnes .bst"); }
    bool compresses() const override { return true; }
    std::optional<QByteArray> wrap(const QByteArray& inner, QString*) const override
    {
        const QByteArray coded = runLengthCoded(inner);
        return le32Bytes(bstSignature) + le32Bytes(quint32(coded.size())) + le32Bytes(quint32(preview_.size()))
            + coded + preview_;
    }

private:
    QByteArray preview_;
};

// ---------------------------------------------------------------------------
// bsnes-mercury and bsnes 115 keep the cartridge's RAM before the work RAM, but
// not its size: it is the state's size less that of a cartridge without RAM. That
// holds only for cartridges without a coprocessor, whose blocks add to the size
// too; a size that is no cartridge RAM size shows such a state (or a damaged one)
// and is refused. Accepted: none, or a power of two from 2 KiB to 512 KiB (the
// sizes a cartridge header can give, with room for the larger boards).

bool isCartridgeRamSize(qint64 size)
{
    return size == 0 || (size >= 2 * 1024 && size <= 512 * 1024 && (size & (size - 1)) == 0);
}

// bsnes-mercury (serializer version 27): a 600-byte header (signature, version,
// ROM hash as 64 hex characters, description, profile), the cartridge RAM, then
// region and expansion (LE32 each), the random seed (LE32), the 65816's
// registers, its thread and its PPU counter; work RAM starts 10315 bytes after
// the cartridge RAM in every profile.
constexpr qsizetype mercuryHeaderSize = 600;
constexpr qsizetype mercuryProfileAt = 584;
constexpr qsizetype mercuryWorkRamAfterCartridgeRam = 10315;
constexpr quint32 mercuryVersion = 27;

struct MercuryProfile {
    const char* name;
    qsizetype sizeWithoutCartridgeRam; // the whole state of a cartridge without RAM or coprocessor
};
constexpr MercuryProfile mercuryProfiles[] = {{"Accuracy", 289684}, {"Balanced", 375848}, {"Performance", 320941}};

// Whether what follows a cartridge RAM ending at `at` looks as it must: region
// and expansion 0 or 1, the top byte of the 24-bit program counter 0, and the
// eight status flags and the e, irq and wai flags each 0 or 1 (one byte each,
// after six 16-bit registers and, before e, the data bank).
bool mercuryLayoutFits(const QByteArray& data, qsizetype at)
{
    const qsizetype registers = at + 12;
    if (registers + 28 > data.size())
        return false;
    const auto isFlag = [&](qsizetype i) { return quint8(data[i]) <= 1; };
    if (*le32(data, at) > 1 || *le32(data, at + 4) > 1 || data[registers + 3] != 0)
        return false;
    for (qsizetype i = registers + 16; i < registers + 24; ++i)
        if (!isFlag(i))
            return false;
    return isFlag(registers + 25) && isFlag(registers + 26) && isFlag(registers + 27);
}

// bsnes 115: signature, LE32 size of the whole state, 16-byte version text,
// 512-byte description, then the synchronize and fast-PPU settings (one byte
// each) at 536, the random generator (20 bytes), the cartridge RAM, the CPU
// (86 bytes), work RAM. Measured for synchronized states with the fast PPU; the
// state of a cartridge without RAM or coprocessor is then 282231 bytes.
constexpr qsizetype bsnesSettingsAt = 536;
constexpr qsizetype bsnesWorkRamAt = 644; // with no cartridge RAM
constexpr qsizetype bsnesSizeWithoutCartridgeRam = 282231;

CoreState snesState(const QString& format, qsizetype workRamAt)
{
    return CoreState{format, Console::SuperNintendo, {{Memory::WorkRam, MemorySpan{workRamAt, workRamSize}}}};
}

} // namespace

std::optional<Peeled> readRzip(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("#RZIPv"))
        return std::nullopt;
    if (bytes.size() < rzipHeaderSize)
        return refuse(error, QObject::tr("its RZIP header is cut short"));
    const quint32 chunkSize = *le32(bytes, 8);
    const quint64 total = *le64(bytes, 12);
    if (bytes[7] != '#' || chunkSize == 0)
        return refuse(error, QObject::tr("its RZIP header is damaged"));
    if (bytes[6] != 1)
        return refuse(error, QObject::tr("its RZIP version is %1; Varnolith reads version 1").arg(quint8(bytes[6])));
    if (total > quint64(largestStateFile))
        return refuse(error, QObject::tr("its RZIP data would unpack to more than %1 bytes").arg(largestStateFile));

    QByteArray inner;
    qsizetype at = rzipHeaderSize;
    for (int chunk = 1; quint64(inner.size()) < total; ++chunk) {
        const auto length = le32(bytes, at);
        if (!length || *length > quint64(bytes.size() - at - 4))
            return refuse(error, QObject::tr("its RZIP chunk %1 is cut short").arg(chunk));
        // Every chunk but the last unpacks to the chunk size; the last to the rest.
        const qsizetype expected = qsizetype(std::min<quint64>(chunkSize, total - quint64(inner.size())));
        QString why;
        const auto inflated = zlib::inflate(bytes.mid(at + 4, *length), zlib::Wrapping::Zlib, expected, &why);
        if (!inflated || inflated->used != *length || inflated->data.size() != expected)
            return refuse(error, QObject::tr("its RZIP chunk %1 is damaged").arg(chunk));
        inner += inflated->data;
        at += 4 + *length;
    }
    if (at != bytes.size())
        return refuse(error, QObject::tr("it holds more after its RZIP data than its header gives"));
    return Peeled{std::make_unique<RzipLayer>(chunkSize), std::move(inner)};
}

std::optional<Peeled> readRastate(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("RASTATE"))
        return std::nullopt;
    if (bytes.size() < 8)
        return refuse(error, QObject::tr("its RASTATE header is cut short"));
    if (bytes[7] != 1)
        return refuse(error,
                      QObject::tr("its RASTATE version is %1; Varnolith reads version 1").arg(quint8(bytes[7])));

    std::optional<qsizetype> mem; // where the "MEM " block starts
    qsizetype at = 8;
    for (;;) {
        if (at + 8 > bytes.size())
            return refuse(error, QObject::tr("its RASTATE blocks end without their end block: the file is cut short"));
        const QByteArray tag = bytes.mid(at, 4);
        const qint64 size = *le32(bytes, at + 4);
        if (tag == "END ")
            break;
        if (size > bytes.size() - at - 8)
            return refuse(error, QObject::tr("its RASTATE block \"%1\" is longer than the rest of the file")
                                     .arg(shown(tag)));
        if (tag == "MEM ") {
            if (mem)
                return refuse(error, QObject::tr("it holds two RASTATE MEM blocks, two states"));
            mem = at;
        }
        at += 8 + (size + 7) / 8 * 8;
    }
    if (!mem)
        return refuse(error, QObject::tr("it holds no RASTATE MEM block, no state"));

    const qsizetype size = *le32(bytes, *mem + 4);
    const qsizetype after = *mem + 8 + (size + 7) / 8 * 8;
    return Peeled{std::make_unique<RastateLayer>(bytes.left(*mem), bytes.mid(after)), bytes.mid(*mem + 8, size)};
}

std::optional<Peeled> readBst(const QByteArray& bytes, QString* error)
{
    if (le32(bytes, 0) != bstSignature)
        return std::nullopt;
    const auto codedSize = le32(bytes, 4);
    const auto previewSize = le32(bytes, 8);
    if (!codedSize || !previewSize)
        return refuse(error, QObject::tr("its .bst header is cut short"));
    if (bstHeaderSize + qint64(*codedSize) + qint64(*previewSize) != bytes.size())
        return refuse(error, QObject::tr("its .bst lengths do not match the file: it is cut short or damaged"));
    auto data = runLengthDecoded(bytes.mid(bstHeaderSize, *codedSize), error);
    if (!data)
        return std::nullopt;
    return Peeled{std::make_unique<BstLayer>(bytes.mid(bstHeaderSize + *codedSize)), std::move(*data),
                  readBsnes115};
}

// "#!s9xsnp:" + four-digit version + "\n", then blocks without padding: a
// three-character name, ':', the length as six decimal digits or as "--" and
// four bytes big-endian, ':', the data. Work RAM is the "RAM" block. The
// version is left as it is: each snes9x refuses versions above its own.
std::optional<CoreState> readSnes9x(const QByteArray& data, QString* error)
{
    if (!data.startsWith("#!s9xsnp:"))
        return std::nullopt;
    if (!isDigits(data, 9, 4) || data.size() < 14 || data[13] != '\n')
        return refuse(error, QObject::tr("its snes9x header is damaged"));

    constexpr qsizetype blockHeaderSize = 11;
    std::optional<qsizetype> ram;
    qint64 ramSize = 0;
    for (qsizetype at = 14; at < data.size();) {
        if (data.size() - at < blockHeaderSize)
            return refuse(error, QObject::tr("its snes9x data ends inside a block header: it is cut short"));
        const QByteArray name = data.mid(at, 3);
        const bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
        std::optional<qint64> length;
        if (data[at + 4] == '-' && data[at + 5] == '-')
            length = *be32(data, at + 6);
        else if (isDigits(data, at + 4, 6))
            length = data.mid(at + 4, 6).toLongLong();
        if (!nameOk || data[at + 3] != ':' || data[at + 10] != ':' || !length)
            return refuse(error, QObject::tr("its snes9x block at byte %1 is damaged").arg(at));
        if (*length > data.size() - at - blockHeaderSize)
            return refuse(error, QObject::tr("its snes9x block %1 is longer than the rest of the data: it is cut "
                                             "short or damaged")
                                     .arg(shown(name)));
        if (name == "RAM") {
            if (ram)
                return refuse(error, QObject::tr("it holds two snes9x work RAM blocks"));
            ram = at + blockHeaderSize;
            ramSize = *length;
        }
        at += blockHeaderSize + *length;
    }
    if (!ram)
        return refuse(error, QObject::tr("it holds no snes9x work RAM block"));
    if (ramSize != workRamSize)
        return refuse(error, QObject::tr("its snes9x work RAM block holds %1 bytes instead of %2")
                                 .arg(ramSize)
                                 .arg(workRamSize));
    return snesState(QStringLiteral("snes9x state"), *ram);
}

std::optional<CoreState> readBsnesMercury(const QByteArray& data, QString* error)
{
    // "BST1" and the ROM hash in hex tell it from bsnes 115, whose version text
    // stands there.
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (!data.startsWith("BST1") || data.size() < 72 || !std::all_of(data.begin() + 8, data.begin() + 72, isHex))
        return std::nullopt;
    const quint32 version = *le32(data, 4);
    if (version != mercuryVersion)
        return refuse(error, QObject::tr("it is a bsnes-mercury state of serializer version %1; Varnolith knows "
                                         "version %2")
                                 .arg(version)
                                 .arg(mercuryVersion));
    if (data.size() < mercuryHeaderSize)
        return refuse(error, QObject::tr("its bsnes-mercury state is cut short"));
    const QByteArray profileName = paddedText(data, mercuryProfileAt, 16);
    const auto profile = std::find_if(std::begin(mercuryProfiles), std::end(mercuryProfiles),
                                      [&](const MercuryProfile& p) { return profileName == p.name; });
    if (profile == std::end(mercuryProfiles))
        return refuse(error, QObject::tr("it is a bsnes-mercury state of the profile \"%1\", which Varnolith does "
                                         "not know")
                                 .arg(shown(profileName)));

    const QString cannot = QObject::tr("the work RAM of this bsnes-mercury state cannot be placed for sure: %1");
    const qint64 cartridgeRam = data.size() - profile->sizeWithoutCartridgeRam;
    if (!isCartridgeRamSize(cartridgeRam))
        return refuse(error, cannot.arg(QObject::tr("its size (%1 bytes) fits no cartridge RAM of a %2 state; it "
                                                    "may be cut short, or be of a cartridge with a coprocessor")
                                            .arg(data.size())
                                            .arg(QLatin1String(profile->name))));
    if (!mercuryLayoutFits(data, mercuryHeaderSize + cartridgeRam))
        return refuse(error, cannot.arg(QObject::tr("what follows its %1 bytes of cartridge RAM does not look as it "
                                                    "should; it may be of a cartridge with a coprocessor")
                                            .arg(cartridgeRam)));
    const qsizetype workRamAt = mercuryHeaderSize + cartridgeRam + mercuryWorkRamAfterCartridgeRam;
    if (workRamAt + workRamSize > data.size())
        return refuse(error, cannot.arg(QObject::tr("its work RAM would lie past its end")));
    return snesState(QStringLiteral("bsnes-mercury state"), workRamAt);
}

// Every other "BST1" state comes here too: it is bsnes's serializer data of a
// version or kind whose layout is unknown, and refused rather than taken for an
// old emulator's file.
std::optional<CoreState> readBsnes115(const QByteArray& data, QString* error)
{
    if (!data.startsWith("BST1"))
        return std::nullopt;
    const QByteArray version = data.size() >= 24 ? paddedText(data, 8, 16) : QByteArray();
    if (version != "115.1") {
        const bool isVersion = !version.isEmpty() && std::all_of(version.begin(), version.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.';
        });
        if (isVersion)
            return refuse(error, QObject::tr("it is a state of bsnes %1; Varnolith knows the states of bsnes 115.1")
                                     .arg(QString::fromLatin1(version)));
        return refuse(error, QObject::tr("it is a bsnes state of a kind Varnolith does not know, or a damaged one"));
    }
    if (le32(data, 4) != quint32(data.size()) || data.size() < bsnesSettingsAt + 2)
        return refuse(error, QObject::tr("its bsnes state is cut short or damaged: its size field does not match its "
                                         "length"));

    const QString cannot = QObject::tr("the work RAM of this bsnes state cannot be placed for sure: %1");
    if (data[bsnesSettingsAt] != 1 || data[bsnesSettingsAt + 1] != 1)
        return refuse(error, cannot.arg(QObject::tr("it was saved with run-ahead or with the accurate PPU, whose "
                                                    "layout is not known")));
    const qint64 cartridgeRam = data.size() - bsnesSizeWithoutCartridgeRam;
    if (!isCartridgeRamSize(cartridgeRam))
        return refuse(error, cannot.arg(QObject::tr("its size (%1 bytes) fits no cartridge RAM; it may be of a "
                                                    "cartridge with a coprocessor")
                                            .arg(data.size())));
    const qsizetype workRamAt = bsnesWorkRamAt + cartridgeRam;
    if (workRamAt + workRamSize > data.size())
        return refuse(error, cannot.arg(QObject::tr("its work RAM would lie past its end")));
    return snesState(QStringLiteral("bsnes state"), workRamAt);
}

}
