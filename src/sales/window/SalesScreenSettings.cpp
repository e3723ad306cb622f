/*
 * Turns the till's ini settings into the state of a sales screen at its creation. The first step
 * copies keys into a plain settings struct; the second combines that struct, further keys read
 * straight from the ini and the facts about devices and the main window. Its results leave by two
 * ways: action states are set on the SalesActions passed in, while panel and button states are
 * only returned for the caller to apply. The settings must therefore be read before the states are
 * applied.
 */
#include "sales/window/SalesScreenSettings.h"

#include "frame/config/IniAccess.h"
#include "sales/window/SalesActions.h"

#include <utility>

namespace {

// The section used by the short read helpers below; keys of other sections name theirs where they
// are read.
const QString General = QStringLiteral("General");

// The tender of a direct-payment button, or -1 when the button stays hidden.
int directPaymentTender(const IniAccess& ini, const QString& key, const SalesScreenFacts& facts, bool& hide)
{
    int tag = ini.ReadInteger(General, key, -1);
    // A missing key reads as -1, so an unconfigured button hides just like one with a negative
    // tender.
    hide = tag < 0;
    // Tenders 14 and 15 each need their reader. With 14 configured and no purse card reader the
    // result is hide = true and tag 0, so callers must go by hide and not by the sign of the tag.
    if ((tag == 14 && !facts.purseCardReader) || (tag == 15 && !facts.contactlessReader)) {
        hide = true;
        tag = 0;
    }
    return tag;
}

} // namespace

