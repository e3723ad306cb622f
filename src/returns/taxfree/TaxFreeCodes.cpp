/*
 * Builds the two code texts of a tax-free form and spells its amount in words, without keeping any
 * state. The referral code comes first, as DataCode runs its check value over it together with the
 * amount and date part.
 */
#include "returns/taxfree/TaxFreeCodes.h"

#include <array>

namespace TaxFreeCodes {

namespace {

QString padded(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString ReferralCode(const QString& CountryCode, const QString& MerchantId, const QString& TerminalId,
                     qint64 TF_ID)
{
    // NO, 123, 4 and 56 give "NOI001230400056"; a form number above 99999 makes the code longer.
    return CountryCode + QLatin1Char('I') + padded(MerchantId, 5) + padded(TerminalId, 2) +
           padded(QString::number(TF_ID), 5);
}

QString DataCodeAmount(Money amount, bool HasSeveralVatRates)
{
    // The largest amount below the limit, 999999.99, just fills the eight digits; 12.50 becomes
    // "00001250".
    if (HasSeveralVatRates || amount >= Money::fromUnits(1'000'000))
        return QStringLiteral("00000000");
    return padded(amount.toPlainString(2).remove(QLatin1Char('.')), 8);
}

QString DataCodeCheck(const QString& text)
{
    quint32 value = 0;
    for (const QChar c : text) {
        // Only the low byte of a character enters, at the top of the value, and is shifted through
        // bit by bit.
        value ^= quint32(c.unicode() & 0xFF) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000U) ? (value << 1) ^ 0x0F74B8F4U : value << 1;
    }
    // The remainder runs from 0 to 71, so two digits are enough.
    return padded(QString::number(value % 72), 2);
}

QString DataCode(const QString& ReferralCode, const QString& amountPart, const QDate& today)
{
    // 5 February 2024 is day 36 and gives "4036" after the amount.
    const QString tail =
        amountPart + QString::number(today.year() % 10) + padded(QString::number(today.dayOfYear()), 3);
    return DataCodeCheck(ReferralCode + tail) + tail;
}

QString AmountInWords(Money amount, const QLocale& locale)
{
    static const std::array<const char*, 10> words = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                                      "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    const QString text = amount.toString(locale, 2);
    QString result;
    bool afterSeparator = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            result += c;
            afterSeparator = true;
        } else if (c.isDigit()) {
            // "12,50" becomes "ONE-TWO, FIVE ZERO". A leading minus gets no second hyphen after
            // it.
            if (afterSeparator)
                result += QLatin1Char(' ');
            else if (!result.isEmpty() && result.back() != QLatin1Char('-'))
                result += QLatin1Char('-');
            result += QString::fromLatin1(words[size_t(c.digitValue())]);
        } else
            result += c;
    }
    return result;
}

} // namespace TaxFreeCodes
