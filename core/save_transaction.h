#pragma once

#include "core/state_image.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace varnolith {

// A question a Save asks before it writes, with No as the default answer, and
// the numbers behind it, shown apart for the player to open.
struct SaveQuestion {
    QString text;
    QString details;
};

// What a change makes of a state file as a Save reads it: the emulator's data
// with the change made, or why it cannot be made.
struct StateEdit {
    std::optional<QByteArray> data; // StateImage::bytes() changed
    QString refusal;                // a paragraph for the user; nothing is written
    // Asked before anything is written, each with No as the default answer; a No
    // to any writes nothing.
    std::vector<SaveQuestion> questions;

    static StateEdit refuse(const QString& why) { return {std::nullopt, why, {}}; }
    static StateEdit changedTo(QByteArray data) { return {std::move(data), {}, {}}; }
    // The image's data with `writes` (indexes into bytes() and their values) made
    // in order. Writes past the end of an old emulator's file lengthen it with
    // zeros, after a question (such a file is most likely not of that game).
    static StateEdit placing(const StateImage& image, const std::vector<std::pair<qsizetype, quint8>>& writes,
                             const QString& path);
};

// One Save of a state file, from reading it to the file on disk, for every editor,
// Restore and any command that changes a state. It reads the file once and
// recognises it once, makes the change, asks what must be asked through the
// prompter, keeps a backup, and replaces the file whole (or, as the player's
// choice, changes it where it is); it knows no window.
struct SaveTransaction {
    QString path;
    // The file as the caller last read or wrote it (a Load): a file that holds
    // other bytes now was written by another program since, and the Save asks
    // before writing over its changes. Nothing: no such question.
    std::optional<QByteArray> loaded;
    // What the Load recognised `loaded` as (its file() the very same bytes, shared
    // with `loaded`), where the caller keeps it: a Save that finds the file as it
    // was loaded uses it rather than recognising the same bytes again.
    std::shared_ptr<const StateImage> loadedImage;
    // The change: from the file as recognised to the new emulator data...
    std::function<StateEdit(const StateImage& image)> edit;
    // ...or, for a Restore, the whole new file (the file is not recognised; what
    // it holds is kept as a backup first, whatever this run backed up).
    std::optional<QByteArray> restoring;
    // The window questions belong to (nothing for none).
    QWidget* parent = nullptr;
    // Without a window to answer them (command lines), every question is
    // answered No, and the outcome is a refusal that says what was asked.
    bool interactive = true;
    // Runs once the new contents are in place and on disk, before the file is
    // closed (a confirmation that holds the file until it is dismissed).
    std::function<void()> whileOpen;

    struct Outcome {
        enum class Kind {
            Written,   // the change is in the file, on disk
            Unchanged, // the file already held it: nothing was written, no backup made
            Refused,   // nothing was written (`message` says why)
            Cancelled, // the player answered No: nothing was written, nothing to tell
            Damaged,   // the file was changed and could not be put back (`message`)
        };
        Kind kind = Kind::Refused;
        QString message; // for the player, whole, when refused or damaged
        QString backup;  // the backup this Save made, if any
        bool inPlace = false;
        // The file as it now is (written or unchanged), for the next Save's
        // comparison, and what it is recognised as where this Save has recognised
        // it (loadedImage of the next Save); the file as read and recognised, and
        // the new data (edits).
        QByteArray bytes;
        std::shared_ptr<const StateImage> now;
        std::shared_ptr<const StateImage> image;
        QByteArray data;
    };

    Outcome run() const;
};

}
