/*
 * Tracks how much of each purchase line can still be returned, and hands the purchase over to the
 * sale. Earlier returns are deducted from the lines first and lines are ticked afterwards, because
 * setReturn judges a line by what remains at that moment and does not look at it again later.
 */
#include "returns/OriginalPurchase.h"

#include "sales/LineAmounts.h"

#include <algorithm>

Money PurchaseLine::PrisEtterRabatt() const
{
    return LineAmounts::Linjesum(Pos_Ol_Salgspris, Pos_Ol_Rabatt);
}

// Fills up lines in list order. With two lines of 2 and 3 and a returned quantity of 4, the first
// gives 2, the second gives 2 and keeps 1. A quantity beyond what all matching lines have left is
// dropped.
void OriginalPurchase::deductReturned(const QString& Kilde, const QString& Va_Id, Quantity returned)
{
    const QString product = Va_Id.trimmed();
    for (PurchaseLine& line : lines) {
        if (!returned.isPositive())
            return;
        if (line.Kilde != Kilde || line.Pos_Ol_Va_ID.trimmed() != product || !line.remaining().isPositive())
            continue;
        const Quantity taken = std::min(returned, line.remaining());
        line.Pos_Ol_Tidligere_Returnert += taken;
        returned -= taken;
    }
}

QString OriginalPurchase::setReturn(int row, bool ticked)
{
    PurchaseLine& line = lines[row];
    // Only ticking is refused; unticking works even when nothing remains.
    if (ticked && !line.remaining().isPositive())
        return AllReturnedBeforeText;
    line.Retur = ticked;
    return {};
}

bool OriginalPurchase::anyTicked() const
{
    return std::any_of(lines.begin(), lines.end(), [](const PurchaseLine& line) { return line.Retur; });
}

OriginalSale OriginalPurchase::toOriginalSale(bool sameReasonForAll) const
{
    OriginalSale sale;
    sale.Or_Id = Pos_Or_Id;
    sale.AvdNr = Ik_Avdelingsnummer;
    sale.Kassenr = Pos_Or_Kassenr;
    sale.Ra_Id = Opprinnelig_Or_Ra_Id;
    sale.Telefon = Opprinnelig_Or_Telefon;
    sale.Lumora_Or_Id = Lumora_Or_Id;
    sale.An_Id = Opprinnelig_An_Id;
    sale.TotalInklMva = OriginalAmount;
    sale.sameReasonForAll = sameReasonForAll;
    // Unticked lines go along too, so markedForReturn is what tells them apart.
    for (const PurchaseLine& line : lines) {
        OriginalSaleLine l;
        l.Va_Id = line.Pos_Ol_Va_ID;
        l.sold = line.Pos_Ol_Antall;
        l.returnedBefore = line.Pos_Ol_Tidligere_Returnert;
        l.markedForReturn = line.Retur;
        l.Ol_Rabatt = line.Pos_Ol_Rabatt;
        l.Ol_Salgspris = line.Pos_Ol_Salgspris;
        l.Pos_Ol_Mvasats = line.Pos_Ol_Mvasats;
        sale.lines.append(l);
    }
    for (const PurchasePayment& payment : payments) {
        sale.payments.append(OriginalSalePayment{payment.Belop, payment.Bf_Id, payment.Referanse,
                                                 payment.IsKlarna, payment.IsSwish, payment.Base_Bf_Id});
        if (payment.Bf_Id == CreditSlipTender)
            sale.paidWithCreditNote = true;
    }
    return sale;
}
