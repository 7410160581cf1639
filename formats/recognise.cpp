/*
 * Recognises a file by peeling container layers from the outside in and handing the innermost
 * bytes to the emulators' state readers, and turns the result back into a file. recognise keeps
 * the peeled layers on a LayeredState, outermost first, and encode wraps new data through them
 * innermost first, so the order of `layers` matters to both. A layer may name the one core reader
 * allowed to read what it holds, which stops the peeling and narrows the core search. Any reader
 * that sets an error ends the search with a refusal naming the layers peeled so far.
 */
#include "formats/state.h"

#include <QObject>
#include <QStringList>

namespace varnolith {

QString LayeredState::description() const
{
    // The first layer naming a program adds " in a … file" and any compressing layer adds ",
    // compressed", each at most once.
    QString text = core.format;
    for (const auto& layer : layers)
        if (!layer->program().isEmpty()) {
            text += QObject::tr(" in a %1 file").arg(layer->program());
            break;
        }
    for (const auto& layer : layers)
        if (layer->compresses()) {
            text += QObject::tr(", compressed");
            break;
        }
    return text;
}

QString LayeredState::structure() const
{
    // Outermost layer first, the core's format last: "PNG / mGBA state".
    QStringList parts;
    for (const auto& layer : layers)
        parts << layer->name();
    parts << core.format;
    return parts.join(QStringLiteral(" / "));
}

std::optional<QByteArray> LayeredState::encode(const QByteArray& newData, QString* error) const
{
    QByteArray bytes = newData;
    // Innermost layer first, each wrapping the output of the one inside it; the first failure
    // stops with the error that layer set.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        auto wrapped = (*it)->wrap(bytes, error);
        if (!wrapped)
            return std::nullopt;
        bytes = std::move(*wrapped);
    }
    return bytes;
}

namespace {

// The layers peeled so far and the one that refused, outermost first.
QString layerNames(const std::vector<std::unique_ptr<Layer>>& layers, const QString& refusing = {})
{
    QStringList names;
    for (const auto& layer : layers)
        names << layer->name();
    if (!refusing.isEmpty())
        names << refusing;
    return names.join(QStringLiteral(" / "));
}

} // namespace

Recognition recognise(const QByteArray& file)
{
    Recognition result;
    auto state = std::make_shared<LayeredState>();
    QByteArray bytes = file;
    CoreReader only = nullptr;
    // Returns a copy of `result`, so each refusal can be returned straight away.
    const auto refuse = [&](const QString& found, const QString& reason) {
        result.kind = Recognition::Kind::Refused;
        result.found = found;
        result.reason = reason;
        return result;
    };

    // Containers, from the outside in. A layer that names its emulator's reader
    // ends the search for further layers.
    for (bool peeled = true; peeled && !only;) {
        // After each peel the layer readers are tried again from the first, so the registry's
        // order decides at every depth; the loop ends when no reader claims the bytes or one names
        // a core reader.
        peeled = false;
        for (const auto& reader : layerReaders()) {
            QString error;
            std::optional<Peeled> layer = reader.read(bytes, &error);
            // A reader that sets an error has claimed the bytes, so the later readers are not
            // tried.
            if (!error.isEmpty())
                return refuse(layerNames(state->layers, reader.name), error);
            if (!layer)
                continue;
            // Containers of containers without end are no state: a real one has a
            // few layers, and none holds itself (a layer that names its emulator's
            // reader ends the search, whatever it hands on).
            if (!layer->reader && layer->inner == bytes)
                return refuse(layerNames(state->layers, reader.name),
                              QObject::tr("its %1 container holds only itself").arg(reader.name));
            // Checked before pushing: `deepestLayers` layers are accepted, and one more is
            // refused.
            if (int(state->layers.size()) == deepestLayers)
                return refuse(layerNames(state->layers, reader.name),
                              QObject::tr("it is wrapped in more than %1 containers, more than any emulator's "
                                          "state")
                                  .arg(deepestLayers));
            // The inner bytes and the reader are taken from `layer` before its Layer is moved into
            // the list.
            bytes = std::move(layer->inner);
            only = layer->reader;
            state->layers.push_back(std::move(layer->layer));
            peeled = true;
            break;
        }
    }

    for (const auto& reader : coreReaders()) {
        // With a reader named by a layer, only that one is tried, even where another would accept
        // the bytes.
        if (only && reader.read != only)
            continue;
        QString error;
        std::optional<CoreState> core = reader.read(bytes, &error);
        if (!error.isEmpty())
            return refuse(layerNames(state->layers, reader.name), error);
        if (!core)
            continue;
        state->core = std::move(*core);
        // The innermost bytes are what encode later wraps back through the layers.
        state->data = std::move(bytes);
        result.kind = Recognition::Kind::Today;
        result.state = std::move(state);
        return result;
    }

    // Containers with no state inside are refused; a file that no reader claimed at all is passed
    // on with its classic format, judged on the whole file.
    if (!state->layers.empty())
        return refuse(layerNames(state->layers),
                      QObject::tr("what it holds is not a state of an emulator Varnolith knows"));
    result.classic = classicFormatOf(file);
    return result;
}

}
