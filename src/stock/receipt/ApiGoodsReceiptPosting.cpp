/*
 * Sends a counted receipt to the back office and keeps a record of the attempt in the shop
 * database. Post first looks for an earlier posting of the same purchase order with an unknown
 * outcome, asks if there is one, and then lets OutgoingOperations run the sending. Its result is
 * true only for the Confirmed state.
 */
#include "stock/receipt/ApiGoodsReceiptPosting.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "services/OutgoingOperations.h"
#include "stock/receipt/ApiGoodsReceiptTables.h"

namespace {

const QString postOperation = QStringLiteral("GoodsReceipt/PostGoodsReceipt");

QString notUpdated(const QString& reason)
{
    return QStringLiteral("Klarte ikke å oppdatere varemottaket. Prøv igjen senere. Feil: %1").arg(reason);
}

// A purchase order is received once per delivery: the record is the order's number and the moment its
// delivery was loaded.
QString referenceOf(const ApiGoodsReceiptTables& tables)
{
    // Posting the same loaded delivery again gives the same reference, because VM_TIDSPUNKT is set
    // once in Fill. Loading the order anew gives another reference with the same prefix.
    return QStringLiteral("%1/%2")
        .arg(tables.VM_ID())
        .arg(tables.memVaremottak.asDateTime(QStringLiteral("VM_TIDSPUNKT"))
                 .toString(QStringLiteral("yyyyMMddHHmmsszzz")));
}

} // namespace

bool ApiGoodsReceiptPosting::maybePosted(int purchaseOrderId) const
{
    // The slash ends the number, so order 12 looks for "12/" and does not match a record of order
    // 123. Searching by prefix finds earlier deliveries of the order whatever their moment.
    const QString order = QStringLiteral("%1/").arg(purchaseOrderId);
    for (const OutgoingOperations::Record& record :
         OutgoingOperations(shop_, clock_).Waiting(clock_.now().addYears(100)))
        if (record.Operation == postOperation && record.Reference.startsWith(order) &&
            (record.Status == OutgoingOperations::State::Unanswered ||
             record.Status == OutgoingOperations::State::SentNotFound))
            return true;
    return false;
}

bool ApiGoodsReceiptPosting::Post(const ApiGoodsReceiptTables& tables)
{
    const bool resend = maybePosted(tables.VM_ID());
    // Declining returns false without an error message, before any record is made or anything is
    // sent.
    if (resend && !prompter_.confirm(
                      QStringLiteral("Sende varemottak på nytt"),
                      QStringLiteral("Varemottaket er kanskje allerede registrert. Vil du sende likevel?")))
        return false;
    const QString reference = referenceOf(tables);
    OutgoingOperations records(shop_, clock_);
    OutgoingOperations::Peer peer;
    peer.Send = [this, &tables](const OutgoingOperations::Record&) {
        const IapiPostGoodsReceiptResponse reply = api_.GoodsReceipt()
                                                       .BeginPostGoodsReceipt(tables.PostRequest())
                                                       ->WaitForResultWithProcessMessages(waitMs_);
        if (!reply || !reply->Success)
            throw OutgoingOperations::Refusal(
                QStringLiteral("Lumora svarte at varemottaket ikke ble registrert"));
        return OutgoingOperations::State::Confirmed;
    };
    OutgoingOperations::State state = OutgoingOperations::State::Unanswered;
    try {
        // At this point resend is true only if the user has agreed to send again.
        state = records.Attempt(postOperation, reference, peer, resend);
    } catch (const Exception& error) {
        prompter_.showMessage(notUpdated(error.message()), TMsgDlgType::mtError);
        return false;
    }
    if (state == OutgoingOperations::State::Confirmed)
        return true;
    // Uses the operation and reference of the attempt above, so the text shown is the answer kept
    // for this very posting.
    prompter_.showMessage(notUpdated(records.Find(postOperation, reference)->Answer), TMsgDlgType::mtError);
    return false;
}
