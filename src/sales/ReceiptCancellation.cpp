/*
 * Cancels a whole receipt, or takes back single lines, on the order's in-memory tables.
 * actiAbortOrderExecute first weighs the payments: it may drop them, refuse, or reverse the lines
 * and stop there. Otherwise saveCancelled marks, numbers, saves and prints the receipt once the
 * checks are passed, and afterCancelSaved does the follow-up work. CancelUndo puts the receipt
 * back if the save fails. Lines are not removed but marked deleted and answered with a negative
 * copy. A declined question ends in EAbort, a blocked action in an Exception with a text.
 */
#include "sales/ReceiptCancellation.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

#include <QVariant>

namespace {

using receipt::Ol_Deleted;
using receipt::Ol_Id;

const QString cancelOr_Id = QStringLiteral("Or_Id");
const QString cancelOl_Korreksjon = QStringLiteral("Ol_Korreksjon");

// Returns the focus to the product field however the action ends.
struct CancelFocusAtEnd
{
    ReceiptCancelHost& host;
    ~CancelFocusAtEnd() { host.FocusProductField(); }
};

} // namespace

// The receipt as it stood before the cancel marked it: a cancel that is not saved leaves an open sale, so
// that a sale paid after it is stored with its own status and a number of the sales series.
class CancelUndo
{
public:
    explicit CancelUndo(Ordre& ordre)
        : head_(ordre.memOrdre)
        , reasons_(ordre.tables.memOrdreGrunn)
        , reasonsImage_(reasons_.active() ? reasons_.saveImage() : QByteArray())
    {
        for (const QString& field : fields())
            values_.append(head_.value(field));
    }
    void restore()
    {
        // A failed save can leave the head record in edit mode or out of it, so edit mode is
        // entered only when needed.
        if (!head_.editing())
            head_.edit();
        for (int i = 0; i < fields().size(); ++i)
            head_.setValue(fields().at(i), values_.at(i));
        head_.post();
        if (!reasonsImage_.isEmpty())
            reasons_.loadImage(reasonsImage_);
    }

private:
    // A head field that the cancel or its save changes must be listed here, or a failed cancel
    // leaves it changed.
    static const QStringList& fields()
    {
        static const QStringList names{QStringLiteral("Or_Status"), cancelOr_Id,
                                       QStringLiteral("Or_FinalOrderNoAssigned"),
                                       QStringLiteral("Or_CanCancelOrder"), QStringLiteral("Or_EAN13")};
        return names;
    }
    db::MemTable& head_;
    db::MemTable& reasons_;
    QByteArray reasonsImage_;
    QVariantList values_;
};

ReceiptCancellation::ReceiptCancellation(Ordre& ordre, ReceiptCancelHost& host, Prompter& prompter,
                                         ReceiptCancelSettings settings)
    : ordre_(ordre)
    , host_(host)
    , prompter_(prompter)
    , settings_(settings)
{}

void ReceiptCancellation::refuse(const QString& text)
{
    host_.FocusProductField();
    throw Exception(text);
}

bool ReceiptCancellation::payingBackOfficeOrder() const
{
    return ordre_.LumoraInternetOrderPaymentMode && !ordre_.LumoraInternetOrderPaymentOnly;
}

