#include "formats/deflate_patch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <vector>

// Deflate data is a row of blocks, each a header and codes: a literal byte, or a
// length and a distance that copy earlier bytes, up to an end-of-block code.
// A few bytes changed in the data leave almost every code as it was: this walks
// the codes of the old data and keeps every one that gives the same bytes in the
// new data, its bits copied as they are. Around each change the block is ended
// with its own end code and a block of the fixed codes (which needs no header)
// goes on: the changed bytes as they are (a run of one byte as one copy), the good
// codes between them in the fixed codes; once the codes have been good for a
// while, the block begins again with a copy of its header. Codes that copy from a
// changed byte are bad too; no code farther than the largest distance (32 KiB)
// after the last change can be, so from there on the old bits are copied to the
// end without being read.

namespace varnolith::zlib {

namespace {

constexpr int maxBits = 15;
constexpr qsizetype window = 32768;
// Beyond this the data differs in too many places for the pieces to pay (the
// data grows by that many bytes): it is packed anew.
constexpr qsizetype mostGrowth = 16384;

constexpr std::array<std::uint16_t, 29> lengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> lengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> distanceBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                     33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> distanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> lengthOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

unsigned reversed(unsigned code, int length)
{
    unsigned r = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        r = (r << 1) | (code & 1);
    return r;
}

// Bits read from the lowest of each byte up, as deflate packs them, through a
// word of up to 63 bits at hand; zeros past the end.
class BitReader {
public:
    BitReader(const std::uint8_t* data, qsizetype size) : data_(data), size_(size) {}
    // The `n` bits (up to 56) from bit `at` on, wherever the reader is.
    std::uint64_t peekAt(std::uint64_t at, int n) const
    {
        const qsizetype byte = qsizetype(at >> 3);
        std::uint64_t word = 0;
        if (byte + 8 <= size_)
            std::memcpy(&word, data_ + byte, 8);
        else
            for (qsizetype i = byte; i < size_; ++i)
                word |= std::uint64_t(data_[i]) << (8 * (i - byte));
        return (word >> (at & 7)) & ((std::uint64_t(1) << n) - 1);
    }
    // The next `n` bits (up to 56), not taken.
    std::uint64_t peek(int n)
    {
        if (count_ < n)
            refill();
        return word_ & ((std::uint64_t(1) << n) - 1);
    }
    void skip(int n)
    {
        word_ >>= n;
        count_ -= n;
    }
    std::uint64_t take(int n)
    {
        const std::uint64_t bits = peek(n);
        skip(n);
        return bits;
    }
    // Goes on from bit `at`.
    void seek(std::uint64_t at)
    {
        next_ = qsizetype(at >> 3);
        word_ = 0;
        count_ = 0;
        refill();
        skip(int(at & 7));
    }
    void align() { skip(count_ & 7); }
    std::uint64_t at() const { return std::uint64_t(next_) * 8 - std::uint64_t(count_); }
    std::uint64_t end() const { return std::uint64_t(size_) * 8; }
    bool overrun() const { return at() > end(); }

private:
    // At least 56 bits at hand.
    void refill()
    {
        if (next_ + 8 <= size_) {
            std::uint64_t word;
            std::memcpy(&word, data_ + next_, 8);
            word_ |= word << count_;
            next_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        for (; count_ <= 56; count_ += 8, ++next_)
            word_ |= std::uint64_t(next_ < size_ ? data_[next_] : 0) << count_;
    }

    const std::uint8_t* data_;
    qsizetype size_;
    qsizetype next_ = 0; // the next byte not yet at hand
    std::uint64_t word_ = 0;
    int count_ = 0;
};

class BitWriter {
public:
    explicit BitWriter(qsizetype reserve) { grow(reserve + 16); }
    void put(std::uint64_t bits, int n) // up to 56 bits
    {
        buffer_ |= bits << count_;
        count_ += n;
        // The whole bytes out, the rest kept: never more than 7 bits.
        if (used_ + 8 > capacity_)
            grow(capacity_ * 2);
        std::memcpy(data_ + used_, &buffer_, 8);
        used_ += count_ >> 3;
        buffer_ >>= count_ & ~7;
        count_ &= 7;
    }
    // The bits of `source` from `from` to `to`, as they are.
    void copy(const BitReader& source, std::uint64_t from, std::uint64_t to)
    {
        for (; from + 56 <= to; from += 56)
            put(source.peekAt(from, 56), 56);
        if (from < to)
            put(source.peekAt(from, int(to - from)), int(to - from));
    }
    // Up to the next whole byte with zeros.
    void align()
    {
        if (count_)
            put(0, 8 - count_);
    }
    void bytes(const char* data, qsizetype size) // once aligned
    {
        if (used_ + size + 8 > capacity_)
            grow(capacity_ + size + 8);
        std::memcpy(data_ + used_, data, std::size_t(size));
        used_ += size;
    }
    std::uint64_t position() const { return std::uint64_t(used_) * 8 + std::uint64_t(count_); }
    // Gives a bit already put another value.
    void set(std::uint64_t bit, bool value)
    {
        const qsizetype byte = qsizetype(bit >> 3);
        if (byte < used_) {
            const char mask = char(1u << (bit & 7));
            data_[byte] = value ? char(data_[byte] | mask) : char(data_[byte] & ~mask);
        } else {
            const std::uint64_t mask = std::uint64_t(1) << (bit - std::uint64_t(used_) * 8);
            buffer_ = value ? buffer_ | mask : buffer_ & ~mask;
        }
    }
    QByteArray finished()
    {
        align();
        out_.truncate(used_);
        return std::move(out_);
    }

private:
    void grow(qsizetype capacity)
    {
        out_.resize(capacity);
        data_ = out_.data();
        capacity_ = capacity;
    }

