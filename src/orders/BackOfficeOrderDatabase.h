#pragma once

#include "frame/data/BackOfficeDatabase.h"
#include "frame/db/Connection.h"

#include <memory>
#include <QString>

// An order or invoice of a back-office customer, as the back-office database lists it.
struct BackOfficeInvoiceOrder
{
    int or_id = 0;
    int or_ku_id = 0;
    int or_fakturanummer = 0;
    int or_status = 0;
    QVariant ku_type;
    QVariant or_eier_ik_ku_id;
};

// The back office's own database as the payment of orders and invoices reaches it: its stored procedures
// for customers and their orders, the lines of an order, and the invoicing of an order. Every value from the
// till is passed as a parameter; the database's errors raise.
class BackOfficeOrderDatabase
{
public:
    // Raises "Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes" when the factory gives no
    // connection.
    explicit BackOfficeOrderDatabase(const BackOfficeDatabase::ConnectionFactory& connect);

    // KasseKundeExt: customers matching the text by name, order number or invoice number.
    db::Rows Customers(const QString& SearchValue);
    // KasseOrdreExt: the customer's orders and invoices.
    db::Rows OrdersOf(int ku_id);
    // The order's lines with their sums: delivered quantities once invoiced, ordered ones before.
    db::Rows LinesOf(int Or_Id);
    // Delivers every line and invoices the order (LagFaktura), each only while the order is below status 4.
    void MakeInvoice(const BackOfficeInvoiceOrder& order);

private:
    std::unique_ptr<db::Connection> connection_;
};
