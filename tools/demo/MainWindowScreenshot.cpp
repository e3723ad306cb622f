// lumora_main_window_screenshot <demo folder> <picture.png>: starts the till's main window on a demo folder
// the way the program does, and saves a picture of it once it is shown and connected.
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/EventPause.h"
#include "frame/mainwindow/LumoraApplication.h"
#include "frame/mainwindow/LumoraProgram.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    LumoraApplication application(argc, argv);
    if (application.arguments().size() != 3) {
        std::fprintf(stderr, "usage: lumora_main_window_screenshot <demo folder> <picture.png>\n");
        return 2;
    }
    ProgramFolder::setPath(application.arguments().at(1));
    LumoraProgram program(application, [] {
        MainWindowParts parts;
        parts.power = std::make_unique<DisabledPowerControl>();
        return parts;
    });
    program.ConfigureLogging();
    if (!program.CheckDataLinkFileAndChangeIni())
        return 1;
    program.CreateMainWindow({});
    program.CreateDataModule();
    program.DoAfterShow();
    TfrmMain* window = program.MainWindow();
    window->show();
    window->timMainTimer(); // the clock, as the first tick shows it
    PauseWithEvents(300);
    if (!window->grab().save(application.arguments().at(2))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(application.arguments().at(2)));
        return 1;
    }
    return 0;
}
