// The benchmark's measure of start-up: an empty Qt main window, shown, painted,
// then gone (tools/timed_start.h). With the argument "text" it shows one line
// of text, and so loads the fonts as every window with text does.

#include "tools/timed_start.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    if (argc > 1 && QByteArray(argv[1]) == "text")
        window.setCentralWidget(new QLabel(QStringLiteral("A line of text")));
    varnolith::reportWhenShown(&window);
    window.show();
    return app.exec();
}
