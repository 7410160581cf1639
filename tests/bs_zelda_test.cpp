// BS Zelda: each tick box writes exactly its bytes, the later of two boxes on one
// byte wins, the item list writes the code of the text it shows, and the
// confirmation appears while the file is still open, after every write.

#include "editors/snes/bs_zelda.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace varnolith;
using namespace varnolith::testing;

namespace {

// Ties a tick box's object name to the caption it must show and to the writes that ticking it
// alone must plan. Each entry is a position and value pair, so Check25 plans two bytes, 32842 =
// 231 and then 32843 = 3.
struct Option {
    const char* box;
    const char* caption;
    Planned writes;
};

// windowAndCommands compares this order with the order in which Frame1's check boxes are found, so
// the entries must stay in on-screen object order. Several boxes share a byte: Check9 and Check10
// share 32821, Check6 and Check7 share 32824, and Check14 and Check15 share 32831. The data rows
// rely on that overlap.
const std::vector<Option> options = {
    {"Check1", "Max Small Keys", {{32844, 99}}},
    {"Check2", "Max Bombs", {{32822, 99}}},
    {"Check3", "Enable Red Arrows", {{32823, 1}}},
    {"Check4", "Enable Blue Arrows", {{32836, 2}}},
    {"Check5", "Enable Compasses(D)", {{32838, 255}}},
    {"Check6", "Enable Maps(D)", {{32824, 255}}},
    {"Check7", "Enable Red Candle", {{32824, 2}}},
    {"Check8", "Enable Flute", {{32825, 1}}},
    {"Check9", "Enable Weak Boomerang", {{32821, 1}}},
    {"Check10", "Enable Best Boomerang", {{32821, 2}}},
    {"Check11", "Enable Meat", {{32826, 1}}},
    {"Check12", "Enable Raft", {{32829, 1}}},
    {"Check13", "Enable Book", {{32830, 1}}},
    {"Check14", "Enable Blue Ring", {{32831, 1}}},
    {"Check15", "Enable Red Ring", {{32831, 2}}},
    {"Check16", "Enable Ladder", {{32832, 1}}},
    {"Check17", "Enable Bracelet", {{32834, 1}}},
    {"Check18", "Enable All Triforce Pieces", {{32845, 255}}},
    {"Check19", "Max Sword Level", {{32846, 3}}},
    {"Check20", "Enable Bow", {{32848, 1}}},
    {"Check21", "Enable Time Freeze", {{32849, 1}}},
    {"Check22", "Refill Hearts", {{31216, 128}}},
    {"Check23", "Enable Max Hearts", {{31217, 128}}},
    {"Check24", "Max Shield Level", {{32847, 1}}},
    {"Check25", "Max Rupee", {{32842, 231}, {32843, 3}}},
};

// Notes, when the confirmation shows, the file's bytes and whether this process
// still holds it open (where the system tells).
class Watcher final : public Prompter {
public:
    // Installing itself as the prompter in the constructor, and putting the scripted prompter back
    // in the destructor, means a Watcher only sees calls made while it is alive. The test
    // therefore keeps it in a block around the save.
    explicit Watcher(ScriptedPrompter& scripted, QString path) : scripted_(scripted), path_(std::move(path))
    {
        setPrompter(this);
    }
    ~Watcher() override { setPrompter(&scripted_); }

    // Holds the file contents as they were at the last tell. It stays empty if tell never ran or
    // the file could not be opened.
    QByteArray bytes;
    // Has no value where /proc/self/fd does not exist, and the test then skips the open check.
    std::optional<bool> open;

