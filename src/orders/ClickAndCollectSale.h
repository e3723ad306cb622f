#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "documents/PrintJob.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QLocale>

namespace db {
class Connection;
}

// A click-and-collect order waiting for pick-up in this shop, as the list shows it.
struct CollectOrderRow
{
    int Or_Id = 0;
    int Or_Ku_Id = 0;
    QString Ku_Navn;
    QString Ku_Adresse1;
    QString Ku_Po_Id;
    QString Po_Navn;
    QDateTime Or_Dato;
    QString Ku_Mobil;
    QString Ku_Epost;
    Money OrdreSum;
};

struct CollectOrderLine
{
    int Ol_Id = 0;
    int Ol_Or_Id = 0;
    QString Ol_Va_Id;
    QString Ol_Navn;
    Percent Ol_Rabatt;
    Money Ol_Pris; // including VAT
    Percent Ol_Mvasats;
    Quantity Ol_Bestilt;
    Quantity Ol_Levert;
    Money Ol_Linjesum;
};

// The rules of "Opprett bong fra Lumora ordre": the click-and-collect orders of this shop in the back
// office, the pick list of one, the SMS that tells the customer, and the sale made of it.
class ClickAndCollectSale
{
public:
    ClickAndCollectSale(TapiClientSettings api, QString departmentNumber, QLocale locale);

    // The shop's orders waiting for pick-up, or the one order of the number; behind the wait dialog.
    void Search(std::optional<int> orderId);
    const QList<CollectOrderRow>& memOrdreListe() const { return orders_; }
    QList<CollectOrderLine> LinesOf(int Or_Id) const;

    // Under the header of the receipt-printer template file, when there is one.
    PrintJob PickList(const CollectOrderRow& order, const QString& shopName, const QString& orderDate,
                      const QString& templateFile) const;

    static QString DefaultSmsText(int Or_Id, const QString& shopName);
    // The SMS address of "CustomSMSUrl" with its two holes filled by the phone number and the text, each
    // percent-encoded once; raises when no address is set.
    static QString SmsAddress(const QString& customSmsUrl, const QString& phone, const QString& text);

    // The order's customer in the shop's customer table, under the name the order gives.
    static void EnsureCustomer(db::Connection& shop, int Ku_Id, const QString& Ku_Navn);
    // The order named on the sale, and each of its lines as a sale line.
    static ReceiptHeadValues SaleHead(const CollectOrderRow& order);
    static ReceiptHeadValues SaleLine(const CollectOrderLine& line);

private:
    QString amount(Money value, int width) const;
    QString quantity(Quantity value, int width) const;

    const TapiClientSettings api_;
    const QString departmentNumber_;
    const QLocale locale_;
    QList<CollectOrderRow> orders_;
    QList<CollectOrderLine> lines_;
};
