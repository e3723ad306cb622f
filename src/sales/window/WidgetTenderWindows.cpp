/*
 * Builds the dialogs a sales window needs for its voucher and credit tenders and hands them out as
 * one bundle of raw pointers and dialog factories. The constructor makes them all except the
 * purse-card window, which exists only after AddPurseCard, so that call has to come before
 * windows() for the bundle to contain it. The pointers stay owned here, so this object must
 * outlive each bundle it gives out. Mobile payment and Klarna dialogs are not kept: their
 * factories make a new one per call and choose its parent at that moment.
 */
#include "sales/window/WidgetTenderWindows.h"

#include "devices/readers/Preh.h"
#include "devices/readers/SagioKort.h"
#include "devices/readers/SagioPaymentWindow.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/ProgramFolder.h"
#include "payment/BackOfficeVoucherFetch.h"
#include "payment/KlarnaV3Dlg.h"
#include "payment/MobilePaymentDlg.h"
#include "payment/OppgiBetalingInfo.h"
#include "payment/OppgiRekvisisjonsnummer.h"
#include "payment/SpesialKort.h"
#include "payment/TerminalWait.h"
#include "payment/UtbetalingDlg.h"
#include "payment/VelgVoucher.h"
#include "payment/VoucherLookupWindows.h"
#include "sales/BackOfficeBookings.h"

#include <QApplication>
#include <QPointer>

namespace {

// A tender is pressed on the payment screen, which is the modal window then.
QWidget* overPaymentScreen(QWidget* fallback)
{
    // Looked up when the dialog is made, not when the factory is, since the payment screen opens
    // later; the fallback serves when nothing is modal.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : fallback;
}

} // namespace

// The shop connection, ini, prompter and clock are not owned. The card keyboard's opener keeps
// references to ini and clock and uses them after construction, so both must outlive this object.
WidgetTenderWindows::WidgetTenderWindows(db::Connection& shop, const IniAccess& ini, Prompter& prompter,
                                         const Clock& clock, std::function<void(const QString&)> textLog,
                                         QWidget* parent, QLocale locale, TThreadList* threads,
                                         ThreadDoneHandler threadDone)
    : chooser_(std::make_unique<VoucherChooserWindow>(locale, parent))
    , fetch_(std::make_unique<BackOfficeVoucherFetch>(
          threads, std::move(threadDone), shop.dataLink(),
          db::DataLink::findFile(ProgramFolder::path(), QStringLiteral("Lumora.UDL")), textLog))
    , parent_(parent)
    , locale_(locale)
{
    // Both lookups share one chooser and one fetch, which is why those two are made in the
    // initialiser list. As the first declared members they are also destroyed last, after the
    // lookups that use them.
    const VoucherWindowServices services{shop, prompter, *chooser_, *fetch_, ini, textLog, locale, parent};
    giftCards_ = std::make_unique<GiftCardLookupWindow>(services);
    creditNotes_ = std::make_unique<CreditNoteLookupWindow>(services);
    requisitions_ = std::make_unique<RequisitionDialogWindow>(
        prompter, clock, BackOfficeDatabase::FromProgramFolder(), parent);
    terminalWait_ = std::make_unique<TerminalWaitWindow>(clock, parent);
    paymentInfo_ = std::make_unique<PaymentInfoDialogWindow>(prompter, locale, parent);
    payout_ = std::make_unique<PayoutDialogWindow>(shop, prompter, locale, parent);
    // The chain card is read on the card keyboard of COM1, opened for each payment.
    cardKeyboard_ = std::make_unique<CardKeyboardWindow>(
        [&ini, &clock] { return std::unique_ptr<IPrehKeyboard>(TPreh::ready(ini, clock)); }, parent);
}

void WidgetTenderWindows::AddPurseCard(ISagioKort* window, std::function<void(QString&)> readCard)
{
    // A null window, or another implementation of ISagioKort, fails the cast and adds nothing. A
    // second successful call replaces the earlier window, and bundles already handed out would
    // still point to the old one.
    if (auto* sagio = dynamic_cast<TfrmSagioKort*>(window))
        sagio_ = std::make_unique<SagioPaymentWindow>(*sagio, std::move(readCard), PauseWithEvents);
}

// Defaulted here because the header only forward-declares the window types, and unique_ptr needs
// them complete to delete them.
WidgetTenderWindows::~WidgetTenderWindows() = default;

TenderWindows WidgetTenderWindows::windows() const
{
    // Filled by position, so the order must follow the members of TenderWindows.
    TenderWindows windows{giftCards_.get(),    creditNotes_.get(), requisitions_.get(), cardKeyboard_.get(),
                          terminalWait_.get(), paymentInfo_.get(), payout_.get()};
    windows.mobilePayment = MobilePaymentDialogs(locale_, parent_);
    // Captures copies and a QPointer, not this object; if the parent is destroyed first, the
    // pointer reads as null and the dialog gets no parent.
    windows.klarnaPayment = [locale = locale_,
                             parent = QPointer<QWidget>(parent_)](const QString& countryCode) {
        QWidget* over = QApplication::activeModalWidget();
        return std::unique_ptr<IKlarnaDialog>(
            std::make_unique<TfrmKlarnaV3Dlg>(countryCode, locale, over ? over : parent.data()));
    };
    // One object fills all three roles; all three are null until AddPurseCard has added it.
    windows.sagio = sagio_.get();
    windows.sagioReader = sagio_.get();
    windows.sagioReaders = sagio_.get();
    return windows;
}

std::function<std::unique_ptr<IMobilePaymentDialog>(const MobilePaymentDialogModel::Provider&)>
WidgetTenderWindows::MobilePaymentDialogs(const QLocale& locale, QWidget* parent)
{
    return [locale, parent = QPointer<QWidget>(parent)](const MobilePaymentDialogModel::Provider& provider) {
        return std::unique_ptr<IMobilePaymentDialog>(
            std::make_unique<TfrmMobilePaymentDlg>(provider, locale, overPaymentScreen(parent)));
    };
}

std::function<std::unique_ptr<IKlarnaDialog>(const QString&)>
WidgetTenderWindows::KlarnaDialogs(const QLocale& locale, QWidget* parent)
{
    return [locale, parent = QPointer<QWidget>(parent)](const QString& countryCode) {
        return std::unique_ptr<IKlarnaDialog>(
            std::make_unique<TfrmKlarnaV3Dlg>(countryCode, locale, overPaymentScreen(parent)));
    };
}
