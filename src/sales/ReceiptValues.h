/*
 * Gives the receipt rules one spelling of each line field name and wraps fixed-point values for
 * the receipt tables. The three v overloads put a Money, Percent or Quantity into a QVariant under
 * its own type, so a reader gets it back with value<Money>() and the like, without passing through
 * a double.
 */
#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <QString>
#include <QVariant>

// The receipt-line field names and the small conversions that the sale's rules share.
namespace receipt {

inline const QString Ol_Id = QStringLiteral("Ol_Id");
inline const QString Ol_Va_Id = QStringLiteral("Ol_Va_Id");
inline const QString Ol_Antall = QStringLiteral("Ol_Antall");
inline const QString Ol_Salgspris = QStringLiteral("Ol_Salgspris");
inline const QString Ol_Rabatt = QStringLiteral("Ol_Rabatt");
inline const QString Ol_ManuellRabatt = QStringLiteral("Ol_ManuellRabatt");
inline const QString Ol_MaksRabatt = QStringLiteral("Ol_MaksRabatt");
inline const QString Ol_Mvasats = QStringLiteral("Ol_Mvasats");
inline const QString Ol_Mvasats2 = QStringLiteral("Ol_Mvasats2");
inline const QString Ol_Mvasats3 = QStringLiteral("Ol_Mvasats3");
inline const QString Ol_Deleted = QStringLiteral("Ol_Deleted");
inline const QString Ol_VeilPris = QStringLiteral("Ol_VeilPris");
inline const QString Ol_Utgangspris = QStringLiteral("Ol_Utgangspris");
inline const QString Ol_TaMedHjemPris = QStringLiteral("Ol_TaMedHjemPris");
inline const QString Ol_GjeldendePris = QStringLiteral("Ol_GjeldendePris");
inline const QString Ol_AnsattPris = QStringLiteral("Ol_AnsattPris");
inline const QString Ol_ManuellPris = QStringLiteral("Ol_ManuellPris");
inline const QString Ol_CustomerAgreementPrice = QStringLiteral("Ol_CustomerAgreementPrice");
inline const QString Ol_Subtotal = QStringLiteral("Ol_Subtotal");

// 100 % in the micros of a Percent.
constexpr qint64 hundredPercent = 100 * Percent::MicrosPerPercent;

inline QVariant v(Money amount)
{
    return QVariant::fromValue(amount);
}

inline QVariant v(Percent percent)
{
    return QVariant::fromValue(percent);
}

inline QVariant v(Quantity quantity)
{
    return QVariant::fromValue(quantity);
}

// The product of two quantities, kept to thousandths.
inline Quantity times(Quantity a, Quantity b)
{
    // Money serves here only as a carrier with finer steps: 1.5 times 2.5 becomes 1500 * 1000 =
    // 1500000 micros, multiplied to 3750000, and divided by 1000 to 3750 thousandths, which is
    // 3.75. The last division cuts off rather than rounds, so 0.333 times 0.5 gives 0.166.
    return Quantity::fromThousandths(Money::fromMicros(a.thousandths() * 1000).multipliedBy(b).micros() /
                                     1000);
}

// Product numbers compare as the shop database compares them: without case, trailing blanks ignored.
inline bool sameProduct(const QString& a, const QString& b)
{
    const QString wanted = b.trimmed();
    // A blank number matches nothing, not even another blank one, so lines without a product are
    // not taken for the same product. Testing b is enough, since a blank a cannot equal a
    // non-blank b.
    return !wanted.isEmpty() && a.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace receipt
