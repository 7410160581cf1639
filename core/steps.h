#pragma once

#include "core/state_file.h"
#include "core/state_layout.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace varnolith {

// A position in each of an editor's state layouts. Editors with one layout give a
// plain number; editors of two emulators give both with ab(a, b).
class Place {
public:
    constexpr Place(int position) : a_(position), b_(position) {}
    constexpr int in(StateLayout layout) const { return layout == StateLayout::A ? a_ : b_; }
    friend constexpr Place ab(int a, int b);
    friend constexpr bool operator==(Place, Place) = default;

private:
    constexpr Place(int a, int b, int) : a_(a), b_(b) {}
    int a_;
    int b_;
};

constexpr Place ab(int a, int b) { return Place(a, b, 0); }

// One byte an editor writes: where, and which value. Values are checked to be
// bytes when a save is planned.
struct ByteWrite {
    Place position;
    int value;
};

// The complete, ordered list of writes of one Save, built before the file is
// touched. Converting a text or checking a value can stop it; a stopped plan
// writes nothing.
class WritePlan {
public:
    explicit WritePlan(StateLayout layout) : layout_(layout) {}

    StateLayout layout() const { return layout_; }

    // `what` names the option or box the value comes from, for the message when the
    // value is not a byte.
    void add(Place position, int value, const QString& what);
    void add(const std::vector<ByteWrite>& writes, const QString& what);
    // The text of a box as a byte (see textToByte), `offset` added before rounding.
    void addText(Place position, const QString& text, const QString& what, int offset = 0);

    void stop(const QString& reason);
    bool stopped() const { return !reason_.isEmpty(); }
    const QString& reason() const { return reason_; }
    const std::vector<PlannedWrite>& writes() const { return writes_; }

private:
    StateLayout layout_;
    std::vector<PlannedWrite> writes_;
    QString reason_;
};

// Reads of the read routine, in the layout chosen at Load.
class StateReader {
public:
    StateReader(StateFile& file, StateLayout layout) : file_(file), layout_(layout) {}

    StateLayout layout() const { return layout_; }
    // The byte at a position; nothing past the end of the file or when the read
    // failed (then failed() is true).
    std::optional<quint8> at(Place position);
    bool failed() const { return !file_.error().isEmpty(); }
    QString error() const { return file_.error(); }

private:
    StateFile& file_;
    StateLayout layout_;
};

// One step of an editor's read and write routines, bound to a control. The key is
// the control's name; editors use it to state a write order.
class Step {
public:
    explicit Step(QString key) : key_(std::move(key)) {}
    virtual ~Step() = default;

    const QString& key() const { return key_; }

    virtual void read(StateReader&) {}
    virtual void plan(WritePlan& plan) const = 0;
    // Every constant write the step may make, for checks of the editor's tables;
    // a write whose value comes from a box has the value -1.
    virtual std::vector<ByteWrite> declaredWrites() const = 0;

private:
    QString key_;
};

// A tick box with its ordered writes, performed at Save when it is ticked; an
// unticked box writes nothing.
class CheatOption final : public Step {
public:
    CheatOption(QCheckBox* box, std::vector<ByteWrite> writes);
    void plan(WritePlan& plan) const override;
    std::vector<ByteWrite> declaredWrites() const override { return writes_; }

private:
    QPointer<QCheckBox> box_;
    std::vector<ByteWrite> writes_;
};

// A text box bound to one position: Load shows the byte as decimal text, Save
// converts the text back and writes it.
class ByteField final : public Step {
public:
    // `description` names the box in messages ("Lives").
    ByteField(QLineEdit* box, Place position, QString description);
    void read(StateReader& reader) override;
    void plan(WritePlan& plan) const override;
    std::vector<ByteWrite> declaredWrites() const override { return {{position_, -1}}; }

private:
    QPointer<QLineEdit> box_;
    Place position_;
    QString description_;
};

// A step of an editor's own making, for a game's quirk.
class CustomStep final : public Step {
public:
    using Planner = std::function<void(WritePlan&)>;
    using Reader = std::function<void(StateReader&)>;

    CustomStep(QString key, Planner plan, Reader read = {}, std::vector<ByteWrite> declared = {});
    void read(StateReader& reader) override;
    void plan(WritePlan& plan) const override { plan_(plan); }
    std::vector<ByteWrite> declaredWrites() const override { return declared_; }

private:
    Planner plan_;
    Reader read_;
    std::vector<ByteWrite> declared_;
};

}