// Fills every field, so the fallbacks given here decide what a missing key means, not the
// initializers in the struct. The two agree today; change a default in both places.
SalesScreenSettings SalesScreenSettings::read(const IniAccess& ini)
{
    SalesScreenSettings s;
    // These helpers hold the ini by reference and serve only during this call.
    const auto flag = [&ini](const char* key, bool fallback) {
        return ini.ReadBool(General, QString::fromLatin1(key), fallback);
    };
    const auto number = [&ini](const char* key, int fallback) {
        return ini.ReadInteger(General, QString::fromLatin1(key), fallback);
    };
    const auto text = [&ini](const char* key) {
        return ini.ReadString(General, QString::fromLatin1(key), QString());
    };
    s.fPrintBalanceOnReceipt = flag("PrintBalanceOnReceipt", false);
    s.MaxParkCount = number("MaxParkCount", 0);
    s.RequireReasonOnCancelSale = flag("RequireReasonOnCancelSale", false);
    s.RequireReasonOnDeleteLine = flag("RequireReasonOnDeleteLine", false);
    s.RequireReasonOnReturnOfGoods = flag("RequireReasonOnReturnOfGoods", false);
    s.DisplayAfterPaymentComplete = flag("DisplayAfterPaymentComplete", false);
    s.EnableChangeProductSlip = flag("EnableChangeProductSlip", false);
    s.EnableDepositReason = flag("EnableDepositReason", false);
    const int changeQty = number("EnableChangeQty", 0);
    // The range is checked on the int before narrowing, since a quint8 would wrap: 257 would turn
    // into 1 and pass as a valid mode. Here 257, 4 and -1 all give 0.
    s.EnableChangeQty = quint8(changeQty >= 0 && changeQty <= 3 ? changeQty : 0);
    s.fUseRetailPriceAndDiscount = flag("UseRetailPriceAndDiscount", false);
    s.fSalesChannelId = number("SalesChannelId", -1);
    s.fAliasNameOnReceipt = text("AliasNameOnReceipt");
    s.fEnableLoadLumoraOrderMode = number("EnableLoadLumoraOrder", 0);
    s.ChangeProductDays = number("ChangeProductDays", 0);
    s.ScanFieldInRestaurantModeVisible = flag("ScanFieldInRestaurantModeVisible", false);
    s.EnableChangeItemName = flag("EnableChangeItemName", false);
    s.ConfirmPriceChange = flag("ConfirmPriceChange", false);
    s.ConfirmQtyChange = flag("ConfirmQtyChange", false);
    s.AutoNewOrderOnPark = flag("AutoNewOrderOnPark", true);
    s.DisplayDiscountOnReceipt = flag("DisplayDiscountOnReceipt", false);
    s.DisplayRetailPriceOnReceipt = flag("DisplayRetailPriceOnReceipt", false);
    s.AdditionalCopyIfBankOffline = flag("AdditionalCopyIfBankOffline", true);
    s.AskForInfoOnParkOrderCaption = text("AskForInfoOnParkOrderCaption");
    s.PrintReceiptMode = number("PrintReceiptMode", 0);
    s.fInternetOrderConfirmationIntegrated = flag("InternetOrderConfirmationIntegrated", false);
    s.PackinglistCopies = number("PackinglistCopies", 0);
    s.PackinglistFormat = number("PackinglistFormat", 0);
    // The key "FormName" exists in both "PickList" and "Receipt"; the section alone tells the two
    // forms apart.
    s.PickListFormName = ini.ReadString(QStringLiteral("PickList"), QStringLiteral("FormName"), QString());
    s.ReceiptFormName = ini.ReadString(QStringLiteral("Receipt"), QStringLiteral("FormName"), QString());
    s.ReceiptA4CopyOnly = ini.ReadBool(QStringLiteral("Receipt"), QStringLiteral("ReceiptA4CopyOnly"), false);
    s.ProductNotFoundNotificationMode = number("ProductNotFoundNotificationMode", 1);
    s.OrderLinesHeight = number("OrderLinesHeight", 0);
    s.ReceiptLayout = number("ReceiptLayout", 0);
    s.IgnoreEan13DeCoding = flag("IgnoreEan13DeCoding", false);
    s.AskForProductStatusOnReturns = flag("AskForProductStatusOnReturns", false);
    s.AskForAdditionalOrderInfo = quint8(number("AskForAdditionalOrderInfo", 0));
    s.AutoCreateCustomerCardOnNonExist =
        ini.ReadBool(QStringLiteral("CustomerCard"), QStringLiteral("AutoCreateOnNonExist"), false);
    s.UseSameOrderInstance = flag("UseSameOrderInstance", false);
    s.ProductInfoURL =
        ini.ReadString(QStringLiteral("WebBrowser"), QStringLiteral("ProductInfoURL"), QString());
    s.SaleURL = ini.ReadString(QStringLiteral("AdvertDisplay"), QStringLiteral("SaleURL"), QString());
    s.DirectPaymentMethod = flag("DirectPaymentMethod", false);
    s.CanReturnCashIfPaidWithCreditSlip = flag("CanReturnCashIfPaidWithCreditSlip", true);
    s.AbortOrderStartsNewOrder = flag("AbortOrderStartsNewOrder", false);
    // The key has no "Do" in front, unlike the field. Several fields differ from their keys this
    // way, so look up the string and not the member name.
    s.DoDisplayTotalInOtherCurrencies = flag("DisplayTotalInOtherCurrencies", true);
    s.EnableMainItemClearing = flag("EnableMainItemClearing", true);
    s.PrintChildItems = flag("PrintChildItems", true);
    return s;
}

