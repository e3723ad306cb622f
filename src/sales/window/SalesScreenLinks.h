#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "backoffice/model/StatusMessages.h"
#include "customers/DiscountCardBonus.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/Money.h"
#include "sales/BackOfficeBookings.h"

#include <functional>
#include <optional>
#include <QString>

class IApiFacade;
class ISaleCustomerSearch;
class IDeliveryDialog;
class ILoyaltyService;
class IReturnWindows;
class ISaleComplaint;
class ITaxFreeWindows;

// What a sales screen reaches beyond the shop database: the back office and the windows of the customer
// and order functions. Whatever is absent leaves its functions refusing or out.
struct SalesScreenLinks
{
    // The back office's REST API; none when none is configured.
    std::optional<TapiClientSettings> api;
    IApiFacade* apiFacade = nullptr;
    // The back office's settings for the shop as the facade last received them, kept while it is out of
    // reach; none without a back office.
    std::function<IapiLumoraSettingsDto()> lumoraSettings = {};
    // The back-office database named by Lumora.UDL; it gives no connection without that file.
    BackOfficeBookings::ConnectionFactory backOfficeDatabase = BackOfficeDatabase::FromProgramFolder();
    // The same database for the discount cards a scan fetches and the central discount rules, which may
    // keep the clerk waiting 3 seconds at most.
    BackOfficeBookings::ConnectionFactory discountCardDatabase = BackOfficeDatabase::Within(3);
    // "Rabattkort bonus", one window for each question.
    DiscountCardBonusViewFactory discountCardBonusView = DiscountCardBonusWindows();
    // "Velg kunde" (the customer search) and the loyalty service of "StickyStreet".
    ISaleCustomerSearch* customerSearch = nullptr;
    ILoyaltyService* loyalty = nullptr;
    // The purchase of a paid receipt with a member code, told to the loyalty service; none: no service.
    std::function<void(const QString& code, Money total)> recordLoyaltyPurchase;
    // "Leveringsdetaljer" of an internet order.
    IDeliveryDialog* delivery = nullptr;
    // "Betal til konto": a payment on a back-office account or invoice, added as a line through the function
    // given; true once added. None: the function is not in the till.
    std::function<bool(Money PriceWarningLevel,
                       const std::function<void(const ReceiptHeadValues& line)>& addLine)>
        payBackOfficeOrders;
    // "Hent ordre": a click-and-collect order of the back office made into the empty sale, its head and
    // lines through the functions given. None: the function is not in the till.
    std::function<void(const std::function<void(const ReceiptHeadValues& head)>& setHead,
                       const std::function<void(const ReceiptHeadValues& line)>& addLine)>
        loadClickAndCollectOrder;
    // The tax-free form or cheque of the "TaxFree" provider; none: "TaxFree" does nothing.
    ITaxFreeWindows* taxFree = nullptr;
    // The windows behind "Retur" that find the purchase; none: every return is keyed by hand.
    IReturnWindows* returnWindows = nullptr;
    // The complaint tied to the sale, which its return lines with a complaint reason add to; none: those
    // lines ask for the goods' state instead.
    ISaleComplaint* complaint = nullptr;
    // The structured log's errors and the main window's text log.
    std::function<void(const QString& line)> log;
    std::function<void(const QString& line)> textLog;
    int logLevel = 0; // "Debug"/"LogLevel" of the text log
};
