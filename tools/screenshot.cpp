// Renders the main window to a PNG, for the README:
//   QT_QPA_PLATFORM=offscreen varnolith-screenshot docs/main-window.png
#include "app/main_window.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    varnolith::MainWindow window;
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
