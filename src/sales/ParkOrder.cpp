/*
 * Parks the open receipt: the action refuses the kinds that may not be parked, asks the clerk for
 * a text when a caption is set, stamps the header row and has all rows written to the database.
 * Only after that write do the journal, the customer display and the main window hear of it. The
 * header is changed before the write so that the stored copy carries the text and the time, and it
 * is put back if the write raises.
 */
#include "sales/ParkOrder.h"

#include "frame/Clock.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "sales/ParkedReceipts.h"
#include "sales/ReceiptTables.h"

TParkOrder::TParkOrder(ParkOrderServices services, ParkingSettings settings)
    : services_(services)
    , settings_(std::move(settings))
{}

int TParkOrder::GetParkedOrderCount()
{
    return services_.parked.GetParkedOrderCount();
}

bool TParkOrder::CanParkOrder(const ReceiptTables& tables)
{
    // The lines are counted first, so an empty receipt costs no database query. With MaxParkCount
    // 3, two parked receipts leave room for one more and three do not; the default of 0 leaves no
    // room at all.
    return tables.memOrdrelinje.recordCount() > 0 && GetParkedOrderCount() < settings_.MaxParkCount;
}

bool TParkOrder::actiParkOrderExecute(ReceiptTables& tables, const ParkingFacts& facts)
{
    if (facts.internetOrderPaymentOrResume)
        throw Exception(QStringLiteral("Du kan ikke parkere en bong av denne typen"));
    if (!ParkOrder(tables, facts))
        return false;
    // Reached only once the receipt is stored, so neither a cancelled text nor a refusal asks for
    // a new order.
    if (settings_.AutoNewOrderOnPark)
        services_.host.AutoNewOrderRequested();
    return true;
}

bool TParkOrder::ParkOrder(ReceiptTables& tables, const ParkingFacts& facts)
{
    if (facts.hasComplaint)
        throw Exception(QStringLiteral("Du kan ikke parkere bonger som inneholder en reklamasjon"));
    db::MemTable& h = tables.memOrdre;
    QString info;
    if (!settings_.AskForInfoOnParkOrderCaption.isEmpty() && !AskParkingInfo(tables, info))
        return false;

    // Put back as it was when the rows cannot be written, so the receipt stays open unchanged.
    const QVariant infoBefore = h.value(QStringLiteral("Or_ParkeringInfo"));
    const QVariant timeBefore = h.value(QStringLiteral("ParkertTidspunkt"));
    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    if (!h.editing())
        h.edit();
    if (!settings_.AskForInfoOnParkOrderCaption.isEmpty())
        h.setValue(QStringLiteral("Or_ParkeringInfo"), info);
    h.setValue(QStringLiteral("ParkertTidspunkt"), services_.clock.now());
    // Must be posted before the save, which builds the stored image from this table.
    h.post();
    try {
        services_.parked.SaveToParkedTable(tables, info);
    } catch (...) {
        h.edit();
        h.setValue(QStringLiteral("Or_ParkeringInfo"), infoBefore);
        h.setValue(QStringLiteral("ParkertTidspunkt"), timeBefore);
        h.post();
        throw;
    }

    services_.journal.setMerknader(QStringLiteral("Ordrenummer: %1").arg(orId));
    services_.journal.OrderParked(h.asString(QStringLiteral("Or_An_Id")).trimmed());

    QString welcome1;
    QString welcome2;
    services_.display.GetWelcomeMsg(welcome1, welcome2);
    // Queued two seconds ahead, so the welcome text takes over from the message that the next call
    // shows at once.
    services_.display.DisplayText(welcome1, welcome2, services_.clock.now().addMSecs(WelcomeDelayMs));
    services_.display.DisplayText(QStringLiteral("Bong parkert"), QString());

    services_.host.SetUnParkVisible(GetParkedOrderCount() > 0);
    return true;
}

bool TParkOrder::AskParkingInfo(const ReceiptTables& tables, QString& Info)
{
    const db::MemTable& h = tables.memOrdre;
    QString proposal = h.asString(QStringLiteral("Or_ParkeringInfo")).trimmed();
    // A text from an earlier parking wins. Without one the customer's name is proposed, except for
    // customer 1, the cash customer.
    if (proposal.isEmpty() && h.asInteger(QStringLiteral("Or_Ku_Id")) != 1)
        proposal = h.asString(QStringLiteral("Or_Ku_Navn")).trimmed();
    Info = services_.textEntry.VelgTekst(QStringLiteral("Parkering av bong"),
                                         settings_.AskForInfoOnParkOrderCaption, proposal, true, false);
    return !Info.isEmpty();
}
