#pragma once

#include <functional>
#include <QString>

class IniAccess;
class SalesActions;

// The keys a sales screen reads once, when it is created, and keeps for its life.
struct SalesScreenSettings
{
    bool fPrintBalanceOnReceipt = false;
    int MaxParkCount = 0;
    bool RequireReasonOnCancelSale = false;
    bool RequireReasonOnDeleteLine = false;
    bool RequireReasonOnReturnOfGoods = false;
    bool DisplayAfterPaymentComplete = false;
    bool EnableChangeProductSlip = false;
    bool EnableDepositReason = false;
    quint8 EnableChangeQty = 0; // 0 to 3
    bool fUseRetailPriceAndDiscount = false;
    int fSalesChannelId = -1;
    QString fAliasNameOnReceipt;
    int fEnableLoadLumoraOrderMode = 0;
    int ChangeProductDays = 0;
    bool ScanFieldInRestaurantModeVisible = false;
    bool EnableChangeItemName = false;
    bool ConfirmPriceChange = false;
    bool ConfirmQtyChange = false;
    bool AutoNewOrderOnPark = true;
    bool DisplayDiscountOnReceipt = false;
    bool DisplayRetailPriceOnReceipt = false;
    bool AdditionalCopyIfBankOffline = true;
    QString AskForInfoOnParkOrderCaption;
    int PrintReceiptMode = 0;
    bool fInternetOrderConfirmationIntegrated = false;
    int PackinglistCopies = 0;
    int PackinglistFormat = 0;
    QString PickListFormName;
    QString ReceiptFormName;
    bool ReceiptA4CopyOnly = false;
    int ProductNotFoundNotificationMode = 1;
    int OrderLinesHeight = 0;
    int ReceiptLayout = 0;
    bool IgnoreEan13DeCoding = false;
    bool AskForProductStatusOnReturns = false;
    quint8 AskForAdditionalOrderInfo = 0;
    bool AutoCreateCustomerCardOnNonExist = false;
    bool UseSameOrderInstance = false;
    QString ProductInfoURL;
    QString SaleURL;
    bool DirectPaymentMethod = false;
    bool CanReturnCashIfPaidWithCreditSlip = true;
    bool AbortOrderStartsNewOrder = false;
    bool DoDisplayTotalInOtherCurrencies = true;
    bool EnableMainItemClearing = true;
    bool PrintChildItems = true;

    static SalesScreenSettings read(const IniAccess& ini);
};

// What the main window and the devices tell the screen at its creation.
struct SalesScreenFacts
{
    bool inventoryControlMode = false;
    // The shop sells at more than one VAT rate.
    bool multipleVatRates = false;
    bool secondReceiptPrinter = false;
    // An active tender is in a currency other than the shop's.
    bool foreignCurrencyInUse = false;
    bool purseCardReader = false;
    int purseCardPort1 = 0;
    int purseCardPort2 = 0;
    bool contactlessReader = false;
    bool copyPrintVisible = false;
    // The main window's "General"/"RestaurantMode".
    bool restaurantMode = false;
    // The main window's time-registration action is enabled and visible.
    bool timeRegistrationActive = false;
    // The main window's "Reklamasjon" is visible: return lines with a complaint reason go to a complaint.
    bool complaintActionVisible = false;
    // The main window's count of active surveys, shown after each payment.
    int activeSurveyCount = 0;
    // The main window's edit mask for product numbers; empty: none.
    QString Va_Id_Mask;
    // BETALINGFORM.Bf_Navn of a tender.
    std::function<QString(int Bf_Id)> tenderName;
};

// The panels and buttons that the creation shows or hides beside the actions.
struct SalesScreenPanels
{
    bool memberButton = false; // bbtnMedlem, dbtTelefon and btnKuponger
    bool discountButtons = false;
    bool pricesExclVat = false;
    bool sagioReader1 = false;
    bool sagioReader2 = false;
    // sbtnOpprettBongFraLumoraOrdre takes this action; empty when neither shows.
    QString loadLumoraOrderAction;
};

// The actions' states as the screen's creation sets them from the settings and the facts.
SalesScreenPanels ApplyCreationStates(SalesActions& actions, const IniAccess& ini,
                                      const SalesScreenSettings& settings, const SalesScreenFacts& facts);
