/*
 * Holds the steps of the till's start and end as separate methods that share the single-instance
 * lock, the main window, the data module and the flags for termination and restart. The steps for
 * logging, the ini files and the language work without the main window. CreateMainWindow must run
 * before the methods that use frmMain_, among them CreateDataModule, DoAfterShow and
 * RunMessageLoop; AddLogProperties needs the data module as well. A termination request leaves a
 * flag behind, which keeps RunMessageLoop from showing the window or raises its exit code.
 */
#include "frame/mainwindow/LumoraProgram.h"

#include "frame/config/Configuration.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/config/VerInfoRes.h"
#include "frame/data/BinaryObjects.h"
#include "frame/data/MainDataModule.h"
#include "frame/data/ShopDataLink.h"
#include "frame/db/Connection.h"
#include "frame/db/DatabaseServer.h"
#include "frame/db/ServerCheck.h"
#include "frame/Environment.h"
#include "frame/Exception.h"
#include "frame/log/LoggingSetup.h"
#include "frame/mainwindow/LanguageModuleCheck.h"
#include "frame/mainwindow/LumoraApplication.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/StopSignal.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/WidgetPrompter.h"

#include <QDir>
#include <QFile>
#include <QScreen>

namespace {

// An unreadable version gives an empty string, so that logging can still be set up.
QString programFileVersion()
{
    try {
        return TVerInfoRes(QCoreApplication::applicationFilePath()).FileVersion();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

LumoraProgram::LumoraProgram(LumoraApplication& application, PartsFactory makeParts)
    : application_(application)
    , makeParts_(std::move(makeParts))
    , lock_(LockFileName())
{
    started_.start();
    // A running till holds its lock for days: only a lock whose process is gone counts as stale.
    lock_.setStaleLockTime(0);
    stopSignal_ = std::make_unique<StopSignal>([this] {
        // A visible window is closed in the ordinary way, and terminationRequested_ stays unset,
        // so the exit code is the event loop's own.
        if (frmMain_ && frmMain_->isVisible()) {
            frmMain_->close();
            return;
        }
        // Before the main window shows, the stop also ends a message that waits for an answer.
        terminationRequested_ = true;
        QCoreApplication::exit(1);
    });
}

LumoraProgram::~LumoraProgram()
{
    // The main window goes first; the data module, with the connection the journal wrote on, after it.
    frmMain_.reset();
    dmMainForm_.reset();
}

QString LumoraProgram::LockFileName()
{
    return ProgramFolder::filePath(QStringLiteral("LumoraPos.lock"));
}

void LumoraProgram::requestTermination()
{
    // The flag outlasts the request itself: one made before the message loop starts is still seen
    // by RunMessageLoop.
    terminationRequested_ = true;
    RequestApplicationTermination();
}

void LumoraProgram::ConfigureLogging()
{
    const QString iniFile = ProgramFolder::filePath(QStringLiteral("LumoraPOS.ini"));
    IniReader readIni;
    if (QFile::exists(iniFile)) {
        // The reader shares ownership of the ini file object, which therefore lives on after this
        // method for as long as the reader is kept.
        const auto ini = std::make_shared<IniFile>(iniFile);
        readIni = [ini](const QString& section, const QString& key, const QString& defaultValue) {
            return ini->ReadString(section, key, defaultValue);
        };
    }
    ::ConfigureLogging(QStringLiteral("LumoraPOS"), readIni, QStringLiteral("Log\\LumoraPOS.log"), QString(),
                       programFileVersion());
}

bool LumoraProgram::AcquireSingleInstance()
{
    // A timeout of 0 answers at once and does not wait for the other run to end.
    if (lock_.tryLock(0))
        return true;
    // Only a lock that another run holds means a second copy; a folder the till cannot write to is an error.
    if (lock_.error() != QLockFile::LockFailedError)
        throw Exception(
            QStringLiteral("Kan ikke lage filen %1").arg(QDir::toNativeSeparators(LockFileName())));
    return false;
}

void LumoraProgram::ReleaseSingleInstance()
{
    // Does nothing when this run does not hold the lock, so it may be called after a failed start
    // or twice.
    if (lock_.isLocked())
        lock_.unlock();
}

// False comes only from a missing data link file or from the server's own answer, so callers can
// skip their database steps on it. True does not prove that the database can be reached.
bool LumoraProgram::shopDatabaseExists()
{
    const QString dataLinkFile = ShopDataLink::FileIn(ProgramFolder::path());
    if (!QFile::exists(dataLinkFile))
        return false;
    SystemdServiceControl services;
    try {
        return db::makeDatabaseServer(db::DataLink::read(dataLinkFile), services)->databaseExists();
    } catch (const std::exception&) {
        // The server cannot tell; the connection itself will.
        return true;
    }
}

void LumoraProgram::CheckForLumoraPosIniReplace()
{
    if (shopDatabaseExists())
        StartupIniFiles(WidgetPrompter::instance(), [this] {
            requestTermination();
        }).CheckForLumoraPosIniReplace(false);
}

// Returns false only for a missing data link file, after telling the user. A database that does
// not exist yet gives true with no change file applied, and an error of the connection is left to
// the caller.
bool LumoraProgram::CheckDataLinkFileAndChangeIni()
{
    const QString dataLinkFile = ShopDataLink::FileIn(ProgramFolder::path());
    if (!QFile::exists(dataLinkFile)) {
        WidgetPrompter::instance().showMessage(ShopDataLink::MissingFileMessage(dataLinkFile),
                                               TMsgDlgType::mtConfirmation);
        return false;
    }
    const db::DataLink link = db::DataLink::read(dataLinkFile);
    if (!shopDatabaseExists()) {
        Logger().LogInformation(QStringLiteral("The shop database {Database} does not exist yet"),
                                {link.describe()});
        return true;
    }
    db::Connection connection(link);
    BinaryObjects(connection).ApplyLumoraPosChangeIni();
    return true;
}

void LumoraProgram::SaveLumoraPOSiniFromDbToDisk()
{
    if (shopDatabaseExists())
        StartupIniFiles(WidgetPrompter::instance(), [this] {
            requestTermination();
        }).SaveLumoraPOSiniFromDbToDisk();
}

void LumoraProgram::ApplyLanguageAndScrollBars()
{
    const IniFile ini(TConfiguration::DefaultFileName());
    Functions::ApplyProgramLanguage(
        ini.ReadString(QStringLiteral("General"), QStringLiteral("Language"), QString()));
    // The current width is the default, so an ini file without iScrollWidth keeps the width as it
    // is.
    Functions::ApplyScrollBarWidth(ini.ReadInteger(QStringLiteral("OS"), QStringLiteral("iScrollWidth"),
                                                   Functions::CurrentScrollBarWidth()));
}

void LumoraProgram::CreateMainWindow(const QStringList& arguments)
{
    MainWindowParts parts = makeParts_ ? makeParts_() : MainWindowParts();
    // Both callbacks are set after the factory has run and replace what it may have put there. A
    // restart is only noted here; RunMessageLoop reads the flag when it works out the exit code.
    parts.terminate = [this] { requestTermination(); };
    parts.restartProgram = [this] { restartRequested_ = true; };
    frmMain_ = std::make_unique<TfrmMain>(std::move(parts));
    frmMain_->SetStartOptions(StartOptions::Parse(arguments));
    // The handler reaches through frmMain_, so it is installed only once the window exists.
    application_.SetErrorHandler(
        [this](const std::exception& error, QObject*) { frmMain_->ApplicationEvents1Exception(error); });
}

bool LumoraProgram::SkipSQLServerRunningTest()
{
    return frmMain_->Configuration().ReadBool(QStringLiteral("Database"),
                                              QStringLiteral("SkipSQLServerRunningTest"), false);
}

bool LumoraProgram::SkipAvailableSpaceTest()
{
    return frmMain_->Configuration().ReadBool(QStringLiteral("Database"),
                                              QStringLiteral("SkipAvailableSpaceTest"), false);
}

void LumoraProgram::CheckSQLServer(bool skipAvailableSpaceTest)
{
    SystemdServiceControl services;
    db::ServerCheck(WidgetPrompter::instance(), services).CheckSQLServer(skipAvailableSpaceTest);
}

void LumoraProgram::CreateDataModule()
{
    // The data module is built on the window's configuration and log. The window gets only a plain
    // pointer back while ownership stays here, which is why the destructor drops the window first.
    dmMainForm_ =
        std::make_unique<TdmMainForm>(frmMain_->Configuration(), WidgetPrompter::instance(), frmMain_->Log(),
                                      ProgramFolder::path(), [this] { requestTermination(); });
    dmMainForm_->setApiFacadeFactory(apiFacadeFactory_);
    frmMain_->SetDataModule(dmMainForm_.get());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window is placed by its own size.
    frmMain_->PlaceWindow(screen ? screen->size() : frmMain_->size());
}

void LumoraProgram::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void LumoraProgram::DoAfterShow()
{
    frmMain_->DoAfterShow();
}

void LumoraProgram::AddLogProperties()
{
    // Declared outside the try so that the properties are written even after a failed read: if
    // only the till number fails, the department is still logged and the till stays empty.
    QString department;
    QString till;
    try {
        TMyQuery& settingsRow = dmMainForm_->aqryInnstillinger();
        department = settingsRow.FieldByName(QStringLiteral("IN_AVDNR")).toString().trimmed();
        till = settingsRow.FieldByName(QStringLiteral("IN_KASSENR")).toString().trimmed();
    } catch (const std::exception&) {
        // A start that failed before the settings were read still logs its end.
    }
    Logger()
        .WithProperty(QStringLiteral("Department id"), department)
        .WithProperty(QStringLiteral("Cash register no"), till)
        .WithProperty(QStringLiteral("Version"), frmMain_->ProgramVersionOnly());
}

void LumoraProgram::CheckLanguageResourceModule()
{
    Registry registry;
    LanguageModuleCheck(ProgramFolder::path(), QCoreApplication::applicationFilePath(), registry,
                        WidgetPrompter::instance())
        .CheckLanguageResourceModule();
}

int LumoraProgram::RunMessageLoop()
{
    // A termination asked for during the earlier steps ends the run here, before the window is
    // ever shown.
    if (terminationRequested_)
        return 1;
    // The window is the context object of this connection, so the lambda is no longer called once
    // the window is destroyed.
    QObject::connect(&application_, &QGuiApplication::applicationStateChanged, frmMain_.get(),
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             frmMain_->ApplicationEvents1Activate();
                     });
    // Queued, so quit runs only after the code that emitted Closed has returned to the event loop.
    QObject::connect(frmMain_.get(), &TfrmMain::Closed, &application_, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    frmMain_->show();
    Logger().LogInformation(QStringLiteral("Main window shown after {StartMilliseconds} ms"),
                            {started_.elapsed()});
    const int exitCode = application_.exec();
    // After a termination request an exit code of 0 becomes 1 and a 3 stays 3; when a restart was
    // asked for too, the 0 is kept.
    return terminationRequested_ && !restartRequested_ ? std::max(exitCode, 1) : exitCode;
}
