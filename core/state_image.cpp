/*
 * Pairs a state file's bytes with what recognise made of them, and turns an editor's positions,
 * counted from 1, into indexes. In a classic emulator's file the index points straight into the
 * file; in a today's state it goes through the console's memory map and the memory spans the state
 * holds. description and unusable report on the recognition for the user. place feeds at, which
 * reads through bytes(). fileWith encodes changed data, recognises the result as a Load would, and
 * can hand back a StateImage built on that same recognition.
 */
#include "core/state_image.h"

#include "formats/zlib_codec.h"

#include <QObject>

namespace varnolith {

// Recognises the file once here; every later call reads recognition_ rather than looking at the
// file again.
StateImage::StateImage(QByteArray file)
    : file_(std::move(file))
    , recognition_(recognise(file_))
{
}

// Lets fileWith keep the recognition it has already made of the new file instead of making it
// again.
StateImage::StateImage(QByteArray file, Recognition recognition)
    : file_(std::move(file))
    , recognition_(std::move(recognition))
{
}

const QByteArray& StateImage::bytes() const
{
    // In a today's state, positions index the emulator data inside the layers, not the file's own
    // bytes.
    return isToday() ? recognition_.state->data : file_;
}

QString StateImage::description(ClassicFormat editorFormat) const
{
    switch (recognition_.kind) {
    case Recognition::Kind::Today: return recognition_.state->description();
    case Recognition::Kind::Refused:
        return recognition_.found.isEmpty() ? QObject::tr("not a state Varnolith can read")
                                             : QObject::tr("%1, damaged or of a kind Varnolith cannot write back")
                                                   .arg(recognition_.found);
    // Classic leaves the switch for the text below; if no emulator was recognised, the file is
    // read as editorFormat's.
    case Recognition::Kind::Classic: break;
    }
    if (recognition_.classic)
        return QObject::tr("%1 state").arg(emulatorName(*recognition_.classic));
    return QObject::tr("not recognised: read as a %1 state").arg(emulatorName(editorFormat));
}

QString StateImage::unusable(ClassicFormat editorFormat) const
{
    const Console console = consoleOf(editorFormat);
    switch (recognition_.kind) {
    case Recognition::Kind::Refused: return recognition_.reason;
    case Recognition::Kind::Today:
        if (recognition_.state->core.console != console)
            return QObject::tr("it is a %1 state (%2), and this editor is for %3 games")
                .arg(consoleName(recognition_.state->core.console), recognition_.state->description(),
                     consoleName(console));
        return {};
    case Recognition::Kind::Classic:
        // A classic file of no known emulator is taken to be of the editor's console and is never
        // refused here.
        if (recognition_.classic && consoleOf(*recognition_.classic) != console)
            return QObject::tr("it is a %1 state (%2), and this editor is for %3 games")
                .arg(consoleName(consoleOf(*recognition_.classic)), emulatorName(*recognition_.classic),
                     consoleName(console));
        return {};
    }
    return {};
}

StateImage::Place StateImage::place(int position, ClassicFormat format, bool offMap) const
{
    // Positions count from 1, so position 1 becomes index 0 in either kind of file.
    if (position < 1)
        return {-1, QObject::tr("position %1 lies before the start of the file").arg(position)};
    // Not checked against the size: position 500 in a 400-byte file gives index 499, which at()
    // turns into nothing.
    if (!isToday())
        return {qsizetype(position) - 1, {}};

    const MemoryMap& map = memoryMap(format);
    if (map.blocks.empty())
        return {-1, map.whyNone};
    // Checked only once the map has blocks, so a console with no map reports map.whyNone first.
    if (offMap)
        return {-1, QObject::tr("its position does not match this console's memory")};
    const std::optional<Location> location = map.locate(position);
    if (!location)
        return {-1, QObject::tr("position %1 lies outside the console memory that %2 files are known to hold")
                        .arg(position)
                        .arg(emulatorName(format))};
    const CoreState& core = recognition_.state->core;
    const auto span = core.memories.find(location->memory);
    if (span == core.memories.end())
        return {-1, QObject::tr("this %1 holds no %2").arg(core.format, memoryName(location->memory))};
    // The offset must lie inside the memory as this state holds it, which can be smaller than what
    // the map covers.
    if (qsizetype(location->offset) >= span->second.size)
        return {-1, QObject::tr("%1 lies outside the %2 this %3 holds")
                        .arg(addressText(core.console, *location), memoryName(location->memory), core.format)};
    return {span->second.indexOf(location->offset), {}};
}

std::optional<quint8> StateImage::at(int position, ClassicFormat format, bool offMap) const
{
    const Place p = place(position, format, offMap);
    // The end is checked here because place() leaves it unchecked for classic files.
    if (p.index < 0 || p.index >= bytes().size())
        return std::nullopt;
    return quint8(bytes()[p.index]);
}

std::optional<QByteArray> StateImage::fileWith(const QByteArray& data, QString* error,
                                               std::shared_ptr<const StateImage>* readBack) const
{
    // A classic file is its own data, so nothing is encoded or read back.
    if (!isToday())
        return data;
    const LayeredState& state = *recognition_.state;
    // What the layers keep as it was read is known to read back as it did; the
    // rest is unpacked again.
    const zlib::KnownStreams known;
    std::optional<QByteArray> file = state.encode(data, error);
    if (!file)
        return std::nullopt;
    // Read back what would be written, as a Load would, before anything is written.
    Recognition again = recognise(*file);
    // A different kind, layer structure or data refuses the file before anything is written.
    if (again.kind != Recognition::Kind::Today || again.state->structure() != state.structure()
        || again.state->data != data) {
        *error = again.kind == Recognition::Kind::Refused
            ? QObject::tr("the file made for it does not read back (%1)").arg(again.reason)
            : QObject::tr("the file made for it does not read back as the same state");
        return std::nullopt;
    }
    // The memory spans must match as well, or positions placed in the old image would land
    // elsewhere in the new one.
    for (const auto& [memory, span] : state.core.memories) {
        const auto other = again.state->core.memories.find(memory);
        if (other == again.state->core.memories.end() || other->second != span) {
            *error = QObject::tr("the file made for it does not hold the console's memory in the same place");
            return std::nullopt;
        }
    }
    // The new image takes `again` by move, so the new file is not recognised a second time.
    if (readBack)
        readBack->reset(new StateImage(*file, std::move(again)));
    return file;
}

}
