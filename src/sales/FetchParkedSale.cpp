/*
 * Lists the parked receipts as buttons and brings a chosen one back to a sales screen. Fetching
 * looks up the parking clerk, asks the host for a new order, fills its tables from the parked rows
 * and then removes those rows. The journal entry and the screen changes come last, once the
 * receipt has moved.
 */
#include "sales/FetchParkedSale.h"

#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "sales/ParkedReceipts.h"
#include "sales/ReceiptTables.h"

namespace {

// Both queries filter on this table name, so rows parked under other names give no buttons of
// their own.
const QString parkedHeader = QStringLiteral("memOrdre");

} // namespace

TFetchParkedSale::TFetchParkedSale(FetchParkedSaleServices services)
    : services_(services)
{}

QList<ParkedSaleButton> TFetchParkedSale::Buttons()
{
    // The outer join keeps a receipt whose clerk has no ANSATT row; its button then lacks the
    // name.
    const db::Rows rows = services_.connection.query(
        QStringLiteral(
            "SELECT p.POR_OR_ID, p.POR_PARKERINGINFO, p.POR_BESKRIVELSE, a.AN_NAVN FROM PARKERTORDRE p "
            "LEFT OUTER JOIN ANSATT a ON a.AN_ID = p.POR_AN_ID WHERE p.POR_TABELLNAVN = ?"),
        {parkedHeader});
    QList<ParkedSaleButton> buttons;
    for (int row = 0; row < rows.size(); ++row) {
        ParkedSaleButton button;
        button.Or_Id = rows.value(row, QStringLiteral("POR_OR_ID")).toLongLong();
        const QString info = rows.value(row, QStringLiteral("POR_PARKERINGINFO")).toString().trimmed();
        if (!info.isEmpty())
            button.caption = info + QStringLiteral("  ");
        button.caption += rows.value(row, QStringLiteral("AN_NAVN")).toString().trimmed();
        button.description = rows.value(row, QStringLiteral("POR_BESKRIVELSE")).toString().trimmed();
        buttons.append(button);
    }
    return buttons;
}

ReceiptTables* TFetchParkedSale::FetchParkedReceipt(qint64 Or_Id)
{
    const db::Rows clerk = services_.connection.query(
        QStringLiteral(
            "SELECT a.AN_ID, a.AN_NAVN, p.POR_AN_ID FROM PARKERTORDRE p LEFT OUTER JOIN ANSATT a ON "
            "a.AN_ID = p.POR_AN_ID WHERE p.POR_OR_ID = ? AND p.POR_TABELLNAVN = ?"),
        {Or_Id, parkedHeader});
    if (clerk.isEmpty())
        return nullptr;
    // Read from the parked row and not from ANSATT, so the number is there even when the join
    // finds no employee.
    const QString anId = clerk.value(0, QStringLiteral("POR_AN_ID")).toString().trimmed();
    ReceiptTables* tables =
        services_.host.NewOrder(anId, clerk.value(0, QStringLiteral("AN_NAVN")).toString().trimmed());
    // Without a new order the function stops before anything is loaded or deleted, and the receipt
    // stays parked.
    if (!tables)
        return nullptr;
    services_.parked.LoadFromParkedTable(*tables, Or_Id);
    tables->memOrdre.edit();
    // Only a receipt whole on its new screen leaves the parked table.
    services_.parked.DeleteFromParkedTable(Or_Id);

    services_.journal.setMerknader(
        QStringLiteral("Ordre nummer %1").arg(tables->memOrdre.asInteger(QStringLiteral("Or_Id"))));
    services_.journal.OrderUnParked(anId);

    services_.host.HideRightPanel();
    // Counted after the delete, so the fetched receipt is no longer included: fetching the only
    // parked one gives 0 and hides the control.
    services_.host.SetUnParkVisible(services_.parked.GetParkedOrderCount() > 0);
    return tables;
}
