/*
 * Keeps the recent files as an array in the settings. list reads it back, skips entries whose game
 * findGame no longer finds or whose path is empty, and stops at kept. add, remove and clear each
 * build the whole new vector and hand it to store, which rewrites the array and emits changed.
 * Because add erases an equal entry before putting the new one first, the newest comes first and
 * each (game, part, path) appears once.
 */
#include "app/recent_files.h"

#include "app/game_chooser.h"
#include "core/child_window.h"

#include <QFileInfo>
#include <algorithm>

namespace varnolith {

namespace {

const QString group = QStringLiteral("recentFiles");

} // namespace

std::vector<RecentFile> RecentFiles::list() const
{
    std::vector<RecentFile> files;
    auto settings = openSettings();
    const int count = settings->beginReadArray(group);
    // Only entries that are kept count toward kept, so skipped ones do not shorten the list.
    for (int i = 0; i < count && int(files.size()) < kept; ++i) {
        settings->setArrayIndex(i);
        RecentFile file{settings->value("game").toString(), settings->value("part", 1).toInt(),
                        settings->value("path").toString()};
        if (findGame(file.key, file.part) && !file.path.isEmpty())
            files.push_back(std::move(file));
    }
    settings->endArray();
    return files;
}

void RecentFiles::add(RecentFile file)
{
    // An absolute path makes a relative and an absolute spelling of one file compare equal in the
    // erase below.
    file.path = QFileInfo(file.path).absoluteFilePath();
    std::vector<RecentFile> files = list();
    std::erase(files, file);
    files.insert(files.begin(), std::move(file));
    if (int(files.size()) > kept)
        files.resize(kept);
    store(files);
}

void RecentFiles::remove(const RecentFile& file)
{
    std::vector<RecentFile> files = list();
    std::erase(files, file);
    store(files);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const std::vector<RecentFile>& files)
{
    auto settings = openSettings();
    // The old group is removed first, so a shorter list leaves none of a longer one's entries
    // behind.
    settings->remove(group);
    settings->beginWriteArray(group, int(files.size()));
    for (int i = 0; i < int(files.size()); ++i) {
        settings->setArrayIndex(i);
        settings->setValue("game", files[i].key);
        settings->setValue("part", files[i].part);
        settings->setValue("path", files[i].path);
    }
    settings->endArray();
    emit changed();
}

}
