/*
 * Turns the TaxFree section of the ini into typed settings, with a default for what is missing or
 * unreadable. Amounts and the VAT rate share one tolerant decimal reader; the texts are taken as
 * they stand.
 */
#include "returns/taxfree/TaxFreeSettings.h"

#include "frame/config/IniAccess.h"

Money ReadTaxFreeAmount(const IniAccess& ini, const QString& key, Money defaultValue)
{
    QString text = ini.ReadString(QStringLiteral("TaxFree"), key, QString()).trimmed();
    // With commas turned into points, the C locale reads "25,5" and "25.5" alike, whatever the
    // locale of the till.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return Money::tryParse(text, QLocale::c()).value_or(defaultValue);
}

TaxFreeSettings TaxFreeSettings::read(const IniAccess& ini)
{
    const QString section = QStringLiteral("TaxFree");
    TaxFreeSettings s;
    s.MinPurchaseAmount = ReadTaxFreeAmount(ini, QStringLiteral("MinPurchaseAmount"), Money());
    // The rate is read with the amount reader and carried over in micros, so decimals such as 25.5
    // survive the change of type.
    s.StdVatRate = Percent::fromMicros(
        ReadTaxFreeAmount(ini, QStringLiteral("StdVatRate"), Money::fromUnits(25)).micros());
    // Passing the member as the default keeps the fallback in one place, the struct's own
    // initialiser.
    s.CountryCode = ini.ReadString(section, QStringLiteral("CountryCode"), s.CountryCode);
    s.MerchantId = ini.ReadString(section, QStringLiteral("MerchantId"), QString());
    s.TerminalId = ini.ReadString(section, QStringLiteral("TerminalId"), QString());
    s.RefundTableFileName =
        ini.ReadString(section, QStringLiteral("RefundTableFileName"), s.RefundTableFileName);
    s.LogoFileName = ini.ReadString(section, QStringLiteral("LogoFileName"), QString());
    return s;
}
