/*
 * Derives the state of the sales screen's actions from the receipt's header, its current line, the
 * screen's facts and the settings. It changes nothing, and as it reads the current line the answer
 * holds only until the receipt or the selected line changes.
 */
#include "sales/SaleActionStates.h"

#include "sales/ReceiptTables.h"
#include "sales/SaleSettings.h"

SaleActionStates ComputeSaleActionStates(ReceiptTables& tables, const SaleScreenFacts& facts,
                                         const SaleSettings& settings)
{
    db::MemTable& head = tables.memOrdre;
    db::MemTable& lines = tables.memOrdrelinje;
    SaleActionStates s;
    const bool hasLines = !lines.isEmpty();
    // The emptiness test comes first, so the deleted flag is read only when there is a line.
    const bool aLine = hasLines && !lines.asBoolean(QStringLiteral("Ol_Deleted"));
    const bool hasHead = !head.isEmpty();

    s.Betale = hasLines;
    s.ParkereVisible = facts.canParkOrder && !facts.betalTilKontoVisible;
    s.Parkere = s.ParkereVisible;
    // A receipt without a header counts as having no member card: coupons are off and a discount
    // card may still be added.
    const bool noMemberCard = !hasHead || head.isNull(QStringLiteral("Or_Fordelskort1"));
    s.Kuponger = !noMemberCard;
    s.Rabattkort = facts.rabattkortVisible && noMemberCard;
    s.Medlem = facts.medlemVisible && (!hasHead || head.isNull(QStringLiteral("Or_Rabatt_An_Id")));

    s.NyPris = s.NyKostpris = s.EndreAntall = s.SlettLinje = s.VelgMvaSats = aLine;
    s.Rabatt = aLine && !facts.inventoryControlMode;
    s.Deponer = s.Rabatt && settings.EnableDepositReason;
    s.Byttelapp = s.Rabatt && settings.EnableChangeProductSlip &&
                  lines.asQuantity(QStringLiteral("Ol_Antall")).isPositive();
    s.VareInfo = hasLines && !settings.ProductInfoURL.isEmpty();
    s.PrisIValuta = facts.foreignCurrencyInUse;
    s.Subtotal = facts.subtotalVisible && hasLines;
    // Record numbers start at 0. With three lines, record 0 can only go down (0 < 2) and record 2
    // only up.
    s.Opp = lines.recordCount() > 1 && lines.recNo() > 0;
    s.Ned = lines.recordCount() > 1 && lines.recNo() < lines.recordCount() - 1;
    s.Prosent30 = s.Rabatt;
    return s;
}
