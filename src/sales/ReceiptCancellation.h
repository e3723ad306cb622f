#pragma once

#include "frame/Functions.h"
#include "frame/Money.h"
#include "frame/Quantity.h"

#include <optional>
#include <QString>

class CancelUndo;
class Ordre;
class Prompter;

// The sales screen, its dialogs and the main window as cancelling and deleting reach them.
class ReceiptCancelHost
{
public:
    virtual ~ReceiptCancelHost() = default;

    // "Avbryt bong": true on OK.
    virtual bool AvbrytBong() = 0;
    // The reason dialog; none when no reason was chosen.
    virtual std::optional<qint64> AskReason(TGrunnType kind) = 0;
    virtual void RefreshLines() = 0;
    virtual void FocusProductField() = 0;
    virtual void SetScreenEnabled(bool enabled) = 0;
    virtual bool PrinterDisabled() const = 0;
    virtual void SetPrinterDisabled(bool disabled) = 0;
    virtual void PrintReceipt() = 0;
    // The receipt saved in one transaction; false when the save failed (it has shown why).
    virtual bool SaveOrder() = 0;
    // The cancel in the till journal with its remark.
    virtual void OrderCancelled(const QString& remark) = 0;
    virtual bool AutoLogoutConfigured() const = 0;
    virtual void TouchClerkActivity() = 0;
    virtual void Logout() = 0;
    virtual void SetLastLogoutTimeNow() = 0;
    virtual void CancelComplaint() = 0;
    virtual void HandLineToComplaint(qint64 Ol_Id, Quantity quantity) = 0;
    virtual void QueueLumoraOrderDelete(qint64 ProductOrderId) = 0;
    virtual void MarkReadyForUpload() = 0;
    virtual void CloseScreen() = 0;
    virtual void InitNewOrder() = 0;
    virtual void RequestNewOrder() = 0;
    virtual void ResetCouponUse() = 0;
    virtual void ApplyOffersAgain() = 0;
    virtual void ShowLineOnDisplay(const QString& name, Money lineTotal, Money total) = 0;
};

struct ReceiptCancelSettings
{
    bool AbortOrderStartsNewOrder = false;
    bool RequireReasonOnCancelSale = false;
    bool RequireReasonOnDeleteLine = false;
    bool AskForProductStatusOnReturns = false;
    bool ComplaintsInUse = false; // the main window's "Reklamasjon" action is visible
    bool UseSameOrderInstance = false;
    bool AutoNewOrder = false;
    bool PrintReceiptOnCancelledSale = true;
};

// Taking back what a receipt holds: the whole receipt, every line while payments stand, or one line.
// Lines are never removed; each one taken back keeps Ol_Deleted and gets a negative correction line.
class ReceiptCancellation
{
public:
    ReceiptCancellation(Ordre& ordre, ReceiptCancelHost& host, Prompter& prompter,
                        ReceiptCancelSettings settings);

    // "Avbryt salg"; fromLogout when "Logg av" started it.
    void actiAbortOrderExecute(bool fromLogout = false);
    // The receipt stored as cancelled before the screen takes the next one: no reason asked, the clerk
    // stays and the screen stays open. A save that fails leaves the receipt as it was.
    void CancelForNewOrder();
    // "Slett linje" on the current line.
    void actiDeleteItemExecute();
    void AskReverseAllLines();
    void ReverseAllLines();
    void SetOrderReason(TGrunnType Kind, qint64 Gr_Id, qint64 Or_Id);
    void SetLineReason(TGrunnType Kind, qint64 Gr_Id, qint64 Ol_Id);

private:
    void refuse(const QString& text);
    bool payingBackOfficeOrder() const;
    // Marks the receipt cancelled and saves it; a failed save puts back what the cancel changed.
    void saveCancelled(std::optional<qint64> reason);
    void saveAndPrintCancelled(CancelUndo& undo);
    void afterCancelSaved();
    // The current line marked deleted and its correction appended; the correction is current afterwards.
    void takeBackCurrentLine();

    Ordre& ordre_;
    ReceiptCancelHost& host_;
    Prompter& prompter_;
    ReceiptCancelSettings settings_;
};