    std::optional<QString> chooseFile(QWidget* p, const QString& d, const QString& f, const QString& s) override
    {
        return scripted_.chooseFile(p, d, f, s);
    }
    // Takes its snapshot before forwarding, so it records the disk state at the moment the
    // confirmation appears rather than after the save returns.
    void tell(QWidget* p, const QString& title, const QString& text, Tone tone) override
    {
        {
            // The inner scope closes this read-only handle before the descriptors are scanned. If
            // it were still open, it would match the path itself and make the open check pass
            // whatever the editor did.
            QFile file(path_);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        const QDir fds(QStringLiteral("/proc/self/fd"));
        if (fds.exists()) {
            open = false;
            // Starts from false and becomes true as soon as any descriptor's link target equals
            // the file's canonical path, so one matching descriptor is enough.
            for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                open = *open || fd.symLinkTarget() == QFileInfo(path_).canonicalFilePath();
        }
        // Forwarding is what lets takeMessages in the test still see the confirmation.
        scripted_.tell(p, title, text, tone);
    }
    bool ask(QWidget* p, const QString& title, const QString& text, bool) override { return scripted_.ask(p, title, text); }

private:
    // Held by reference, so the scripted prompter must outlive the Watcher, and the destructor
    // restores it.
    ScriptedPrompter& scripted_;
    QString path_;
};

} // namespace

class BsZeldaTest : public EditorTestCase {
    Q_OBJECT
public:
    BsZeldaTest() : EditorTestCase(editors::makeBsZelda, 33000) {}

