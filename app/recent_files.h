#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace varnolith {

// A state file a game's Load has read: the game (the catalogue key of its editor
// and its part, as in Game) and the file's absolute path.
struct RecentFile {
    QString key;
    int part = 1;
    QString path;

    friend bool operator==(const RecentFile&, const RecentFile&) = default;
};

// The files Loads have read, newest first, kept in the settings across runs: at
// most `kept`, each (game, file) pair once.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kept = 10;

    using QObject::QObject;

    // Those whose game is still in the catalogue.
    std::vector<RecentFile> list() const;
    void add(RecentFile file);
    void remove(const RecentFile& file);
    void clear();

signals:
    void changed();

private:
    void store(const std::vector<RecentFile>& files);
};

}
