#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <QString>

class IniAccess;

// Section "TaxFree" of the ini file as the operator's form and its receipt files read it.
struct TaxFreeSettings
{
    Money MinPurchaseAmount;
    Percent StdVatRate = Percent::fromWhole(25);
    QString CountryCode = QStringLiteral("N");
    QString MerchantId;
    QString TerminalId;
    QString RefundTableFileName = QStringLiteral("REF_NOR_00489.xml");
    QString LogoFileName;

    static TaxFreeSettings read(const IniAccess& ini);
};

// A decimal setting read with either separator; the default when it cannot be read.
Money ReadTaxFreeAmount(const IniAccess& ini, const QString& key, Money defaultValue);
