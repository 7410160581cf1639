// What a new player meets in an editor: a file that holds no game's state said
// in plain words at Load and Save, the short-file question with its numbers in
// its details, the file line cut at the end of the file's name in a narrow
// window, and the legend of the mark.

#include "core/save_transaction.h"
#include "editors/snes/chrono_trigger.h"
#include "support/harness.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

const QString separator = QStringLiteral(" \u2014 ");
const QString ellipsis(QChar(0x2026));

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QLabel* fileLine(QWidget* window)
{
    return control<QLabel>(window, "fileLine");
}

} // namespace

class EditorNewcomerTest : public EditorTestCase {
    Q_OBJECT

public:
    EditorNewcomerTest() : EditorTestCase(editors::makeChronoTrigger) {}

private slots:
    // A file that holds no game's state is said to be what it is at Load, and
    // nothing is read; its Save asks nothing and writes nothing.
    void aWrongFileIsSaidAtLoadAndAtSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("line"); // what the file line says the file is
        QByteArray tar(512, '\0');
        tar.replace(0, 9, "notes.txt");
        tar.replace(257, 6, QByteArray("ustar\0", 6));
        QTest::newRow("empty") << "game.zs1" << QByteArray() << "It is empty: no game's state is in it."
                               << "an empty file, not a state";
        QTest::newRow("JPEG") << "shot.jpg" << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + QByteArray(600, '\x80')
                              << "It is a JPEG picture: no game's state is in it." << "a JPEG picture, not a state";
        QTest::newRow("text") << "ct.zst" << QByteArray("Chrono Trigger: Crono, Marle, Lucca.\r\nMax HP 999\n")
                              << "It is a text file: no game's state is in it." << "a text file, not a state";
        QTest::newRow("tar") << "states.tar" << tar << "It is a tar archive: no game's state is in it as it is."
                             << "a tar archive, not a state";
        QTest::newRow("ZIP, refused by its mark") << "states.zip"
                                                  << QByteArray("PK\x03\x04\x14\0\0\0", 8) + QByteArray(100, '\0')
                                                  << "ZIP archive" << QString();
    }
    void aWrongFileIsSaidAtLoadAndAtSave()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, content);

        loadFile(window.get(), *prompter, path, "Command1");
        QCOMPARE(prompter->told.size(), std::size_t(1));
        const QString atLoad = prompter->told.front().text;
        QVERIFY2(atLoad.contains(QDir::toNativeSeparators(path)) && atLoad.contains(says)
                     && atLoad.endsWith("Nothing was read."),
                 qPrintable(atLoad));
        QVERIFY(refused(*prompter));
        if (!line.isEmpty())
            QCOMPARE(fileLine(window.get())->text(), name + separator + line);
        QVERIFY(!fileLine(window.get())->text().contains("read as"));

        tick(window.get(), "Check8"); // Max Money, at 14439 and 14440
        invoke(window.get(), "Command2");
        QVERIFY2(prompter->questions.isEmpty(), qPrintable(prompter->questions.join('\n')));
        QCOMPARE(prompter->told.size(), std::size_t(1));
        const QString atSave = prompter->told.front().text;
        QVERIFY2(atSave.contains(says) && atSave.contains("Nothing was saved"), qPrintable(atSave));
        QVERIFY(refused(*prompter));
        QCOMPARE(contentsOf(path), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name}); // no backup
    }

    // The program's own question box: what the question means in its text, the
    // numbers behind it in its details, and No the default answer.
    void theShortFileQuestionKeepsItsNumbersInItsDetails()
    {
        TempStateFile file(1000, "game.zst");
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QVERIFY(prompter->told.empty());
        tick(window.get(), "Check8");

        QString text, details;
        bool noByDefault = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            details = box->detailedText();
            noByDefault = box->defaultButton() == box->button(QMessageBox::No);
            box->button(QMessageBox::No)->click();
        });
        setPrompter(nullptr); // the real dialogs
        invoke(window.get(), "Command2");
        setPrompter(prompter.get());

        QVERIFY2(text.startsWith("\"" + QDir::toNativeSeparators(file.path())
                                 + "\" does not look like a state of this game"),
                 qPrintable(text));
        const QString words = text.mid(QDir::toNativeSeparators(file.path()).size() + 2);
        QVERIFY2(!words.contains("14440") && !words.contains("1000"), qPrintable(text));
        QVERIFY(text.endsWith("Save anyway?"));
        QCOMPARE(details, "The file is 1000 bytes long; this Save writes up to position 14440.");
        QVERIFY(noByDefault);
        QCOMPARE(file.bytes(), file.original());
    }

    // Without a window nothing is asked: the refusal says the question whole,
    // its details after its text.
    void withoutAWindowTheQuestionIsSaidWithItsDetails()
    {
        TempStateFile file(10, "game.zst");
        SaveTransaction save;
        save.path = file.path();
        save.interactive = false;
        save.edit = [&](const StateImage& image) { return StateEdit::placing(image, {{99, 1}}, file.path()); };
        const SaveTransaction::Outcome outcome = save.run();
        QCOMPARE(outcome.kind, SaveTransaction::Outcome::Kind::Refused);
        QVERIFY2(outcome.message.contains("does not look like a state of this game")
                     && outcome.message.contains("Save anyway?\n\nThe file is 10 bytes long; this Save writes up to "
                                                 "position 100.\n\nAnswered No"),
                 qPrintable(outcome.message));
        QVERIFY(prompter->questions.isEmpty());
        QCOMPARE(file.bytes(), file.original());
    }

    // Too narrow for the whole line, the window cuts the file's name, "…" at its
    // end, and keeps the rest of the line in view; narrower still, the line ends
    // in "…". The label and its tooltip keep the whole line.
    void theFileLineIsCutAtTheEndOfTheName()
    {
        const QString name = QString("Chrono Trigger (USA, Europe) - the long way round ").repeated(3) + "1.zst";
        TempStateFile file(140000, name);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QLabel* label = fileLine(window.get());
        const QString whole = label->text();
        QVERIFY2(whole.startsWith(name + separator + "not recognised: read as a ZSNES state" + separator + "loaded "),
                 qPrintable(whole));
        QVERIFY(label->toolTip().startsWith(whole + "\n"));
        const QFontMetrics metrics = label->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(whole) > label->contentsRect().width(), "the window is wide enough");
        const QString natural = window->shownFileLine();
        QVERIFY2(natural.contains(ellipsis) && metrics.horizontalAdvance(natural) <= label->contentsRect().width(),
                 qPrintable(natural));
        QVERIFY(!label->grab().isNull()); // painted as shown

        // Room for the line with a part of the name: the name is cut, "…" at its end.
        const auto cutInTheName = [&](const QString& before) {
            const QString after = label->text().mid(before.size() + name.size());
            label->resize(metrics.horizontalAdvance(before + name.left(20) + after), label->height());
            const QString shown = window->shownFileLine();
            QVERIFY2(metrics.horizontalAdvance(shown) <= label->contentsRect().width(), qPrintable(shown));
            QVERIFY2(shown.startsWith(before + name.left(8)) && shown.endsWith(ellipsis + after), qPrintable(shown));
            const QString kept = shown.mid(before.size()).chopped(after.size() + 1);
            QVERIFY2(name.startsWith(kept) && kept.size() < name.size(), qPrintable(kept));
        };
        cutInTheName(QString());
        control<QCheckBox>(window.get(), "Check13")->click();
        QVERIFY(label->text().startsWith("Changed, not saved yet" + separator + name));
        cutInTheName("Changed, not saved yet" + separator);

        // Narrower than the line without the name: the name keeps a few letters,
        // and the line ends in "…".
        const QString changed = "Changed, not saved yet" + separator;
        const QString least = changed + name.left(8) + ellipsis;
        const QString after = label->text().mid(changed.size() + name.size());
        for (const int width : {metrics.horizontalAdvance(least + separator) + 20, metrics.horizontalAdvance(least) / 2}) {
            label->resize(width, label->height());
            const QString shown = window->shownFileLine();
            QVERIFY2(shown.endsWith(ellipsis) && metrics.horizontalAdvance(shown) <= label->contentsRect().width(),
                     qPrintable(shown));
            QVERIFY2((least + after).startsWith(shown.chopped(1)), qPrintable(shown));
            QVERIFY(shown.size() > 1);
        }

        // A name that fits is shown whole.
        TempStateFile fits(140000, "ct.zst");
        loadFile(window.get(), *prompter, fits.path(), "Command1");
        QVERIFY(QTest::qWaitFor([&] { return label->width() > metrics.horizontalAdvance(label->text()); }));
        QCOMPARE(window->shownFileLine(), label->text());
    }

    // A box whose bytes the file already holds explains its mark in the status
    // line while the pointer is on it.
    void theMarkHasALegend()
    {
        TempStateFile rich(140000, "rich.zst");
        rich.setAt(14439, 255);
        rich.setAt(14440, 255);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        loadFile(window.get(), *prompter, rich.path(), "Command1");
        QVERIFY(markLegend().startsWith("\u2713 beside an option: "));
        auto* marked = control<QCheckBox>(window.get(), "Check8");
        QCOMPARE(marked->statusTip(), markLegend());
        QCOMPARE(control<QCheckBox>(window.get(), "Check13")->statusTip(), QString());

        QEnterEvent enter(QPointF(2, 2), marked->mapToGlobal(QPointF(2, 2)), marked->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(marked, &enter);
        QCOMPARE(window->statusBar()->currentMessage(), markLegend());

        // Gone with the mark.
        TempStateFile poor(140000, "poor.zst");
        loadFile(window.get(), *prompter, poor.path(), "Command1");
        QCOMPARE(marked->statusTip(), QString());
    }
};

QTEST_MAIN(EditorNewcomerTest)
#include "editor_newcomer_test.moc"
