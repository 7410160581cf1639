#pragma once

#include "formats/state.h"
#include "core/memory.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace varnolith {

// A state file's contents as a Load or a Save read them, what they were
// recognised as, and where an editor's positions lie in them: in the file itself
// for the old emulators' files the editors' tables were written for, and through
// the console's memory map for the states of today's emulators.
class StateImage {
public:
    explicit StateImage(QByteArray file);

    const QByteArray& file() const { return file_; }
    const Recognition& recognition() const { return recognition_; }
    bool isToday() const { return recognition_.kind == Recognition::Kind::Today; }
    bool isRefused() const { return recognition_.kind == Recognition::Kind::Refused; }

    // What the file was recognised as, for the user ("snes9x state in a RetroArch
    // file, compressed", "ZSNES state"); for a file of no known kind, the emulator
    // whose positions apply ("not recognised: read as a ZSNES state").
    QString description(ClassicFormat editorFormat) const;

    // Why this file cannot be read or written by an editor whose positions are of
    // `editorFormat`: a state of another console, or one refused outright. Empty
    // when it can.
    QString unusable(ClassicFormat editorFormat) const;

    // Where a position of a table of `format` lies: an index into bytes() of the
    // data, or why it cannot be written there (never guessed). In an old
    // emulator's file a position past the end lies past the end of bytes().
    // `offMap` marks a position its table has off the console's memory map.
    struct Place {
        qsizetype index = -1;
        QString whyNot;
    };
    Place place(int position, ClassicFormat format, bool offMap = false) const;

    // The bytes positions are placed in: the file, or the emulator's data inside
    // its layers.
    const QByteArray& bytes() const;
    // The byte at a position; nothing where it cannot be placed or lies past the end.
    std::optional<quint8> at(int position, ClassicFormat format, bool offMap = false) const;

    // The file with `data` (bytes() changed) in place of the bytes read: for today's
    // states the same layers made around it, then read again and checked to give
    // exactly `data` in the same layers and format. Nothing, with `error`, when it
    // cannot be made or does not read back. With `readBack`, a state of today's
    // emulators read back is kept there: the new file as a Load recognises it.
    std::optional<QByteArray> fileWith(const QByteArray& data, QString* error,
                                       std::shared_ptr<const StateImage>* readBack = nullptr) const;

private:
    StateImage(QByteArray file, Recognition recognition);

    QByteArray file_;
    Recognition recognition_;
};

}
