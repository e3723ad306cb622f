#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"

#include <optional>
#include <QList>
#include <QLocale>
#include <QString>

namespace db {
class Connection;
}

// A foreign currency the shop takes: VU_KURS is the local price of VU_ENHET units.
struct CurrencyRate
{
    QString vu_id;
    QString vu_navn;
    Money vu_kurs;
    qint64 vu_enhet = 1;

    // The local amount in this currency; none without a rate.
    std::optional<Money> Convert(Money local) const;
};

// One currency's figures of a price, a receipt line or the receipt total.
struct CurrencyAmounts
{
    CurrencyRate currency;
    Quantity Antall;
    Money EnhetsPrisLokalValuta;
    Money Enhetspris;
    Money LinjeSum; // the line's sum, or the total
};

// The rules of "Pris i ulike valutaer".
class PriceInCurrency
{
public:
    // Every currency other than the shop's own with an active tender, by code. Raises when the query fails.
    static QList<CurrencyRate> Currencies(db::Connection& connection);
    // The shop's own currency code (IN_VU_ID), trimmed.
    static QString LocalCurrency(db::Connection& connection);
    // "Aktiv bong".
    static QList<CurrencyAmounts> Total(const QList<CurrencyRate>& currencies, Money total);
    // "Markert bong linje"; the product's name goes to productName.
    static QList<CurrencyAmounts> Line(db::Connection& connection, const QList<CurrencyRate>& currencies,
                                       const QString& Va_Id, Quantity qty, Money unitPrice,
                                       QString* productName);
    // "Oppgi pris": the converted text, "N/A" when the text is no number or there is no currency.
    static QString ConvertedText(const QString& priceText, const CurrencyRate* currency, int decimals,
                                 const QLocale& locale = QLocale());
    // Where the secondary currency of the advert screen stands, -1 when absent.
    static int IndexOf(const QList<CurrencyRate>& currencies, const QString& vu_id);
    // The advert screen's label "Unit price %s :".
    static QString AdvertLabel(const QString& vu_id);
};
