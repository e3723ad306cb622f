#pragma once

#include "customers/CustomerSearchText.h"
#include "services/QueryThread.h"

// The database search of the customer search window, on a connection of its own: the back office's
// procedure KasseKunde when the database has it, else the table kunde. Everything it needs is copied when
// it is made; it reads nothing of the window.
class TKundeSokThread final : public TQueryThread
{
public:
    // backOffice: the link is the back-office database, where blocked customers are left out unless
    // lockedToo.
    TKundeSokThread(TThreadList& list, const db::DataLink& link, bool backOffice, bool lockedToo,
                    const CustomerSearchText::DatabaseCriteria& criteria);

protected:
    void Execute() override;

private:
    const bool backOffice_;
    const bool lockedToo_;
    const CustomerSearchText::DatabaseCriteria criteria_;
};
