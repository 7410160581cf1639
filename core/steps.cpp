/*
 * Turns an editor's controls into steps that read bytes at Load and plan writes at Save. At Load
 * each step reads through a StateReader bound to the layout chosen then; at Save each adds to one
 * WritePlan, which resolves every Place in its own layout, checks that values are bytes and
 * records where each write came from. Once a step stops the plan, every later add is ignored, so
 * the plan keeps only the first reason. The free functions build the Writes lists that options and
 * lists hand to the plan.
 */
#include "core/steps.h"

#include "core/byte_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QValidator>

namespace varnolith {

// Inclusive at both ends; first greater than last gives no writes.
Writes range(int first, int last, int value)
{
    Writes writes;
    for (int p = first; p <= last; ++p)
        writes.push_back({p, value});
    return writes;
}

Writes each(std::initializer_list<Place> positions, int value)
{
    Writes writes;
    for (Place p : positions)
        writes.push_back({p, value});
    return writes;
}

Writes join(std::initializer_list<Writes> lists)
{
    Writes writes;
    for (const Writes& list : lists)
        writes.insert(writes.end(), list.begin(), list.end());
    return writes;
}

// The A-layout position plus the distance becomes a single Place: ab(10, 20) shifted by 3 is 13 in
// both layouts, and the B position plays no part.
Writes shifted(const Writes& writes, int distance)
{
    Writes result;
    for (const ByteWrite& w : writes)
        result.push_back({w.position.in(StateLayout::A) + distance, w.value});
    return result;
}

namespace {

// Refuses typing beyond a length, but lets a longer text that the program put in
// the box stand (setText is not checked), so a loaded value is never cut.
class TypingLimit final : public QValidator {
public:
    TypingLimit(int length, QObject* parent) : QValidator(parent), length_(length) {}
    // A text over the length is Invalid, never Intermediate, so the keystroke that made it is
    // rejected.
    State validate(QString& input, int&) const override { return input.size() <= length_ ? Acceptable : Invalid; }

private:
    int length_;
};

} // namespace

void WritePlan::add(Place position, int value, const QString& what)
{
    // After a stop every add returns at once, so later steps add no writes and cannot replace the
    // reason.
    if (stopped())
        return;
    if (value < 0 || value > 255) {
        stop(QObject::tr("%1: the value %2 does not fit in a byte (0 to 255).").arg(what).arg(value));
        return;
    }
    push(position.in(layout_), static_cast<quint8>(value), what);
}

void WritePlan::push(int position, quint8 value, const QString& what)
{
    // writes_ and origins_ grow together, so the origin of writes()[i] is origins()[i].
    writes_.push_back({position, value});
    origins_.push_back(what);
}

void WritePlan::add(const std::vector<ByteWrite>& writes, const QString& what)
{
    // Each write goes through the checked add; the first value out of range stops the plan and the
    // rest are skipped.
    for (const ByteWrite& w : writes)
        add(w.position, w.value, what);
}

void WritePlan::addText(Place position, const QString& text, const QString& what, int offset)
{
    if (stopped())
        return;
    const auto value = textToByte(text, offset);
    if (!value) {
        // Blank or spaces-only text gets the empty message; any other text that does not convert
        // is quoted back.
        stop(text.trimmed().isEmpty()
                 ? QObject::tr("%1 is empty; it needs a whole number from 0 to 255.").arg(what)
                 : QObject::tr("%1 holds \"%2\", which is not a whole number from 0 to 255.").arg(what, text));
        return;
    }
    push(position.in(layout_), *value, what);
}

void WritePlan::addHeld(Place position, const HiddenHolder& holder, const QString& what)
{
    if (stopped())
        return;
    if (!holder.value()) {
        stop(QObject::tr("%1 copies bytes that Load reads from the file, and there are none to copy: "
                         "no file has been loaded since this window was opened, or the file loaded is "
                         "too short to hold them. Load the file, then Save again.")
                 .arg(what));
        return;
    }
    push(position.in(layout_), *holder.value(), what);
}

void WritePlan::stop(const QString& reason)
{
    if (!stopped())
        reason_ = reason;
}

CheatOption::CheatOption(QCheckBox* box, Writes writes, std::optional<Base> base)
    : Step(box->objectName())
    , box_(box)
    , writes_(std::move(writes))
    , base_(std::move(base))
{
}

CheatOption::CheatOption(QCheckBox* box, Writes writes, std::vector<HeldWrite> held)
    : Step(box->objectName())
    , box_(box)
    , writes_(std::move(writes))
    , held_(std::move(held))
{
}

void CheatOption::plan(WritePlan& plan) const
{
    if (!box_->isChecked())
        return;
    const QString what = QStringLiteral("\"%1\"").arg(box_->text());
    // With a Base, current() is asked now, at Save, and the writes moved by it; held bytes follow
    // the constant writes.
    plan.add(base_ ? shifted(writes_, base_->current()) : writes_, what);
    for (const HeldWrite& w : held_)
        plan.addHeld(w.position, *w.holder, what);
}

std::vector<ByteWrite> CheatOption::declaredWrites() const
{
    // Each constructor sets either held_ or base_, never both. Held bytes come from the file, so
    // their value is given as -1.
    if (!held_.empty()) {
        Writes all = writes_;
        for (const HeldWrite& w : held_)
            all.push_back({w.position, -1});
        return all;
    }
    if (!base_)
        return writes_;
    Writes all;
    // Every base the control can choose adds a shifted copy: a write at 5 with bases 0 and 40
    // gives 5 and 45.
    for (int base : base_->all) {
        const Writes at = shifted(writes_, base);
        all.insert(all.end(), at.begin(), at.end());
    }
    return all;
}

CheatWrites CheatOption::asCheat() const
{
    if (base_)
        return {{}, QObject::tr("its positions depend on the party slot picked in the editor")};
    if (!held_.empty())
        return {{}, QObject::tr("it copies bytes that the editor reads from the state file")};
    return {writes_, {}};
}

ByteField::ByteField(QLineEdit* box, Place position, QString description, FieldOptions options)
    : Step(box->objectName())
    , box_(box)
    , position_(position)
    , description_(std::move(description))
    , offset_(options.offset)
{
    if (options.maxLength > 0)
        box->setValidator(new TypingLimit(options.maxLength, box));
}

void ByteField::read(StateReader& reader)
{
    // A position past the end of the file shows nothing: there is no byte there.
    const auto value = reader.at(position_);
    // The offset is taken off for display: with offset 1 a stored 3 shows as 2, and Save adds it
    // back.
    box_->setText(value ? QString::number(int(*value) - offset_) : QString());
}

CheatWrites ByteField::asCheat() const
{
    return {{}, QObject::tr("its value is typed in the editor")};
}

void ByteField::plan(WritePlan& plan) const
{
    plan.addText(position_, box_->text(), description_, offset_);
}

CheatWrites Step::asCheat() const
{
    return {{}, QObject::tr("what it writes depends on what the state file or the editor's other controls hold")};
}

HiddenHolder::HiddenHolder(QString key, Place from)
    : Step(std::move(key))
    , from_(from)
{
}

// value_ is replaced at each Load, so a later Load of a file too short for from_ empties it again.
void HiddenHolder::read(StateReader& reader)
{
    // Past the end of the file there is no byte to carry.
    value_ = reader.at(from_);
}

CodeWrites codeAt(Place position)
{
    // A code outside 0 to 255 is not caught here; WritePlan::add stops the Save on it.
    return [position](int code) { return Writes{{position, code}}; };
}

ListChoice::ListChoice(QListWidget* list, std::vector<ListItem> items, CodeWrites writes)
    : Step(list->objectName())
    , widget_(list)
    , list_(list)
    , items_(std::move(items))
    , writes_(std::move(writes))
    , mode_(Mode::Clicked)
{
    // fill blocks the widget's signals, so loading the entries is never taken as a pick.
    fill();
    // A pick by mouse or by the arrow keys.
    QObject::connect(list, &QListWidget::currentTextChanged, list, [this](const QString& text) { pick(text); });
}

ListChoice::ListChoice(QComboBox* combo, std::vector<ListItem> items, CodeWrites writes, Mode mode)
    : Step(combo->objectName())
    , widget_(combo)
    , combo_(combo)
    , items_(std::move(items))
    , writes_(std::move(writes))
    , mode_(mode)
{
    fill();
    // activated comes from the user's choice only; ShownText needs no signal, since code() reads
    // the text at Save.
    if (mode == Mode::Clicked)
        QObject::connect(combo, &QComboBox::activated, combo, [this](int index) { pick(combo_->itemText(index)); });
}

void ListChoice::fill()
{
    QStringList texts;
    for (const ListItem& item : items_)
        texts << item.text;
    if (list_) {
        const QSignalBlocker quiet(list_);
        list_->clear();
        list_->addItems(texts);
        // Otherwise the first entry becomes current when the list gets the focus
        // from the keyboard, which would count as a pick the user never made.
        list_->setCurrentIndex(QModelIndex());
    } else {
        const QSignalBlocker quiet(combo_);
        const QString shown = combo_->currentText();
        combo_->clear();
        combo_->addItems(texts);
        // A drop-down starts with its own text or with nothing chosen.
        if (combo_->isEditable())
            combo_->setEditText(shown);
        else
            combo_->setCurrentIndex(-1);
    }
}

std::optional<int> ListChoice::codeOf(const QString& text) const
{
    // When texts repeat, the first entry with exactly this text wins.
    for (const ListItem& item : items_)
        if (item.text == text)
            return item.code;
    return std::nullopt;
}

void ListChoice::pick(const QString& text)
{
    // Text that names no entry, such as an empty text, keeps the earlier pick.
    if (const auto code = codeOf(text))
        picked_ = code;
}

std::optional<int> ListChoice::code() const
{
    // Only the combo constructor can set ShownText, so combo_ is set here.
    if (mode_ == Mode::ShownText)
        return codeOf(combo_->currentText());
    return picked_;
}

void ListChoice::forget()
{
    picked_.reset();
    // Nothing shows as chosen once the choice is forgotten.
    if (list_) {
        const QSignalBlocker quiet(list_);
        list_->clearSelection();
        list_->setCurrentItem(nullptr);
    }
}

void ListChoice::setItems(std::vector<ListItem> items)
{
    items_ = std::move(items);
    picked_.reset();
    fill();
}

void ListChoice::plan(WritePlan& plan) const
{
    // No choice writes nothing; the message names the control by its key.
    if (const auto c = code())
        plan.add(writes_(*c), QStringLiteral("The choice in %1").arg(key()));
}

std::vector<ByteWrite> ListChoice::declaredWrites() const
{
    Writes all;
    // Writes for every code in the table, whether chosen or not.
    for (const ListItem& item : items_) {
        const Writes at = writes_(item.code);
        all.insert(all.end(), at.begin(), at.end());
    }
    return all;
}

CheatWrites ListChoice::asCheat() const
{
    return {{}, QObject::tr("its value is picked from a list in the editor")};
}

CustomStep::CustomStep(QString key, Planner plan, Reader read, std::vector<ByteWrite> declared)
    : Step(std::move(key))
    , plan_(std::move(plan))
    , read_(std::move(read))
    , declared_(std::move(declared))
{
}

void CustomStep::read(StateReader& reader)
{
    // A step made with no reader does nothing at Load.
    if (read_)
        read_(reader);
}

}
