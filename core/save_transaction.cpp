#include "core/save_transaction.h"

#include "core/backups.h"
#include "core/prompter.h"
#include "core/state_file.h"

#include <QDir>
#include <QObject>
#include <algorithm>

namespace varnolith {

StateEdit StateEdit::placing(const StateImage& image, const std::vector<std::pair<qsizetype, quint8>>& writes,
                             const QString& path)
{
    StateEdit edit;
    QByteArray data = image.bytes();
    qsizetype furthest = 0;
    for (const auto& [index, value] : writes)
        furthest = std::max(furthest, index + 1);
    if (furthest > data.size()) {
        edit.questions.push_back({QObject::tr("\"%1\" does not look like a state of this game: it is shorter than "
                                              "the positions this Save writes. Saving would lengthen it with zero "
                                              "bytes.\n\nSave anyway?")
                                      .arg(QDir::toNativeSeparators(path)),
                                  QObject::tr("The file is %1 bytes long; this Save writes up to position %2.")
                                      .arg(data.size())
                                      .arg(furthest)});
        data.resize(furthest, '\0');
    }
    for (const auto& [index, value] : writes)
        data[index] = char(value);
    edit.data = std::move(data);
    return edit;
}

namespace {

using Outcome = SaveTransaction::Outcome;
using Kind = Outcome::Kind;

// The words of a Save's messages and of a Restore's.
struct Words {
    QString couldNot;    // "Could not save "%1""
    QString nothingDone; // after a refusal
    QString nothingMade; // after a refusal of a file that is gone
    QString changed;     // the question when another program wrote the file
    QString inPlace;     // the question that ends the one to write in place
};

Words wordsFor(bool restoring)
{
    if (restoring)
        return {QObject::tr("Could not restore \"%1\""), QObject::tr("Nothing was restored; the file is unchanged."),
                QObject::tr("Nothing was restored, and no file was created."),
                QObject::tr("\"%1\" has changed since Varnolith read it: another program (an emulator saving over it, "
                            "say) may have written it.\n\nRestore anyway? What it holds now is kept as a backup "
                            "first."),
                QObject::tr("Restore into the file where it is?")};
    return {QObject::tr("Could not save \"%1\""), QObject::tr("Nothing was saved; the file is unchanged."),
            QObject::tr("Nothing was saved, and no file was created."),
            QObject::tr("\"%1\" has changed since it was loaded: another program (an emulator saving over it, say) "
                        "may have written it.\n\nSave anyway? The editor's values are then written into the file as "
                        "it is now, which is kept as a backup first."),
            QObject::tr("Save into the file where it is?")};
}

// One run of a transaction: what it has found and made so far.
class Run {
public:
    explicit Run(const SaveTransaction& t)
        : t_(t)
        , words_(wordsFor(t.restoring.has_value()))
        , shown_(QDir::toNativeSeparators(t.path))
    {
    }

    Outcome go();

private:
    Outcome refused(const QString& text)
    {
        out_.kind = Kind::Refused;
        out_.message = text;
        return out_;
    }
    // "Could not save "x":\nwhy\n\nNothing was saved; the file is unchanged."
    Outcome couldNot(const QString& why)
    {
        return refused(words_.couldNot.arg(shown_) + QStringLiteral(":\n") + why + QStringLiteral("\n\n")
                       + words_.nothingDone);
    }
    // A question; false for No, the outcome then set.
    bool ask(const QString& text, const QString& details = {})
    {
        if (!t_.interactive) {
            refused(text + (details.isEmpty() ? QString() : QStringLiteral("\n\n") + details) + QStringLiteral("\n\n")
                    + QObject::tr("Answered No: without a window, Varnolith asks nothing and takes No for an answer.")
                    + QStringLiteral("\n\n") + words_.nothingDone);
            return false;
        }
        if (prompter().ask(t_.parent, applicationName, text, true, details))
            return true;
        out_.kind = Kind::Cancelled;
        out_.message.clear();
        return false;
    }

