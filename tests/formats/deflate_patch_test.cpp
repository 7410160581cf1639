// Bytes changed in deflate data without packing it anew: what the patched stream
// gives, unpacked by zlib itself, is exactly the new data, for streams of each
// kind of block zlib writes (stored, fixed and dynamic codes, one block or many),
// changes at the ends, in runs, and in bytes later codes copy from.

#include "formats/deflate_patch.h"
#include "formats/zlib_codec.h"
#include "support/files.h"

#include <QtTest>
#include <random>
#include <zlib.h>

using namespace varnolith;

namespace {

// 128 KiB as a state's memory looks: runs of zeros, repeated records, some noise.
QByteArray stateLike()
{
    QByteArray data(0x20000, '\0');
    std::mt19937 random(7);
    for (qsizetype at = 0x1000; at < 0x9000; ++at)
        data[at] = char("ABCDEFGH"[at % 8] + (at / 512) % 3);
    for (qsizetype at = 0x9000; at < 0xA000; ++at)
        data[at] = char(random());
    for (qsizetype at = 0xC000; at < data.size(); at += 37)
        data[at] = char(at / 37);
    return data;
}

// Streams of zlib at a level and strategy, or (level -1 and -2) of libdeflate, as
// a Save writes them where too many bytes change.
QByteArray zlibStream(const QByteArray& data, int level, int strategy)
{
    if (level < 0)
        return zlib::quickDeflate(data, level == -2);
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, MAX_WBITS, 8, strategy);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray unpacked(const QByteArray& stream, qsizetype size)
{
    QByteArray out(size + 1, '\0');
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size()))
        != Z_OK)
        return "(does not unpack)";
    out.resize(qsizetype(length));
    return out;
}

} // namespace

class DeflatePatchTest : public QObject {
    Q_OBJECT
private slots:
    void givesTheNewDataForEveryKindOfStream_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("strategy");
        QTest::addColumn<QList<qsizetype>>("changes");
        const QList<std::pair<const char*, QList<qsizetype>>> changes{
            {"first byte", {0}},
            {"last byte", {0x1FFFF}},
            {"in a run of zeros", {0x0800}},
            {"in repeated records, copied later", {0x1003, 0x1004}},
            {"in the noise", {0x9800}},
            {"a run of 300", [] {
                 QList<qsizetype> run;
                 for (qsizetype at = 0x5000; at < 0x5000 + 300; ++at)
                     run << at;
                 return run;
             }()},
            {"scattered", {0x10, 0x2345, 0x6000, 0xB000, 0x1F000}},
        };
        const struct {
            const char* name;
            int level;
            int strategy;
        } kinds[] = {{"stored", 0, Z_DEFAULT_STRATEGY},
                     {"fixed codes", 6, Z_FIXED},
                     {"level 1", 1, Z_DEFAULT_STRATEGY},
                     {"level 6", 6, Z_DEFAULT_STRATEGY},
                     {"level 9", 9, Z_DEFAULT_STRATEGY},
                     {"libdeflate, fastest", -1, Z_DEFAULT_STRATEGY},
                     {"libdeflate, for runs", -2, Z_DEFAULT_STRATEGY}};
        for (const auto& kind : kinds)
            for (const auto& [name, positions] : changes)
                QTest::addRow("%s, %s", kind.name, name) << kind.level << kind.strategy << positions;
    }
    void givesTheNewDataForEveryKindOfStream()
    {
        QFETCH(int, level);
        QFETCH(int, strategy);
        QFETCH(QList<qsizetype>, changes);
        const QByteArray before = stateLike();
        const QByteArray stream = zlibStream(before, level, strategy);
        QByteArray after = before;
        for (const qsizetype at : changes)
            after[at] = char(after[at] ^ 0x5A);
        const std::optional<QByteArray> patched = zlib::patchZlib(stream, before, after);
        QVERIFY(patched);
        QCOMPARE(unpacked(*patched, after.size()), after);
        // Hardly larger: each change costs the bytes of the codes that give or copy
        // it, stored, and a block header again.
        QVERIFY2(patched->size() < stream.size() + 1024 * changes.size(),
                 qPrintable(QStringLiteral("%1 bytes from %2").arg(patched->size()).arg(stream.size())));
        // Unchanged data keeps the stream as it was.
        QCOMPARE(zlib::patchZlib(stream, before, before), stream);
        // The next Save patches the patched stream: the same bytes changed back,
        // and others beside them.
        QByteArray third = before;
        for (const qsizetype at : changes)
            third[std::min<qsizetype>(third.size() - 1, at + 1)] = 'z';
        const std::optional<QByteArray> again = zlib::patchZlib(*patched, after, third);
        QVERIFY(again);
        QCOMPARE(unpacked(*again, third.size()), third);
    }

    // Random changes in a real chunk of a RetroArch file: never a wrong byte, and
    // a patch wherever the changes are few.
    void neverGivesWrongBytes()
    {
        const QByteArray file = testing::readFixture("snes/retroarch-1.14-bsnes-mercury-balanced.state");
        const qsizetype length = qFromLittleEndian<quint32>(file.constData() + 20);
        const QByteArray stream = file.mid(24, length);
        const QByteArray before = unpacked(stream, 0x20000);
        QCOMPARE(before.size(), 0x20000);
        std::mt19937 random(11);
        int patchedCount = 0;
        for (int trial = 0; trial < 200; ++trial) {
            QByteArray after = before;
            const int count = trial % 10 == 0 ? 200 : 1 + int(random() % 8);
            const qsizetype base = qsizetype(random() % quint32(before.size()));
            for (int i = 0; i < count; ++i) {
                const qsizetype at = trial % 3 ? std::min<qsizetype>(before.size() - 1, base + qsizetype(random() % 64))
                                               : qsizetype(random() % quint32(before.size()));
                after[at] = char(random());
            }
            const std::optional<QByteArray> patched = zlib::patchZlib(stream, before, after);
            if (!patched)
                continue;
            ++patchedCount;
            QCOMPARE(unpacked(*patched, after.size()), after);
        }
        QVERIFY(patchedCount >= 150);
    }

    void refusesWhatItCannotRead()
    {
        const QByteArray before = stateLike();
        const QByteArray stream = zlibStream(before, 6, Z_DEFAULT_STRATEGY);
        QByteArray after = before;
        after[100] = 'x';
        QVERIFY(!zlib::patchZlib(stream.left(stream.size() / 2), before, after));
        QVERIFY(!zlib::patchZlib(stream, before, after + "longer"));
        QByteArray damaged = stream;
        damaged[2] = char(damaged[2] | 0x06); // a block of the reserved kind
        QVERIFY(!zlib::patchZlib(damaged, before, after));
    }
};

QTEST_MAIN(DeflatePatchTest)
#include "deflate_patch_test.moc"
