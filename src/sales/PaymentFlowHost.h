#pragma once

#include "frame/Money.h"
#include "sales/OrderPaymentDue.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sales screen and its neighbours as the payment flow reaches them: the fiscal rules, the card readers,
// the back office, the loyalty services, the customer display and the main window. The flow decides when
// each runs and how a failure is trapped; each operation does its own work.
class PaymentFlowHost
{
public:
    virtual ~PaymentFlowHost() = default;

    // ---- before the payment screen ----
    // The fiscal rules' check; raises with its own text.
    virtual void CheckCanSaveOrder() = 0;
    // The entries of the screen's list of products not found.
    virtual int NotFoundCount() const = 0;
    virtual void ClearNotFoundList() = 0;
    virtual void GetAndSetOculosNo() = 0;
    virtual void ApplyBemberDiscount() = 0;
    virtual bool HasMifareReader() const = 0;
    virtual bool HasPurseCardReader() const = 0;
    virtual void CheckSagioStatus() = 0;
    virtual bool StdPaymentMethodVisible() const = 0;
    // A resumed back-office order: refused when nothing is owed or the amount differs from the receipt's.
    virtual void CheckRelatedOrderPayments() = 0;
    // What the collected click-and-collect orders still owe, asked before the money is taken.
    virtual void CheckClickAndCollectPayments() = 0;
    // Internet-order payment mode: the order saved to the back office and its line ids mapped.
    virtual void SaveApiOrder() = 0;
    virtual void SetScreenEnabled(bool enabled) = 0;

    // ---- after the payment screen reported the sale complete ----
    virtual void ProcessSagioPurchase() = 0;
    virtual void MifareTopUp() = 0;
    virtual void CompleteLumoraInternetOrderPayment() = 0;
    virtual void PrintInternetOrderConfirmation() = 0;
    virtual void AddLumoraOrderPayment(Money amount) = 0;
    virtual void ReplaceLinesByOrderPayment() = 0;
    virtual void BookRelatedOrderPayments() = 0;
    virtual void BookClickAndCollectPayments() = 0;
    virtual void SetPosEmployeeIdOnResumeOrders() = 0;
    virtual void FetchRelatedOrders() = 0;
    // The order payments booked in the back-office database, when that action is in use.
    virtual void BookBackOfficeDatabasePayments() = 0;
    virtual void WriteStockTransactions(qint64 Or_Id) = 0;
    // The saved receipt's payments on back-office orders sent; what fails stays for the back-office worker.
    virtual void SendOrderPaymentRegistrations(qint64 Or_Id) = 0;
    // The payments on back-office orders the sale holds for its save, kept with a paid receipt whose save
    // failed.
    virtual QList<OrderPaymentDue> UnsavedOrderPayments() const { return {}; }

    // ---- after printing ----
    virtual void SetRecentOrId(qint64 Or_Id) = 0;
    virtual void ShowChangeOnDisplay(Money GiveBack) = 0;
    virtual void CloseBackOfficeOrder() = 0;
    virtual void UpdateRequisitionUsage() = 0;
    virtual void HandleStickyStreet() = 0;
    virtual void ElectronicGiftCardDeposit(const QString& printFileName) = 0;
    virtual bool TaxFreeVisible() const = 0;
    virtual void HandleTaxFree(bool ManualMode) = 0;
    virtual void CompleteComplaint() = 0;
    virtual void OculosFlagAsUsed() = 0;
    virtual void ConfirmBemberDiscount() = 0;
    virtual int ActiveSurveyCount() const = 0;
    virtual void ShowSurvey() = 0;
    virtual void NotifyClickAndCollectOrderHasBeenPickedUp() = 0;
    virtual void CancelClickAndCollectOrder(bool HandedOut) = 0;
    // The welcome text with the message queue emptied; the terminals' backup mode cleared.
    virtual void ResetDisplayAndTerminalBackup() = 0;
    virtual void StartGavekortSync() = 0;
    // The sale issued gift cards for the back office to fetch.
    virtual bool SendGavekortToHost() const { return false; }
    virtual void StartTilgodelappSync() = 0;
    virtual bool PaymentMethodUsed(int Bf_Id) const = 0;
    virtual void CloseScreen() = 0;

    // ---- end of every run ----
    virtual void ClosePurseCardReader() = 0;
    virtual void SetReadyForScan() = 0;
    virtual void MarkReadyForUpload() = 0;
    // The clerk reset and the same screen emptied for the next receipt.
    virtual void InitNewOrder() = 0;
    // The main window opens the next sale.
    virtual void RequestNewOrder() = 0;
    // The text log of the main window.
    virtual void AddToLogFile(const QString& text) = 0;
};
