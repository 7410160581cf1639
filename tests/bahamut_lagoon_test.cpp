// Bahamut Lagoon: each tick box writes exactly its bytes, group by group, and
// the window has its frames, buttons and label.

#include "editors/snes/bahamut_lagoon.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

constexpr int fileSize = 70000;

Planned at(std::initializer_list<int> positions, quint8 value)
{
    Planned writes;
    for (int p : positions)
        writes.push_back({p, value});
    return writes;
}

Planned operator+(Planned a, const Planned& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Planned characters =
    at({11545, 11547, 11865, 11867, 11929, 11931, 11993, 11995, 11801, 11803, 12953, 12955, 12761, 12763, 13081,
        13083, 11737, 11739, 12185, 12187, 13145, 13147, 13273, 13275, 12057, 12059, 12121, 12123, 13209, 13211,
        12633, 12635, 13401, 13403, 13465, 13467, 12697, 12699, 65398, 65400, 65462, 65464, 11609, 11611},
       15)
    + at({11546, 11548, 11866, 11868, 11930, 11932, 11994, 11996, 11802, 11804, 12954, 12956, 12762, 12764, 13082,
          13084, 11738, 11740, 12186, 12188, 13146, 13148, 13274, 13276, 12058, 12060, 12122, 12124, 13210, 13212,
          12634, 12636, 13402, 13404, 13466, 13468, 12698, 12700, 65399, 65401, 65463, 65465, 11610, 11612},
         39)
    + at({11549, 11551, 11869, 11871, 11933, 11935, 11997, 11999, 11805, 11807, 12957, 12959, 12765, 12767,
          13085, 13087, 11789, 11791, 11741, 11743, 12189, 12191, 13149, 13151, 13277, 13279, 13661, 12663,
          12061, 12063, 12125, 12127, 13213, 13215, 12637, 12639, 13405, 13407, 13469, 13471, 12701, 12703,
          65402, 65404, 65466, 65468, 11613, 11615},
         231)
    + at({11550, 11552, 11870, 11872, 11934, 11936, 11998, 12000, 11806, 11808, 12958, 12960, 12766, 12768,
          13086, 13088, 11790, 11792, 11742, 11744, 12190, 12192, 13150, 13152, 13278, 13280, 13662, 12664,
          12062, 12064, 12126, 12128, 13214, 13216, 12638, 12640, 13406, 13408, 13470, 13472, 12702, 12704,
          65403, 65405, 65467, 65469, 11614, 11616},
         7)
    + at({11542, 11862, 11926, 11990, 11798, 12950, 12758, 13078, 13782, 11734, 12182, 13142, 13270, 13654, 12065,
          12129, 13217, 12641, 13409, 13473, 12705, 13718, 65396, 65460, 11606, 12694, 13206, 12119, 12054, 13998,
          13462, 65395, 65459},
         99);

const Planned dragons = at({13593, 13595, 13785, 13787, 13657, 13659, 13721, 13723}, 15)
                        + at({13594, 13596, 13786, 13788, 13658, 13660, 13722, 13724}, 39)
                        + at({13597, 13599, 13789, 13791, 13661, 13663, 13725, 13727}, 231)
                        + at({13598, 13600, 13790, 13792, 13662, 13664, 13726, 13728}, 7)
                        + at({13590, 13782, 13654, 13718}, 99);

const Planned money = at({18407, 18408, 18409, 35882, 35883, 35884}, 255);
const Planned lowTime = at({18404, 18405, 18406}, 0);

QStringList boxesIn(QWidget* frame)
{
    QStringList boxes;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        boxes << box->objectName() + " " + box->text();
    return boxes;
}

} // namespace

