/*
 * Turns each till event into one row of table LOGG. The public methods pick the kind of event, and
 * some store a report or order id first; all of them end in Record, which puts the kind, employee
 * and remark in the object's fields and calls WriteEvent. WriteEvent reads those fields, replaces
 * an unknown employee and inserts the row under a number from the LO_ID series. The fields are
 * shared by all events, so whatever belongs to an event must be in place before Record runs, and
 * Record clears it afterwards.
 */
#include "frame/data/Logg.h"

#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/NumberSeries.h"

namespace {

// -1 is the fields' mark for "no id" and becomes a NULL typed as a number; other values, 0
// included, are stored as they are. An opened drawer, for instance, has NULL in both LO_XZR_ID and
// LO_OR_ID.
QVariant nullableNumber(qint64 number)
{
    return number == -1 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(number);
}

} // namespace

TLogg::TLogg(db::Connection& connection, TLogger& logger, QObject* parent)
    : QObject(parent)
    , connection_(connection)
    , logger_(logger)
{}

// Like the other methods without a description, it leaves fMerknader alone, so a remark given
// through setMerknader before the call is stored with this event.
void TLogg::OpenDrawer(const QString& An_Id)
{
    Record(ltOpenDrawer, An_Id);
}

void TLogg::NewOrder(const QString& An_Id)
{
    Record(ltNewOrderInitiated, An_Id);
}

void TLogg::OrderParked(const QString& An_Id)
{
    Record(ltOrderParked, An_Id);
}

void TLogg::OrderUnParked(const QString& An_Id)
{
    Record(ltOrderUnParked, An_Id);
}

void TLogg::OrderCancelled(const QString& An_Id)
{
    Record(ltOrderCancelled, An_Id);
}

void TLogg::OrderSaved(const QString& An_Id, qint64 Or_id)
{
    // Must precede Record: WriteEvent reads the id there, and an id set afterwards would end up on
    // the next event.
    fLo_Or_Id = Or_id;
    Record(ltOrderSaved, An_Id);
}

void TLogg::NewOrderLineAdded(const QString& An_Id)
{
    Record(ltOrderLineAdded, An_Id);
}

void TLogg::NewPrice(const QString& An_Id)
{
    Record(ltPriceChanged, An_Id);
}

void TLogg::LineDiscountApplied(const QString& An_Id)
{
    Record(ltLineDiscountApplied, An_Id);
}

void TLogg::NewQty(const QString& An_Id)
{
    Record(ltQtyChanged, An_Id);
}

void TLogg::CashCountChange(const QString& An_Id, const QString& Description)
{
    Record(ltCashCountChange, An_Id, Description);
}

void TLogg::ApplicationRestart(const QString& An_Id, const QString& Description)
{
    Record(ltRestartApplication, An_Id, Description);
}

void TLogg::PosStart(const QString& Description)
{
    Record(ltPosStart, PosEmployee(), Description);
}

void TLogg::PosQuit(const QString& Description)
{
    Record(ltPosQuit, PosEmployee(), Description);
}

// An omitted description arrives as an empty string, which replaces a remark set through
// setMerknader and is stored as NULL.
void TLogg::EmployeeLogin(const QString& An_Id, const QString& Description)
{
    Record(ltEmployeeLogin, An_Id, Description);
}

void TLogg::EmployeeLogout(const QString& An_Id, const QString& Description)
{
    Record(ltEmployeeLogout, An_Id, Description);
}

void TLogg::CloseDrawer(const QString& An_Id, const QString& Description)
{
    Record(ltCloseDrawer, An_Id, Description);
}

void TLogg::SoftwareUpdate(const QString& An_Id, const QString& Description)
{
    Record(ltSoftwareUpdate, An_Id, Description);
}

void TLogg::XReport(const QString& An_Id, qint64 XZR_Id, const QString& Description)
{
    // ZReport fills the same field, so only the kind tells the two reports apart in LOGG: 21 for X
    // (20 + 1), 22 for Z (21 + 1).
    fXZR_Id = XZR_Id;
    Record(ltXReport, An_Id, Description);
}

void TLogg::ZReport(const QString& An_Id, qint64 XZR_Id, const QString& Description)
{
    fXZR_Id = XZR_Id;
    Record(ltZReport, An_Id, Description);
}

void TLogg::Receipt(const QString& An_Id, const QString& Description)
{
    Record(ltReceipt, An_Id, Description);
}

void TLogg::ReturnReceipt(const QString& An_Id, const QString& Description)
{
    Record(ltReturnReceipt, An_Id, Description);
}

void TLogg::CopyOfReceipt(const QString& An_Id, const QString& Description)
{
    Record(ltCopyOfReceipt, An_Id, Description);
}

