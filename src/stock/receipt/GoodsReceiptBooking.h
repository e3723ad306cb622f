#pragma once

#include "frame/Nullable.h"
#include "frame/Quantity.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class GoodsReceiptTables;
namespace db {
class Connection;
class Rows;
class SqlDialect;
} // namespace db

// The booking of a goods receipt in the back office's database: in one session, temporary tables filled
// with the receipt's rows, then its procedure, which takes them over. No command carries more parameters
// than the server takes; the rows go in as many commands as that needs, all before the procedure runs.
class GoodsReceiptBooking
{
public:
    // The server's limit of parameters in one command.
    static constexpr int MaxParameters = 2100;

    struct Header
    {
        qint64 VM_ID = 0;
        QString VM_AVDELINGSNUMMER;
        QString VM_KASSENR;
        QString VM_IKA_ID;
        QVariant VM_AN_ID; // the back office's user; null when none is set
        QDate VM_TIDSPUNKT;
        QVariant VM_OR_ID;
        QString VM_REFERANSE;
        int VM_STATUS = 0;
        bool VM_UPDATE_LUMORAORDER = false;
        bool VM_SETT_EFFEKTUERT = false;
    };
    struct Command
    {
        QString sql;
        QVariantList params;
    };
    // The reference text and order id that a receipt's reference books as; askNewOrderReference gives the
    // text of a receipt against a new order. Raises for a reference that is neither a kind nor a number.
    struct BookedReference
    {
        QString text;
        QVariant orderId;
    };
    static BookedReference ReferenceOf(const QString& reference,
                                       const std::function<QString()>& askNewOrderReference);

    // The header and lines as the booking sends them.
    static QList<QVariantList> LineRows(const GoodsReceiptTables& tables);
    // Every command of the session in order, the procedure's last.
    static QList<Command> Commands(const Header& header, const QList<QVariantList>& lines,
                                   const db::SqlDialect& dialect);
    // Runs the commands on the connection, which stays open for the back-order rows.
    static void Book(db::Connection& backOffice, const Header& header, const QList<QVariantList>& lines);
    // The rows the booking left for the customer orders waiting for the received goods.
    static db::Rows BackOrders(db::Connection& backOffice);
};
