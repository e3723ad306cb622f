/*
 * Builds the order to send from the order read and the editor's lines, without touching either.
 * Each edited line starts from a copy of the line it came from, so fields the editor does not
 * handle go back unchanged, and the edited fields are then written over it.
 */
#include "orders/CustomerOrderApply.h"

#include "orders/CustomerOrderHistory.h"

namespace {

// Lines are held by shared pointers, so a copied order still shares them. Copying the line itself
// keeps the edits out of the order read.
IapiProductOrderLineDto lineToSend(const TapiProductOrderDto& order, int Ol_Id)
{
    if (Ol_Id != -1)
        for (const IapiProductOrderLineDto& line :
             order.OrderLines.value_or(QList<IapiProductOrderLineDto>()))
            if (line && line->Id == Ol_Id)
                return std::make_shared<TapiProductOrderLineDto>(*line);
    // Nothing of a line added here is delivered yet: said so, as a line without it reads back as incomplete.
    auto added = std::make_shared<TapiProductOrderLineDto>();
    added->DeliverCount = 0.0;
    return added;
}

} // namespace

IapiProductOrderDto CustomerOrderApply::Changed(const TapiProductOrderDto& order,
                                                const QList<CustomerOrderEditLine>& lines,
                                                const QString& changes, const QString& An_Id,
                                                const QDateTime& now)
{
    auto changed = std::make_shared<TapiProductOrderDto>(order);
    QList<IapiProductOrderLineDto> sent;
    for (const CustomerOrderEditLine& edit : lines) {
        IapiProductOrderLineDto line = lineToSend(order, edit.Ol_Id);
        if (edit.Ol_Id == -1)
            line->CostPrice = edit.Ol_Kostpris; // the product's, as it was looked up
        line->ItemId = edit.Ol_Va_Id;
        line->ItemName = edit.Ol_Va_Navn;
        // The editor holds prices with VAT and the order without: 125.00 at 25 % is sent as
        // 100.00.
        line->Price = edit.Ol_PrisEksMva();
        line->OrderCount = double(edit.Ol_Bestilt.thousandths()) / Quantity::ThousandthsPerUnit;
        line->VatCalculate = !edit.Ol_Mvasats.isZero();
        line->Vat = edit.Ol_Mvasats;
        line->DiscountPercent = edit.Ol_Rabatt;
        sent << line;
    }
    changed->OrderLines = sent;
    // With no change text, the data copied from the order stays as it is.
    if (!changes.trimmed().isEmpty())
        changed->Data = CustomerOrderHistory::WithChange(order.Data, now, An_Id, changes);
    return changed;
}
