/*
 * Works out what a local amount comes to in the foreign currencies the shop takes, for a receipt
 * total, one receipt line or a price typed as text. The rates are read from the database into a
 * list, which the caller hands to the calculations. These go through CurrencyRate::Convert, which
 * gives nothing when a rate is unusable; the list functions turn that into zero amounts and the
 * text function into N/A.
 */
#include "sales/PriceInCurrency.h"

#include "frame/db/Connection.h"

std::optional<Money> CurrencyRate::Convert(Money local) const
{
    // The rate is the divisor, so a zero or negative value gives no amount. With a rate of 65 for
    // 100 units, a local 130 becomes 130 * 100 / 65 = 200.
    if (vu_kurs.micros() <= 0 || vu_enhet <= 0)
        return std::nullopt;
    // local / (kurs / enhet) in one exact step.
    return local.multipliedByRatio(vu_enhet * Money::MicrosPerUnit, vu_kurs.micros());
}

QList<CurrencyRate> PriceInCurrency::Currencies(db::Connection& connection)
{
    // The settings are joined in only to leave out the shop's own currency, which counts on a
    // single settings row. EXISTS keeps a currency with several active tenders to one entry.
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT vu_id, vu_navn, vu_kurs, vu_enhet FROM valuta, innstillinger "
                       "WHERE vu_id <> in_vu_id "
                       "AND EXISTS (SELECT 1 FROM betalingform WHERE bf_vu_id = vu_id AND bf_aktiv = 1) "
                       "ORDER BY vu_id"));
    QList<CurrencyRate> currencies;
    // The codes are trimmed here because IndexOf trims only the code it is asked for.
    for (int r = 0; r < rows.size(); ++r)
        currencies.append({rows.value(r, QStringLiteral("vu_id")).toString().trimmed(),
                           rows.value(r, QStringLiteral("vu_navn")).toString(),
                           Money::fromSqlValue(rows.value(r, QStringLiteral("vu_kurs"))),
                           rows.value(r, QStringLiteral("vu_enhet")).toLongLong()});
    return currencies;
}

QString PriceInCurrency::LocalCurrency(db::Connection& connection)
{
    return connection.query(QStringLiteral("SELECT in_vu_id FROM innstillinger"))
        .first(QStringLiteral("in_vu_id"))
        .toString()
        .trimmed();
}

QList<CurrencyAmounts> PriceInCurrency::Total(const QList<CurrencyRate>& currencies, Money total)
{
    QList<CurrencyAmounts> result;
    for (const CurrencyRate& currency : currencies) {
        CurrencyAmounts amounts;
        amounts.currency = currency;
        amounts.EnhetsPrisLokalValuta = total;
        // A currency without a usable rate stays in the list with zero amounts, so the result
        // matches the currencies position by position.
        amounts.LinjeSum = currency.Convert(total).value_or(Money());
        amounts.Enhetspris = amounts.LinjeSum;
        result.append(amounts);
    }
    return result;
}

QList<CurrencyAmounts> PriceInCurrency::Line(db::Connection& connection,
                                             const QList<CurrencyRate>& currencies, const QString& Va_Id,
                                             Quantity qty, Money unitPrice, QString* productName)
{
    const db::Rows product =
        connection.query(QStringLiteral("SELECT va_navn FROM vare WHERE va_id = ?"), {Va_Id.trimmed()});
    if (productName)
        *productName = product.first(QStringLiteral("va_navn")).toString();
    QList<CurrencyAmounts> result;
    if (product.isEmpty())
        return result;
    const Money lineLocal = unitPrice.multipliedBy(qty);
    for (const CurrencyRate& currency : currencies) {
        CurrencyAmounts amounts;
        amounts.currency = currency;
        amounts.Antall = qty;
        amounts.EnhetsPrisLokalValuta = unitPrice;
        amounts.Enhetspris = currency.Convert(unitPrice).value_or(Money());
        // Converted from the local line sum, so that rounding in the converted unit price is not
        // multiplied by the quantity.
        amounts.LinjeSum = currency.Convert(lineLocal).value_or(Money());
        result.append(amounts);
    }
    return result;
}

QString PriceInCurrency::ConvertedText(const QString& priceText, const CurrencyRate* currency, int decimals,
                                       const QLocale& locale)
{
    const std::optional<Money> price = Money::tryParse(priceText, locale);
    if (!price || !currency)
        return QStringLiteral("N/A");
    const std::optional<Money> converted = currency->Convert(*price);
    return converted ? converted->toString(locale, decimals) : QStringLiteral("N/A");
}

int PriceInCurrency::IndexOf(const QList<CurrencyRate>& currencies, const QString& vu_id)
{
    for (int i = 0; i < currencies.size(); ++i)
        if (currencies.at(i).vu_id.compare(vu_id.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString PriceInCurrency::AdvertLabel(const QString& vu_id)
{
    return QStringLiteral("Unit price %1 :").arg(vu_id);
}
