/*
 * Stands in for the user and the program's dialogs. ScriptedPrompter answers file and Yes/No
 * dialogs from queues and records what it was asked and told. TempStateFile keeps a patterned
 * state file and its expected original. EditorTestCase rebuilds the prompter, window and file
 * around each test function. The free helpers find controls by object name and act on them. init
 * creates the prompter before the window, and cleanup destroys it last.
 */
#include "support/harness.h"

#include "core/editor_builder.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

namespace varnolith::testing {

ScriptedPrompter::ScriptedPrompter()
{
    // The prompter installs itself on construction; the destructor uninstalls it by setting
    // nullptr.
    setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(nullptr);
}

QStringList ScriptedPrompter::takeMessages()
{
    QStringList texts;
    for (const Told& t : told)
        texts << t.text;
    told.clear();
    return texts;
}

std::optional<QString> ScriptedPrompter::chooseFile(QWidget*, const QString& dialogName, const QString& filter,
                                                    const QString& start)
{
    dialogs.push_back({dialogName, filter, start});
    std::optional<QString> answer;
    // An empty queue answers Cancel; swap moves the queued answer out before its slot is popped.
    if (!files.empty()) {
        answer.swap(files.front());
        files.pop_front();
    }
    return answer;
}

std::optional<QString> ScriptedPrompter::chooseNewFile(QWidget* parent, const QString& dialogName,
                                                       const QString& filter, const QString& start)
{
    return chooseFile(parent, dialogName, filter, start);
}

void ScriptedPrompter::tell(QWidget*, const QString& title, const QString& text, Tone tone)
{
    told.push_back({title, text, tone});
}

bool ScriptedPrompter::ask(QWidget* parent, const QString& title, const QString& text, bool noByDefault)
{
    return ask(parent, title, text, noByDefault, QString());
}

bool ScriptedPrompter::ask(QWidget*, const QString&, const QString& text, bool, const QString& detailsOfIt)
{
    questions << text;
    details << detailsOfIt;
    // With no scripted answers left, every question is answered No.
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

bool refused(ScriptedPrompter& prompter)
{
    // Starting from false when told is empty means a command that said nothing does not count as a
    // refusal; each message that fails the check is reported, and all of them are cleared either
    // way.
    bool all = !prompter.told.empty();
    for (const ScriptedPrompter::Told& t : prompter.told) {
        const bool says = t.text.contains("Nothing was saved") || t.text.contains("Nothing was read");
        if (t.tone != Prompter::Tone::Warning || t.title != applicationName || !says) {
            qWarning("not a refusal: %s", qPrintable(t.text));
            all = false;
        }
    }
    prompter.told.clear();
    return all;
}

TempStateFile::TempStateFile(int size, const QString& name)
    : path_(dir_.filePath(name))
{
    original_.resize(size);
    for (int i = 0; i < size; ++i)
        original_[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(original_) != size)
        qFatal("cannot create %s", qPrintable(path_));
}

QByteArray TempStateFile::bytes() const
{
    return contentsOf(path_);
}

QByteArray TempStateFile::originalWith(const std::vector<PlannedWrite>& writes) const
{
    QByteArray result = original_;
    for (const PlannedWrite& w : writes) {
        // Positions are 1-based; one past the end pads with zeros, e.g. size 10 and position 12
        // appends two zeros, then sets index 11.
        if (w.position > result.size())
            result.append(QByteArray(w.position - result.size(), '\0'));
        result[w.position - 1] = static_cast<char>(w.value);
    }
    return result;
}

quint8 TempStateFile::at(int position) const
{
    // The file is read again on each call, so this reflects what a Save left.
    return static_cast<quint8>(bytes().at(position - 1));
}

void TempStateFile::setAt(int position, quint8 value)
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(position - 1) || file.write(reinterpret_cast<const char*>(&value), 1) != 1)
        qFatal("cannot write %s", qPrintable(path_));
    file.close();
    // The original is updated too, so expectations treat this value as the file's starting
    // contents.
    original_[position - 1] = static_cast<char>(value);
}

