// The program Kalvenn: the oscilloscope's companion on the desktop.
#include "app/CWaveApp.h"
#include "platform/qt/CQtDialogService.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CQtDialogService dialogs;
    CWaveApp app(dialogs);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    QApplication::exec();
    return app.ExitInstance();
}
