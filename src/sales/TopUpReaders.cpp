/*
 * Stops either top-up product by exception while its reader is inactive; other products pass,
 * since each check needs both the inactive reader and a matching product number.
 */
#include "sales/TopUpReaders.h"

#include "frame/actionhandlers/Unavailable.h"
#include "frame/Exception.h"
#include "sales/ReceiptValues.h"
#include "sales/SaleSettings.h"

void TopUpReaders::CheckCanSell(const QString& Va_Id, const SaleSettings& sale) const
{
    if (!MifareReaderActive && receipt::sameProduct(Va_Id, sale.IN_MIFARE_VA_ID))
        throw Exception(QStringLiteral("Ingen kortlesere er aktive. Du kan ikke benytte Mifare"));
    if (!PurseReaderActive && receipt::sameProduct(Va_Id, sale.IN_SMARTKORT_VA_ID))
        throw Exception(UnavailableFunctionText());
}
