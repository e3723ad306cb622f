#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class PurchaseOrderTables;
namespace db {
class Connection;
class SqlDialect;
} // namespace db

// The purchase order passed to the back office's database: in one session, the temporary tables filled
// with the order's rows, then its procedure, which takes them over and may name the order it created.
class PurchaseOrderBooking
{
public:
    struct Header
    {
        qint64 VB_ID = 0;
        QString VB_AVDNR;
        QString KASSENR;
        QString VB_AN_ID; // the back office's user
        QDate VB_TIDSPUNKT;
        QVariant VB_REFERANSE; // null when none
        QVariant VB_KU_ID;     // null when none
    };
    struct Command
    {
        QString sql;
        QVariantList params;
    };

    // One row per line whose quantity is not 0: its stored number, the order, the product and quantity.
    static QList<QVariantList> LineRows(const PurchaseOrderTables& tables);
    static QList<Command> Commands(const Header& header, const QList<QVariantList>& lines,
                                   const db::SqlDialect& dialect);
    // Runs the commands; the back office's order number when the procedure gives one, else -1.
    static qint64 Book(db::Connection& backOffice, const Header& header, const QList<QVariantList>& lines);
};
