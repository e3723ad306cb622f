/*
 * Takes the program from log set-up to its exit code as a fixed sequence of calls on steps_. Run
 * holds the single-instance lock around runSingleInstance, which does the start proper and ends in
 * the message loop. A std::exception that leaves the steps inside the try block lands in Run,
 * which logs it, tells the user unless it is an EAbort, and returns 1.
 */
#include "frame/mainwindow/ProgramBlock.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"

namespace {

QString blockTextOf(const std::exception& error)
{
    // An Exception gives its own message(); for other types what() is read as UTF-8.
    const auto* known = dynamic_cast<const Exception*>(&error);
    return known ? known->message() : QString::fromUtf8(error.what());
}

bool isSilent(const std::exception& error)
{
    return dynamic_cast<const EAbort*>(&error) != nullptr;
}

} // namespace

int ProgramBlock::Run(const QStringList& arguments)
{
    steps_.ConfigureLogging();
    logger_.LogInformation(QStringLiteral("LumoraPOS starter opp"));
    // Stays 1 when the lock is refused, since that branch does not set it.
    int exitCode = 1;
    try {
        if (steps_.AcquireSingleInstance()) {
            try {
                exitCode = runSingleInstance(arguments);
            } catch (...) {
                // The lock is released before the error travels on, so it is already free while
                // the outer handler shows its message.
                steps_.ReleaseSingleInstance();
                throw;
            }
            steps_.ReleaseSingleInstance();
        } else {
            const QString refusal = QStringLiteral("LumoraPOS programmet kan ikke startes mer enn en gang");
            logger_.LogWarning(refusal);
            prompter_.showMessage(refusal, TMsgDlgType::mtConfirmation);
        }
    } catch (const std::exception& error) {
        logger_.LogError(error, QStringLiteral("Feil i LumoraPOS"));
        if (!isSilent(error))
            prompter_.showMessage(QStringLiteral("En feil oppstod: %1").arg(blockTextOf(error)),
                                  TMsgDlgType::mtConfirmation);
        exitCode = 1;
    }
    logger_.LogInformation(QStringLiteral("LumoraPOS avsluttet"));
    return exitCode;
}

int ProgramBlock::runSingleInstance(const QStringList& arguments)
{
    // A std::exception here or in SaveLumoraPOSiniFromDbToDisk is logged and the start goes on;
    // neither step is a condition for running.
    logAndContinue(&IProgramSteps::CheckForLumoraPosIniReplace,
                   QStringLiteral("CheckForLumoraPosIniReplace"));
    if (!steps_.CheckDataLinkFileAndChangeIni())
        return 1;
    logAndContinue(&IProgramSteps::SaveLumoraPOSiniFromDbToDisk,
                   QStringLiteral("SaveLumoraPOSiniFromDbToDisk"));
    steps_.ApplyLanguageAndScrollBars();
    steps_.CreateMainWindow(arguments);

    if (!steps_.SkipSQLServerRunningTest()) {
        // Handled here and not in Run, so the user sees the bare error text without "En feil
        // oppstod", and the data module is not created after a failed check.
        try {
            steps_.CheckSQLServer(steps_.SkipAvailableSpaceTest());
        } catch (const std::exception& error) {
            logger_.LogError(error, QStringLiteral("CheckSQLServer"));
            if (!isSilent(error))
                prompter_.showMessage(blockTextOf(error), TMsgDlgType::mtConfirmation);
            return 1;
        }
    }

    steps_.CreateDataModule();
    steps_.ProcessEvents();
    steps_.DoAfterShow();
    steps_.AddLogProperties();
    steps_.CheckLanguageResourceModule();
    return steps_.RunMessageLoop();
}

void ProgramBlock::logAndContinue(void (IProgramSteps::*step)(), const QString& context)
{
    try {
        (steps_.*step)();
    } catch (const std::exception& error) {
        logger_.LogError(error, context);
    }
}
