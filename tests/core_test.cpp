// The engine's parts on their own: text and bytes, the code page, layouts by
// file ending, dialog filters, the state file and the all-or-nothing write.

#include "core/ansi.h"
#include "core/byte_text.h"
#include "core/prompter.h"
#include "core/state_file.h"
#include "core/state_layout.h"
#include "core/steps.h"
#include "support/harness.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace varnolith;
using namespace varnolith::testing;

// Registers these types with Qt's meta-type system so they can serve as QTest data columns and be
// read with QFETCH.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<StateLayout>)
Q_DECLARE_METATYPE(LayoutFamily)

class CoreTest : public QObject {
    Q_OBJECT
private slots:
    // With the C locale as the default, the decimal separator is '.' in every test unless a test
    // sets another locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // textToByte adds the offset, then rounds halves to even, then requires 0–255. For example,
    // "2.5" with offset 1 gives 3.5 and then 4, "255.5" rounds to 256 and fails, and "-0.4" rounds
    // to 0. Rows with std::nullopt must fail; they include signs past the range, exponents, inner
    // spaces and a missing digit on either side of the point.
    void textToByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<std::optional<int>>("expected");
        const std::optional<int> fails;
        QTest::newRow("spaces around") << " 7 " << 0 << std::optional(7);
        QTest::newRow("leading zeros") << "007" << 0 << std::optional(7);
        QTest::newRow("plus sign") << "+5" << 0 << std::optional(5);
        QTest::newRow("half down to even") << "2.5" << 0 << std::optional(2);
        QTest::newRow("half up to even") << "3.5" << 0 << std::optional(4);
        QTest::newRow("half of zero") << "0.5" << 0 << std::optional(0);
        QTest::newRow("just above half") << "254.5000001" << 0 << std::optional(255);
        QTest::newRow("below half") << "7.49999" << 0 << std::optional(7);
        QTest::newRow("small negative rounds to 0") << "-0.4" << 0 << std::optional(0);
        QTest::newRow("top") << "255" << 0 << std::optional(255);
        QTest::newRow("rounds past the top") << "255.5" << 0 << fails;
        QTest::newRow("256") << "256" << 0 << fails;
        QTest::newRow("-1") << "-1" << 0 << fails;
        QTest::newRow("empty") << "" << 0 << fails;
        QTest::newRow("only spaces") << "   " << 0 << fails;
        QTest::newRow("letters") << "abc" << 0 << fails;
        QTest::newRow("digits then letters") << "12a" << 0 << fails;
        QTest::newRow("inner space") << "1 2" << 0 << fails;
        QTest::newRow("exponent") << "1e2" << 0 << fails;
        QTest::newRow("no fraction digits") << "5." << 0 << fails;
        QTest::newRow("no whole digits") << ".5" << 0 << fails;
        QTest::newRow("huge") << "99999999999999999999999" << 0 << fails;
        QTest::newRow("offset added") << "99" << 1 << std::optional(100);
        QTest::newRow("offset before rounding") << "2.5" << 1 << std::optional(4);
        QTest::newRow("offset lifts -1") << "-1" << 1 << std::optional(0);
        QTest::newRow("offset past the top") << "255" << 1 << fails;
    }
    // Checks that a value is present when one is expected and absent otherwise, and compares the
    // number when there is one.
    void textToByte()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(std::optional<int>, expected);
        const auto value = varnolith::textToByte(text, offset);
        QCOMPARE(value.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(int(*value), *expected);
    }

    // Under a German locale, both the comma and the period are read as the decimal separator. Back
    // under the C locale, "3,5" is rejected.
    void decimalSeparatorOfTheUser()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(varnolith::textToByte("2,5"), std::optional<quint8>(2));
        QCOMPARE(varnolith::textToByte("3,5"), std::optional<quint8>(4));
        QCOMPARE(varnolith::textToByte("3.5"), std::optional<quint8>(4));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(varnolith::textToByte("3,5"), std::nullopt);
    }

    // The bounds passed in are inclusive, and halves round to even for negative numbers too: -2.5
    // gives -2 and -3.5 gives -4.
    void wholeNumbersOfAnyRange()
    {
        QCOMPARE(textToWholeNumber("2147483647", INT32_MIN, INT32_MAX), std::optional<qint64>(2147483647));
        QCOMPARE(textToWholeNumber("2147483648", INT32_MIN, INT32_MAX), std::nullopt);
        QCOMPARE(textToWholeNumber("-2147483648", INT32_MIN, INT32_MAX), std::optional<qint64>(INT32_MIN));
        QCOMPARE(textToWholeNumber("-2.5", INT32_MIN, INT32_MAX), std::optional<qint64>(-2));
        QCOMPARE(textToWholeNumber("-3.5", INT32_MIN, INT32_MAX), std::optional<qint64>(-4));
        QCOMPARE(byteToText(0), QString("0"));
        QCOMPARE(byteToText(255), QString("255"));
    }

    // Every byte must map to a character that maps back to the same byte, so no two bytes share a
    // character. A character outside the page, here U+4E00, becomes '?'.
    void ansiCodePage()
    {
        for (int code = 0; code < 256; ++code)
            QCOMPARE(int(charToAnsi(ansiToChar(quint8(code)))), code);
        QCOMPARE(ansiToChar(65), QChar('A'));
        QCOMPARE(ansiToChar(128), QChar(0x20AC));
        QCOMPARE(ansiToChar(159), QChar(0x0178));
        QCOMPARE(ansiToChar(233), QChar(0x00E9));
        QCOMPARE(int(charToAnsi(QChar(0x4E00))), int('?'));
    }

    // The ending is the last three characters of the path, compared without regard to case, so
    // "gamest3" counts and a path shorter than three characters has none. In these rows, st0 gives
    // layout A only for GameBoy, and sta only for Nintendo. ss endings give B for Nintendo, and gs
    // endings give B for GameBoy. Single always gives A.
    void layoutByEnding_data()
    {
        QTest::addColumn<LayoutFamily>("family");
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<StateLayout>>("expected");
        const std::optional<StateLayout> none;
        const auto A = std::optional(StateLayout::A);
        const auto B = std::optional(StateLayout::B);
        QTest::newRow("nes sta") << LayoutFamily::Nintendo << "/s/game.sta" << A;
        QTest::newRow("nes Sta") << LayoutFamily::Nintendo << "/s/game.Sta" << A;
        QTest::newRow("nes ST3") << LayoutFamily::Nintendo << "/s/game.ST3" << A;
        QTest::newRow("nes st9") << LayoutFamily::Nintendo << "game.st9" << A;
        QTest::newRow("nes ss0") << LayoutFamily::Nintendo << "game.ss0" << B;
        QTest::newRow("nes SS9") << LayoutFamily::Nintendo << "game.SS9" << B;
        QTest::newRow("nes st0") << LayoutFamily::Nintendo << "game.st0" << none;
        QTest::newRow("nes zst") << LayoutFamily::Nintendo << "game.zst" << none;
        QTest::newRow("nes gs1") << LayoutFamily::Nintendo << "game.gs1" << none;
        QTest::newRow("nes last three, not the extension") << LayoutFamily::Nintendo << "gamest3" << A;
        QTest::newRow("nes short extension") << LayoutFamily::Nintendo << "game.s" << none;
        QTest::newRow("nes empty") << LayoutFamily::Nintendo << "" << none;
        QTest::newRow("gb st0") << LayoutFamily::GameBoy << "game.st0" << A;
        QTest::newRow("gb ST3") << LayoutFamily::GameBoy << "game.ST3" << A;
        QTest::newRow("gb gs5") << LayoutFamily::GameBoy << "game.gs5" << B;
        QTest::newRow("gb GS2") << LayoutFamily::GameBoy << "game.GS2" << B;
        QTest::newRow("gb sta") << LayoutFamily::GameBoy << "game.sta" << none;
        QTest::newRow("gb ss0") << LayoutFamily::GameBoy << "game.ss0" << none;
        QTest::newRow("single ignores names") << LayoutFamily::Single << "anything" << A;
    }
    // The ending is taken from the path first, then the layout is chosen from the family and that
    // ending.
    void layoutByEnding()
    {
        QFETCH(LayoutFamily, family);
        QFETCH(QString, path);
        QFETCH(std::optional<StateLayout>, expected);
        QCOMPARE(layoutFor(family, layoutEnding(path)), expected);
    }

    // Each description|pattern pair becomes one Qt filter. The description stands alone when it
    // already ends with the pattern in parentheses; otherwise " (pattern)" is appended.
    void dialogFilterConversion()
    {
        QCOMPARE(dialogFilters("ZSNES Files (*zs?)|*zs?"), QStringList{"ZSNES Files (*zs?)"});
        QCOMPARE(dialogFilters("Nesticle Files (*.st?)|*.st?|NESten Files (*.ss?)|*.ss?"),
                 (QStringList{"Nesticle Files (*.st?)", "NESten Files (*.ss?)"}));
        // A description that names another pattern than the one that filters.
        QCOMPARE(dialogFilters("ZSNES Files (*.zs?)|*.zst"), QStringList{"ZSNES Files (*.zs?) (*.zst)"});
    }

    // The whole file is read. Replacing it with a longer buffer writes every byte, including the
    // three zeros before the 9, so the file grows from 16 to 20 bytes. This replacement reports
    // inPlace as false.
    void stateFileReadsWholeAndIsReplacedWhole()
    {
        TempStateFile temp(16);
        QString error;
        const auto read = readStateFile(temp.path(), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->bytes, temp.original());
        QCOMPARE(read->bytes.size(), 16);
        QByteArray after = temp.original();
        after[2] = char(200);
        after += QByteArray(3, '\0') + char(9); // longer: zeros in between
        const Replacement replaced = replaceStateFile(temp.path(), read->bytes, after);
        QCOMPARE(replaced.outcome, WriteOutcome::Written);
        QVERIFY(!replaced.inPlace);
        QCOMPARE(temp.bytes(), after);
        QCOMPARE(readStateFile(temp.path(), &error)->bytes, after);
    }

    // Fails with an error for a missing folder, for a path that is a directory (the message
    // mentions "folder") and for a missing file, which must not be created.
    void stateFileThatCannotBeRead()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!readStateFile(dir.filePath("no such folder/game.zst"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!readStateFile(dir.path(), &error));
        QVERIFY(error.contains("folder"));
        QVERIFY(!readStateFile(dir.filePath("gone.zst"), &error)); // reading never creates a file
        QVERIFY(!QFile::exists(dir.filePath("gone.zst")));
    }

    // The superuser is skipped because it can write read-only files. For everyone else, the result
    // must be Untouched, with an error and the bytes unchanged.
    void readOnlyFileIsNotWritten()
    {
        if (geteuid() == 0)
            QSKIP("the superuser may write read-only files");
        TempStateFile temp(16);
        QFile::setPermissions(temp.path(), QFile::ReadOwner);
        const Replacement replaced = replaceStateFile(temp.path(), temp.original(), temp.originalWith({{1, 1}}));
        QCOMPARE(replaced.outcome, WriteOutcome::Untouched);
        QVERIFY(!replaced.error.isEmpty());
        QCOMPARE(temp.bytes(), temp.original());
    }

    void anInPlaceChangePutsBackWhatItWroteWhenAWriteFails()
    {
        // The system refuses writes past 64 bytes: in the file itself, the write
        // from the first byte that differs fails past 64 bytes.
        TempStateFile temp(32);
        // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending
        // the test process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        // The final true asks for a change in the file itself, which the returned inPlace
        // confirms. The writes at 5 and 10 land within 64 bytes, but the write at 5000 fails, so
        // both earlier bytes must be put back.
        const Replacement replaced
            = replaceStateFile(temp.path(), temp.original(), temp.originalWith({{5, 1}, {10, 2}, {5000, 3}}), {}, true);
        // The limit is restored right after the call, before any check can return early.
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(replaced.outcome, WriteOutcome::Untouched);
        QVERIFY(replaced.inPlace);
        QVERIFY2(replaced.error.contains("too large"), qPrintable(replaced.error));
        QCOMPARE(temp.bytes(), temp.original());
        // Only the state file may remain in its folder afterwards.
        QCOMPARE(QDir(QFileInfo(temp.path()).path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no stray file
    }

    // Each added value is checked as it is added. A value outside 0–255, such as 256, stops the
    // plan with a reason that quotes its label, and anything added after a stop is dropped. Writes
    // to the same position are all kept, in order.
    void planChecksEveryValue()
    {
        WritePlan plan(StateLayout::B);
        plan.add(ab(100, 10), 7, "first");
        plan.add({{20, 1}, {20, 2}}, "twice");
        QCOMPARE(plan.writes(), (std::vector<PlannedWrite>{{10, 7}, {20, 1}, {20, 2}}));
        plan.add(30, 256, "\"Too Much\"");
        QVERIFY(plan.stopped());
        QVERIFY(plan.reason().contains("\"Too Much\""));
        plan.addText(40, "5", "later");
        QCOMPARE(plan.writes().size(), size_t(3)); // nothing is added after a stop

        // addText trims spaces before it reads a number. Text that is not a number, such as "x1",
        // stops the plan with a reason that holds both the label and the text.
        WritePlan text(StateLayout::A);
        text.addText(ab(100, 10), " 9 ", "Lives");
        text.addText(50, "x1", "\"Lives\"");
        QCOMPARE(text.writes(), (std::vector<PlannedWrite>{{100, 9}}));
        QVERIFY(text.reason().contains("\"Lives\""));
        QVERIFY(text.reason().contains("x1"));
    }
};

QTEST_MAIN(CoreTest)
#include "core_test.moc"
