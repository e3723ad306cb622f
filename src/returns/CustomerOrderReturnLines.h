#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/SalesReturns.h"

#include <optional>
#include <QList>
#include <QString>

// One delivered line of a customer order, with what was taken back of it before, what the customer
// announced, and what this return counts.
struct OrderReturnRow
{
    int Ol_Id = 0;
    int Ol_Or_Id = 0;
    QString Ol_Va_Id;
    QString Ol_Va_Navn;
    Quantity Ol_Levert;
    Quantity Ol_AlleredeReturnert;
    Quantity Ol_ReturAntall;
    Quantity Ol_ForhaandsmeldtAntall;
    int Ol_Retur_Gr_Id = 0;
    QString Ol_Retur_Gr_Navn;
    Money Ol_Pris;
    Percent Ol_Rabatt;
    Money Ol_Kostpris;
    bool Ol_Mvaberegnes = false;
    Percent Ol_Mvasats;
    bool Ol_Defekt = false;

    Quantity Ol_MaksReturAntall() const { return Ol_Levert - Ol_AlleredeReturnert; }
    Money Ol_PrisInklMva() const;
    // 0 "Komplett retur", 1 "Ikke retur", 2 "Delvis retur"; none for a negative total.
    std::optional<int> Ol_Status() const;
};

inline const QString TooManyReturnedText =
    QStringLiteral("Du kan ikke returnere flere varer enn det som opprinnelig er kjøpt.");

// The lines of a customer order being returned: the deductions of earlier credit notes, the scan count and
// the lines handed to the return sale.
class CustomerOrderReturnLines
{
public:
    QList<OrderReturnRow> rows;

    // What credit notes took back of a product, spread over the order's lines of it up to what each
    // delivered, so that no line is paid back twice; orderId 0 stands for any order.
    void deductCredited(int orderId, const QString& Va_Id, Quantity returned);
    // The quantity announced for return on the first line of the product, with its reason.
    void announce(int orderId, const QString& Va_Id, Quantity announced, int reasonId,
                  const QString& reasonName);
    // One scanned item counted on the first line of the product with room; its row, or the refusal.
    int countOne(const QString& Va_Id, QString* refusal);
    bool hasProduct(const QString& Va_Id) const;
    Quantity counted() const;
    bool anyCounted() const;
    ProductOrderReturn toProductOrderReturn(std::optional<qint64> orderId) const;
};
