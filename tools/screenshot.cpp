// Renders a window to a PNG: the main window, or the window a catalogue entry opens.
//   QT_QPA_PLATFORM=offscreen varnolith-screenshot docs/main-window.png
//   QT_QPA_PLATFORM=offscreen varnolith-screenshot /tmp/dk1.png dk1
#include "app/main_window.h"
#include "app/navigator.h"
#include "core/prompter.h"

#include <QApplication>
#include <QPixmap>

namespace {

// Windows that greet the user with a message at creation would wait for an
// answer; the picture needs none.
class Silent final : public varnolith::Prompter {
public:
    std::optional<QString> chooseFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void tell(QWidget*, const QString&, const QString&, Tone) override {}
    bool ask(QWidget*, const QString&, const QString&, bool) override { return false; }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3)
        return 2;
    Silent silent;
    varnolith::setPrompter(&silent);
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
