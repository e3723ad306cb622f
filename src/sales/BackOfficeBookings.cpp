/*
 * Writes the after-effects of a sale straight into the back office's database: payments on orders,
 * the closing of an order and the use of a requisition. The three bookings are independent; each
 * opens its own connection, reads its values from the sale's tables and catches its own failures,
 * so one that fails does not hold back the others. When the factory returns no connection, a
 * booking ends silently, without a message to the clerk.
 */
#include "sales/BackOfficeBookings.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"

#include <QFile>

namespace {

const QString bookOr_Lumora_Or_Id = QStringLiteral("Or_Lumora_Or_Id");

// Exception carries its text as a QString in message(), so it is asked for first; other exceptions
// only have what(), which is read as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}

} // namespace

BackOfficeBookings::BackOfficeBookings(Ordre& ordre, Prompter& prompter, ConnectionFactory connect,
                                       std::function<void(const QString& line)> log)
    : ordre_(ordre)
    , prompter_(prompter)
    , connect_(std::move(connect))
    , log_(std::move(log))
{}

// Goes through the receipt lines and books one payment for each that names a back-office order or
// customer. If the second of three payments fails, the first is not kept either, and the clerk is
// told to book by hand.
void BackOfficeBookings::BookOrderPaymentsInBackOffice()
{
    try {
        const std::unique_ptr<db::Connection> backOffice = connect_();
        if (!backOffice)
            return;
        const QString department = ordre_.settings().IN_AVDNR.trimmed();
        db::MemTable& lines = ordre_.memOrdrelinje;
        // Looked up once before the loop, because the column may be absent from the line table;
        // the product name then serves as payment text.
        const bool hasDeresref = lines.hasField(QStringLiteral("Ol_Lumora_Deresref"));
        // All payments of the sale or none, so that the booking by hand never doubles one.
        db::Transaction transaction(*backOffice);
        for (int row = 0; row < lines.recordCount(); ++row) {
            const auto at = [&](const char* field) {
                return lines.valueAt(row, lines.fieldIndex(QString::fromLatin1(field)));
            };
            const QVariant order = at("Ol_Lumora_Or_Id");
            const QVariant customer = at("Ol_Lumora_Ku_Id");
            // Ordinary goods lines have neither number and are passed over. A line with just one
            // of them is booked with NULL for the other.
            if (order.isNull() && customer.isNull())
                continue;
            // The payment text is cut to its first 50 characters.
            const QString text = (hasDeresref ? at("Ol_Lumora_Deresref") : at("Ol_Navn")).toString().left(50);
            const QVariant amount = at("Ol_Linjesum").value<Money>().toSqlValue();
            const db::Rows made = backOffice->query(
                QStringLiteral("SELECT LagOrdreInnbetaling(?, ?, ?, ?, ?) AS IB_ID"),
                {department, order.isNull() ? QVariant() : QVariant(order.toLongLong()),
                 customer.isNull() ? QVariant() : QVariant(customer.toLongLong()), amount, text});
            const qint64 payment = made.first(QStringLiteral("IB_ID")).toLongLong();
            // The function reports an unknown order with -1 instead of an SQL error. Throwing here
            // leaves the loop before commit(), so payments already made for earlier lines are
            // given up as well.
            if (payment == -1)
                throw Exception(QStringLiteral("Finner ikke ordrenr. %1")
                                    .arg(order.isNull() ? customer.toLongLong() : order.toLongLong()));
            backOffice->exec(QStringLiteral("UPDATE INNBETALING SET IB_STATUS = 2 WHERE IB_ID = ?"),
                             {payment});
            backOffice->query(QStringLiteral("SELECT InnbetalingTilReskontro(?)"), {payment});
        }
        transaction.commit();
    } catch (const std::exception& e) {
        prompter_.showMessage(
            QStringLiteral("Klarte ikke å oppdatere betalinger i Lumora. Må gjøres manuelt. Feil: %1")
                .arg(errorText(e)),
            TMsgDlgType::mtError);
    }
}

