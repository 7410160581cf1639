#pragma once

#include "core/state_file.h"
#include "core/state_layout.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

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

using Writes = std::vector<ByteWrite>;

// `value` at every position from `first` to `last`, in ascending order.
Writes range(int first, int last, int value);
// `value` at each of `positions`, in the order given.
Writes each(std::initializer_list<Place> positions, int value);
// The lists one after the other.
Writes join(std::initializer_list<Writes> lists);
// The same writes `distance` positions further on (a record of the next character).
Writes shifted(const Writes& writes, int distance);

// Writes whose positions are counted from a base that a control chooses at Save
// time (a party slot, say). `all` lists every base the control can choose, for
// checks of the editor's tables.
struct Base {
    std::function<int()> current;
    std::vector<int> all;
};

class HiddenHolder;

// A step's writes as a memory cheat, an option another program applies to the
// console's memory while the game runs: the constant writes of an option, in
// order, or why the step's writes cannot be given that way. Neither for a step
// that writes nothing.
struct CheatWrites {
    Writes writes;
    QString whyNot; // empty when the writes are a cheat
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
    // The byte a hidden holder carries; stops when it holds nothing.
    void addHeld(Place position, const HiddenHolder& holder, const QString& what);

    void stop(const QString& reason);
    bool stopped() const { return !reason_.isEmpty(); }
    const QString& reason() const { return reason_; }
    const std::vector<PlannedWrite>& writes() const { return writes_; }
    // For each write, what it comes from ("\"Max Money\"", "Lives").
    const std::vector<QString>& origins() const { return origins_; }

private:
    void push(int position, quint8 value, const QString& what);

    StateLayout layout_;
    std::vector<PlannedWrite> writes_;
    std::vector<QString> origins_;
    QString reason_;
};

// Reads of the read routine, in the layout chosen at Load, from the file as the
// Load read it.
class StateReader {
public:
    // The byte a position of the layout's table stands for; nothing where there is
    // none (past the end of the file, or memory the state does not hold).
    using Source = std::function<std::optional<quint8>(int position)>;

    StateReader(Source source, StateLayout layout) : source_(std::move(source)), layout_(layout) {}

    StateLayout layout() const { return layout_; }
    std::optional<quint8> at(Place position) const { return source_(position.in(layout_)); }

private:
    Source source_;
    StateLayout layout_;
};

// One step of an editor's read and write routines, bound to a control. The key is
// the control's name; editors use it to state a write order.
class Step {
public:
    explicit Step(QString key) : key_(std::move(key)) {}
    virtual ~Step() = default;

    const QString& key() const { return key_; }
    // The read/write routine the step belongs to in a window with several (see
    // EditorWindow::routines), numbered from 1; 0 for every routine.
    int routine() const { return routine_; }
    void setRoutine(int routine) { routine_ = routine; }

    virtual void read(StateReader&) {}
    virtual void plan(WritePlan& plan) const = 0;
    // Every constant write the step may make, for checks of the editor's tables;
    // a write whose value comes from a box has the value -1.
    virtual std::vector<ByteWrite> declaredWrites() const = 0;
    // The step as a memory cheat. By default it cannot be one: what it writes
    // depends on what the file or other controls hold at Save.
    virtual CheatWrites asCheat() const;

private:
    QString key_;
    int routine_ = 0;
};

// A byte carried from Load to Save in no control the user sees: the read routine
// fills it from a position of the file, and tick boxes write it elsewhere at Save
// (HeldWrite). It holds nothing until a Load in this window has read it (nor when
// its position lies past the end of the file), and a Save that needs it then stops,
// so a window opened afresh never writes a value it did not read.
class HiddenHolder final : public Step {
public:
    // `key` names it in the write order.
    HiddenHolder(QString key, Place from);
    void read(StateReader& reader) override;
    // It writes nothing itself.
    void plan(WritePlan&) const override {}
    std::vector<ByteWrite> declaredWrites() const override { return {}; }
    CheatWrites asCheat() const override { return {}; }

    const std::optional<quint8>& value() const { return value_; }

private:
    Place from_;
    std::optional<quint8> value_;
};

// A write of the byte a hidden holder carries.
struct HeldWrite {
    Place position;
    const HiddenHolder* holder;
};

// A tick box with its ordered writes, performed at Save when it is ticked; an
// unticked box writes nothing.
// With a Base, the positions of the writes are counted from the base the control
// shows at Save time.
class CheatOption final : public Step {
public:
    CheatOption(QCheckBox* box, Writes writes, std::optional<Base> base = std::nullopt);
    // The constant writes, then the bytes the holders carry, in the order given.
    CheatOption(QCheckBox* box, Writes writes, std::vector<HeldWrite> held);
    void plan(WritePlan& plan) const override;
    std::vector<ByteWrite> declaredWrites() const override;
    CheatWrites asCheat() const override;

private:
    QPointer<QCheckBox> box_;
    Writes writes_;
    std::optional<Base> base_;
    std::vector<HeldWrite> held_;
};

// A text box bound to one position: Load shows the byte as decimal text, Save
// converts the text back and writes it.
struct FieldOptions {
    // The most characters the user can type (0: no limit). A value read from the
    // file is always shown whole, so a Save of an untouched box writes back the
    // byte that was read.
    int maxLength = 0;
    // The file holds the shown number plus this (a box that counts lives from 0
    // where the game stores them from 1, say).
    int offset = 0;
};

class ByteField final : public Step {
public:
    // `description` names the box in messages ("Lives").
    ByteField(QLineEdit* box, Place position, QString description, FieldOptions options = {});
    void read(StateReader& reader) override;
    void plan(WritePlan& plan) const override;
    std::vector<ByteWrite> declaredWrites() const override { return {{position_, -1}}; }
    CheatWrites asCheat() const override;

private:
    QPointer<QLineEdit> box_;
    Place position_;
    QString description_;
    int offset_;
};

// An entry of a list of names and the code the game stores for it. The code is
// found by the entry's text, whatever its place in the list.
struct ListItem {
    QString text;
    int code;
};

// What a list writes for a code.
using CodeWrites = std::function<Writes(int code)>;
// The code written at one position.
CodeWrites codeAt(Place position);

// A list box or drop-down list of names, each mapped to a code by a table. What
// counts as the choice:
//  - Clicked: the entry the user last picked; nothing until an entry is picked,
//    and forgotten by forget() (an "Enable" box) or setItems();
//  - ShownText: the text the drop-down shows at Save time, when it is exactly
//    the text of an entry.
// At Save the chosen code's writes are performed; with no choice, nothing.
class ListChoice final : public Step {
public:
    enum class Mode { Clicked, ShownText };

    ListChoice(QListWidget* list, std::vector<ListItem> items, CodeWrites writes);
    ListChoice(QComboBox* combo, std::vector<ListItem> items, CodeWrites writes, Mode mode);

    QWidget* widget() const { return widget_; }
    std::optional<int> code() const;
    void forget();
    // Shows other entries (a list that depends on another choice); forgets the choice.
    void setItems(std::vector<ListItem> items);

    void plan(WritePlan& plan) const override;
    std::vector<ByteWrite> declaredWrites() const override;
    CheatWrites asCheat() const override;

private:
    void pick(const QString& text);
    std::optional<int> codeOf(const QString& text) const;
    void fill();

    QPointer<QWidget> widget_;
    QListWidget* list_ = nullptr;
    QComboBox* combo_ = nullptr;
    std::vector<ListItem> items_;
    CodeWrites writes_;
    Mode mode_;
    std::optional<int> picked_;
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
