#pragma once

#include "frame/Clock.h"
#include "frame/db/DataLink.h"
#include "services/LumoraPosThread.h"

#include <QString>

enum class TMailAction
{
    maNone,
    maSendMail,
    maReadMail
};

// Sends the outbox or fetches the mail of every active account on a worker of its own, then ends. Its
// errors are lines of ErrorList; it shows nothing.
class TMailThread final : public TLumoraPosThread
{
public:
    explicit TMailThread(TThreadList& AThreadList, const Clock& clock = SystemClock::instance());

    void SetPOSConnectionString(const db::DataLink& link) { FLink = link; }
    // Set before Resume.
    TMailAction MailAction = TMailAction::maNone;
    // Where fetched attachments are stored: Attachment/ in the program folder unless set.
    QString AttachmentFolder;

    static QString DefaultAttachmentFolder();

protected:
    void Execute() override;

private:
    db::DataLink FLink;
    const Clock& FClock;
};
