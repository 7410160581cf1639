#include "formats/readers.h"
#include "formats/reading.h"

#include <QObject>
#include <algorithm>

// bsnes-mercury and bsnes 115: their serializer streams, and bsnes's own run-length
// coded .bst around them.

namespace varnolith::formats {

namespace {

constexpr qsizetype workRamSize = 128 * 1024; // 7E0000-7FFFFF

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
        return fail(error, QObject::tr("its .bst data is cut short"));
    if (*size > quint64(largestStateFile))
        return fail(error, QObject::tr("its .bst data would unpack to more than %1 bytes").arg(largestStateFile));
    const auto damaged = QObject::tr("its .bst run-length data is damaged");
    QByteArray data;
    data.reserve(qsizetype(*size));
    qsizetype at = 8;
    while (quint64(data.size()) < *size) {
        if (at >= coded.size())
            return fail(error, damaged);
        const int packet = quint8(coded[at++]);
        const qsizetype room = qsizetype(*size) - data.size();
        if (packet < 0x80) {
            const qsizetype count = packet + 1;
            if (count > room || count > coded.size() - at)
                return fail(error, damaged);
            data.append(coded.constData() + at, count);
            at += count;
        } else {
            const qsizetype count = (packet & 0x7f) + shortestRun;
            if (count > room || at >= coded.size())
                return fail(error, damaged);
            data.append(count, coded[at++]);
        }
    }
    if (at != coded.size())
        return fail(error, damaged);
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
// bsnes-mercury and bsnes 115 keep the cartridge's RAM before the work RAM (the
// battery save as the emulator writes it, byte for byte), but not its size: it is
// the state's size less that of a cartridge without RAM. That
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
constexpr qsizetype bsnesCartridgeRamAt = 558;
constexpr qsizetype bsnesWorkRamAt = 644; // with no cartridge RAM
constexpr qsizetype bsnesSizeWithoutCartridgeRam = 282231;

// The state with its work RAM, and its cartridge RAM where the cartridge has some.
CoreState snesState(const QString& format, qsizetype workRamAt, qsizetype cartridgeRamAt, qsizetype cartridgeRam)
{
    CoreState state{format, Console::SuperNintendo, {{Memory::WorkRam, MemorySpan{workRamAt, workRamSize}}}};
    if (cartridgeRam > 0)
        state.memories[Memory::CartridgeRam] = MemorySpan{cartridgeRamAt, cartridgeRam};
    return state;
}

} // namespace

std::optional<Peeled> readBst(const QByteArray& bytes, QString* error)
{
    if (le32(bytes, 0) != bstSignature)
        return std::nullopt;
    const auto codedSize = le32(bytes, 4);
    const auto previewSize = le32(bytes, 8);
    if (!codedSize || !previewSize)
        return fail(error, QObject::tr("its .bst header is cut short"));
    if (bstHeaderSize + qint64(*codedSize) + qint64(*previewSize) != bytes.size())
        return fail(error, QObject::tr("its .bst lengths do not match the file: it is cut short or damaged"));
    auto data = runLengthDecoded(bytes.mid(bstHeaderSize, *codedSize), error);
    if (!data)
        return std::nullopt;
    return Peeled{std::make_unique<BstLayer>(bytes.mid(bstHeaderSize + *codedSize)), std::move(*data),
                  readBsnes115};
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
        return fail(error, QObject::tr("it is a bsnes-mercury state of serializer version %1; Varnolith knows "
                                         "version %2")
                                 .arg(version)
                                 .arg(mercuryVersion));
    if (data.size() < mercuryHeaderSize)
        return fail(error, QObject::tr("its bsnes-mercury state is cut short"));
    const QByteArray profileName = paddedText(data, mercuryProfileAt, 16);
    const auto profile = std::find_if(std::begin(mercuryProfiles), std::end(mercuryProfiles),
                                      [&](const MercuryProfile& p) { return profileName == p.name; });
    if (profile == std::end(mercuryProfiles))
        return fail(error, QObject::tr("it is a bsnes-mercury state of the profile \"%1\", which Varnolith does "
                                         "not know")
                                 .arg(shown(profileName)));

    const QString cannot = QObject::tr("the work RAM of this bsnes-mercury state cannot be placed for sure: %1");
    const qint64 cartridgeRam = data.size() - profile->sizeWithoutCartridgeRam;
    if (!isCartridgeRamSize(cartridgeRam))
        return fail(error, cannot.arg(QObject::tr("its size (%1 bytes) fits no cartridge RAM of a %2 state; it "
                                                    "may be cut short, or be of a cartridge with a coprocessor")
                                            .arg(data.size())
                                            .arg(QLatin1String(profile->name))));
    if (!mercuryLayoutFits(data, mercuryHeaderSize + cartridgeRam))
        return fail(error, cannot.arg(QObject::tr("what follows its %1 bytes of cartridge RAM does not look as it "
                                                    "should; it may be of a cartridge with a coprocessor")
                                            .arg(cartridgeRam)));
    const qsizetype workRamAt = mercuryHeaderSize + cartridgeRam + mercuryWorkRamAfterCartridgeRam;
    if (workRamAt + workRamSize > data.size())
        return fail(error, cannot.arg(QObject::tr("its work RAM would lie past its end")));
    CoreState state = snesState(QStringLiteral("bsnes-mercury state"), workRamAt, mercuryHeaderSize, cartridgeRam);
    state.version = QObject::tr("serializer version %1, profile %2").arg(version).arg(QLatin1String(profile->name));
    state.checksum = CoreState::Checksum{QStringLiteral("SHA-256"), QString::fromLatin1(data.mid(8, 64)).toUpper()};
    return state;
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
            return fail(error, QObject::tr("it is a state of bsnes %1; Varnolith knows the states of bsnes 115.1")
                                     .arg(QString::fromLatin1(version)));
        return fail(error, QObject::tr("it is a bsnes state of a kind Varnolith does not know, or a damaged one"));
    }
    if (le32(data, 4) != quint32(data.size()) || data.size() < bsnesSettingsAt + 2)
        return fail(error, QObject::tr("its bsnes state is cut short or damaged: its size field does not match its "
                                         "length"));

    const QString cannot = QObject::tr("the work RAM of this bsnes state cannot be placed for sure: %1");
    if (data[bsnesSettingsAt] != 1 || data[bsnesSettingsAt + 1] != 1)
        return fail(error, cannot.arg(QObject::tr("it was saved with run-ahead or with the accurate PPU, whose "
                                                    "layout is not known")));
    const qint64 cartridgeRam = data.size() - bsnesSizeWithoutCartridgeRam;
    if (!isCartridgeRamSize(cartridgeRam))
        return fail(error, cannot.arg(QObject::tr("its size (%1 bytes) fits no cartridge RAM; it may be of a "
                                                    "cartridge with a coprocessor")
                                            .arg(data.size())));
    const qsizetype workRamAt = bsnesWorkRamAt + cartridgeRam;
    if (workRamAt + workRamSize > data.size())
        return fail(error, cannot.arg(QObject::tr("its work RAM would lie past its end")));
    CoreState state = snesState(QStringLiteral("bsnes state"), workRamAt, bsnesCartridgeRamAt, cartridgeRam);
    state.version = QString::fromLatin1(version);
    return state;
}

}