    const SaveTransaction& t_;
    const Words words_;
    const QString shown_;
    Outcome out_;
};

Outcome Run::go()
{
    // Only the file that was loaded, as it is now: nothing is created in place of
    // a file that is gone, and nothing waits on a pipe or a device.
    if (const QString problem = notAStateFile(t_.path); !problem.isEmpty())
        return refused(words_.couldNot.arg(shown_) + QStringLiteral(":\n") + problem + QStringLiteral("\n\n")
                       + words_.nothingMade);
    std::optional<QByteArray> expected = t_.loaded;
    // The Load's recognition serves only for the bytes it was made of, shared with `loaded`.
    std::shared_ptr<const StateImage> loadedImage = t_.loadedImage;
    if (loadedImage && (!t_.loaded || loadedImage->file().constData() != t_.loaded->constData()))
        loadedImage.reset();
    for (;;) {
        QString error;
        const std::optional<FileContents> contents = readStateFile(t_.path, &error);
        if (!contents)
            return refused(QObject::tr("Could not read \"%1\":\n%2").arg(shown_, error) + QStringLiteral("\n\n")
                           + words_.nothingDone);
        const QByteArray& before = contents->bytes;
        // Another program (an emulator saving over its slot, say) may have written
        // the file since it was loaded: its changes would be lost to values read
        // before them.
        const bool changed = expected && before != *expected;
        QByteArray after;
        std::vector<SaveQuestion> questions;
        if (t_.restoring) {
            after = *t_.restoring;
        } else {
            // Recognised once: as the Load found it, or now.
            out_.image = loadedImage && !changed ? loadedImage : std::make_shared<const StateImage>(before);
            StateEdit edit = t_.edit(*out_.image);
            if (!edit.data)
                return refused(edit.refusal + QStringLiteral("\n\n") + words_.nothingDone);
            out_.data = std::move(*edit.data);
            questions = std::move(edit.questions);
        }
        if (changed)
            questions.insert(questions.begin(), {words_.changed.arg(shown_), {}});
        for (const SaveQuestion& question : questions)
            if (!ask(question.text, question.details))
                return out_;
        if (t_.restoring ? after == before : out_.data == out_.image->bytes()) {
            // Every byte already holds its value: the file is neither rewritten nor copied.
            out_.kind = Kind::Unchanged;
            out_.now = out_.image;
            out_.bytes = out_.image ? out_.image->file() : before;
            return out_;
        }
        if (!t_.restoring) {
            std::optional<QByteArray> file = out_.image->fileWith(out_.data, &error, &out_.now);
            if (!file)
                return refused(QObject::tr("Could not save \"%1\" (%2): %3.")
                                   .arg(shown_, out_.image->recognition().state->description(), error)
                               + QStringLiteral("\n\n") + words_.nothingDone);
            after = std::move(*file);
        }

        // The player's way back: the file as it was before this run first changed
        // it, before a Restore, and as another program left it.
        if (t_.restoring || changed || !backedUpThisRun(t_.path)) {
            if (const std::optional<QString> backup = keepBackup(t_.path, before, contents->mode, &error))
                out_.backup = *backup;
            else if (t_.restoring)
                return refused(QObject::tr("Could not keep \"%1\" as it is now as a backup:\n%2").arg(shown_, error)
                               + QStringLiteral("\n\n") + words_.nothingDone);
            else if (!ask(QObject::tr("Could not make a backup copy of \"%1\" in its folder:\n%2\n\n"
                                      "Save without a backup?")
                              .arg(shown_, error)))
                return out_;
            markBackedUpThisRun(t_.path);
        }

        Replacement replaced = replaceStateFile(t_.path, before, after, t_.whileOpen);
        if (replaced.outcome == WriteOutcome::OnlyInPlace) {
            const QString cannot = QObject::tr("\"%1\" cannot be replaced by a new copy of it: %2.").arg(shown_, replaced.error);
            if (after.size() < before.size())
                return refused(cannot + QLatin1Char(' ')
                               + QObject::tr("It could only be changed where it is, but what it would hold is "
                                             "shorter than it is now, and a file cannot be written and shortened at "
                                             "one stroke: a crash in between would leave it damaged.")
                               + QStringLiteral("\n\n") + words_.nothingDone);
            if (!ask(cannot + QStringLiteral("\n\n") + words_.inPlace + QLatin1Char(' ')
                     + QObject::tr("A crash or a power cut while it is written could leave it damaged.")))
                return out_;
            replaced = replaceStateFile(t_.path, before, after, t_.whileOpen, true);
        }
        switch (replaced.outcome) {
        case WriteOutcome::ChangedMeanwhile:
            // Read again: the question comes with what the file holds now.
            expected = before;
            loadedImage.reset();
            out_.now.reset();
            continue;
        case WriteOutcome::Written:
            if (!out_.backup.isEmpty())
                pruneBackups(t_.path, out_.backup);
            // The state a Restore brought back may be in no backup once the one it
            // came from is pruned: the next Save keeps one.
            if (t_.restoring)
                forgetBackupOfThisRun(t_.path);
            out_.kind = Kind::Written;
            out_.bytes = out_.now ? out_.now->file() : after;
            out_.inPlace = replaced.inPlace;
            return out_;
        case WriteOutcome::Damaged:
            out_.kind = Kind::Damaged;
            out_.message = words_.couldNot.arg(shown_) + QStringLiteral(":\n") + replaced.error
                + QStringLiteral("\n\n")
                + QObject::tr("The file was being changed in place and could not be put back as it was: it may be "
                              "partly saved.");
            if (!out_.backup.isEmpty())
                out_.message += QLatin1Char(' ') + QObject::tr("A backup of it as it was is in its folder.");
            return out_;
        case WriteOutcome::Untouched:
        case WriteOutcome::OnlyInPlace: break;
        }
        return couldNot(replaced.error);
    }
}

} // namespace

SaveTransaction::Outcome SaveTransaction::run() const
{
    return Run(*this).go();
}

}