void EditorTestCase::init()
{
    // The window is built on a freshly reset document, so nothing carries over between test
    // functions.
    document = {};
    prompter = std::make_unique<ScriptedPrompter>();
    window.reset(factory_(document));
    // A size of 0 leaves file null.
    if (fileSize_ > 0)
        file = std::make_unique<TempStateFile>(fileSize_);
}

void EditorTestCase::cleanup()
{
    window.reset();
    file.reset();
    prompter.reset();
}

void invoke(QWidget* window, const QString& name)
{
    if (auto* action = window->findChild<QAction*>(name)) {
        // QVERIFY2 and QFAIL return from this helper only, not from the calling test function.
        // Actions are searched before buttons.
        QVERIFY2(action->isEnabled(), qPrintable(name + " is disabled"));
        action->trigger();
    } else if (auto* button = window->findChild<QAbstractButton*>(name)) {
        QVERIFY2(button->isEnabled(), qPrintable(name + " is disabled"));
        button->click();
    } else {
        QFAIL(qPrintable(window->objectName() + " has no command " + name));
    }
}

void tick(QWidget* window, const QString& name, bool ticked)
{
    auto* box = control<QCheckBox>(window, name);
    QVERIFY2(box, qPrintable(name));
    // This sets the state directly; clickBox goes through a mouse click instead.
    box->setChecked(ticked);
}

void clickBox(QWidget* window, const QString& name)
{
    auto* box = control<QCheckBox>(window, name);
    QVERIFY2(box, qPrintable(name));
    QStyleOptionButton option;
    option.initFrom(box);
    // Clicking the centre of the indicator square makes the click land on the box itself, not on
    // its label.
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
}

void type(QWidget* window, const QString& name, const QString& text)
{
    auto* edit = control<QLineEdit>(window, name);
    QVERIFY2(edit, qPrintable(name));
    // Clearing first makes the typed text replace the old contents; empty text leaves the field
    // empty.
    edit->clear();
    QTest::keyClicks(edit, text);
}

QString textOf(QWidget* window, const QString& name)
{
    // Line edits are searched first, then labels, then buttons; a missing control gives an empty
    // string and a warning, not a failure.
    if (auto* edit = window->findChild<QLineEdit*>(name))
        return edit->text();
    if (auto* label = window->findChild<QLabel*>(name))
        return label->text();
    if (auto* button = window->findChild<QAbstractButton*>(name))
        return button->text();
    qWarning("%s has no text control %s", qPrintable(window->objectName()), qPrintable(name));
    return {};
}

std::optional<std::vector<PlannedWrite>> plannedWrites(EditorWindow* window, int routine)
{
    const WritePlan plan = window->plan(routine);
    // A stopped plan returns nullopt, which stays distinct from an empty list of writes.
    if (plan.stopped())
        return std::nullopt;
    return plan.writes();
}

void loadFile(EditorWindow* window, ScriptedPrompter& prompter, const QString& path, const QString& loadName)
{
    // The path must be queued before the Load runs, so that its file dialog takes it.
    prompter.files.push_back(path);
    invoke(window, loadName);
}

QString describe(const std::vector<PlannedWrite>& writes)
{
    QStringList parts;
    for (const PlannedWrite& w : writes)
        parts << QStringLiteral("%1<-%2").arg(w.position).arg(w.value);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

EditorWindow* makeSmallEditor(EditorDocument& document)
{
    EditorBuilder e(document, "Small", "Small");
    e.dialog("CommonDialog1", "");
    e.positionsOf(ClassicFormat::Zsnes);
    e.confirmWith(Confirmation::message("File Saved!"));
    Frame f = e.frame("Frame1", "Options");
    // The field sits at position 3, and Check1 writes 55 at position 5.
    f.field("Text1", 3);
    f.cheat("Check1", "Five", {{5, 55}});
    f.loadButton("Command1", "Load");
    f.saveButton("Command2", "Save");
    return e.build();
}

void saveSmallEditor(EditorWindow* window, ScriptedPrompter& prompter, const QString& path)
{
    // Uses the "Command1" and "Command2" buttons that makeSmallEditor created.
    loadFile(window, prompter, path, "Command1");
    tick(window, "Check1");
    invoke(window, "Command2");
}

}
