// Files made of containers inside containers: a real state has at most three or
// four layers. A file of thousands of nested RetroArch blocks, or a few around a
// large state, is answered at once, never unpacked level by level without end.

#include "formats/state.h"
#include "support/state_bytes.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// `levels` RASTATE files, each the MEM block of the next, around `core` (whose
// length is a multiple of 8, so that no block is padded). Built from both ends
// at once: each level adds its header before and its end block after.
QByteArray nestedRastate(const QByteArray& core, int levels)
{
    QByteArray head;
    QByteArray tail;
    head.reserve(qsizetype(levels) * 16);
    tail.reserve(qsizetype(levels) * 8);
    std::vector<quint32> sizes{quint32(core.size())};
    for (int level = 1; level < levels; ++level)
        sizes.push_back(sizes.back() + 24);
    for (int level = levels; level-- > 0;)
        head += QByteArray("RASTATE\x01MEM ", 12) + le32Bytes(sizes[level]);
    for (int level = 0; level < levels; ++level)
        tail += QByteArray("END \0\0\0\0", 8);
    return head + core + tail;
}

} // namespace

class LayerDepthTest : public QObject {
    Q_OBJECT
private slots:
    void nestedContainersAreRefusedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("refused");
        // 4 MiB of nothing but nested blocks: about 175,000 levels.
        QTest::newRow("4 MiB of nested blocks") << nestedRastate(QByteArray(8, 'x'), (4 << 20) / 24) << true;
        // A few levels around 4 MiB: each level holds nearly the whole file.
        QTest::newRow("5 levels around 4 MiB") << nestedRastate(QByteArray(4 << 20, 'x'), 5) << true;
        // As deep as a real state may be: read through, then found to hold no state.
        QTest::newRow("4 levels") << nestedRastate(QByteArray(4 << 20, 'x'), 4) << true;
    }
    void nestedContainersAreRefusedAtOnce()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, refused);
        QElapsedTimer timer;
        timer.start();
        const Recognition recognition = recognise(file);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(recognition.kind == Recognition::Kind::Refused, refused);
        QVERIFY2(elapsed < 500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        qInfo("%s: %lld ms", qPrintable(recognition.reason), elapsed);
    }
};

QTEST_GUILESS_MAIN(LayerDepthTest)
#include "layer_depth_test.moc"
