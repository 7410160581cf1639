/*
 * Turns the text of a cheat code into byte writes to a state's memories, or into a reason it
 * cannot be applied. readCheatCode splits the text into parts and readPart sends each part to its
 * console's reader. Each reader matches the part against fixed forms, refuses codes that patch the
 * ROM or cannot be decoded, and maps the console's address onto an offset in work RAM or cartridge
 * RAM. Multi-byte values go through valueWrites, high byte first for genesis and low byte first
 * for gameBoyAdvance. The first refused part refuses the whole code, so a code gives all of its
 * writes or none.
 */
#include "core/cheat_codes.h"

#include <QObject>
#include <QRegularExpression>

namespace varnolith {

namespace {

// One code of a cheat read: its writes (none for a code that only sets up the
// device, such as a master code), or why it cannot be applied.
struct Part {
    // Both members are empty for a master code. A non-empty whyNot, and not empty writes, is what
    // marks a refusal.
    std::vector<MemoryWrite> writes;
    QString whyNot;
};

Part refused(const QString& reason)
{
    return {{}, reason};
}

quint32 hexOf(const QString& digits)
{
    return digits.toUInt(nullptr, 16);
}

QString hexText(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// Builds the expression anew on each call. Every pattern is anchored, so a part with anything
// extra matches no form.
std::optional<QRegularExpressionMatch> matchOf(const char* pattern, const QString& text)
{
    const QRegularExpression form(QString::fromLatin1(pattern));
    QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m;
}

QString gameGenie(const QString& code)
{
    return QObject::tr("\"%1\" is a Game Genie code: it patches the cartridge's ROM, which a state does not hold")
        .arg(code);
}

QString romPatch(const QString& code, const QString& address)
{
    return QObject::tr("\"%1\" writes at %2, in the cartridge's ROM: it patches the cartridge, which a state does "
                       "not hold")
        .arg(code, address);
}

QString outside(const QString& code, const QString& address, const QString& memories)
{
    return QObject::tr("\"%1\" writes at %2, outside the memories a state is read for (%3)").arg(code, address, memories);
}

QString unknownForm(const QString& code, Console console)
{
    return QObject::tr("\"%1\" is not a code of a form Varnolith reads for the %2").arg(code, consoleName(console));
}

// The address is six hex digits followed by a two-digit value, and the colon is optional:
// "7E0DBE:63" and "7E0DBE63" both write 63 at work RAM offset 0DBE.
Part superNintendo(const QString& code)
{
    if (matchOf("^[0-9A-F]{4}-[0-9A-F]{4}$", code))
        return refused(gameGenie(code));
    const auto m = matchOf("^([0-9A-F]{6}):?([0-9A-F]{2})$", code);
    if (!m)
        return refused(unknownForm(code, Console::SuperNintendo));
    const quint32 address = hexOf(m->captured(1));
    const quint8 value = quint8(hexOf(m->captured(2)));
    const quint32 bank = address >> 16;
    const quint32 low = address & 0xFFFF;
    const QString where = hexText(address, 6);
    const bool systemBank = bank <= 0x3F || (bank >= 0x80 && bank <= 0xBF);
    // Banks 7E and 7F form one run of 128 KiB of work RAM, so 7F0010 becomes offset 10010.
    if (bank == 0x7E || bank == 0x7F)
        return {{{{Memory::WorkRam, address - 0x7E0000}, value, std::nullopt}}, {}};
    // Banks 00-3F and 80-BF show the work RAM's first 8 KiB at 0000-1FFF.
    if (systemBank && low < 0x2000)
        return {{{{Memory::WorkRam, low}, value, std::nullopt}}, {}};
    // Cartridge RAM lies here on some cartridges and ROM on others.
    if ((bank >= 0x70 && bank <= 0x7D && low < 0x8000) || (bank >= 0xF0 && low < 0x8000)
        || (systemBank && low >= 0x6000 && low < 0x8000))
        return refused(QObject::tr("\"%1\" writes at %2, which holds the cartridge's RAM or ROM depending on the "
                                   "cartridge: it cannot be placed for sure")
                           .arg(code, where));
    // Any bank from 40 to 6F or from C0 to EF counts as ROM here, whatever its low address.
    if (low >= 0x8000 || !systemBank)
        return refused(romPatch(code, where));
    // Only a system bank's 2000 to 5FFF reaches this line, for example 002100, and no memory of
    // the state covers it.
    return refused(outside(code, where, QObject::tr("work RAM 7E0000-7FFFFF")));
}

Part nintendo(const QString& code)
{
    // Six or eight letters of that alphabet are refused before the hex form is tried.
    if (matchOf("^[APZLGITYEOXUKSVN]{6}([APZLGITYEOXUKSVN]{2})?$", code))
        return refused(gameGenie(code));
    // The form is an address, an optional "?compare", then ":value": "0075?05:09" writes 09 at
    // 0075 and keeps 05 as its compare value.
    const auto m = matchOf("^([0-9A-F]{4})(\\?([0-9A-F]{2}))?:([0-9A-F]{2})$", code);
    if (!m)
        return refused(unknownForm(code, Console::Nintendo));
    const quint32 address = hexOf(m->captured(1));
    std::optional<quint8> compare;
    if (!m->captured(3).isEmpty())
        compare = quint8(hexOf(m->captured(3)));
    const quint8 value = quint8(hexOf(m->captured(4)));
    // The 2 KiB of work RAM repeat up to 1FFF.
    if (address < 0x2000)
        return {{{{Memory::WorkRam, address & 0x7FF}, value, compare}}, {}};
    // 6000 to 7FFF map to the cartridge RAM from offset 0, so 6123 gives 0123. 2000 to 5FFF fall
    // through to the outside reason.
    if (address >= 0x6000 && address < 0x8000)
        return {{{{Memory::CartridgeRam, address - 0x6000}, value, compare}}, {}};
    if (address >= 0x8000)
        return refused(romPatch(code, hexText(address, 4)));
    return refused(outside(code, hexText(address, 4), QObject::tr("work RAM 0000-1FFF, cartridge RAM 6000-7FFF")));
}

Part gameBoy(const QString& code)
{
    if (matchOf("^[0-9A-F]{3}-[0-9A-F]{3}(-[0-9A-F]{3})?$", code))
        return refused(gameGenie(code));
    const auto m = matchOf("^([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})$", code);
    if (!m)
        return refused(unknownForm(code, Console::GameBoy));
    const quint32 type = hexOf(m->captured(1));
    const quint8 value = quint8(hexOf(m->captured(2)));
    // The four pairs are the type, the value, then the address with its low byte first: "01FF34C1"
    // is type 01 writing FF at C134, which is work RAM offset 0134.
    const quint32 address = hexOf(m->captured(4)) << 8 | hexOf(m->captured(3));
    const QString where = hexText(address, 4);
    if (address < 0x8000)
        return refused(romPatch(code, where));
    // This check comes after the ROM test, so a type above 0F with an address below 8000 gets the
    // ROM reason.
    if (type > 0x0F)
        return refused(QObject::tr("\"%1\" starts with %2: only GameShark codes starting with 00 to 0F (the bank) "
                                   "are read")
                           .arg(code, m->captured(1)));
    // The type picks an 8 KiB bank of cartridge RAM: type 02 at A010 gives offset 2 × 2000 + 10 =
    // 4010.
    if (address >= 0xA000 && address < 0xC000)
        return {{{{Memory::CartridgeRam, type * 0x2000 + (address - 0xA000)}, value, std::nullopt}}, {}};
    if (address >= 0xC000 && address < 0xD000)
        return {{{{Memory::WorkRam, address - 0xC000}, value, std::nullopt}}, {}};
    if (address >= 0xD000 && address < 0xE000) {
        // Bank 0 is never at D000: choosing it chooses bank 1.
        const quint32 bank = type == 0 ? 1 : type;
        if (bank > 7)
            return refused(QObject::tr("\"%1\" names bank %2 of the work RAM at D000, and there are banks 1 to 7 only")
                               .arg(code)
                               .arg(bank));
        // The banks follow the 4 KiB at C000 in one run: type 02 at D13A gives 2 × 1000 + 13A =
        // 213A, and type 00 gives the same offset as 01.
        return {{{{Memory::WorkRam, bank * 0x1000 + (address - 0xD000)}, value, std::nullopt}}, {}};
    }
    return refused(outside(code, where, QObject::tr("cartridge RAM A000-BFFF, work RAM C000-DFFF")));
}

// A Game Boy Advance address: work RAM, or why not.
Part gameBoyAdvanceWrite(const QString& code, quint32 address, quint32 value, int bytes)
{
    const QString where = hexText(address, 8);
    if (address >= 0x08000000 && address < 0x0E000000)
        return refused(romPatch(code, where));
    // The end test covers every byte written: 0203FFFF written as 2 bytes would end at 02040001,
    // so it is refused here.
    if (address < 0x02000000 || address + quint32(bytes) > 0x02040000)
        return refused(outside(code, where, QObject::tr("work RAM 02000000-0203FFFF")));
    if (address % quint32(bytes) != 0)
        return refused(QObject::tr("\"%1\" writes %2 bits at %3, which is not a multiple of %4")
                           .arg(code)
                           .arg(bytes * 8)
                           .arg(where)
                           .arg(bytes));
    // Low byte first: "02000010:1234" writes 34 at offset 10 and 12 at offset 11.
    return {valueWrites({Memory::WorkRam, address - 0x02000000}, value, bytes, false), {}};
}

Part gameBoyAdvance(const QString& code)
{
    if (matchOf("^[0-9A-F]{8} [0-9A-F]{8}$", code))
        return refused(QObject::tr("\"%1\" is an Action Replay or GameShark code: these are encrypted, and what they "
                                   "write cannot be read from them")
                           .arg(code));
    // The number of value digits sets the width: 2, 4 or 8 digits write 1, 2 or 4 bytes.
    if (const auto raw = matchOf("^([0-9A-F]{8}):([0-9A-F]{2}|[0-9A-F]{4}|[0-9A-F]{8})$", code))
        return gameBoyAdvanceWrite(code, hexOf(raw->captured(1)), hexOf(raw->captured(2)),
                                   int(raw->captured(2).size() / 2));
    // The remaining form is one type digit, a seven-digit address, a space and four value digits.
    // The space survives because readCheatCode only collapses runs of spaces to one.
    const auto m = matchOf("^([0-9A-F])([0-9A-F]{7}) ([0-9A-F]{4})$", code);
    if (!m)
        return refused(unknownForm(code, Console::GameBoyAdvance));
    const quint32 type = hexOf(m->captured(1));
    const quint32 address = hexOf(m->captured(2));
    const quint32 value = hexOf(m->captured(3));
    switch (type) {
    case 0x0:
    // An empty Part adds nothing, and readCheatCode passes over it.
    case 0x1: return {}; // the master code: the game's number and where the device hooks in
    case 0x3:
        if (value > 0xFF)
            return refused(QObject::tr("\"%1\" writes a byte of %2, which does not fit in a byte")
                               .arg(code, m->captured(3)));
        return gameBoyAdvanceWrite(code, address, value, 1);
    // Type 8 writes all four value digits as two bytes, so it also needs an even address.
    case 0x8: return gameBoyAdvanceWrite(code, address, value, 2);
    case 0x9:
        return refused(QObject::tr("\"%1\" turns on the Code Breaker's encryption: the codes after it are encrypted")
                           .arg(code));
    default:
        return refused(QObject::tr("\"%1\" is a Code Breaker code of type %2, which does more than write a value "
                                   "once (it adds, masks, fills or tests)")
                           .arg(code, m->captured(1)));
    }
}

Part genesis(const QString& code)
{
    if (matchOf("^[A-HJ-NPR-TV-Z0-9]{4}-[A-HJ-NPR-TV-Z0-9]{4}$", code))
        return refused(gameGenie(code));
    // The colon form takes a byte or a word. The ten-digit form without a colon always writes a
    // word.
    auto m = matchOf("^([0-9A-F]{6}):([0-9A-F]{2}|[0-9A-F]{4})$", code);
    if (!m)
        m = matchOf("^([0-9A-F]{6})([0-9A-F]{4})$", code);
    if (!m)
        return refused(unknownForm(code, Console::Genesis));
    const quint32 address = hexOf(m->captured(1));
    const int bytes = int(m->captured(2).size() / 2);
    const QString where = hexText(address, 6);
    if (address < 0x400000)
        return refused(romPatch(code, where));
    if (address < 0xFF0000)
        return refused(outside(code, where, QObject::tr("work RAM FF0000-FFFFFF")));
    if (bytes == 2 && address % 2 != 0)
        return refused(QObject::tr("\"%1\" writes a word at %2, an odd address").arg(code, where));
    // High byte first: "FF0010:1234" writes 12 at work RAM offset 10 and 34 at offset 11.
    return {valueWrites({Memory::WorkRam, address - 0xFF0000}, hexOf(m->captured(2)), bytes, true), {}};
}

Part readPart(Console console, const QString& code)
{
    switch (console) {
    case Console::SuperNintendo: return superNintendo(code);
    case Console::Nintendo: return nintendo(code);
    case Console::GameBoy: return gameBoy(code);
    case Console::GameBoyAdvance: return gameBoyAdvance(code);
    case Console::Genesis: return genesis(code);
    }
    // Reached only for a console value the switch does not list.
    return refused(unknownForm(code, console));
}

} // namespace

// Writes bytes at consecutive offsets from `first`, taking only the lowest `bytes` bytes of
// `value`: 0x1234 over 1 byte writes 34 alone.
std::vector<MemoryWrite> valueWrites(Location first, quint32 value, int bytes, bool highFirst)
{
    std::vector<MemoryWrite> writes;
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (highFirst ? bytes - 1 - i : i);
        writes.push_back({{first.memory, first.offset + quint32(i)}, quint8(value >> shift), std::nullopt});
    }
    return writes;
}

MemoryWrites readCheatCode(Console console, const QString& code)
{
    static const QRegularExpression joins(QStringLiteral("[+;]"));
    static const QRegularExpression plus(QStringLiteral("\\+"));
    // A GameBoy code may join its parts with ';' as well as '+'. Both patterns are built once.
    const QStringList parts = code.split(console == Console::GameBoy ? joins : plus);
    MemoryWrites read;
    for (const QString& raw : parts) {
        // Spaces around the part are trimmed, inner runs collapse to one, and letters are
        // uppercased, so " 7e0dbe:63 " reads as "7E0DBE:63".
        const QString part = raw.simplified().toUpper();
        // An empty part, as in "A+" or "A++B", refuses the whole code, just as the first refused
        // part does.
        if (part.isEmpty())
            return {{}, QObject::tr("\"%1\" holds an empty code").arg(code.simplified())};
        Part p = readPart(console, part);
        if (!p.whyNot.isEmpty())
            return {{}, p.whyNot};
        read.writes.insert(read.writes.end(), p.writes.begin(), p.writes.end());
    }
    // Only master codes leave no writes, and a code made only of them is refused as well.
    if (read.writes.empty())
        read.whyNot = QObject::tr("\"%1\" writes nothing (a master code only)").arg(code.simplified());
    return read;
}

}
