#pragma once

#include "frame/Money.h"

#include <QDate>
#include <QLocale>
#include <QString>

// The two barcodes of an operator's tax-free form and the amount written in words.
namespace TaxFreeCodes {

// Country code, "I", merchant (5), terminal (2) and form number (5), each padded with zeros, never cut.
QString ReferralCode(const QString& CountryCode, const QString& MerchantId, const QString& TerminalId,
                     qint64 TF_ID);
// The amount's digits with two decimals padded to 8; "00000000" from 1 000 000 or with several VAT rates.
QString DataCodeAmount(Money amount, bool HasSeveralVatRates);
// The operator's check value over the text, as two digits.
QString DataCodeCheck(const QString& text);
// Check digits, amount part, the year's last digit and the day of the year (3).
QString DataCode(const QString& ReferralCode, const QString& amountPart, const QDate& today);
// Each digit as its English word in capitals: before the separator joined by "-", after it one blank apart.
QString AmountInWords(Money amount, const QLocale& locale);

} // namespace TaxFreeCodes