    // Verifies that Combo1 exists even when no item is wanted. Typing clears the edit field first,
    // so the text is exactly the given string and is not chosen from the list. Otherwise the entry
    // is selected by its exact text.
    void chooseInCombo(const QString& text, bool typed)
    {
        auto* combo = control<QComboBox>(window.get(), "Combo1");
        QVERIFY(combo);
        if (text.isEmpty())
            return;
        if (typed) {
            combo->lineEdit()->clear();
            QTest::keyClicks(combo->lineEdit(), text);
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    }

private slots:
    // Rows name the boxes in tick order. The expected plan always follows the table order, so the
    // overlap rows tick the higher box first: ticking Check10 then Check9 still plans 32821 = 1
    // then 32821 = 2, and 2 ends up in the file.
    void optionsWriteTheirBytes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<Planned>("expected");
        QTest::newRow("nothing") << QStringList{} << "" << false << Planned{};
        Planned all;
        QStringList allBoxes;
        for (const Option& o : options) {
            QTest::newRow(o.caption) << QStringList{o.box} << "" << false << o.writes;
            all.insert(all.end(), o.writes.begin(), o.writes.end());
            // Prepending ticks Check25 first and Check1 last, while all keeps table order, so this
            // row also checks that tick order does not change the plan.
            allBoxes.prepend(o.box);
        }
        QTest::newRow("both boomerangs: the best stays")
            << QStringList{"Check10", "Check9"} << "" << false << Planned{{32821, 1}, {32821, 2}};
        QTest::newRow("maps and candle: the candle's 2 stays")
            << QStringList{"Check7", "Check6"} << "" << false << Planned{{32824, 255}, {32824, 2}};
        QTest::newRow("both rings: the red stays")
            << QStringList{"Check15", "Check14"} << "" << false << Planned{{32831, 1}, {32831, 2}};
        // Each list entry writes byte 32827: Map writes 3, Blue Jar writes 1 and Red Jar writes 2.
        QTest::newRow("Map picked") << QStringList{} << "Map" << false << Planned{{32827, 3}};
        QTest::newRow("Blue Jar picked") << QStringList{} << "Blue Jar" << false << Planned{{32827, 1}};
        QTest::newRow("Red Jar picked") << QStringList{} << "Red Jar" << false << Planned{{32827, 2}};
        QTest::newRow("Red Jar typed") << QStringList{} << "Red Jar" << true << Planned{{32827, 2}};
        // Matching is case-sensitive, and text that is not an entry plans no write at all.
        QTest::newRow("blue jar typed in lower case") << QStringList{} << "blue jar" << true << Planned{};
        QTest::newRow("other text typed") << QStringList{} << "Jar" << true << Planned{};
        // The list's write comes after every box write, even though the combo is chosen before any
        // box is ticked.
        all.push_back({32827, 1});
        QTest::newRow("everything: the list after the boxes") << allBoxes << "Blue Jar" << false << all;
    }
    // Each row loads an untouched file and chooses the list item before ticking. It then checks
    // the planned writes, saves, and expects the file to equal the original with exactly those
    // writes applied, together with one confirmation.
    void optionsWriteTheirBytes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, item);
        QFETCH(bool, typed);
        QFETCH(Planned, expected);
        loadFile(window.get(), *prompter, file->path());
        QCOMPARE(file->bytes(), file->original());
        chooseInCombo(item, typed);
        for (const QString& box : boxes)
            tick(window.get(), box);
        QCOMPARE(plannedWrites(window.get()), std::optional(expected));
        invoke(window.get(), "save");
        QCOMPARE(file->bytes(), file->originalWith(expected));
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
    }

    // Check25's two bytes plus Map's 32827 = 3 are expected already on disk when the confirmation
    // is told. If the system reports descriptors, the file must also still be open at that moment.
    void theConfirmationShowsWhileTheFileIsOpen()
    {
        loadFile(window.get(), *prompter, file->path());
        tick(window.get(), "Check25");
        chooseInCombo("Map", false);
        {
            Watcher watcher(*prompter, file->path());
            invoke(window.get(), "save");
            const Planned expected{{32842, 231}, {32843, 3}, {32827, 3}};
            QCOMPARE(watcher.bytes, file->originalWith(expected)); // every write is done by then
            if (watcher.open)
                QVERIFY(*watcher.open);
            // The file is checked again after save returns, so nothing is written after the
            // confirmation.
            QCOMPARE(file->bytes(), file->originalWith(expected));
        }
        QCOMPARE(prompter->takeMessages(), QStringList{"!File Saved!"});
        QCOMPARE(prompter->told.size(), size_t(0));
    }

    // Checks names, captions and layout after show, so that geometry is real. The combo must sit
    // below Check25, and the picture must start at or below the frame's bottom edge. Its three
    // entries are in the order of the item codes above.
    void windowAndCommands()
    {
        QCOMPARE(window->objectName(), QString("Form51"));
        QCOMPARE(window->windowTitle(), QString("BS Zelda - FINAL"));
        auto* frame = control<QGroupBox>(window.get(), "Frame1");
        QVERIFY(frame);
        QCOMPARE(frame->title(), QString());
        QStringList boxes, expected;
        for (QCheckBox* box : frame->findChildren<QCheckBox*>())
            boxes << box->objectName() + " " + box->text();
        for (const Option& o : options)
            expected << QString(o.box) + " " + o.caption;
        QCOMPARE(boxes, expected);

        auto* combo = control<QComboBox>(frame, "Combo1");
        QVERIFY(combo);
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->currentText(), QString());
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        QCOMPARE(entries, (QStringList{"Map", "Blue Jar", "Red Jar"}));

        auto* picture = control<QLabel>(window.get(), "Picture1");
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(131, 65));
        window->show();
        QVERIFY(combo->mapTo(window.get(), QPoint()).y()
                > control<QCheckBox>(window.get(), "Check25")->mapTo(window.get(), QPoint()).y());
        QVERIFY(picture->mapTo(window.get(), QPoint()).y()
                >= frame->mapTo(window.get(), QPoint()).y() + frame->height());

        auto* menu = window->findChild<QMenu*>("file");
        QVERIFY(menu);
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? "-" : a->objectName() + "=" + a->text());
        QCOMPARE(items, (QStringList{"load=Load", "save=Save", "-", "exit=Exit"}));

        invoke(window.get(), "save"); // before any Load: nothing at all
        QVERIFY(refused(*prompter));
        // A queued nullopt answers the Load dialog as cancelled, so the following Save must still
        // be refused.
        prompter->files.push_back(std::nullopt);
        invoke(window.get(), "load");
        QCOMPARE(prompter->dialogs.back().dialogName, QString("CommonDialog1"));
        // The filter must continue past its first description and pattern with a separator, so
        // more entries follow.
        QVERIFY(prompter->dialogs.back().filter.startsWith(QString("ZSNES Files (*.zs?)|*zs?") + "|")); // then the further entries
        invoke(window.get(), "save");
        QVERIFY(refused(*prompter));
    }
};

QTEST_MAIN(BsZeldaTest)
#include "bs_zelda_test.moc"
