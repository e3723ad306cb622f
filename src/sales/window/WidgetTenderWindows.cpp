#include "sales/window/WidgetTenderWindows.h"

#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/ProgramFolder.h"
#include "payment/BackOfficeVoucherFetch.h"
#include "payment/MobilePaymentDlg.h"
#include "payment/OppgiBetalingInfo.h"
#include "payment/OppgiRekvisisjonsnummer.h"
#include "payment/TerminalWait.h"
#include "payment/UtbetalingDlg.h"
#include "payment/VelgVoucher.h"
#include "payment/VoucherLookupWindows.h"
#include "sales/BackOfficeBookings.h"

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
    const VoucherWindowServices services{shop, prompter, *chooser_, *fetch_, ini, textLog, locale, parent};
    giftCards_ = std::make_unique<GiftCardLookupWindow>(services);
    creditNotes_ = std::make_unique<CreditNoteLookupWindow>(services);
    requisitions_ = std::make_unique<RequisitionDialogWindow>(
        prompter, clock, BackOfficeBookings::FromProgramFolder(), parent);
    terminalWait_ = std::make_unique<TerminalWaitWindow>(clock, parent);
    paymentInfo_ = std::make_unique<PaymentInfoDialogWindow>(prompter, locale, parent);
    payout_ = std::make_unique<PayoutDialogWindow>(shop, prompter, locale, parent);
}

WidgetTenderWindows::~WidgetTenderWindows() = default;

TenderWindows WidgetTenderWindows::windows() const
{
    TenderWindows windows{giftCards_.get(),    creditNotes_.get(), requisitions_.get(), nullptr,
                          terminalWait_.get(), paymentInfo_.get(), payout_.get()};
    windows.mobilePayment = [parent = parent_,
                             locale = locale_](const MobilePaymentDialogModel::Provider& provider) {
        return std::unique_ptr<IMobilePaymentDialog>(
            std::make_unique<TfrmMobilePaymentDlg>(provider, locale, parent));
    };
    return windows;
}
