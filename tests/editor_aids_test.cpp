// What an editor tells a player about the file and itself: the file line, the
// marks on boxes whose bytes the file already holds, the keys and emulators on
// its commands, tooltips for boxes without a caption, a file dropped on it, and
// room for "255" and the whole window at a large font.

#include "app/catalogue.h"
#include "editors/gba/rockman_exe.h"
#include "editors/snes/chrono_trigger.h"
#include "editors/snes/super_turrican.h"
#include "support/harness.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionFrame>
#include <QUrl>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

bool marked(QWidget* window, const QString& box)
{
    return control<QCheckBox>(window, box)->property("alreadyInFile").toBool();
}

QString fileLine(QWidget* window)
{
    return control<QLabel>(window, "fileLine")->text();
}

// The room a box has for its text, inside its frame and margins.
int roomForText(QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left()
        - margins.right() - 2 * 2; // the box's own margin on either side of the text
}

} // namespace

class EditorAidsTest : public EditorTestCase {
    Q_OBJECT

public:
    EditorAidsTest() : EditorTestCase(editors::makeChronoTrigger) {}

private slots:
    // A box whose every byte the loaded file holds is marked, not ticked; the mark
    // follows every Load and Save.
    void boxesShowWhatTheFileAlreadyHolds()
    {
        TempStateFile rich(140000, "rich.zst");
        rich.setAt(14439, 255);
        rich.setAt(14440, 255);
        TempStateFile poor(140000, "poor.zst");
        poor.setAt(14439, 255); // one of the two bytes only

        loadFile(window.get(), *prompter, rich.path(), "Command1");
        QVERIFY(marked(window.get(), "Check8"));
        QVERIFY(!control<QCheckBox>(window.get(), "Check8")->isChecked());
        QVERIFY(control<QCheckBox>(window.get(), "Check8")->toolTip().contains("The loaded file already has this."));
        QVERIFY(!marked(window.get(), "Check13")); // "Max Cats": not in the file

        loadFile(window.get(), *prompter, poor.path(), "Command1");
        QVERIFY(!marked(window.get(), "Check8"));
        QVERIFY(control<QCheckBox>(window.get(), "Check8")->toolTip().isEmpty());

        // Saved, the box's bytes are in the file: marked, and still ticked.
        tick(window.get(), "Check13");
        invoke(window.get(), "Command2");
        QVERIFY(marked(window.get(), "Check13"));
        QVERIFY(control<QCheckBox>(window.get(), "Check13")->isChecked());
        QCOMPARE(poor.at(68711), quint8(255));
    }

    // The line names the file, what it is and when it was loaded or saved, and
    // says when the window holds changes not saved yet.
    void theFileLineFollowsLoadsChangesAndSaves()
    {
        TempStateFile file(140000, "game.zst");
        QCOMPARE(fileLine(window.get()), QString());
        loadFile(window.get(), *prompter, file.path(), "Command1");
        QVERIFY2(fileLine(window.get())
                     .startsWith("game.zst \u2014 not recognised: read as a ZSNES state \u2014 loaded "),
                 qPrintable(fileLine(window.get())));
        QVERIFY(!fileLine(window.get()).contains("not saved"));
        control<QCheckBox>(window.get(), "Check13")->click();
        QVERIFY(fileLine(window.get()).startsWith("Changed, not saved yet \u2014 game.zst \u2014 "));
        invoke(window.get(), "Command2");
        QVERIFY2(fileLine(window.get()).contains("\u2014 saved "), qPrintable(fileLine(window.get())));
        QVERIFY(!fileLine(window.get()).contains("not saved"));
        QVERIFY(control<QLabel>(window.get(), "fileLine")->toolTip().endsWith("\n" + file.path()));
    }

    void aFileDroppedOnTheWindowIsLoaded()
    {
        TempStateFile file(140000, "dropped.zst");
        file.setAt(68711, 255);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file.path())});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        QCOMPARE(document.rememberedPath, file.path());
        QVERIFY(marked(window.get(), "Check13"));
        QVERIFY(prompter->dialogs.empty());
    }

    // Load and Save show their keys and, on Load, the emulators whose files the
    // window reads; a box without a caption of its own tells what it is.
    void commandsAndUncaptionedBoxesExplainThemselves()
    {
        EditorDocument doc;
        std::unique_ptr<EditorWindow> turrican(editors::makeSuperTurrican(doc));
        auto* load = control<QAction>(turrican.get(), "load1");
        QCOMPARE(load->shortcut(), QKeySequence(QKeySequence::Open));
        QVERIFY(load->toolTip().contains("ZSNES"));
        QVERIFY(load->toolTip().contains("snes9x"));
        QCOMPARE(control<QAction>(turrican.get(), "save1")->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(control<QLineEdit>(turrican.get(), "Text1")->toolTip(), QString("Lives (Super Turrican 1)"));
        QVERIFY(control<QPushButton>(window.get(), "Command1")->toolTip().contains("Ctrl+O"));
    }

    // At twice the usual font, every byte box still shows "255" whole, and the
    // tallest editor scrolls on a screen 1000 pixels high.
    void aLargeFontFits()
    {
        // Windows made before the font grows (the desktop's font changed while the
        // program runs) and after.
        const QFont usual = QApplication::font();
        QFont large = usual;
        large.setPointSizeF(usual.pointSizeF() * 2);
        std::vector<EditorDocument> documents(catalogueEntries().size());
        std::vector<std::pair<QString, std::unique_ptr<EditorWindow>>> editors;
        for (int made = 0; made < 2; ++made) {
            for (const CatalogueEntry& entry : catalogueEntries())
                if (entry.factory)
                    editors.emplace_back(entry.key, entry.factory(documents[editors.size() % documents.size()]));
            QApplication::setFont(large);
            QApplication::processEvents(); // the font reaches the windows there are
        }
        for (const auto& [key, editor] : editors) {
            editor->adjustSize();
            for (QLineEdit* edit : editor->findChildren<QLineEdit*>()) {
                if (edit->validator() || !edit->accessibleName().isEmpty())
                    QVERIFY2(roomForText(edit) >= edit->fontMetrics().horizontalAdvance("255"),
                             qPrintable(key + ": " + edit->objectName()));
            }
        }
        editors.clear();

        EditorDocument doc;
        std::unique_ptr<EditorWindow> exe(editors::makeRockmanExe(doc));
        QVERIFY(exe->sizeHint().height() > 1000);
        exe->fitToScreen({1920, 1000});
        QVERIFY(exe->findChild<QScrollArea*>("scrollArea"));
        QVERIFY(exe->sizeHint().height() <= 1000);
        QVERIFY(control<QCheckBox>(exe.get(), "Check1")); // the controls are all still there
        QApplication::setFont(usual);
    }
};

QTEST_MAIN(EditorAidsTest)
#include "editor_aids_test.moc"
