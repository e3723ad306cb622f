#pragma once

#include "frame/Clock.h"
#include "frame/db/DataLink.h"
#include "frame/Nullable.h"
#include "services/LumoraPosThread.h"

#include <atomic>
#include <QString>

class IApiFacade;
class TapiWrapper;
class TLogger;
class TWorkerClock;

// The upload to the back office: for the whole run, a pass every CheckSeconds (start to start) that first
// waits until the back office answers and then sends what the till has recorded, oldest first; each row sent
// is stamped in the shop database. Only this thread sets the stamps. It ends when cancelled.
class TPosToLumoraThread final : public TLumoraPosThread
{
public:
    // availability: the back office's Available flag, its check and the till's id there (the facade itself
    // in the program); api: the facade whose clients send the requests. Both outlive the thread.
    TPosToLumoraThread(TThreadList& AThreadList, const TapiWrapper& api, IApiFacade& availability,
                       TLogger& logger, TWorkerClock& clock);

    bool IsLongRunning() const override { return true; }
    void Cancel() override { SetIsCancelled(true); }

    bool IsCancelled() const { return FIsCancelled.load(); }
    void SetIsCancelled(bool cancelled) { FIsCancelled.store(cancelled); }

    // Set before Resume and not changed afterwards.
    db::DataLink POSConnectionString;
    int CheckSeconds = 60;
    QString CashPointId;
    QString DepartmentNumber;
    // How long each back-office request is waited for.
    int RequestWaitMs = 30000;
    // The time the records of what was sent are kept by.
    const Clock* RecordClock = &SystemClock::instance();

    // The shop's time-import mode at the back office, learned once per run; read after the thread has ended.
    TNullable<int> Timeimporttype() const { return FTimeimporttype; }

protected:
    void Execute() override;
    // Also writes the error to the structured log.
    void DoHandleException() override;

private:
    void WaitForApiAvailable();
    // Starts an availability check (when the back office is not available, unless always); false when
    // the check could not be started.
    bool CheckAvailable(bool always);
    void UpdateTimeimporttype();
    void RunPass();
    void WaitForNextPass(qint64 passStartMs);

    const TapiWrapper& FApi;
    IApiFacade& FAvailability;
    TLogger& FLogger;
    TWorkerClock& FClock;
    std::atomic<bool> FIsCancelled{false};
    TNullable<int> FTimeimporttype;
};
