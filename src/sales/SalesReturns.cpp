/*
 * Turns a press of the return button into return lines on the open receipt, copied from an earlier
 * receipt or a product order when such a method is chosen. sBtnReturnClick checks the receipt,
 * lets the host choose the method and hands over to one of the two copying methods. Both write the
 * source's references on the order header first, then send each line with something to return
 * through addReturnLine, and finish with endCopy. They work directly on the order's memory tables,
 * and the line table's Tag is 1 while lines are being copied.
 */
#include "sales/SalesReturns.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

#include <QVariant>

namespace {

using receipt::Ol_Antall;
using receipt::Ol_Deleted;

// Blank text is stored as null rather than as an empty value: "  " gives null and " 12 " gives
// "12".
QVariant returnTrimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

} // namespace

bool SalesReturnSettings::ReturnsToOriginEmployeeDefault(const QString& In_Navn)
{
    return In_Navn.toLower().contains(QStringLiteral("brivalo"));
}

SalesReturns::SalesReturns(Ordre& ordre, SalesReturnHost& host, Prompter& prompter,
                           SalesReturnSettings settings)
    : ordre_(ordre)
    , host_(host)
    , prompter_(prompter)
    , settings_(settings)
{}

// Deleted lines stay in the table with their flag set, so they are skipped here. A line with
// quantity 0 counts neither as a sale nor as a return.
bool SalesReturns::HasSaleLines() const
{
    const db::MemTable& lines = ordre_.memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (!lines.valueAt(row, lines.fieldIndex(Ol_Deleted)).toBool() &&
            lines.valueAt(row, lines.fieldIndex(Ol_Antall)).value<Quantity>().isPositive())
            return true;
    }
    return false;
}

bool SalesReturns::HasReturnLines() const
{
    const db::MemTable& lines = ordre_.memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (!lines.valueAt(row, lines.fieldIndex(Ol_Deleted)).toBool() &&
            lines.valueAt(row, lines.fieldIndex(Ol_Antall)).value<Quantity>().isNegative())
            return true;
    }
    return false;
}

// Backs out when a return is cancelled or refused. It also raises the button, which endCopy leaves
// as it is.
void SalesReturns::release()
{
    host_.SetReturnButtonDown(false);
    host_.FocusProductField();
}

void SalesReturns::sBtnReturnClick(bool down)
{
    // The button is raised before the exception leaves the method; nothing after the throw would
    // do it.
    if (!host_.CanSellAndReturnOnSameOrder() && HasSaleLines()) {
        host_.SetReturnButtonDown(false);
        throw Exception(QStringLiteral("Du kan ikke kombinere salg og retur på samme ordre"));
    }
    host_.SetReturnButtonDown(down);
    if (!down)
        return;
    const TReturnMethod method =
        host_.ChooseReturnMethod(settings_.EnableReturnByReceiptNo, settings_.EnableProductOrderReturn);
    if (method == rmNone) {
        release();
        return;
    }
    // The header has room for one source only, so a second copy onto the same receipt overwrites
    // the references of the first while the earlier lines remain.
    if (!ordre_.memOrdrelinje.isEmpty() &&
        !prompter_.confirm(
            QStringLiteral("Retur fra flere bonger"),
            QStringLiteral("Du har allerede begynt å registrere varer i denne bongen. Fortsette likevel?"))) {
        release();
        return;
    }
    // rmManual matches neither branch: the button stays down and no line is copied.
    if (method == rmByReceipt)
        ReturnFromReceipt();
    else if (method == rmByProductOrder)
        ReturnFromProductOrder();
}

bool SalesReturns::addReturnLine(const QString& Va_Id, Quantity quantity, qint64 reason, Percent rabatt,
                                 Money salgspris, std::optional<Percent> soldRate, const QString& tranId,
                                 const QString& auth)
{
    db::MemTable& lines = ordre_.memOrdrelinje;
    host_.SetReturnButtonDown(true);
    // Stays 1 until endCopy resets it, so a caller must reach endCopy on every path, exceptions
    // included.
    lines.Tag = 1;
    host_.SetKeypadQuantity(quantity);
    const int before = lines.recordCount();
    host_.FindItem(Va_Id, reason);
    // FindItem returns nothing, so its success is read from the table: a new record or an open
    // edit means a line was made. With neither, writing on would change an earlier line.
    if (lines.recordCount() == before && !lines.editing())
        return false;
    if (!lines.editing())
        lines.edit();
    // Written after the lookup, so the source's discount and price replace whatever the lookup put
    // on the line.
    lines.setValue(QStringLiteral("Ol_Rabatt"), QVariant::fromValue(rabatt));
    lines.setValue(QStringLiteral("Ol_ManuellRabatt"), QVariant::fromValue(rabatt));
    lines.setValue(QStringLiteral("Ol_Salgspris"), QVariant::fromValue(salgspris));
    lines.setValue(QStringLiteral("Ol_ManuellPris"), true);
    if (soldRate) {
        // The refund's VAT is the sale's: the rate stays put also when the receipt turns takeaway.
        lines.setValue(QStringLiteral("Ol_Mvasats"), QVariant::fromValue(*soldRate));
        lines.setValue(QStringLiteral("Ol_Mvasats2"), QVariant::fromValue(*soldRate));
        lines.setValue(QStringLiteral("Ol_Mvasats3"), QVariant());
    }
    if (!tranId.trimmed().isEmpty())
        lines.setValue(QStringLiteral("Ol_Retur_Bbi_TranId"), tranId.trimmed());
    if (!auth.trimmed().isEmpty())
        lines.setValue(QStringLiteral("Ol_Retur_Bbi_Auth"), auth.trimmed());
    lines.post();
    return true;
}