void TLogg::ProformaReceipt(const QString& An_Id, const QString& Description)
{
    Record(ltProformaReceipt, An_Id, Description);
}

void TLogg::DeliveryReceipt(const QString& An_Id, const QString& Description)
{
    Record(ltDeliveryReceipt, An_Id, Description);
}

void TLogg::TrainingReceipt(const QString& An_Id, const QString& Description)
{
    Record(ltTrainingReceipt, An_Id, Description);
}

void TLogg::OtherReportOrReceipt(const QString& An_Id, const QString& Description)
{
    Record(ltOtherReportOrReceipt, An_Id, Description);
}

void TLogg::CashWithdrawal(const QString& An_Id, const QString& Description)
{
    Record(ltCashWithdrawal, An_Id, Description);
}

void TLogg::PriceChange(const QString& An_Id, const QString& Description)
{
    Record(ltPriceChange, An_Id, Description);
}

void TLogg::PriceLookup(const QString& An_Id, const QString& Description)
{
    Record(ltPriceLookup, An_Id, Description);
}

void TLogg::TrainingModeOn(const QString& An_Id, const QString& Description)
{
    Record(ltTrainingModeOn, An_Id, Description);
}

void TLogg::TrainingModeOff(const QString& An_Id, const QString& Description)
{
    Record(ltTrainingModeOff, An_Id, Description);
}

void TLogg::MemoryFull(const QString& An_Id, const QString& Description)
{
    Record(ltMemoryFull, An_Id, Description);
}

void TLogg::Other(const QString& An_Id, const QString& Description)
{
    Record(ltOther, An_Id, Description);
}

void TLogg::Record(TLoggType kind, const QString& An_Id, const QString& Description)
{
    // Overwrites any remark left by setMerknader: for these kinds the description given wins, even
    // when it is empty.
    fMerknader = Description;
    Record(kind, An_Id);
}

void TLogg::Record(TLoggType kind, const QString& An_Id)
{
    fLo_Lt_Id = kind;
    fLo_An_Id = An_Id;
    // The values of one event never carry over to the next, whatever happens to this one.
    struct Reset
    {
        TLogg& logg;
        // Runs on a normal return, on the early return of a journal switched off, and while an
        // exception from WriteEvent passes through. Kind and employee need no reset, since every
        // Record sets them.
        ~Reset()
        {
            logg.fMerknader.clear();
            logg.fXZR_Id = -1;
            logg.fLo_Or_Id = -1;
        }
    } reset{*this};
    WriteEvent();
}

// Writes the event held in the fields. The kind is stored plus 1, so ltOpenDrawer (0) becomes 1
// and ltOther (35) becomes 36. The time is the dialect's own expression placed in the statement,
// so the database evaluates it.
void TLogg::WriteEvent()
{
    if (fLogLevel == 0)
        return;
    // Local copies, because an unknown employee changes both values below while the fields keep
    // what the caller gave.
    QString employee = fLo_An_Id;
    QString remark = fMerknader;
    if (!Functions::AnsattExists(employee, connection_)) {
        // The journal is a statutory record: an event of an unknown employee is kept for the till itself,
        // with the id it was given.
        logger_.LogWarning(
            QStringLiteral(
                "Journal event {Kind} for unknown employee {EmployeeId} is recorded for {PosEmployee}"),
            {int(fLo_Lt_Id) + 1, employee, PosEmployee()});
        // Keeps the given id readable in the row: id "77" with remark "Refund" gives "77: Refund",
        // and with a blank remark just "77". A blank id adds nothing.
        if (!employee.trimmed().isEmpty())
            remark = remark.trimmed().isEmpty() ? employee : QStringLiteral("%1: %2").arg(employee, remark);
        // Only now may the id be replaced; the warning and the remark above still need the
        // original.
        employee = PosEmployee();
    }
    // The number and its event commit together: one durable commit, and no number without its event.
    db::Transaction event(connection_);
    const qint64 id = db::NumberSeries(connection_).GetID(QStringLiteral("LO_ID"));
    // Kept prepared on the connection: every scanned line writes one.
    connection_.runTogether(
        {{QStringLiteral("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_MERKNADER, "
                         "LO_XZR_ID, LO_OR_ID) VALUES (?, ?, ?, %1, ?, ?, ?)")
              .arg(connection_.dialect().now()),
          {id, employee, int(fLo_Lt_Id) + 1,
           remark.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(remark),
           nullableNumber(fXZR_Id), nullableNumber(fLo_Or_Id)}}});
    event.commit();
    db::CheckAndReportADOError(connection_, false);
}

#include "moc_Logg.cpp"