void ReceiptCancellation::actiAbortOrderExecute(bool fromLogout)
{
    db::MemTable& h = ordre_.memOrdre;
    db::MemTable& payments = ordre_.tables.memBetalingTransaksjon;
    if (!payments.isEmpty()) {
        // Only when each payment has Bf_Id 6 are they all dropped, and the cancel goes on as if
        // unpaid. One payment with another Bf_Id keeps the whole table.
        bool allCredit = true;
        const int bf = payments.fieldIndex(QStringLiteral("Bf_Id"));
        for (int row = 0; row < payments.recordCount(); ++row)
            allCredit = allCredit && payments.valueAt(row, bf).toInt() == 6;
        if (allCredit)
            payments.emptyTable();
    }
    // Payments that sum to 0 were balanced: the receipt may be cancelled with them.
    if (!payments.isEmpty() && !ordre_.PaymentTotal().isZero()) {
        const Money T = h.asMoney(QStringLiteral("Or_TotalInklMva"));
        const Money P = ordre_.PaymentTotal();
        // Compares the receipt's total with what was paid. A total of 200 with 199.50 paid is
        // refused, as the difference is below 1; with 50 paid the clerk is asked to reverse the
        // lines. A total below 1 is refused until the payments are brought to 0.
        if (T.abs() < Money::fromUnits(1))
            refuse(
                QStringLiteral("Du kan ikke avbryte fordi det er registrert betalinger. Registrer betalinger "
                               "slik at sum betalt blir 0"));
        if ((T - P).abs() < Money::fromUnits(1))
            refuse(QStringLiteral("Du kan ikke avbryte fordi det er registrert betalinger"));
        // This path only reverses the lines. The receipt is not marked as cancelled, and a later
        // cancel must get past the payment check above.
        AskReverseAllLines();
        return;
    }
    if (!h.asBoolean(QStringLiteral("Or_CanCancelOrder")))
        refuse(QStringLiteral("Du kan ikke avbryte fordi ordren har fått et endelig ordrenummer"));

    if (!h.isNull(QStringLiteral("ParkertTidspunkt"))) {
        const QString parked =
            h.asDateTime(QStringLiteral("ParkertTidspunkt")).toString(QStringLiteral("dd.MM.yy hh:mm"));
        if (!prompter_.confirm(
                QStringLiteral("Avbryt parkert bong"),
                QStringLiteral("Denne bongen ble parkert %1. Vil du likevel avbryte den ?").arg(parked)))
            throw EAbort();
    }
    std::optional<qint64> reason;
    if (settings_.RequireReasonOnCancelSale) {
        reason = host_.AskReason(gtCancelOrder);
        if (!reason) {
            host_.FocusProductField();
            throw EAbort();
        }
    }
    saveCancelled(reason);

    // A cancel that starts the next sale keeps the clerk logged in.
    const bool startsNewOrder = settings_.AbortOrderStartsNewOrder && !fromLogout && !payingBackOfficeOrder();
    // A cancel started by a logout, or one of a back-office order being paid, never starts a new
    // order. A cancel from a logout always reaches Logout, even with automatic logout configured.
    if (startsNewOrder) {
        host_.SetLastLogoutTimeNow();
    } else if (host_.AutoLogoutConfigured() && !fromLogout) {
        host_.TouchClerkActivity();
    } else {
        host_.Logout();
    }
    afterCancelSaved();
    host_.TouchClerkActivity();
    if (startsNewOrder && settings_.UseSameOrderInstance && settings_.AutoNewOrder) {
        host_.InitNewOrder();
        return;
    }
    if (startsNewOrder && settings_.AutoNewOrder)
        host_.RequestNewOrder();
    host_.CloseScreen();
}

// Skips the payment, order number and parking checks and the question for a reason, and leaves
// login and screen to the caller.
void ReceiptCancellation::CancelForNewOrder()
{
    saveCancelled(std::nullopt);
    afterCancelSaved();
}

void ReceiptCancellation::saveCancelled(std::optional<qint64> reason)
{
    db::MemTable& h = ordre_.memOrdre;
    // Has to be taken before the reason and the status are written, as it is the copy that a
    // failed save goes back to.
    CancelUndo undo(ordre_);
    if (reason)
        SetOrderReason(gtCancelOrder, *reason, h.asInteger(cancelOr_Id));
    h.edit();
    h.setValue(QStringLiteral("Or_Status"), 1);
    h.post();
    saveAndPrintCancelled(undo);
}

// Runs once the cancel is saved. An error from the complaint step is swallowed and an Exception
// from queuing the back-office delete is only shown, so MarkReadyForUpload is still reached.
void ReceiptCancellation::afterCancelSaved()
{
    db::MemTable& h = ordre_.memOrdre;
    host_.OrderCancelled(QStringLiteral("Ordrenummer: %1").arg(h.asInteger(cancelOr_Id)));
    if (settings_.ComplaintsInUse && settings_.AskForProductStatusOnReturns) {
        try {
            host_.CancelComplaint();
        } catch (const std::exception&) {
            // the complaint window is optional here; the cancel stands without it
        }
    }
    if (payingBackOfficeOrder() && !h.isNull(QStringLiteral("Or_Lumora_Or_Id"))) {
        try {
            host_.QueueLumoraOrderDelete(h.asInteger(QStringLiteral("Or_Lumora_Or_Id")));
        } catch (const Exception& e) {
            prompter_.showMessage(e.message(), TMsgDlgType::mtError);
        }
    }
    host_.MarkReadyForUpload();
}

