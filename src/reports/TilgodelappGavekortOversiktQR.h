#pragma once

#include "reports/PeriodChoice.h"
#include "reports/ReportDocument.h"

namespace db {
class Connection;
}
class PageComposer;

// The overview of the credit notes issued, the gift cards and credit notes redeemed and the gift cards
// sold at this till, each list with its total.
class TTfrmTilgodelappGavekortOversiktQR
{
public:
    explicit TTfrmTilgodelappGavekortOversiktQR(db::Connection& connection)
        : connection_(connection)
    {}

    // The conditions apply to the issuing, redeeming or selling receipt of each list.
    ReportDocument Build(const SqlCondition& selection, const QString& subtitle);

private:
    void issuedCreditNotes(PageComposer& pages, const SqlCondition& selection);
    void redeemed(PageComposer& pages, const SqlCondition& selection, bool giftCards);
    void soldGiftCards(PageComposer& pages, const SqlCondition& selection);

    db::Connection& connection_;
};
