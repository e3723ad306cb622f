/*
 * Copies what the tax-free code needs out of the in-memory receipt tables into a plain value, so a
 * dialog can keep it without holding on to the tables. The head comes from the first row of
 * memOrdre, the VAT summary is taken over row by row without being recalculated from the lines,
 * and deleted lines are dropped. An empty head table leaves the head fields at their defaults.
 */
#include "returns/taxfree/TaxFreeSale.h"

#include "sales/ReceiptTables.h"

TaxFreeSale TaxFreeSale::of(const ReceiptTables& tables)
{
    TaxFreeSale sale;
    const db::MemTable& head = tables.memOrdre;
    if (head.recordCount() > 0) {
        const QVariant id = head.valueAt(0, head.fieldIndex(QStringLiteral("Or_Id")));
        // A null, zero or negative id leaves Or_Id empty, and code using the sale then sees no
        // receipt to tie a form to.
        if (!id.isNull() && id.toLongLong() > 0)
            sale.Or_Id = id.toLongLong();
        sale.Or_An_Id = head.valueAt(0, head.fieldIndex(QStringLiteral("Or_An_Id"))).toString();
        sale.Or_Tidspunkt = head.valueAt(0, head.fieldIndex(QStringLiteral("Or_Tidspunkt"))).toDateTime();
        sale.Or_TotalInklMva =
            head.valueAt(0, head.fieldIndex(QStringLiteral("Or_TotalInklMva"))).value<Money>();
    }
    const db::MemTable& moms = tables.memMoms;
    // The values are filled in by position, so they must follow the field order of VatLine: rate,
    // amount including VAT, VAT.
    for (int row = 0; row < moms.recordCount(); ++row)
        sale.memMoms.append({moms.valueAt(row, moms.fieldIndex(QStringLiteral("Sats"))).value<Percent>(),
                             moms.valueAt(row, moms.fieldIndex(QStringLiteral("Grunnlag"))).value<Money>(),
                             moms.valueAt(row, moms.fieldIndex(QStringLiteral("Belop"))).value<Money>()});
    const db::MemTable& lines = tables.memOrdrelinje;
    const auto value = [&lines](int row, const char* field) {
        return lines.valueAt(row, lines.fieldIndex(QString::fromLatin1(field)));
    };
    for (int row = 0; row < lines.recordCount(); ++row) {
        // A null flag reads as false, so such a line is kept.
        if (value(row, "Ol_Deleted").toBool())
            continue;
        sale.lines.append(
            {value(row, "Ol_Va_Id").toString(), value(row, "Ol_Navn").toString(),
             value(row, "Ol_Antall").value<Quantity>(), value(row, "Ol_Salgspris").value<Money>(),
             value(row, "Ol_Linjesum").value<Money>(), value(row, "Ol_LinjesumEksMva").value<Money>(),
             value(row, "Ol_Mvasats").value<Percent>()});
    }
    return sale;
}
