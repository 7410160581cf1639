#include "core/state_file.h"

#include <QFileInfo>
#include <QObject>
#include <map>

namespace varnolith {

StateFile::StateFile(const QString& path)
    : file_(path)
{
}

bool StateFile::fail(const QString& what)
{
    error_ = what;
    return false;
}

bool StateFile::open(Access access)
{
    error_.clear();
    const QFileInfo info(file_.fileName());
    if (info.isDir())
        return fail(QObject::tr("It is a folder, not a file."));
    const auto mode = access == Access::Read ? QIODevice::ReadOnly
                                             : QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (!file_.open(mode))
        return fail(file_.errorString());
    return true;
}

void StateFile::close()
{
    file_.close();
}

qint64 StateFile::size() const
{
    return file_.size();
}

std::optional<quint8> StateFile::read(int position)
{
    if (position < 1) {
        fail(QObject::tr("Position %1 lies before the start of the file.").arg(position));
        return std::nullopt;
    }
    if (position > file_.size())
        return std::nullopt;
    char c = 0;
    if (!file_.seek(position - 1) || file_.read(&c, 1) != 1) {
        fail(file_.errorString());
        return std::nullopt;
    }
    return static_cast<quint8>(c);
}

bool StateFile::write(int position, quint8 value)
{
    if (position < 1)
        return fail(QObject::tr("Position %1 lies before the start of the file.").arg(position));
    const char c = static_cast<char>(value);
    if (!file_.seek(position - 1) || file_.write(&c, 1) != 1)
        return fail(file_.errorString());
    return true;
}

bool StateFile::truncate(qint64 size)
{
    return file_.resize(size) || fail(file_.errorString());
}

WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error)
{
    return writeAll(path, writes, error, {});
}

WriteOutcome writeAll(const QString& path, const std::vector<PlannedWrite>& writes, QString* error,
                      const std::function<void()>& beforeClose)
{
    StateFile file(path);
    if (!file.open(StateFile::Access::ReadWrite)) {
        *error = file.error();
        return WriteOutcome::Untouched;
    }
    const qint64 originalSize = file.size();
    std::map<int, quint8> originals; // the bytes as they were, for positions inside the file

    for (const PlannedWrite& w : writes) {
        bool ok = true;
        if (w.position >= 1 && w.position <= originalSize && !originals.contains(w.position)) {
            const auto old = file.read(w.position);
            ok = old.has_value();
            if (ok)
                originals[w.position] = *old;
        }
        if (ok)
            ok = file.write(w.position, w.value);
        if (!ok) {
            *error = file.error();
            bool restored = true;
            for (const auto& [position, value] : originals)
                restored = file.write(position, value) && restored;
            if (file.size() != originalSize)
                restored = file.truncate(originalSize) && restored;
            file.close();
            return restored ? WriteOutcome::Untouched : WriteOutcome::Damaged;
        }
    }
    if (beforeClose)
        beforeClose();
    file.close();
    return WriteOutcome::Written;
}

}
