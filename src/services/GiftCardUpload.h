#pragma once

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "services/UploadSettings.h"

class TapiWrapper;
class TLogger;

// The third kind of every upload pass: sends the till's gift cards without a synchronisation stamp to the
// back office, lowest number first, and stamps GA_SYNKTIDSPUNKT only when the reply names the card that
// was sent. The sale clears the stamp when a card is redeemed, so the redemption goes up in a later pass.
class TGiftCardUpload
{
public:
    static constexpr int MaxGiftCards = 50;

    TGiftCardUpload(db::Connection& session, const TapiWrapper& api, TLogger& logger,
                    TUploadSettings settings, const Clock& clock = SystemClock::instance());

    // Raises "PosToLumora: Feil ved lagring av gavekort nr. ..." when a card cannot be built or sent.
    void UploadGiftCards();

private:
    void send(const db::Rows& cards, int row);

    db::Connection& FSession;
    const TapiWrapper& FApi;
    TLogger& FLogger;
    const TUploadSettings FSettings;
    const Clock& FClock;
};
