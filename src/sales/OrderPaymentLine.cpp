/*
 * Replaces the receipt's lines by a single one for the payment product named in the settings,
 * priced at the head's total.
 */
#include "sales/OrderPaymentLine.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

void OrderPaymentLine::ReplaceLinesByOrderPaymentLine()
{
    using namespace receipt;
    const db::Rows product = connection_.query(
        QStringLiteral("SELECT VA_ID, VA_NAVN FROM VARE, INNSTILLINGER WHERE VA_ID = IN_BETALING_VA_ID"));
    // Tested before the lines are touched, so a missing product leaves the receipt as it was.
    if (product.isEmpty())
        throw Exception(QStringLiteral("Varenummer for betaling er ikke definert. Kan ikke fortsette."));
    db::MemTable& head = ordre_.memOrdre;
    db::MemTable& lines = ordre_.memOrdrelinje;
    const Money total = head.asMoney(QStringLiteral("Or_TotalInklMva"));
    if (lines.editing())
        lines.post();
    // Deleting the first record until none is left needs no cursor that survives a deletion.
    while (!lines.isEmpty()) {
        lines.first();
        lines.deleteRecord();
    }
    lines.append();
    lines.setValue(Ol_Va_Id, product.first(QStringLiteral("VA_ID")).toString().trimmed());
    lines.setValue(QStringLiteral("Ol_Navn"), product.first(QStringLiteral("VA_NAVN")).toString());
    lines.setValue(Ol_Antall, v(Quantity::fromUnits(1)));
    // With a quantity of one and the total as its price, the line comes to the receipt's total;
    // the VAT rate is set to zero.
    for (const QString& price : {Ol_Salgspris, Ol_VeilPris, Ol_Utgangspris, QStringLiteral("Ol_Kostpris")})
        lines.setValue(price, v(total));
    lines.setValue(Ol_Mvasats, v(Percent()));
    if (!head.isNull(QStringLiteral("Or_Lumora_Or_Id")))
        lines.setValue(QStringLiteral("Ol_Lumora_Or_Id"), head.value(QStringLiteral("Or_Lumora_Or_Id")));
    lines.post();
}
