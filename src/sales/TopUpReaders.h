#pragma once

#include <QString>

struct SaleSettings;

// The card readers the top-ups of a receipt are loaded through. A top-up line is refused while its reader
// is not bound, so nothing is sold that is never loaded onto a card.
struct TopUpReaders
{
    bool MifareReaderActive = false;
    bool PurseReaderActive = false;

    // Raises with the refusal when the product is a top-up whose reader is not bound.
    void CheckCanSell(const QString& Va_Id, const SaleSettings& sale) const;
};
