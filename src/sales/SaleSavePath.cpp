/*
 * Finishes a paid sale: where the fiscal rules need it, the receipt is first sent to the control
 * unit and the returned code written into the header, and then the saver stores the tables. The
 * order matters, because the saver is given the same tables and must find the code in them.
 * Without a code the saver is not called at all.
 */
#include "sales/SaleSavePath.h"

#include "fiscal/Certification.h"
#include "fiscal/GreenGate.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "sales/OrderSaver.h"
#include "sales/ReceiptTables.h"

TSaleSavePath::TSaleSavePath(TCertificationHelper& fiscal, TGreenGate* gate, OrderSaver& saver,
                             QString organisationNumber)
    : fiscal_(fiscal)
    , gate_(gate)
    , saver_(saver)
    , organisationNumber_(organisationNumber.trimmed())
{}

bool TSaleSavePath::SaveOrder(ReceiptTables& tables, const QString& FAn_Id)
{
    // The country's refusals ran before the money was taken; a paid sale is not refused here. The control
    // code needs the till's id at the unit, which its status check gives.
    if (fiscal_.IsGreenGateNeeded()) {
        // The id is kept in the shared fiscal helper, so the status check is skipped once it is
        // known.
        if (fiscal_.TaxSwedenPosId.isEmpty())
            fiscal_.CheckGreenGateAvailable(false);
        if (!fetchControlCode(tables))
            return false;
    }
    return saver_.SaveOrder(tables, FAn_Id, true);
}

bool TSaleSavePath::fetchControlCode(ReceiptTables& tables)
{
    // A missing gate raises only here, once a code is needed, so a till that needs none can run
    // without one.
    if (!gate_)
        throw Exception(QStringLiteral("Du må sette GreenGate Client før du kan sende kvitteringer"));
    db::MemTable& h = tables.memOrdre;
    TGreenGateReceipt receipt;
    receipt.type = TapiGreenGateReceiptTypeDto_ReceiptNormal;
    receipt.date = h.asDateTime(QStringLiteral("Or_Tidspunkt"));
    receipt.receiptId = int(h.asInteger(QStringLiteral("Or_Id")));
    receipt.taxSwedenPosId = fiscal_.TaxSwedenPosId;
    receipt.organisationNumber = organisationNumber_;
    receipt.total = h.asMoney(QStringLiteral("Or_TotalInklMva"));
    const db::MemTable& vat = tables.memMoms;
    // Each row of memMoms becomes one pair of VAT rate and amount; an empty table sends no VAT
    // rows.
    for (int row = 0; row < vat.recordCount(); ++row)
        receipt.vatRows.append({vat.valueAt(row, vat.fieldIndex(QStringLiteral("Sats"))).value<Percent>(),
                                vat.valueAt(row, vat.fieldIndex(QStringLiteral("Belop"))).value<Money>()});
    const auto code = gate_->SendReceipt(receipt);
    // No code leaves the header unchanged, and the false goes back through SaveOrder to its
    // caller.
    if (!code)
        return false;
    // Code and unit id are set in one edit and posted before SaveOrder goes on to the saver.
    if (!h.editing())
        h.edit();
    h.setValue(QStringLiteral("Or_Se_Tax_Control_Code"), code->code);
    h.setValue(QStringLiteral("Or_Se_Tax_Unit_Id"), code->unitId);
    h.post();
    return true;
}