SalesScreenPanels ApplyCreationStates(SalesActions& actions, const IniAccess& ini,
                                      const SalesScreenSettings& settings, const SalesScreenFacts& facts)
{
    const auto flag = [&ini](const char* key, bool fallback) {
        return ini.ReadBool(General, QString::fromLatin1(key), fallback);
    };
    SalesScreenPanels panels;
    // Either section being enabled is enough to show the member button.
    panels.memberButton = ini.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false) ||
                          ini.ReadBool(QStringLiteral("Bember"), QStringLiteral("Enabled"), false);
    actions.setVisible(QStringLiteral("actiNiu"),
                       ini.ReadBool(QStringLiteral("Niu"), QStringLiteral("Enabled"), false));
    actions.setVisible(QStringLiteral("actiPrintCopy"), facts.copyPrintVisible);

    // One mode drives both actions, so at most one of them shows: 1 gives the first, 2 the second.
    // Any other value hides both and leaves loadLumoraOrderAction empty.
    const bool loadOrder = settings.fEnableLoadLumoraOrderMode == 1;
    const bool payToAccount = settings.fEnableLoadLumoraOrderMode == 2;
    actions.setVisible(QStringLiteral("actiOpprettBongFraLumoraOrdre"), loadOrder);
    actions.setVisible(QStringLiteral("actiBetalLumoraOrdre"), payToAccount);
    if (payToAccount)
        panels.loadLumoraOrderAction = QStringLiteral("actiBetalLumoraOrdre");
    else if (loadOrder)
        panels.loadLumoraOrderAction = QStringLiteral("actiOpprettBongFraLumoraOrdre");

    // Inventory control mode overrides the key here, as it does for the discount card below.
    actions.setVisible(QStringLiteral("actiSelectCustomer"),
                       flag("SelectCustomerEnabled", false) && !facts.inventoryControlMode);
    // Must be above 1: a value of 1 still leaves this action hidden.
    actions.setVisible(QStringLiteral("actiShowStockItem"),
                       ini.ReadInteger(General, QStringLiteral("EnableShowOrder"), 0) > 1);
    actions.setVisible(QStringLiteral("actiDiscountCard"),
                       flag("EnableDiscountCard", false) && !facts.inventoryControlMode);
    // Shown by default, but only where there is more than one VAT rate to choose from.
    actions.setVisible(QStringLiteral("actiSelectVatRate"),
                       facts.multipleVatRates && flag("EnableOverrideVatRate", true));
    actions.setVisible(QStringLiteral("actiPrintOrder"), facts.secondReceiptPrinter);
    actions.setVisible(QStringLiteral("actiStdPaymentMethod"), flag("EnableDefaultPaymentMethod", false));
    // Only the enabled state is set here; visibility is left as it was.
    actions.setEnabled(QStringLiteral("actiOppgiTilleggsinfo"), settings.AskForAdditionalOrderInfo != 0);
    actions.setVisible(QStringLiteral("actiNewPrice"), flag("EnableNewPrice", true));
    actions.setVisible(QStringLiteral("actiNewCostprice"), flag("EnableNewCostPrice", false));
    // Read as a number, so any value above 0 turns it on; the result sets both visibility and
    // enabled state.
    const bool taxFree = ini.ReadInteger(QStringLiteral("TaxFree"), QStringLiteral("Enabled"), 0) > 0;
    actions.setVisible(QStringLiteral("actiTaxFree"), taxFree);
    actions.setEnabled(QStringLiteral("actiTaxFree"), taxFree);
    const bool subtotal = flag("EnableSubtotal", false);
    actions.setVisible(QStringLiteral("actiSubtotal"), subtotal);
    actions.setVisible(QStringLiteral("actiSubTotalRabatt"), subtotal);
    panels.discountButtons = flag("EnableDiscountButtons", false);
    panels.pricesExclVat = flag("DisplayPricesExclVat", false);

    const std::pair<const char*, const char*> directButtons[] = {
        {"DirectPaymentMethod1", "actiDirectPayment1"}, {"DirectPaymentMethod2", "actiDirectPayment2"}};
    // Each pair ties an ini key to the action it configures, so another button needs only another
    // row.
    for (const auto& [key, action] : directButtons) {
        const QString name = QString::fromLatin1(action);
        bool hide = true;
        const int tag = directPaymentTender(ini, QString::fromLatin1(key), facts, hide);
        // The tag is set even for a hidden button, replacing any earlier one: -1 without a key, 0
        // when the reader is missing.
        actions.setTag(name, tag);
        actions.setVisible(name, !hide);
        // Calling an empty std::function throws, so without a name lookup the caption stays as it
        // is.
        if (!hide && facts.tenderName)
            actions.setCaption(name, facts.tenderName(tag));
    }

    // A panel needs both the reader and a port above 0. With ports 3 and 0 only the first panel
    // shows, while the amount limit action below depends on the reader alone.
    panels.sagioReader1 = facts.purseCardReader && facts.purseCardPort1 > 0;
    panels.sagioReader2 = facts.purseCardReader && facts.purseCardPort2 > 0;
    actions.setVisible(QStringLiteral("actiSagioAmountLimit"), facts.purseCardReader);
    return panels;
}
