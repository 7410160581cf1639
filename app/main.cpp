#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Varnolith");
    QApplication::setApplicationVersion("9.0");
    QApplication::setDesktopFileName("varnolith");
    // The program ends through the main window alone, also while it is hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    varnolith::MainWindow window;
    window.show();
    return app.exec();
}
