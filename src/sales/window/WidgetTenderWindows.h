#pragma once

#include "frame/mainwindow/WorkerThreads.h"
#include "sales/window/PaymentTenders.h"

#include <functional>
#include <memory>
#include <QLocale>

class BackOfficeVoucherFetch;
class CardKeyboardWindow;
class ISagioKort;
class SagioPaymentWindow;
class Clock;
class CreditNoteLookupWindow;
class GiftCardLookupWindow;
class IniAccess;
class PaymentInfoDialogWindow;
class PayoutDialogWindow;
class Prompter;
class QWidget;
class RequisitionDialogWindow;
class TerminalWaitWindow;
class VoucherChooserWindow;
namespace db {
class Connection;
}

// The real windows of the voucher and credit tenders of one sales window, over the shop database and the
// back-office database named by Lumora.UDL.
class WidgetTenderWindows
{
public:
    // threads, threadDone: the main window's thread list and end-of-thread handler, which the back-office
    // fetch of a voucher joins; none: the fetch keeps its own.
    WidgetTenderWindows(db::Connection& shop, const IniAccess& ini, Prompter& prompter, const Clock& clock,
                        std::function<void(const QString&)> textLog, QWidget* parent,
                        QLocale locale = QLocale(), TThreadList* threads = nullptr,
                        ThreadDoneHandler threadDone = {});
    ~WidgetTenderWindows();

    TenderWindows windows() const;
    // Each Vipps or Swish dialog over the payment screen it is pressed on; over parent without one.
    static std::function<std::unique_ptr<IMobilePaymentDialog>(const MobilePaymentDialogModel::Provider&)>
    MobilePaymentDialogs(const QLocale& locale, QWidget* parent);
    // The same for the Klarna dialog.
    static std::function<std::unique_ptr<IKlarnaDialog>(const QString& countryCode)>
    KlarnaDialogs(const QLocale& locale, QWidget* parent);
    // The main window's purse-card window, when it has one; readCard reads its card into the open sale.
    void AddPurseCard(ISagioKort* window, std::function<void(QString& CardNumber)> readCard);

private:
    std::unique_ptr<VoucherChooserWindow> chooser_;
    std::unique_ptr<BackOfficeVoucherFetch> fetch_;
    std::unique_ptr<GiftCardLookupWindow> giftCards_;
    std::unique_ptr<CreditNoteLookupWindow> creditNotes_;
    std::unique_ptr<RequisitionDialogWindow> requisitions_;
    std::unique_ptr<TerminalWaitWindow> terminalWait_;
    std::unique_ptr<PaymentInfoDialogWindow> paymentInfo_;
    std::unique_ptr<PayoutDialogWindow> payout_;
    std::unique_ptr<CardKeyboardWindow> cardKeyboard_;
    std::unique_ptr<SagioPaymentWindow> sagio_;
    QWidget* parent_;
    QLocale locale_;
};