    QByteArray out_;
    char* data_ = nullptr; // out_'s bytes
    qsizetype capacity_ = 0;
    qsizetype used_ = 0; // the whole bytes written
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

// A prefix code. Codes of up to `direct` bits are read through a table of every
// `direct`-bit pattern (each entry the symbol and its code's length; 0 for a
// longer code or none); the longer ones, the codes of rare symbols, bit by bit.
struct Decoder {
    static constexpr int direct = 10;
    std::array<std::uint16_t, 1 << direct> table{};
    std::array<std::uint16_t, maxBits + 1> perLength{};
    std::array<std::uint16_t, 288> inOrder{}; // the symbols in the order of their codes
    // Each symbol's code as written (bit-reversed) and its length.
    std::array<std::pair<std::uint16_t, std::uint8_t>, 288> codes{};

    bool build(const std::uint8_t* lengths, int count)
    {
        perLength.fill(0);
        for (int s = 0; s < count; ++s)
            ++perLength[lengths[s]];
        perLength[0] = 0;
        int left = 1;
        for (int length = 1; length <= maxBits; ++length) {
            left = (left << 1) - perLength[length];
            if (left < 0)
                return false; // more codes than there is room for
        }
        std::array<unsigned, maxBits + 2> next{};
        std::array<int, maxBits + 2> firstIndex{};
        for (int length = 1, code = 0; length <= maxBits; ++length) {
            code = (code + perLength[length - 1]) << 1;
            next[length] = unsigned(code);
            firstIndex[length + 1] = firstIndex[length] + perLength[length];
        }
        table.fill(0);
        codes.fill({0, 0});
        for (int s = 0; s < count; ++s) {
            const int length = lengths[s];
            if (!length)
                continue;
            inOrder[std::size_t(firstIndex[length]++)] = std::uint16_t(s);
            const unsigned code = reversed(next[length]++, length);
            codes[std::size_t(s)] = {std::uint16_t(code), std::uint8_t(length)};
            if (length <= direct)
                for (unsigned fill = code; fill < table.size(); fill += 1u << length)
                    table[fill] = std::uint16_t((s << 4) | length);
        }
        return true;
    }
    // The next symbol, or -1.
    Q_ALWAYS_INLINE int read(BitReader& in) const
    {
        const std::uint64_t bits = in.peek(maxBits);
        if (const std::uint16_t entry = table[std::size_t(bits & (table.size() - 1))]) {
            in.skip(entry & 15);
            return entry >> 4;
        }
        return readLong(in, bits);
    }

private:
    // Canonical codes: of each length, the first code follows the last one of the
    // length before, shifted.
    int readLong(BitReader& in, std::uint64_t bits) const
    {
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= maxBits; ++length, bits >>= 1) {
            code |= int(bits & 1);
            const int here = perLength[std::size_t(length)];
            if (code - here < first) {
                in.skip(length);
                return inOrder[std::size_t(index + code - first)];
            }
            index += here;
            first = (first + here) << 1;
            code <<= 1;
        }
        return -1;
    }
};

const std::pair<Decoder, Decoder>& fixedCodes()
{
    static const std::pair<Decoder, Decoder> codes = [] {
        std::array<std::uint8_t, 288> literal{};
        std::fill(literal.begin(), literal.begin() + 144, 8);
        std::fill(literal.begin() + 144, literal.begin() + 256, 9);
        std::fill(literal.begin() + 256, literal.begin() + 280, 7);
        std::fill(literal.begin() + 280, literal.end(), 8);
        std::array<std::uint8_t, 30> distance{};
        distance.fill(5);
        std::pair<Decoder, Decoder> made;
        made.first.build(literal.data(), int(literal.size()));
        made.second.build(distance.data(), int(distance.size()));
        return made;
    }();
    return codes;
}

// Reads a dynamic block's code lengths into its two codes.
bool readDynamicHeader(BitReader& in, Decoder& literal, Decoder& distance)
{
    const int literals = int(in.take(5)) + 257;
    const int distances = int(in.take(5)) + 1;
    const int lengthCodes = int(in.take(4)) + 4;
    if (literals > 286 || distances > 30)
        return false;
    std::array<std::uint8_t, 19> codeLengths{};
    for (int i = 0; i < lengthCodes; ++i)
        codeLengths[lengthOrder[std::size_t(i)]] = std::uint8_t(in.take(3));
    Decoder lengthCode;
    if (!lengthCode.build(codeLengths.data(), 19))
        return false;
    std::array<std::uint8_t, 286 + 30> lengths{};
    for (int i = 0; i < literals + distances;) {
        const int symbol = lengthCode.read(in);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[std::size_t(i++)] = std::uint8_t(symbol);
            continue;
        }
        int repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (i == 0)
                return false;
            value = lengths[std::size_t(i - 1)];
            repeat = 3 + int(in.take(2));
        } else {
            repeat = symbol == 17 ? 3 + int(in.take(3)) : 11 + int(in.take(7));
        }
        if (i + repeat > literals + distances)
            return false;
        std::fill_n(lengths.begin() + i, repeat, value);
        i += repeat;
    }
    if (!lengths[256] || in.overrun())
        return false;
    return literal.build(lengths.data(), literals) && distance.build(lengths.data() + literals, distances);
}

// One code of a block: a literal byte, a length and a distance back, or the
// block's end (256).
struct Code {
    int symbol = 0;
    qsizetype length = 1;
    qsizetype back = 0; // 0 for a literal
    int l = 0;          // the length's and the distance's symbols and extra bits
    int d = 0;
    std::uint64_t lengthBits = 0;
    std::uint64_t distanceBits = 0;
};

// Reads the code at `in`, which gives the data at `position`; false where it is
// none that data of `size` bytes can hold.
Q_ALWAYS_INLINE bool readCode(BitReader& in, const Decoder& literal, const Decoder& distance, qsizetype position,
                              qsizetype size, Code& code)
{
    code.symbol = literal.read(in);
    code.length = 1;
    code.back = 0;
    if (code.symbol < 0 || code.symbol > 285)
        return false;
    if (code.symbol > 256) {
        code.l = code.symbol - 257;
        code.lengthBits = in.take(lengthExtra[std::size_t(code.l)]);
        code.length = lengthBase[std::size_t(code.l)] + qsizetype(code.lengthBits);
        code.d = distance.read(in);
        if (code.d < 0 || code.d > 29)
            return false;
        code.distanceBits = in.take(distanceExtra[std::size_t(code.d)]);
        code.back = distanceBase[std::size_t(code.d)] + qsizetype(code.distanceBits);
    }
    return code.back <= position && !in.overrun() && position + (code.symbol == 256 ? 0 : code.length) <= size;
}

// Where the data differs, in order, and which codes give or copy a changed byte.
class Changes {
public:
    std::vector<qsizetype> at;

