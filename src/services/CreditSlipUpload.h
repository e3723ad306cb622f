#pragma once

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "services/UploadSettings.h"

class TapiWrapper;
class TLogger;

// The fourth kind of every upload pass: sends the till's credit notes without a synchronisation stamp to the
// back office, lowest number first, and stamps TG_SYNKTIDSPUNKT only when the reply names the note that
// was sent. The sale clears the stamp when a note is redeemed, so the redemption goes up in a later pass.
class TCreditSlipUpload
{
public:
    static constexpr int MaxCreditSlips = 50;

    TCreditSlipUpload(db::Connection& session, const TapiWrapper& api, TLogger& logger,
                      TUploadSettings settings, const Clock& clock = SystemClock::instance());

    // Raises "PosToLumora: Feil ved lagring av tilgodelapp nr. ..." when a note cannot be built or sent.
    void UploadCreditSlips();

private:
    void send(const db::Rows& notes, int row);

    db::Connection& FSession;
    const TapiWrapper& FApi;
    TLogger& FLogger;
    const TUploadSettings FSettings;
    const Clock& FClock;
};
