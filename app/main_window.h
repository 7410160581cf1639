#pragma once

#include <QMainWindow>

class QMenu;

namespace varnolith {

class Navigator;
struct CatalogueMenu;

// The program's first window and its hub: a banner and the catalogue menu. It
// holds no file of its own; its Exit and close box end the program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();

    Navigator& navigator() { return *navigator_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addCatalogueMenu(QMenu* parent, const CatalogueMenu& menu);
    QAction* addEntry(QMenu* menu, const QString& key, const QString& label);

    Navigator* navigator_;
};

}