    // Whether a code that gives the data from `position` on gives or copies a
    // changed byte; asked of codes in their order.
    bool touch(qsizetype position, const Code& code)
    {
        while (ahead_ < at.size() && at[ahead_] < position)
            ++ahead_;
        if (ahead_ < at.size() && at[ahead_] < position + code.length)
            return true;
        // What it copies from before `position`: a change there is one of those behind.
        const qsizetype source = position - code.back;
        if (!code.back || ahead_ == 0 || at[ahead_ - 1] < source)
            return false;
        const auto it = std::lower_bound(at.begin(), at.begin() + std::ptrdiff_t(ahead_), source);
        return *it < std::min(source + code.length, position);
    }

private:
    std::size_t ahead_ = 0; // the first change at or after the codes' position
};

// Walks the codes from `in` on, the data's `position` with them, while they give
// no changed byte, copy none and are not the block's end, and `position` is no
// farther than `stop`: such codes are kept as they are. `in` is left at the code
// that ends the walk.
void passGoodCodes(BitReader& in, const Decoder& literal, const Decoder& distance, Changes& changes,
                   qsizetype& position, qsizetype stop, qsizetype size)
{
    // Walked on a copy of the reader, which the compiler keeps in registers.
    BitReader walker = in;
    qsizetype at = position;
    Code code;
    while (at <= stop) {
        const std::uint64_t start = walker.at();
        if (!readCode(walker, literal, distance, at, size, code) || code.symbol == 256 || changes.touch(at, code)) {
            walker.seek(start);
            break;
        }
        at += code.length;
    }
    in = walker;
    position = at;
}

// `made` as far as its deflate data goes, once it has unpacked to exactly `after`.
std::optional<QByteArray> checked(QByteArray made, QByteArrayView after)
{
    // Unpacked by libdeflate alone, into room for one byte more than it should give.
    thread_local QByteArray unpacked;
    unpacked.resize(after.size() + 1);
    const auto done = quickInflate(made, Wrapping::Raw, unpacked.data(), unpacked.size());
    if (!done || done->second != after.size() || QByteArrayView(unpacked).first(after.size()) != after)
        return std::nullopt;
    // The old data's last byte may end in fewer bits of padding than the copy of
    // it now has: a byte of them alone goes.
    made.truncate(done->first);
    return made;
}

} // namespace

