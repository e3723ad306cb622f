// LumoraPos, the till program.
#include "frame/mainwindow/Main.h"
#include "app/ProgramBinding.h"
#include "backoffice/client/ApiWaitDialog.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "browser/CefLoader.h"
#include "devices/advert/FrmAdvertDisplay.h"
#include "devices/FrmSigPlus.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "devices/TillHardware.h"
#include "frame/config/IniFile.h"
#include "frame/data/MainDataModule.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/login/backoffice/BackOfficeAuthenticator.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LumoraApplication.h"
#include "frame/mainwindow/LumoraProgram.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/WebEngineBackgroundBrowser.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/WidgetPrompter.h"

#include <QProcess>

// Runs the till program once and returns its exit code. The inner block holds the log, the program
// and its back-office factory, so all of them are destroyed before a requested restart launches
// the next process.
int main(int argc, char* argv[])
{
    // The browser engine shares its drawing contexts with the program's own.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    LumoraApplication application(argc, argv);
    // Before any page: the engine is told where its subprocess lies.
    CefLoader::CreateGlobalCEFApp(QCoreApplication::applicationDirPath());
    // The program folder is the program's own unless a test or the demo gives another.
    ProgramFolder::setPath(qEnvironmentVariable("LUMORA_PROGRAM_FOLDER"));
    // An unset or non-numeric variable counts as 0: "1" switches power control off, while "yes"
    // leaves it on.
    const bool powerControlOff = qEnvironmentVariableIntValue("LUMORA_NO_POWER_CONTROL") != 0;

    int exitCode = 0;
    bool restart = false;
    {
        // Needs the program folder set above, since the path is resolved here and then copied into
        // the binding.
        const QString iniFileName = ProgramFolder::filePath(QStringLiteral("LumoraPOS.ini"));
        // Declared before the program, whose binding uses it by reference, so that it is destroyed
        // after it.
        TextLog deviceLog(ProgramFolder::filePath(QStringLiteral("Log")));
        LumoraProgram program(application, [powerControlOff, iniFileName, &deviceLog] {
            MainWindowParts parts;
            TillHardware& devices = BindProgram(
                parts,
                {iniFileName, WidgetPrompter::instance(), Logger(), SystemClock::instance(), &deviceLog,
                 [iniFileName] {
                     // Made at the first advert display and kept for the rest of the run, so later
                     // displays share the settings object.
                     static const IniFile advertIni(iniFileName);
                     return std::make_unique<TfrmAdvertDisplay>(advertIni, SystemClock::instance());
                 },
                 terminalDriverFactory(QCoreApplication::applicationName(), [] {
                     // Looked up at each question, as the window or its data module may not exist
                     // yet; the answer is then false.
                     const auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
                     return window && window->DataModule() && window->DataModule()->IsVardun();
                 })});
            parts.signaturePad = [&devices, &deviceLog]() -> std::unique_ptr<ISignaturePad> {
                // Decided when a pad is asked for, not when the parts are put together, so the
                // shop database may be connected in between.
                if (!devices.ShopDatabase())
                    return std::make_unique<NoSignaturePad>();
                return std::make_unique<TfrmSigPlus>(*devices.ShopDatabase(), &deviceLog,
                                                     ProgramFolder::path(),
                                                     &DeviceServices::systemPumpEvents);
            };
            parts.backgroundBrowsers = std::make_unique<WebEngineBackgroundBrowserFactory>();
            parts.userAuthenticator = &BackOfficeAuthenticator::ForApi;
            if (powerControlOff)
                parts.power = std::make_unique<DisabledPowerControl>();
            return parts;
        });
        TapiWrapperFactory backOffice;
        program.SetApiFacadeFactory(&backOffice);
        TfrmApiWaitDialog::SetPrompter(&WidgetPrompter::instance());
        // mid(1) drops the program's own path, leaving the arguments proper.
        exitCode =
            ProgramBlock(program, Logger(), WidgetPrompter::instance()).Run(application.arguments().mid(1));
        // Fetched while the program still exists; the launch itself waits for the end of the
        // block.
        restart = program.RestartRequested();
    }
    // The new run starts once this one has let go of the till's lock.
    if (restart)
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    return exitCode;
}
