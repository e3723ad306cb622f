/*
 * Moves time stamps from the Timer table to the back office in one pass. UploadHours checks that
 * the shop's mode allows sending, remembers the payroll-ready stamp, reads a limited selection,
 * and takes each row through OutgoingOperations, which is given one callback to ask whether the
 * stamp has arrived and one to send it. A confirmed row gets its mark in TI_STATUS, which takes it
 * out of later selections. The payroll-ready stamp is cleared last, and only when the pass proves
 * that nothing is left.
 */
#include "services/HoursUpload.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "services/OutgoingOperations.h"
#include "services/RowValue.h"

using namespace rowvalue;

namespace {

// Larger than each status that is selected (1, 2, 4, 8), so the sum keeps the old status readable
// and drops out of the selection: 4 becomes 20.
constexpr int uploadedMark = 16;
constexpr int everyClosedStampMode = 1;
constexpr int payrollRunMode = 0;

} // namespace

const QString THoursUpload::Operation = QStringLiteral("ShopHours/Create");

THoursUpload::THoursUpload(db::Connection& session, const TapiWrapper& api, const IApiFacade& availability,
                           TUploadSettings settings, TNullable<int> timeimporttype)
    : FSession(session)
    , FApi(api)
    , FAvailability(availability)
    , FSettings(std::move(settings))
    , FTimeimporttype(timeimporttype)
{}

int THoursUpload::departmentId() const
{
    return FAvailability.PosInternalCustomerId().GetValue();
}

QVariant THoursUpload::readyStamp()
{
    return FSession.query(QStringLiteral("SELECT IN_KLAR_HENT_TIMER FROM Innstillinger WHERE IN_ID = 1"))
        .first(QStringLiteral("IN_KLAR_HENT_TIMER"));
}

bool THoursUpload::HoursReady()
{
    // Also guards selection(), which reads the mode without asking whether there is one.
    if (!FTimeimporttype.HasValue())
        return false;
    if (FTimeimporttype.GetValue() == everyClosedStampMode)
        return true;
    return !FSession.query(QStringLiteral("SELECT 1 FROM Innstillinger WHERE IN_KLAR_HENT_TIMER IS NOT NULL"))
                .isEmpty();
}

db::Rows THoursUpload::selection()
{
    // A corrected time in goes before the registered one. With the payroll-ready stamp at
    // midnight, a stamp registered at 23:50 but corrected to 00:05 is left out in mode 0.
    const QString where =
        FTimeimporttype.GetValue() == payrollRunMode
            ? QStringLiteral(
                  "WHERE TI_STATUS IN (2, 4, 8) AND IN_KLAR_HENT_TIMER IS NOT NULL "
                  "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) <= IN_KLAR_HENT_TIMER AND IN_ID = 1 ")
            : QStringLiteral(
                  "WHERE TI_STATUS IN (1, 2, 4, 8) AND NOT COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) IS NULL ");
    return FSession.query(
        QStringLiteral("SELECT TI_ID, TI_AN_ID, TI_GODKJENN_GR_ID, TI_TIDINN, TI_TIDUT, TI_TEKST, "
                       "TI_INNMETODE, TI_UTMETODE, TI_KORRIGERTTIDINN, TI_KORRIGERTTIDUT, "
                       "TI_STATUS, TI_MANUELL_TK_ID, TI_TREKKPAUSE, TI_SYK_GR_ID "
                       "FROM Innstillinger, Timer ") +
        where + QStringLiteral("ORDER BY TI_ID") + FSession.dialect().limit(MaxHours));
}

void THoursUpload::UploadHours()
{
    if (!HoursReady())
        return;
    // Must be read before the selection. A new payroll-ready stamp set between the two then
    // differs from this value and is kept; read afterwards, it would be cleared although its hours
    // were never selected.
    const QVariant stampAtStart = readyStamp();
    const db::Rows hours = selection();
    // Stays true for an empty selection. After 20 rows that were all marked the size test below
    // fails, and a next pass that finds 0 rows clears the stamp.
    bool allMarked = true;
    OutgoingOperations records(FSession, *FSettings.RecordClock);
    for (int row = 0; row < hours.size(); ++row) {
        const int id = integer(hours, row, QStringLiteral("TI_ID"));
        const int status = integer(hours, row, QStringLiteral("TI_STATUS"));
        // The record, sent before the request leaves, claims the stamp: the time registration refuses to
        // change it until the outcome is known.
        OutgoingOperations::Peer backOffice;
        backOffice.Ask = [this, id](const OutgoingOperations::Record&) { return HoursExist(id); };
        // Asks before it creates, so a stamp that arrived earlier without its answer getting back
        // is confirmed and not created twice. An empty reply to the create counts as unanswered.
        backOffice.Send = [&](const OutgoingOperations::Record&) {
            return HoursExist(id) || SendHours(hours, row) ? OutgoingOperations::State::Confirmed
                                                           : OutgoingOperations::State::Unanswered;
        };
        backOffice.InFlightSeconds = 0;
        // The status passed on is the one read with the selection, not a fresh one, so
        // MarkHoursSent can notice a change made during the request.
        if (records.Attempt(Operation, QString::number(id), backOffice) ==
            OutgoingOperations::State::Confirmed)
            MarkHoursSent(id, status);
        else
            allMarked = false;
        // Leaves without clearing the payroll-ready stamp, even when the last row has just been
        // marked; a later pass does that.
        if (FSettings.Cancelled())
            return;
    }
    // A full selection may have more behind it: the payroll run is over only when nothing is left.
    if (allMarked && hours.size() < MaxHours)
        ClearHoursReadyStamp(stampAtStart);
}