std::optional<QByteArray> patchDeflate(QByteArrayView deflated, QByteArrayView before, QByteArrayView after)
{
    if (before.size() != after.size())
        return std::nullopt;
    Changes changes;
    for (qsizetype at = 0; at < after.size();) {
        // Runs of 64 bytes that hold what they held are passed over whole.
        const qsizetype run = std::min<qsizetype>(64, after.size() - at);
        if (std::memcmp(before.data() + at, after.data() + at, std::size_t(run)) == 0) {
            at += run;
            continue;
        }
        for (const qsizetype end = at + run; at < end; ++at)
            if (before[at] != after[at]) {
                changes.at.push_back(at);
                if (changes.at.size() > std::size_t(mostGrowth))
                    return std::nullopt;
            }
    }
    if (changes.at.empty())
        return checked(deflated.toByteArray(), after);
    const qsizetype lastChange = changes.at.back();

    const auto* data = reinterpret_cast<const std::uint8_t*>(deflated.data());
    BitReader in(data, deflated.size());
    // Room for the most it may grow by: never made larger as it is written.
    BitWriter out(deflated.size() + mostGrowth + 1024);
    std::uint64_t cleanFrom = 0; // the bits not yet copied that are to be
    qsizetype position = 0;      // in the data
    // The new data from `from` to `to` as stored blocks, the last one final if `final`.
    const auto putStored = [&](qsizetype from, qsizetype to, bool final) {
        do {
            const qsizetype length = std::min<qsizetype>(65535, to - from);
            out.put(final && from + length == to ? 1 : 0, 1);
            out.put(0, 2);
            out.align();
            out.put(std::uint64_t(length), 16);
            out.put(std::uint64_t(~length & 0xFFFF), 16);
            out.bytes(after.data() + from, length);
            from += length;
        } while (from < to);
    };

    // Codes of the fixed code, which needs no header: a symbol of the literal and
    // length code, and a code of each kind for the new data from `from` to `to`:
    // each byte as it is, or a run of the byte before it as one copy (runs of zeros
    // are common in a state, and a changed byte often ends or begins one).
    const auto& fixedLiteral = fixedCodes().first.codes;
    const auto& fixedDistance = fixedCodes().second.codes;
    const auto putSymbol = [&](int symbol) {
        out.put(fixedLiteral[std::size_t(symbol)].first, fixedLiteral[std::size_t(symbol)].second);
    };
    const auto putBytes = [&](qsizetype from, qsizetype to) {
        for (qsizetype at = from; at < to;) {
            qsizetype run = 0;
            if (at > 0)
                while (run < 258 && at + run < to && after[at + run] == after[at - 1])
                    ++run;
            if (run < 3) {
                putSymbol(quint8(after[at++]));
                continue;
            }
            const int l = int(std::upper_bound(lengthBase.begin(), lengthBase.end(), run) - lengthBase.begin()) - 1;
            putSymbol(257 + l);
            out.put(std::uint64_t(run - lengthBase[std::size_t(l)]), lengthExtra[std::size_t(l)]);
            out.put(fixedDistance[0].first, fixedDistance[0].second); // the distance 1
            at += run;
        }
    };
    const auto tooLarge = [&] { return out.position() > in.at() + 8 * std::uint64_t(mostGrowth); };

    for (bool final = false; !final;) {
        const std::uint64_t blockStart = in.at();
        final = in.take(1) != 0;
        const int type = int(in.take(2));
        if (type == 0) {
            // Stored: written again from the new data, whatever it holds.
            out.copy(in, cleanFrom, blockStart);
            in.align();
            const qsizetype length = qsizetype(in.take(16));
            if (qsizetype(in.take(16)) != (~length & 0xFFFF) || position + length > after.size())
                return std::nullopt;
            in.seek(in.at() + std::uint64_t(length) * 8);
            if (in.overrun())
                return std::nullopt;
            putStored(position, position + length, final);
            position += length;
            cleanFrom = in.at();
            continue;
        }
        if (type == 3)
            return std::nullopt;
        Decoder dynamicLiteral, dynamicDistance;
        if (type == 2 && !readDynamicHeader(in, dynamicLiteral, dynamicDistance))
            return std::nullopt;
        const Decoder& literal = type == 2 ? dynamicLiteral : fixedCodes().first;
        const Decoder& distance = type == 2 ? dynamicDistance : fixedCodes().second;
        const std::uint64_t headerEnd = in.at();
        out.copy(in, cleanFrom, blockStart);
        cleanFrom = blockStart;
        // Where the piece of the block now written has its final bit.
        std::uint64_t pieceFinalBit = out.position();
        // Around changes, a block of the fixed codes of our own: its final bit, and
        // where the last bad code ended. Once the codes have been good for a while,
        // the block goes on in its own codes, begun again with its header.
        bool inOwnBlock = false;
        std::uint64_t ownFinalBit = 0;
        qsizetype goodSince = 0;

        for (;;) {
            if (inOwnBlock && position > goodSince + window / 32) {
                putSymbol(256);
                pieceFinalBit = out.position();
                out.put(final ? 1 : 0, 1);
                out.put(std::uint64_t(type), 2);
                out.copy(in, blockStart + 3, headerEnd);
                cleanFrom = in.at();
                inOwnBlock = false;
                if (tooLarge())
                    return std::nullopt;
            }
            if (!inOwnBlock)
                passGoodCodes(in, literal, distance, changes, position, lastChange + window, after.size());
            if (!inOwnBlock && position > lastChange + window) {
                // No code from here on can copy a changed byte: the rest as it is.
                out.copy(in, cleanFrom, in.end());
                return checked(out.finished(), after);
            }
            const std::uint64_t codeStart = in.at();
            Code code;
            if (!readCode(in, literal, distance, position, after.size(), code))
                return std::nullopt;
            if (code.symbol == 256) {
                if (inOwnBlock) {
                    // The block ends within our own: ours ends it.
                    putSymbol(256);
                    out.set(ownFinalBit, final);
                    cleanFrom = in.at();
                }
                break;
            }
            const bool changed = changes.touch(position, code);
            if (changed && !inOwnBlock) {
                // The piece so far, ended with the block's own end code; then ours.
                out.copy(in, cleanFrom, codeStart);
                out.put(literal.codes[256].first, literal.codes[256].second);
                out.set(pieceFinalBit, false);
                ownFinalBit = out.position();
                out.put(0, 1);
                out.put(1, 2);
                inOwnBlock = true;
                if (tooLarge())
                    return std::nullopt;
            }
            if (changed) {
                putBytes(position, position + code.length);
                goodSince = position + code.length;
            } else if (inOwnBlock) {
                // A good code, in the fixed code: at most 9 + 5 + 5 + 13 bits, put at once.
                std::uint64_t bits = fixedLiteral[std::size_t(code.symbol)].first;
                int count = fixedLiteral[std::size_t(code.symbol)].second;
                if (code.symbol > 256) {
                    bits |= code.lengthBits << count;
                    count += lengthExtra[std::size_t(code.l)];
                    bits |= std::uint64_t(fixedDistance[std::size_t(code.d)].first) << count;
                    count += fixedDistance[std::size_t(code.d)].second;
                    bits |= code.distanceBits << count;
                    count += distanceExtra[std::size_t(code.d)];
                }
                out.put(bits, count);
            }
            position += code.length;
        }
    }
    if (position != after.size())
        return std::nullopt;
    out.copy(in, cleanFrom, in.at());
    return checked(out.finished(), after);
}

