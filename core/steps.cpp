#include "core/steps.h"

#include "core/byte_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QObject>

namespace varnolith {

void WritePlan::add(Place position, int value, const QString& what)
{
    if (stopped())
        return;
    if (value < 0 || value > 255) {
        stop(QObject::tr("%1: the value %2 does not fit in a byte (0 to 255).").arg(what).arg(value));
        return;
    }
    writes_.push_back({position.in(layout_), static_cast<quint8>(value)});
}

void WritePlan::add(const std::vector<ByteWrite>& writes, const QString& what)
{
    for (const ByteWrite& w : writes)
        add(w.position, w.value, what);
}

void WritePlan::addText(Place position, const QString& text, const QString& what, int offset)
{
    if (stopped())
        return;
    const auto value = textToByte(text, offset);
    if (!value) {
        stop(text.trimmed().isEmpty()
                 ? QObject::tr("%1 is empty; it needs a whole number from 0 to 255.").arg(what)
                 : QObject::tr("%1 holds \"%2\", which is not a whole number from 0 to 255.").arg(what, text));
        return;
    }
    writes_.push_back({position.in(layout_), *value});
}

void WritePlan::stop(const QString& reason)
{
    if (!stopped())
        reason_ = reason;
}

std::optional<quint8> StateReader::at(Place position)
{
    return file_.read(position.in(layout_));
}

CheatOption::CheatOption(QCheckBox* box, std::vector<ByteWrite> writes)
    : Step(box->objectName())
    , box_(box)
    , writes_(std::move(writes))
{
}

void CheatOption::plan(WritePlan& plan) const
{
    if (box_->isChecked())
        plan.add(writes_, QStringLiteral("\"%1\"").arg(box_->text()));
}

ByteField::ByteField(QLineEdit* box, Place position, QString description)
    : Step(box->objectName())
    , box_(box)
    , position_(position)
    , description_(std::move(description))
{
}

void ByteField::read(StateReader& reader)
{
    // A position past the end of the file shows nothing: there is no byte there.
    const auto value = reader.at(position_);
    if (!reader.failed())
        box_->setText(value ? byteToText(*value) : QString());
}

void ByteField::plan(WritePlan& plan) const
{
    plan.addText(position_, box_->text(), description_);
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
    if (read_)
        read_(reader);
}

}