// Does nothing when the sale has no order number, when it paid for or resumed an order, or when
// the caller is in the mode for loading orders.
void BackOfficeBookings::CloseBackOfficeOrder(bool enableLoadLumoraOrderMode)
{
    db::MemTable& head = ordre_.memOrdre;
    if (ordre_.LumoraInternetOrderPaymentMode || ordre_.LumoraInternetOrderPaymentOnly ||
        ordre_.LumoraInternetOrderResume || head.isNull(bookOr_Lumora_Or_Id) || enableLoadLumoraOrderMode)
        return;
    // Read outside the try block so that the error message can name the order.
    const qint64 orderId = head.asInteger(bookOr_Lumora_Or_Id);
    try {
        const std::unique_ptr<db::Connection> backOffice = connect_();
        if (!backOffice)
            return;
        const SaleSettings& s = ordre_.settings();
        const qint64 receiptId = head.asInteger(QStringLiteral("Or_Id"));
        // A missing or unreadable print file does not prevent the closing; a line naming the
        // receipt is sent instead. Receipt 812 in department 14 at till 3 gives "Bong 812 på avd.
        // nr. 14 kassenr. 3 ikke funnet".
        QString receiptText;
        QFile printFile(Functions::GetReceiptFileName(receiptId));
        if (printFile.exists() && printFile.open(QIODevice::ReadOnly))
            receiptText = QString::fromUtf8(printFile.readAll());
        else
            receiptText = QStringLiteral("Bong %1 på avd. nr. %2 kassenr. %3 ikke funnet")
                              .arg(receiptId)
                              .arg(s.IN_AVDNR.trimmed(), s.IN_KASSENR.trimmed());
        backOffice->query(QStringLiteral("SELECT StengOrdre(?, ?, ?, ?, ?)"),
                          {s.IN_AVDNR.trimmed(), s.IN_KASSENR.trimmed(), receiptId, orderId, receiptText});
    } catch (const std::exception& e) {
        prompter_.showMessage(
            QStringLiteral("Klarte ikke å stenge ordre %1 i Lumora. Må gjøres manuelt. Feil: %2")
                .arg(orderId)
                .arg(errorText(e)),
            TMsgDlgType::mtError);
    }
}

// Adds one purchase and the sale's total to the requisition, if the sale has one. The sums are
// made in the UPDATE itself, so tills booking at the same time do not overwrite each other's
// figures. COALESCE lets an unused requisition start at zero: NULL and NULL with a sale of 250
// become 1 and 250, and a further sale of 100 makes them 2 and 350.
void BackOfficeBookings::UpdateRequisitionUsage()
{
    db::MemTable& head = ordre_.memOrdre;
    if (head.isNull(QStringLiteral("Or_Rekv_Id")))
        return;
    const qint64 requisition = head.asInteger(QStringLiteral("Or_Rekv_Id"));
    try {
        const std::unique_ptr<db::Connection> backOffice = connect_();
        if (!backOffice)
            return;
        backOffice->exec(
            QStringLiteral("UPDATE REKVISISJON SET REKV_ANTKJOPBRUKT = COALESCE(REKV_ANTKJOPBRUKT, 0) + 1, "
                           "REKV_BELOPBRUKT = COALESCE(REKV_BELOPBRUKT, 0) + ? WHERE REKV_ID = ?"),
            {head.asMoney(QStringLiteral("Or_TotalInklMva")).toSqlValue(), requisition});
    } catch (const std::exception&) {
        // The log line also holds the sale's number, which the clerk's message leaves out. The log
        // function may be empty, so it is tested before the call.
        if (log_)
            log_(QStringLiteral("Klarte ikke å oppdatere rekvisisjon %1 i Lumora. Må gjøres manuelt. %2")
                     .arg(requisition)
                     .arg(head.asInteger(QStringLiteral("Or_Id"))));
        prompter_.showMessage(
            QStringLiteral("Klarte ikke å oppdatere rekvisisjon %1 i Lumora. Må gjøres manuelt.")
                .arg(requisition),
            TMsgDlgType::mtConfirmation);
    }
}
