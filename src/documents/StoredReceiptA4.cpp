/*
 * Copies one saved receipt from the shop database into temporary tables and has the form printer
 * print it. The tables must exist before the inserts, and both inserts must be done before
 * Execute.
 */
#include "documents/StoredReceiptA4.h"

#include "documents/A4SaleForms.h"
#include "frame/db/Connection.h"
#include "frame/ProgramFolder.h"

void StoredReceiptA4::Print(qint64 Or_Id, const A4FormSettings& settings)
{
    const QString formFolder = ProgramFolder::path() + QStringLiteral("ReceiptA4/");
    // Checked first, so a shop without templates causes no database work.
    if (printer_.FormCount(formFolder) <= 0)
        return;
    A4SaleForms::CreatePrintTables(connection_);
    // A receipt without a known customer, and a line without a known product, are printed all the same.
    connection_.exec(QStringLiteral("INSERT INTO tmp_ordre (or_id, or_ku_id, or_ku_navn) "
                                    "SELECT OR_ID, OR_KU_ID, TRIM(KU_NAVN) FROM ORDRE "
                                    "LEFT OUTER JOIN KUNDE ON (KU_ID = OR_KU_ID) WHERE OR_ID = ?"),
                     {Or_Id});
    // The line sum is computed in SQL: 2 at 100 with 25 percent discount gives 150. A null
    // discount counts as 0, since it would otherwise make the whole sum null.
    connection_.exec(
        QStringLiteral("INSERT INTO tmp_ordrelinje (ol_or_id, ol_va_id, va_navn, ol_antall, ol_salgspris, "
                       "ol_rabatt, ol_linjesum) "
                       "SELECT OL_OR_ID, OL_VA_ID, TRIM(VA_NAVN), OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
                       "OL_ANTALL * OL_SALGSPRIS * (100 - COALESCE(OL_RABATT, 0)) / 100 FROM ORDRELINJE "
                       "LEFT OUTER JOIN VARE ON (VA_ID = OL_VA_ID) WHERE OL_OR_ID = ? ORDER BY OL_ID"),
        {Or_Id});
    printer_.Execute(A4SaleForms::query, settings.FormName, formFolder, settings.PrinterName,
                     settings.ShowDialog, QString());
}