bool THoursUpload::HoursExist(int hoursId)
{
    IapiShopHoursQueryRequest request = TapiShopHoursQueryRequest::Create();
    request->Id = hoursId;
    request->DepartmentId = departmentId();
    request->CashPointId = FSettings.CashPointId;
    const IapiShopHoursQueryResponse reply =
        FApi.ShopHours().BeginQuery(request)->WaitForResult(FSettings.RequestWaitMs);
    // No reply, a reply without a list and an empty list all count as not there, which makes the
    // Send callback create the stamp.
    return reply && reply->ShopHours && !reply->ShopHours->isEmpty();
}

IapiShopHoursDto THoursUpload::message(const db::Rows& hours, int row) const
{
    IapiShopHoursDto stamp = TapiShopHoursDto::Create();
    TapiShopHoursDto& h = *stamp;
    h.Id = integer(hours, row, QStringLiteral("TI_ID"));
    h.DepartmentId = departmentId();
    h.CashPointId = FSettings.CashPointId;
    h.EmployeeId = text(hours, row, QStringLiteral("TI_AN_ID"));
    h.ApprovedReasonId = optionalInteger(hours, row, QStringLiteral("TI_GODKJENN_GR_ID"));
    h.TimeIn = dateTime(hours, row, QStringLiteral("TI_TIDINN"));
    h.TimeOut = optionalDateTime(hours, row, QStringLiteral("TI_TIDUT"));
    h.Text = optionalText(hours, row, QStringLiteral("TI_TEKST"));
    h.MethodIn = integer(hours, row, QStringLiteral("TI_INNMETODE"));
    h.MethodOut = optionalInteger(hours, row, QStringLiteral("TI_UTMETODE"));
    h.TimeInCorrected = optionalDateTime(hours, row, QStringLiteral("TI_KORRIGERTTIDINN"));
    h.TimeOutCorrected = optionalDateTime(hours, row, QStringLiteral("TI_KORRIGERTTIDUT"));
    h.Status = integer(hours, row, QStringLiteral("TI_STATUS"));
    h.ManualTimeCodeId = optionalInteger(hours, row, QStringLiteral("TI_MANUELL_TK_ID"));
    h.DeductBreak = optionalInteger(hours, row, QStringLiteral("TI_TREKKPAUSE"));
    h.SickReasonId = optionalInteger(hours, row, QStringLiteral("TI_SYK_GR_ID"));

    // Makes the list present before it is filled, so a stamp without time codes carries an empty
    // list and not a missing one.
    h.ShopHoursPerCodeDtos.emplace();
    const db::Rows codes = FSession.query(
        QStringLiteral(
            "SELECT TPK_TI_ID, TPK_TK_ID, TPK_TID FROM TIMERPRKODE WHERE TPK_TI_ID = ? ORDER BY TPK_TK_ID"),
        {h.Id});
    for (int r = 0; r < codes.size(); ++r) {
        IapiShopHoursPerCodeDto code = TapiShopHoursPerCodeDto::Create();
        code->WorkHourId = h.Id;
        code->DepartmentId = h.DepartmentId;
        code->CashPointId = h.CashPointId;
        code->TimeCodeId = integer(codes, r, QStringLiteral("TPK_TK_ID"));
        code->Time = optionalDateTime(codes, r, QStringLiteral("TPK_TID"));
        h.ShopHoursPerCodeDtos->append(code);
    }
    return stamp;
}

bool THoursUpload::SendHours(const db::Rows& hours, int row)
{
    const int id = integer(hours, row, QStringLiteral("TI_ID"));
    try {
        // The message is built within the try, so a failed read of the row or its time codes also
        // gets the stamp's number in its error text.
        return bool(
            FApi.ShopHours().BeginCreate(message(hours, row))->WaitForResult(FSettings.RequestWaitMs));
    } catch (const std::exception& error) {
        const QString text = QStringLiteral("PosToLumora: Feil ved lagring av stempling nr. %1: %2")
                                 .arg(id)
                                 .arg(OutgoingOperations::ErrorText(error));
        // The new text must not cost the error its kind: a refusal is raised again as a refusal,
        // so that it can be told from a failure that ends the pass.
        if (OutgoingOperations::IsRefusal(error))
            throw OutgoingOperations::Refusal(text);
        throw Exception(text);
    }
}

void THoursUpload::MarkHoursSent(int hoursId, int sentStatus)
{
    // A stamp sent with status 2 becomes 18. If it was changed to 4 meanwhile, no row matches and
    // the change stands; the test against 16 keeps the mark from being added twice.
    FSession.exec(
        QStringLiteral("UPDATE Timer SET TI_STATUS = TI_STATUS + %1 WHERE TI_ID = ? AND TI_STATUS = ? AND "
                       "TI_STATUS < %1")
            .arg(uploadedMark),
        {hoursId, sentStatus});
}

void THoursUpload::ClearHoursReadyStamp(const QVariant& readyStamp)
{
    if (readyStamp.isNull())
        return;
    FSession.exec(
        QStringLiteral("UPDATE Innstillinger SET IN_KLAR_HENT_TIMER = NULL WHERE IN_KLAR_HENT_TIMER = ?"),
        {readyStamp});
}