void ReceiptCancellation::saveAndPrintCancelled(CancelUndo& undo)
{
    // The destructor runs on return and on a throw alike. It puts back the printer state found at
    // the start, so a printer that was already disabled stays disabled.
    struct Restore
    {
        ReceiptCancelHost& host;
        bool printerDisabled;
        ~Restore()
        {
            host.SetPrinterDisabled(printerDisabled);
            host.SetScreenEnabled(true);
        }
    } restore{host_, host_.PrinterDisabled()};
    host_.SetScreenEnabled(false);
    db::MemTable& h = ordre_.memOrdre;
    try {
        if (!h.asBoolean(QStringLiteral("Or_FinalOrderNoAssigned")))
            ordre_.AssignFinalOrderNo(true);
        if (h.editing())
            h.post();
        // The save has shown why it failed; the receipt stays open as it was before the cancel.
        if (!host_.SaveOrder())
            throw EAbort();
    } catch (...) {
        // The EAbort above lands here as well, so a save that returns false and one that throws
        // both reopen the receipt. Printing stands outside this block: a failed print does not
        // undo a saved cancel.
        undo.restore();
        throw;
    }
    if (!settings_.PrintReceiptOnCancelledSale)
        host_.SetPrinterDisabled(true);
    host_.PrintReceipt();
}

void ReceiptCancellation::AskReverseAllLines()
{
    if (!host_.AvbrytBong())
        throw EAbort();
    ReverseAllLines();
    host_.RefreshLines();
}

void ReceiptCancellation::ReverseAllLines()
{
    CancelFocusAtEnd focus{host_};
    db::MemTable& lines = ordre_.memOrdrelinje;
    // The ids are gathered before the loop because each line taken back appends another. Those new
    // rows are not in the list and are not reversed themselves.
    QList<qint64> ids;
    const int id = lines.fieldIndex(Ol_Id);
    const int deleted = lines.fieldIndex(Ol_Deleted);
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (!lines.valueAt(row, deleted).toBool())
            ids.append(lines.valueAt(row, id).toLongLong());
    }
    for (db::MemTable* coupons : {&ordre_.tables.memKupong, &ordre_.tables.memKupongGruppe}) {
        if (coupons->active())
            coupons->emptyTable();
    }
    for (qint64 lineId : ids) {
        if (!lines.locate(Ol_Id, lineId))
            continue;
        // The line is taken back, so its complaint line goes with it.
        if (settings_.ComplaintsInUse && settings_.AskForProductStatusOnReturns)
            host_.HandLineToComplaint(lineId, Quantity());
        takeBackCurrentLine();
    }
}

// Cancels out the current line: it is marked deleted and a correction line with the opposite
// quantity follows, so 3 pieces are answered by -3. Both carry Ol_Deleted, which keeps them from
// being taken back again. The values are copied first because append moves to a new record.
void ReceiptCancellation::takeBackCurrentLine()
{
    db::MemTable& lines = ordre_.memOrdrelinje;
    struct Copy
    {
        QVariant Ol_Va_Id, Ol_Navn, Ol_Rabatt, Ol_Mvasats, Ol_Salgspris, Ol_VeilPris;
        Quantity Ol_Antall;
    } c{lines.value(QStringLiteral("Ol_Va_Id")),      lines.value(QStringLiteral("Ol_Navn")),
        lines.value(QStringLiteral("Ol_Rabatt")),     lines.value(QStringLiteral("Ol_Mvasats")),
        lines.value(QStringLiteral("Ol_Salgspris")),  lines.value(QStringLiteral("Ol_VeilPris")),
        lines.asQuantity(QStringLiteral("Ol_Antall"))};
    lines.edit();
    lines.setValue(Ol_Deleted, true);
    lines.post();
    lines.append();
    lines.setValue(QStringLiteral("Ol_Va_Id"), c.Ol_Va_Id);
    lines.setValue(QStringLiteral("Ol_Navn"), c.Ol_Navn);
    lines.setValue(QStringLiteral("Ol_Rabatt"), c.Ol_Rabatt);
    lines.setValue(QStringLiteral("Ol_Mvasats"), c.Ol_Mvasats);
    lines.setValue(QStringLiteral("Ol_Salgspris"), c.Ol_Salgspris);
    lines.setValue(QStringLiteral("Ol_VeilPris"), c.Ol_VeilPris);
    lines.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(-c.Ol_Antall));
    lines.setValue(Ol_Deleted, true);
    lines.setValue(cancelOl_Korreksjon, true);
    lines.post();
}

