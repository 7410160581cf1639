// Renders a window to a PNG: the main window, or the window a catalogue entry opens.
//   QT_QPA_PLATFORM=offscreen varnolith-screenshot docs/main-window.png
//   QT_QPA_PLATFORM=offscreen varnolith-screenshot /tmp/dk1.png dk1
#include "app/main_window.h"
#include "app/navigator.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3)
        return 2;
    varnolith::MainWindow main;
    main.show();
    QWidget* shown = &main;
    if (argc == 3) {
        const QString key = QString::fromLocal8Bit(argv[2]);
        main.navigator().open(key);
        shown = main.navigator().window(key);
        if (!shown)
            return 3;
    }
    QApplication::processEvents();
    return shown->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