class BahamutLagoonTest : public EditorTestCase {
    Q_OBJECT
public:
    BahamutLagoonTest() : EditorTestCase(editors::makeBahamutLagoon, fileSize) {}

private slots:
    void tickBoxesWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing ticked") << QStringList{} << Planned{};
        QTest::newRow("All Characters") << QStringList{"Check1"} << characters;
        QTest::newRow("All Dragons") << QStringList{"Check2"} << dragons;
        QTest::newRow("Max Money") << QStringList{"Check3"} << money;
        QTest::newRow("Low Time") << QStringList{"Check4"} << lowTime;
        QTest::newRow("everything, ticked backwards")
            << QStringList{"Check4", "Check3", "Check2", "Check1"} << characters + dragons + money + lowTime;
    }
    void tickBoxesWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path(), "Command1");
        QCOMPARE(file->bytes(), file->original()); // Load reads and changes nothing
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "Command2");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(file->bytes().size(), fileSize);
        QCOMPARE(textOf(window.get(), "Label1"), QString("File Saved!"));
        QVERIFY(prompter->told.empty());
    }

    void theCharactersBoxCoversWhatTheGameKeepsTogether()
    {
        QCOMPARE(characters.size(), size_t(44 + 44 + 48 + 48 + 33));
        QSet<int> seen;
        for (const PlannedWrite& w : characters) {
            QVERIFY2(!seen.contains(w.position), qPrintable(QString::number(w.position)));
            seen << w.position;
        }
        loadFile(window.get(), *prompter, file->path(), "Command1");
        tick(window.get(), "Check1");
        invoke(window.get(), "Command2");
        const QByteArray bytes = file->bytes();
        auto byteAt = [&](int position) { return quint8(bytes.at(position - 1)); };
        QCOMPARE((QList<int>{byteAt(13465), byteAt(13466), byteAt(13467), byteAt(13468)}),
                 (QList<int>{15, 39, 15, 39}));
        QCOMPARE((QList<int>{byteAt(13469), byteAt(13470), byteAt(13471), byteAt(13472)}),
                 (QList<int>{231, 7, 231, 7}));
        // Bytes that the dragons' box writes too, with the same values.
        QCOMPARE(byteAt(13654), quint8(99));
        QCOMPARE(byteAt(13782), quint8(99));
        QCOMPARE(byteAt(13661), quint8(231));
        QCOMPARE(byteAt(13662), quint8(7));
        for (const PlannedWrite& w : dragons)
            if (seen.contains(w.position))
                QCOMPARE(byteAt(w.position), w.value);
    }

    void windowAndCommands()
    {
        QCOMPARE(window->objectName(), QString("Form23"));
        QCOMPARE(window->windowTitle(), QString("Bahamut Lagoon v1.5"));
        QVERIFY(window->menuBar()->actions().isEmpty()); // buttons only, no Exit
        auto* battle = control<QGroupBox>(window.get(), "Frame1");
        auto* options = control<QGroupBox>(window.get(), "Frame2");
        auto* controls = control<QGroupBox>(window.get(), "Frame3");
        QVERIFY(battle && options && controls);
        QCOMPARE(battle->title(), QString("In-Battle"));
        QCOMPARE(options->title(), QString("Options"));
        QCOMPARE(controls->title(), QString("Controls"));
        QCOMPARE(boxesIn(battle), (QStringList{"Check1 All Characters get              Max HP,SP,Level",
                                               "Check2 All Dragons get           Max HP,SP,Level"}));
        QCOMPARE(boxesIn(options), (QStringList{"Check3 Max Money", "Check4 Low Time"}));
        QCOMPARE(control<QPushButton>(controls, "Command1")->text(), QString("Load"));
        QCOMPARE(control<QPushButton>(controls, "Command2")->text(), QString("Save"));
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        window->show();
        const int battleY = battle->mapTo(window.get(), QPoint()).y();
        const int optionsY = options->mapTo(window.get(), QPoint()).y();
        QVERIFY(battleY < optionsY && optionsY < controls->mapTo(window.get(), QPoint()).y()); // one column

        invoke(window.get(), "Command2"); // before any Load: nothing at all
        QVERIFY(prompter->dialogs.empty());
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "Command1");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*zs?)|*zs?") + "|")); // then the further entries
        invoke(window.get(), "Command2"); // a cancelled first Load leaves nothing to save
        QCOMPARE(textOf(window.get(), "Label1"), QString());
        QVERIFY(refused(*prompter));
    }
};

QTEST_MAIN(BahamutLagoonTest)
#include "bahamut_lagoon_test.moc"
