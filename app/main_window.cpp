#include "app/main_window.h"

#include "app/about_window.h"
#include "app/catalogue.h"
#include "app/converters.h"
#include "app/navigator.h"
#include "app/pictures.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <memory>

namespace varnolith {

MainWindow::MainWindow()
    : navigator_(new Navigator(this))
{
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Varnolith (v" VARNOLITH_VERSION ")"));
    setWindowIcon(applicationIcon());

    auto* banner = new QLabel;
    banner->setObjectName("Picture2");
    banner->setPixmap(picture("banner", {400, 97}));
    banner->setFixedSize(400, 97);
    setCentralWidget(banner);

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("file");
    QAction* exit = addEntry(file, "exit", "Exit");
    connect(exit, &QAction::triggered, navigator_, &Navigator::quit);

    QMenu* editors = menuBar()->addMenu(editorCatalogue().label);
    editors->setObjectName(editorCatalogue().key);
    addCatalogueMenu(editors, editorCatalogue());

    QMenu* utilities = menuBar()->addMenu("Utilities");
    utilities->setObjectName("utilities");
    navigator_->add("hex2dec", [] { return new HexToDecWindow; });
    navigator_->add("dec2hex", [] { return new DecToHexWindow; });
    addEntry(utilities, "hex2dec", "Hex2Dec");
    addEntry(utilities, "dec2hex", "Dec2Hex");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("help");
    navigator_->add("about", [] { return new AboutWindow; });
    addEntry(help, "about", "About");

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QAction* MainWindow::addEntry(QMenu* menu, const QString& key, const QString& label)
{
    QAction* action = menu->addAction(label);
    action->setObjectName(key);
    if (navigator_->has(key))
        connect(action, &QAction::triggered, navigator_, [this, key] { navigator_->open(key); });
    return action;
}

void MainWindow::addCatalogueMenu(QMenu* parent, const CatalogueMenu& menu)
{
    for (const CatalogueMenu& sub : menu.menus) {
        QMenu* submenu = parent->addMenu(sub.label);
        submenu->setObjectName(sub.key);
        addCatalogueMenu(submenu, sub);
    }
    for (const CatalogueEntry& entry : menu.entries) {
        if (entry.factory) {
            // The document outlives every window built for it, so the remembered
            // path survives the close box.
            navigator_->add(entry.key, [factory = entry.factory, document = std::make_shared<EditorDocument>()] {
                return factory(*document);
            });
        }
        QAction* action = addEntry(parent, entry.key, entry.label);
        // An entry with a window whose editor is not written yet cannot be chosen;
        // an entry without a window stays in the menu and does nothing.
        action->setEnabled(entry.window.isEmpty() || entry.factory);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    navigator_->quit();
}

}
