#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "paymentservice/KlarnaCheckoutMessages.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class IniAccess;
namespace db {
class MemTable;
}

// One row of the sale's lines as the Klarna order takes it.
struct KlarnaSaleLine
{
    QString Ol_Va_Id;
    QString Ol_Navn;
    Quantity Ol_Antall;
    Money Ol_Salgspris;
    Percent Ol_Mvasats;
    Money Ol_Linjesum;
    Money Ol_LinjesumEksMva;
    bool Ol_Deleted = false;

    // Every row of memOrdrelinje, without moving its cursor.
    static QList<KlarnaSaleLine> of(const db::MemTable& memOrdrelinje);
};

// Section "Klarna" of the ini: the checkout's locale and the merchant's four addresses.
struct KlarnaOrderSettings
{
    QString Locale;
    QString CheckoutURL;
    QString PushURL;
    QString TermsURL;
    QString ConfirmationURL;

    // The locale's default follows the shop's country; each address defaults to this computer's root
    // HTTPS address.
    static KlarnaOrderSettings read(const IniAccess& ini, const QString& IN_LA_ID);
    static QString DefaultLocale(const QString& IN_LA_ID);
};

// What the checkout order is built from.
struct KlarnaOrderSale
{
    QString IN_AVDNR;
    QString IN_KASSENR;
    QString IN_NAVN;
    QString IN_LA_ID;
    QString IN_VU_ID;
    QString IN_BETALING_VA_ID;
    qint64 Or_Id = 0;
    Money ToCollectBeforeRound;
    QDateTime now;
    QList<KlarnaSaleLine> lines;
    // The back-office orders the sale pays, in the order the back office gave them.
    QList<IapiProductOrderDto> relatedOrders;
};

// The checkout order the till posts to Klarna for a sale: its lines add up to the amount owed, in
// hundredths halved to even, and that amount is what is captured.
class KlarnaCheckoutOrder
{
public:
    // Raises "Klarna-ordren stemmer ikke med beløpet (%s mot %s)" when the lines miss the amount by more
    // than one hundredth a line; a smaller remainder goes on the last line.
    static paymentservice::IapiKlarnaCreateOrderDTO
    Build(const KlarnaOrderSale& sale, const KlarnaOrderSettings& settings, const QLocale& locale);
};
