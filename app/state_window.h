#pragma once

#include "app/state_actions.h"
#include "core/child_window.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace varnolith {

// The window of a state file itself, whatever game it holds: what the file is,
// its battery save out and in, its memory copied into another state of the same
// game, cheat codes applied to it once, and a comparison with another state to
// find where a value lies. Every write goes through the Save transaction (a
// backup, the questions, the refusals with their reasons).
class StateWindow final : public ChildWindow {
    Q_OBJECT
public:
    StateWindow();

    // Reads the state file at `path` and shows it. A file that cannot be read is
    // said in a message, and the window keeps what it showed.
    bool openFile(const QString& path);
    const QString& path() const { return path_; }

private:
    QWidget* makeBatteryPage();
    QWidget* makeProgressPage();
    QWidget* makeCheatsPage();
    QWidget* makeComparePage();

    void chooseFile();
    void showState();
    // The state file as it is now; nothing, after a message, when it cannot be read.
    std::optional<StateImage> currentImage();
    // Shows what a change did, or tells why it was not made; where it changed
    // this window's file, the window shows the file as it now is.
    void report(const ChangeSaved& saved, const QString& path);
    void say(const QStringList& lines);
    void warn(const QString& text);

    void exportSram();
    void importSram();
    void copyInto();
    void readCodes();
    void openCheatFile();
    void showCheats();
    void applyCheats();
    void saveCheatFile();
    void chooseOther();
    void compare();
    void writeFound();
    void addFoundAsCheat();
    std::optional<ComparedByte> selectedFound() const;

    QString path_;
    std::optional<QByteArray> loaded_;
    std::unique_ptr<StateImage> image_;
    QString otherPath_;
    std::vector<OfferedCheat> cheats_;
    Comparison comparison_;
    Console comparedConsole_ = Console::SuperNintendo;

    QLabel* fileName_;
    QWidget* facts_;
    QWidget* factsForm_ = nullptr;
    QTabWidget* tabs_;
    QLabel* result_;
    QLabel* batteryNote_;
    QLabel* sizeLabel_;
    QComboBox* sramSize_;
    QPushButton* exportSram_;
    QPushButton* importSram_;
    QPlainTextEdit* codes_;
    QTreeWidget* cheatList_;
    QLabel* otherState_;
    QComboBox* filter_;
    QSpinBox* was_;
    QSpinBox* now_;
    QTreeWidget* found_;
    QLabel* foundCount_;
    QSpinBox* newValue_;
};

}
