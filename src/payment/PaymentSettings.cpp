/*
 * Fills the payment screen's settings from the "General" section of the ini file. Yes/no values
 * and whole numbers go straight through the ini reader, while amounts are read as text and parsed
 * by readMoney.
 */
#include "frame/config/IniAccess.h"
#include "payment/PaymentServices.h"

namespace {

const QString General = QStringLiteral("General");

Money readMoney(const IniAccess& ini, const QString& key, Money defaultValue)
{
    // The C locale fixes the point as decimal sign whatever language the till runs in, so a limit
    // is written as 99.50. Text that does not parse gives the default and raises no error.
    const auto value = Money::tryParse(ini.ReadString(General, key, QString()), QLocale::c());
    return value ? *value : defaultValue;
}

} // namespace

PaymentSettings PaymentSettings::read(const IniAccess& ini)
{
    // The initial values in the struct serve as the fallbacks below, so a default is changed there
    // and not here.
    PaymentSettings s;
    s.RequireConfimOnPaymentComplete = ini.ReadBool(General, QStringLiteral("RequireConfimOnPaymentComplete"),
                                                    s.RequireConfimOnPaymentComplete);
    s.AutoCompleteOnFullPayment =
        ini.ReadBool(General, QStringLiteral("AutoCompleteOnFullPayment"), s.AutoCompleteOnFullPayment);
    s.PaymentAutoCloseSeconds =
        ini.ReadInteger(General, QStringLiteral("PaymentAutoCloseSeconds"), s.PaymentAutoCloseSeconds);
    // Taken without a range check; PaymentRounding rounds nothing for values other than 5, 50 and
    // 100.
    s.RoundMethod = ini.ReadInteger(General, QStringLiteral("RoundMethod"), s.RoundMethod);
    s.BankTerminalIsActive =
        ini.ReadBool(General, QStringLiteral("BankTerminalIsActive"), s.BankTerminalIsActive);
    s.MaxCashOnReturns = readMoney(ini, QStringLiteral("MaxCashOnReturns"), s.MaxCashOnReturns);
    s.MaxCashTenderAmount = readMoney(ini, QStringLiteral("MaxCashTenderAmount"), s.MaxCashTenderAmount);
    s.SuggestReceivedPaymentAmount =
        ini.ReadBool(General, QStringLiteral("SuggestReceivedPaymentAmount"), s.SuggestReceivedPaymentAmount);
    s.AutoAddCashChange = ini.ReadBool(General, QStringLiteral("AutoAddCashChange"), s.AutoAddCashChange);
    s.EnableAutomaticReimbursement =
        ini.ReadBool(General, QStringLiteral("EnableAutomaticReimbursement"), s.EnableAutomaticReimbursement);
    s.DeliveryListCopies =
        ini.ReadInteger(General, QStringLiteral("DeliveryListCopies"), s.DeliveryListCopies);
    s.KeepBarcodeBuffer = ini.ReadBool(General, QStringLiteral("KeepBarcodeBuffer"), s.KeepBarcodeBuffer);
    return s;
}
