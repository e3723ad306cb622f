/*
 * Fills the payment client's settings from one ini section and raises the exception for a payment
 * whose outcome is unknown.
 */
#include "payment/MobilePaymentCalls.h"

#include "frame/config/IniAccess.h"

paymentservice::TpaymentClientSettings MobilePaymentSettings(const IniAccess& ini, const QString& section)
{
    paymentservice::TpaymentClientSettings settings;
    settings.BaseUrl = ini.ReadString(section, QStringLiteral("URL"), {});
    settings.Username = ini.ReadString(section, QStringLiteral("Username"), {});
    settings.Password = ini.ReadString(section, QStringLiteral("Password"), {});
    // The field's own initial value is passed as the default, so a missing key leaves the wait
    // unchanged.
    settings.WaitMs = ini.ReadInteger(section, QStringLiteral("WaitMilliseconds"), settings.WaitMs);
    settings.MoneyWaitMs =
        ini.ReadInteger(section, QStringLiteral("CaptureWaitMilliseconds"), settings.MoneyWaitMs);
    settings.GraceMs = ini.ReadInteger(section, QStringLiteral("GraceMilliseconds"), settings.GraceMs);
    return settings;
}

void RaiseUnknownPaymentState(const QString& orderId)
{
    // Thrown rather than returned, so that it is not taken for a plain refusal.
    throw Exception(
        QStringLiteral("Betalingens status er ukjent (ordre %1). Kontroller betalingen hos kunden før "
                       "den tas på nytt.")
            .arg(orderId));
}