void SalesReturns::endCopy(bool lastFound)
{
    db::MemTable& lines = ordre_.memOrdrelinje;
    lines.Tag = 0;
    // Matters after an exception, when a half-filled line may still be open. Lines posted before
    // it stay on the receipt.
    if (!lastFound && lines.editing())
        lines.cancel();
    host_.FocusProductField();
}

void SalesReturns::ReturnFromReceipt()
{
    const std::optional<OriginalSale> sale = host_.ReturnFromReceiptDialog();
    if (!sale) {
        release();
        return;
    }
    // CanReturnCash combines this with a setting, so a credit note bars cash only when the setting
    // does not allow it. The value lasts until the next receipt return or NewSale.
    fCanReturnCash = !sale->paidWithCreditNote;
    db::MemTable& h = ordre_.memOrdre;
    h.edit();
    h.setValue(QStringLiteral("Or_Retur_Or_Id"), sale->Or_Id);
    h.setValue(QStringLiteral("Or_Retur_AvdNr"), sale->AvdNr);
    h.setValue(QStringLiteral("Or_Retur_Kassenr"), sale->Kassenr);
    h.setValue(QStringLiteral("Or_Ra_Id"), returnTrimmedOrNull(sale->Ra_Id));
    h.setValue(QStringLiteral("Or_Fordelskort1"), returnTrimmedOrNull(sale->Ra_Id));
    h.setValue(QStringLiteral("Or_Telefon"), returnTrimmedOrNull(sale->Telefon));
    h.setValue(QStringLiteral("Or_Retur_Lumora_Or_Id"),
               sale->Lumora_Or_Id != 0 ? QVariant(sale->Lumora_Or_Id) : QVariant());
    h.setValue(QStringLiteral("Or_Retur_An_Id"), settings_.ReturnsToOriginEmployee && !sale->An_Id.isEmpty()
                                                     ? QVariant(sale->An_Id)
                                                     : QVariant());
    h.setValue(QStringLiteral("Or_Retur_TotalInklMva"), QVariant::fromValue(sale->TotalInklMva));
    h.post();

    bool lastFound = true;
    try {
        for (const OriginalSaleLine& line : sale->lines) {
            // With 3 sold and 1 returned before, 2 go back. With all 3 returned before, the
            // remainder is 0 and the line is skipped even if marked.
            const Quantity remainder = line.sold - line.returnedBefore;
            if (!line.markedForReturn || !remainder.isPositive())
                continue;
            // Asked anew for each line, so a last used reason that changes during the copy applies
            // from the next line on. -1 means no reason is given.
            const qint64 reason = sale->sameReasonForAll ? host_.LastUsedReturnReason() : -1;
            lastFound = addReturnLine(line.Va_Id, remainder, reason, line.Ol_Rabatt, line.Ol_Salgspris,
                                      line.Pos_Ol_Mvasats, line.Bbi_TranId, line.Bbi_Auth);
        }
    } catch (...) {
        endCopy(false);
        throw;
    }
    endCopy(lastFound);

    db::MemTable& payments = ordre_.tables.memOpprinneligbetaling;
    // Emptied first, so the table describes only the receipt chosen last. As this comes after the
    // lines, a failed copy leaves the earlier payments untouched.
    payments.emptyTable();
    for (const OriginalSalePayment& p : sale->payments) {
        payments.append();
        payments.setValue(QStringLiteral("Belop"), QVariant::fromValue(p.Belop));
        payments.setValue(QStringLiteral("Bf_Id"), p.Bf_Id);
        payments.setValue(QStringLiteral("Referanse"), p.Referanse);
        payments.setValue(QStringLiteral("IsKlarna"), p.IsKlarna);
        payments.setValue(QStringLiteral("IsSwish"), p.IsSwish);
        payments.setValue(QStringLiteral("Base_Bf_Id"), p.Base_Bf_Id);
        payments.post();
    }
}

void SalesReturns::ReturnFromProductOrder()
{
    // Only an API that is configured but unavailable stops the return; without any configuration
    // the dialog still opens.
    if (host_.LumoraApiConfigured() && !host_.LumoraApiAvailable()) {
        release();
        throw Exception(QStringLiteral("Lumora API er ikke tilgjengelig. Funksjonen kan ikke brukes."));
    }
    const std::optional<ProductOrderReturn> order = host_.ProductOrderReturnDialog();
    if (!order) {
        release();
        return;
    }
    db::MemTable& h = ordre_.memOrdre;
    h.edit();
    h.setValue(QStringLiteral("Or_Retur_Lumora_Or_Id"),
               order->orderId ? QVariant(*order->orderId) : QVariant());
    h.post();
    // Starts as true, so an order with nothing to return ends without cancelling an edit.
    bool lastFound = true;
    try {
        for (const ProductOrderReturnLine& line : order->lines) {
            if (!line.returnQuantity.isPositive())
                continue;
            lastFound = addReturnLine(line.Va_Id, line.returnQuantity, -1, line.Ol_Rabatt, line.priceIncVat,
                                      line.Ol_Mvasats, {}, {});
        }
    } catch (...) {
        endCopy(false);
        throw;
    }
    endCopy(lastFound);
}