std::optional<QByteArray> patchZlib(QByteArrayView stream, QByteArrayView before, QByteArrayView after)
{
    // Two bytes of header (no preset dictionary), the deflate data, the Adler-32.
    if (stream.size() < 6 || (stream[1] & 0x20) || (stream[0] & 0x0F) != 8)
        return std::nullopt;
    const std::optional<QByteArray> body = patchDeflate(stream.sliced(2, stream.size() - 6), before, after);
    if (!body)
        return std::nullopt;
    QByteArray made = stream.first(2).toByteArray() + *body;
    const std::uint32_t check = libdeflate_adler32(1, after.data(), std::size_t(after.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        made += char((check >> shift) & 0xFF);
    return made;
}

std::optional<QByteArray> patched(QByteArrayView stream, Wrapping wrapping, QByteArrayView read, const QByteArray& data)
{
    std::optional<QByteArray> made
        = wrapping == Wrapping::Zlib ? patchZlib(stream, read, data) : patchDeflate(stream, read, data);
    if (made)
        KnownStreams::tell(*made, wrapping, data);
    return made;
}

QByteArray repacked(QByteArrayView stream, Wrapping wrapping, QByteArrayView read, const QByteArray& data, int level)
{
    std::optional<QByteArray> made = patched(stream, wrapping, read, data);
    return made ? *made : deflate(data, level, wrapping);
}

}
