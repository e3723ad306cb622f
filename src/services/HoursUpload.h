#pragma once

#include "backoffice/model/ShopHoursMessages.h"
#include "frame/db/Connection.h"
#include "frame/Nullable.h"
#include "services/UploadSettings.h"

class IApiFacade;
class TapiWrapper;

// The last kind of every upload pass: sends the staff's closed time stamps to the back office, at most 20 a
// pass, lowest number first, and marks each one by adding 16 to TI_STATUS. Which stamps go depends on the
// shop's time-import mode: in mode 0 the approved ones up to the payroll-ready stamp, in every other mode
// every closed one, and in a mode other than 1 only while the payroll-ready stamp is set. The payroll-ready
// stamp is cleared once a pass has sent all that was left. Each send is recorded in LUMORA_OPERASJON
// ("ShopHours/Create" and the stamp's number) before it leaves; the record claims the stamp until the back
// office's answer is known, and a refused stamp waits, listed, without ending the pass.
class THoursUpload
{
public:
    static constexpr int MaxHours = 20;
    static const QString Operation;

    // timeimporttype: the shop's mode at the back office; empty when the back office does not know the shop.
    THoursUpload(db::Connection& session, const TapiWrapper& api, const IApiFacade& availability,
                 TUploadSettings settings, TNullable<int> timeimporttype);

    // Raises when a request or the database fails; the stamp in hand is then first again next pass.
    void UploadHours();

    bool HoursReady();
    bool HoursExist(int hoursId);
    // True when the back office answered with the stamp.
    bool SendHours(const db::Rows& hours, int row);
    // Adds 16 only while the stamp holds the status that was sent.
    void MarkHoursSent(int hoursId, int sentStatus);
    // Clears the payroll-ready stamp only where it still holds the value the pass began with, so a marking
    // made meanwhile is kept.
    void ClearHoursReadyStamp(const QVariant& readyStamp);

private:
    db::Rows selection();
    QVariant readyStamp();
    IapiShopHoursDto message(const db::Rows& hours, int row) const;
    int departmentId() const;

    db::Connection& FSession;
    const TapiWrapper& FApi;
    const IApiFacade& FAvailability;
    const TUploadSettings FSettings;
    const TNullable<int> FTimeimporttype;
};
