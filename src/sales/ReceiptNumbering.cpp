/*
 * Gives a receipt header its number, either final at once or as a draft replaced later. The
 * barcode is built from Or_Id, so it is filled only when the number is final.
 */
#include "sales/ReceiptNumbering.h"

#include "frame/db/MemTable.h"
#include "sales/ReceiptEAN13.h"
#include "sales/SaleServices.h"

ReceiptNumbering::ReceiptNumbering(IReceiptNumberSeries& series, IReceiptFiscalRules& fiscal,
                                   QString IN_AVDNR, QString IN_KASSENR)
    : series_(series)
    , fiscal_(fiscal)
    , avdNr_(std::move(IN_AVDNR))
    , kasseNr_(std::move(IN_KASSENR))
{}

void ReceiptNumbering::fillEAN13(db::MemTable& memOrdre)
{
    // A barcode already present is kept; an empty one is tried again at the next call.
    if (memOrdre.isNull(QStringLiteral("Or_EAN13")) ||
        memOrdre.asString(QStringLiteral("Or_EAN13")).isEmpty())
        memOrdre.setValue(QStringLiteral("Or_EAN13"),
                          BuildReceiptEAN13(avdNr_, kasseNr_, memOrdre.asInteger(QStringLiteral("Or_Id"))));
}

void ReceiptNumbering::AssignFirstOrderNo(db::MemTable& memOrdre)
{
    const bool separate = fiscal_.SeparateOrderNoSequenceForCancelledReceipts();
    memOrdre.setValue(QStringLiteral("Or_Id"),
                      series_.GetID(separate ? QStringLiteral("OR_ID_DRAFT") : QStringLiteral("OR_ID")));
    memOrdre.setValue(QStringLiteral("Or_FinalOrderNoAssigned"), !separate);
    if (!separate)
        fillEAN13(memOrdre);
}

// Does nothing once the number is final, so a repeated call takes no second number from the
// series.
void ReceiptNumbering::AssignFinalOrderNo(db::MemTable& memOrdre, bool Cancelled)
{
    if (memOrdre.asBoolean(QStringLiteral("Or_FinalOrderNoAssigned")) ||
        !fiscal_.SeparateOrderNoSequenceForCancelledReceipts())
        return;
    memOrdre.edit();
    // Taken before anything changes: a failing series leaves the draft number as it was.
    const qint64 number =
        series_.GetID(Cancelled ? QStringLiteral("OR_ID_CANCELLED") : QStringLiteral("OR_ID"));
    memOrdre.setValue(QStringLiteral("Or_Id"), number);
    // ReceiptLock reads this flag: false, with a final number assigned, makes it ask for the
    // receipt to be stored as cancelled.
    memOrdre.setValue(QStringLiteral("Or_CanCancelOrder"), Cancelled);
    memOrdre.setValue(QStringLiteral("Or_FinalOrderNoAssigned"), true);
    fillEAN13(memOrdre);
}