void ReceiptCancellation::actiDeleteItemExecute()
{
    CancelFocusAtEnd focus{host_};
    db::MemTable& lines = ordre_.memOrdrelinje;
    if (lines.isEmpty() || lines.asBoolean(Ol_Deleted))
        throw Exception(QStringLiteral("Denne linje er allerede slettet, eller kan ikke slettes"));
    if (ordre_.IsLumoraOrderPaymentLine())
        throw Exception(QStringLiteral("Denne linjen kan ikke slettes"));
    std::optional<qint64> reason;
    if (settings_.RequireReasonOnDeleteLine) {
        reason = host_.AskReason(gtDeleteLine);
        if (!reason)
            throw EAbort();
    }
    host_.ResetCouponUse();
    // Read now, since taking the line back moves on to the correction line.
    const qint64 deletedId = lines.asInteger(Ol_Id);
    takeBackCurrentLine();
    host_.ShowLineOnDisplay(lines.asString(QStringLiteral("Ol_Navn")),
                            lines.asMoney(QStringLiteral("Ol_Linjesum")),
                            ordre_.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")));
    // Record numbers start at 0, so this is the correction line just appended, and the reason is
    // stored with its id. With 4 lines before, the table now has 5 and this selects record 4.
    lines.setRecNo(lines.recordCount() - 1);
    if (reason)
        SetLineReason(gtDeleteLine, *reason, lines.asInteger(Ol_Id));
    host_.ApplyOffersAgain();
    if (settings_.ComplaintsInUse && settings_.AskForProductStatusOnReturns)
        host_.HandLineToComplaint(deletedId, Quantity());
}

void ReceiptCancellation::SetOrderReason(TGrunnType Kind, qint64 Gr_Id, qint64 orderId)
{
    db::MemTable& reasons = ordre_.tables.memOrdreGrunn;
    // One row per kind of reason: setting the same kind again overwrites Og_Gr_Id rather than
    // adding a row.
    if (reasons.locate(QStringLiteral("Og_Gt_Id"), int(Kind)))
        reasons.edit();
    else {
        reasons.append();
        reasons.setValue(QStringLiteral("Og_Gt_Id"), int(Kind));
        reasons.setValue(QStringLiteral("Og_Or_Id"), orderId);
    }
    reasons.setValue(QStringLiteral("Og_Gr_Id"), Gr_Id);
    reasons.post();
}

void ReceiptCancellation::SetLineReason(TGrunnType Kind, qint64 Gr_Id, qint64 lineId)
{
    db::MemTable& reasons = ordre_.tables.memOrdrelinjeGrunn;
    bool found = false;
    // A match needs both the kind and the line id, so the rows are scanned instead of using locate
    // on one field. The matching row is made current for the edit below.
    for (int row = 0; row < reasons.recordCount() && !found; ++row) {
        found = reasons.valueAt(row, reasons.fieldIndex(QStringLiteral("Olg_Gt_Id"))).toInt() == int(Kind) &&
                reasons.valueAt(row, reasons.fieldIndex(QStringLiteral("Olg_Ol_Id"))).toLongLong() == lineId;
        if (found)
            reasons.setRecNo(row);
    }
    if (found)
        reasons.edit();
    else {
        reasons.append();
        reasons.setValue(QStringLiteral("Olg_Gt_Id"), int(Kind));
        reasons.setValue(QStringLiteral("Olg_Ol_Id"), lineId);
    }
    reasons.setValue(QStringLiteral("Olg_Gr_Id"), Gr_Id);
    reasons.post();
}
