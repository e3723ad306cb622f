/*
 * Runs a complaint from login to printed slip over one in-memory line table, asking the user
 * through ComplaintDialogs and the prompter. Lines come from a product number, a sale line or the
 * handheld, and most edits act on the table's current row, so a method that works on a certain row
 * sets it first. The employee from AccessCheck is kept for approval, which stores the complaint in
 * the shop, books it in the back office, marks it booked and then prints. Changes are reported
 * through notify, often from a scope guard so that early returns and exceptions report too.
 */
#include "returns/complaints/Complaint.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "returns/complaints/ComplaintBooking.h"
#include "returns/complaints/ComplaintDialogs.h"
#include "returns/complaints/ComplaintSlip.h"
#include "returns/complaints/ComplaintStore.h"
#include "stock/handheld/HandheldDocumentExchange.h"
#include "stock/receipt/GoodsReceiptProducts.h"

#include <QDir>
#include <QScopeGuard>

namespace {

// The product number that stands for goods whose own number is not known.
const QString unknownGoodsNumber = QStringLiteral("100044");

} // namespace

Complaint::Complaint(ComplaintServices services, ComplaintDialogs& dialogs)
    : s_(std::move(services))
    , dialogs_(dialogs)
{
    // Repairs are offered at the value 2 alone; 0, 1 or a missing entry leave them off.
    EnableRepairs_ =
        s_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("EnableComplaints"), 0) == 2;
}

void Complaint::notify()
{
    if (changed)
        changed();
}

// A cancelled login returns before the fields are set, so the employee of an earlier login stays
// in place. The number goes into the stored and booked complaint, the name onto the slip.
bool Complaint::AccessCheck(const QString& An_Id)
{
    const int level = s_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ComplaintLevel"), 0);
    const auto login = dialogs_.Login(level, An_Id);
    if (!login)
        return false;
    An_Id_ = login->first;
    An_Navn_ = login->second;
    return true;
}

// The keypad wins when it holds 1 or more; below that the quantity is asked as text. So a keypad
// at 0.1 leads to the question, where a typed 0.5 is accepted because it only has to be positive.
// Cancelled, blank, unreadable, zero and negative input all give none, and addLine then adds
// nothing.
std::optional<Quantity> Complaint::quantityFor()
{
    const Quantity keyed = dialogs_.KeypadQuantity();
    if (keyed >= Quantity::fromUnits(1))
        return keyed;
    const std::optional<QString> text = dialogs_.AskText(
        QStringLiteral("Antall"), QStringLiteral("Oppgi antall på reklamasjonen"), false, QString());
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Quantity> typed = Quantity::tryParse(text->trimmed(), s_.locale);
    if (!typed) {
        s_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"), TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    if (!typed->isPositive())
        return std::nullopt;
    return typed;
}

// Serves both a new line and an existing one: row is -1 while the line is not in the table yet,
// and the choice then lives only in the caller's struct. The outcome is also left in Aborted,
// which DeleteCurrentLine reads.
bool Complaint::askReason(int row, ComplaintReasonChoice& choice)
{
    choice.repairsOffered = EnableRepairs_;
    choice.repairOnly = RepairOnly;
    // Set before the dialog opens, so a type the line had before gives way to repair.
    if (RepairOnly)
        choice.type = ComplaintLineType::Repaired;
    db::MemTable& lines = tables_.memReklamasjonLinje;
    Aborted = false;
    // For an existing line each click on a type is posted at once, so the window can show it while
    // the dialog is still open. Cancelling the dialog does not take that back.
    const bool confirmed = dialogs_.AskReason(choice, [this, row, &lines](ComplaintLineType type) {
        if (row < 0)
            return;
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("REKL_TYPE"), int(type));
        lines.post();
        notify();
    });
    Aborted = !confirmed;
    return confirmed;
}

bool Complaint::FindItem(const QString& Va_Id)
{
    return addLine(Va_Id, QVariant());
}

// Asks in a fixed order: product, quantity, reason. The line is appended only after all three are
// answered, so a cancelled step leaves no half-filled row. Ol_Id is null for goods that are not
// tied to a sale line.
bool Complaint::addLine(const QString& Va_Id, const QVariant& Ol_Id)
{
    QString number = Va_Id.trimmed();
    if (number.isEmpty())
        return false;
    // Lines without a product number must be mended first; approval waits for them.
    if (tables_.HasUnknownVa_Id()) {
        s_.prompter.showMessage(
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke \"Endre linje\" eller "
                           "\"Slett linje\" for å fikse disse."),
            TMsgDlgType::mtError);
        return false;
    }
    const auto done = qScopeGuard([this] { notify(); });
    // The prefix is dropped in either case and at most nine characters after it are kept:
    // "a10123456789X" is looked up as "123456789".
    if (number.left(3).toUpper() == QLatin1String("A10"))
        number = number.mid(3, 9);
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(number);
    if (!product) {
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                TMsgDlgType::mtWarning);
        return false;
    }
    const std::optional<Quantity> quantity = quantityFor();
    if (!quantity)
        return false;
    const QString own = product->Va_Id.trimmed() == unknownGoodsNumber ? QString() : product->Va_Id.trimmed();
    ComplaintReasonChoice choice;
    choice.product = QStringLiteral("%1 %2").arg(own, product->Va_Navn.trimmed());
    if (!askReason(-1, choice))
        return false;
    db::MemTable& lines = tables_.memReklamasjonLinje;
    lines.append();
    lines.setValue(QStringLiteral("REKL_VA_ID"), own);
    lines.setValue(QStringLiteral("REKL_VA_NAVN"), product->Va_Navn.trimmed());
    lines.setValue(QStringLiteral("REKL_ANTALL"), QVariant::fromValue(*quantity));
    // A choice without a reason, -1, is stored as null and not as a number.
    lines.setValue(QStringLiteral("REKL_GR_ID"), choice.Gr_Id > 0 ? QVariant(choice.Gr_Id) : QVariant());
    lines.setValue(QStringLiteral("REKL_TYPE"), int(choice.type));
    lines.setValue(QStringLiteral("REKL_BESTNR"), choice.bestNr.trimmed());
    lines.setValue(QStringLiteral("REKL_OL_ID"), Ol_Id);
    lines.post();
    // Back to 1 only after a line was added, so the next product is taken as one piece without a
    // question. After a cancelled step the keyed quantity stays for another try.
    dialogs_.SetKeypadQuantity(Quantity::fromUnits(1));
    return true;
}

// An existing line for the sale line is updated in place, so one sale line does not get two
// complaint lines. True means the line was handled, even when the reason dialog of a changed line
// was cancelled; the caller learns of that from Aborted.
bool Complaint::ExecuteForSaleLine(const QString& Va_Id, qint64 Ol_Id, Quantity quantity)
{
    const auto done = qScopeGuard([this] { notify(); });
    db::MemTable& lines = tables_.memReklamasjonLinje;
    // Cleared here because several paths below never reach askReason, which would otherwise leave
    // the outcome of an earlier dialog standing.
    Aborted = false;
    if (const int row = tables_.LineOfSaleLine(Ol_Id); row >= 0) {
        lines.setRecNo(row);
        if (quantity.isZero()) {
            lines.deleteRecord();
        } else {
            lines.edit();
            lines.setValue(QStringLiteral("REKL_ANTALL"), QVariant::fromValue(quantity));
            lines.post();
            Details();
        }
        return true;
    }
    // Nothing to remove and nothing to add counts as handled.
    if (quantity.isZero())
        return true;
    // Passed on through the keypad, where quantityFor picks it up: 3 is used as it is, while 0.5
    // is below 1 and makes it ask.
    if (quantity.isPositive())
        dialogs_.SetKeypadQuantity(quantity);
    return addLine(Va_Id, Ol_Id);
}

void Complaint::DeleteOl(qint64 Ol_Id)
{
    if (const int row = tables_.LineOfSaleLine(Ol_Id); row >= 0) {
        tables_.memReklamasjonLinje.setRecNo(row);
        tables_.memReklamasjonLinje.deleteRecord();
        notify();
    }
}

void Complaint::SearchProduct()
{
    const std::optional<QString> chosen = dialogs_.ChooseProduct();
    if (!chosen)
        return;
    // Below 1, so that the quantity is asked.
    dialogs_.SetKeypadQuantity(Quantity::fromThousandths(100));
    FindItem(chosen->trimmed());
}

// Works on the current row and fills the dialog from it. True only when the dialog was confirmed;
// reason, type and order number are written together then.
bool Complaint::Details()
{
    db::MemTable& lines = tables_.memReklamasjonLinje;
    const int row = lines.recNo();
    if (row < 0)
        return false;
    ComplaintReasonChoice choice;
    choice.product = QStringLiteral("%1 %2").arg(tables_.Va_IdAt(row), tables_.NameAt(row));
    // The table's "no reason" becomes the dialog's -1.
    choice.Gr_Id = tables_.ReasonAt(row) > 0 ? tables_.ReasonAt(row) : -1;
    choice.type = tables_.TypeAt(row);
    choice.bestNr = lines.asString(QStringLiteral("REKL_BESTNR"));
    const bool confirmed = askReason(row, choice);
    if (confirmed) {
        // The row is set again because the dialog and the change callback run in between and may
        // have moved the current row.
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("REKL_GR_ID"), choice.Gr_Id > 0 ? QVariant(choice.Gr_Id) : QVariant());
        lines.setValue(QStringLiteral("REKL_TYPE"), int(choice.type));
        lines.setValue(QStringLiteral("REKL_BESTNR"), choice.bestNr.trimmed());
        lines.post();
    }
    // Also after a cancelled dialog, since a click on a type may already have changed the line.
    notify();
    return confirmed;
}

void Complaint::DeleteCurrentLine()
{
    db::MemTable& lines = tables_.memReklamasjonLinje;
    if (lines.recNo() < 0)
        return;
    // No question when Silent, nor when the last reason dialog was cancelled, so a caller can drop
    // the line that dialog was about without asking.
    if (!Silent && !Aborted &&
        !s_.prompter.confirm(QStringLiteral("Slett varelinje"),
                             QStringLiteral("Vil du slette Reklamasjon med varenummer %1 ?")
                                 .arg(tables_.Va_IdAt(lines.recNo()))))
        return;
    lines.deleteRecord();
    notify();
}

void Complaint::ChangeCurrentQuantity()
{
    db::MemTable& lines = tables_.memReklamasjonLinje;
    if (lines.recNo() < 0)
        return;
    const std::optional<Quantity> quantity = dialogs_.ChangeQuantity(tables_.QuantityAt(lines.recNo()));
    if (!quantity)
        return;
    lines.edit();
    lines.setValue(QStringLiteral("REKL_ANTALL"), QVariant::fromValue(*quantity));
    lines.post();
    notify();
}

// Gives a number to a line that has none; a line with a number is left alone. Only number and name
// are replaced, so quantity, reason and type survive.
void Complaint::ChangeCurrentLine()
{
    db::MemTable& lines = tables_.memReklamasjonLinje;
    const int row = lines.recNo();
    if (row < 0 || !tables_.Va_IdAt(row).isEmpty())
        return;
    const std::optional<QString> chosen = dialogs_.ChooseProduct();
    if (!chosen)
        return;
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(chosen->trimmed());
    if (!product || product->Va_Id.trimmed() == unknownGoodsNumber) {
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(chosen->trimmed()),
                                TMsgDlgType::mtWarning);
        return;
    }
    lines.setRecNo(row);
    lines.edit();
    lines.setValue(QStringLiteral("REKL_VA_ID"), product->Va_Id.trimmed());
    lines.setValue(QStringLiteral("REKL_VA_NAVN"), product->Va_Navn.trimmed());
    lines.post();
    notify();
}

// Only asks; it removes no lines itself. With no lines there is nothing to lose, so the answer is
// true without a question.
bool Complaint::ConfirmAbort()
{
    return tables_.LineCount() == 0 ||
           s_.prompter.confirm(QStringLiteral("Avbryt Reklamasjon"),
                               QStringLiteral("Vil du avbryte Reklamasjonen (registrerte data fjernes) ?"));
}

// False means nothing was stored, because there were no lines, a number was missing or the user
// declined. A missing reason or a failed booking leaves by exception instead, and the guard still
// reports the change.
bool Complaint::Approve()
{
    if (!CanApprove())
        return false;
    const auto done = qScopeGuard([this] { notify(); });
    if (!Silent && !s_.prompter.confirm(
                       QStringLiteral("Godkjenn Reklamasjon"),
                       QStringLiteral("Vil du godkjenne og registrere Reklamasjonen (kan ikke omgjøres) ?")))
        return false;
    // Checked for all lines before the first write, so a missing reason leaves neither database
    // touched.
    for (int row = 0; row < tables_.LineCount(); ++row)
        if (tables_.ReasonAt(row) == 0)
            throw Exception(
                QStringLiteral("Du må først oppgi årsak på alle linjene (linjer med blank årsakskode). "
                               "Merk linjen og trykke på knappen \"Detaljer\"."));
    ComplaintStore store(s_.connection);
    // A complaint whose booking failed keeps its number; one booked already is not booked again.
    const int status = Rek_Id_ == 0 ? 0 : store.Status(Rek_Id_);
    if (status != 2) {
        // Rek_Id_ is set before book() runs, so it outlives a failed booking. Say Save returns 57
        // and book() throws: the next approval finds status 1 and hands 57 back to Save, while
        // status 2 skips straight to the printing.
        Rek_Id_ = store.Save(tables_, An_Id_, status == 1 ? Rek_Id_ : 0);
        book();
        store.SetBooked(Rek_Id_);
    }
    // Silent prints without asking. Declining the print does not undo the approval, so the result
    // is still true.
    if (Silent || s_.prompter.confirm(QStringLiteral("Utskrift"),
                                      QStringLiteral("Vil du skrive ut en oversikt over Reklamasjonen?")))
        Print();
    return true;
}

// Needs the number from Save, which is why Approve stores first. Without a session it tells the
// user, asks the window to close and throws EAbort; that keeps Approve from reaching SetBooked, so
// the complaint stays stored but unbooked.
void Complaint::book()
{
    const std::unique_ptr<db::Connection> session = s_.backOffice ? s_.backOffice() : nullptr;
    if (!session) {
        s_.prompter.showMessage(
            QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"),
            TMsgDlgType::mtError);
        if (closeRequested)
            closeRequested();
        throw EAbort();
    }
    ComplaintBooking::Header header;
    header.REK_ID = Rek_Id_;
    header.REK_AVDNR = s_.settingsRow(QStringLiteral("IN_AVDNR")).trimmed();
    header.REK_KASSENR = s_.settingsRow(QStringLiteral("IN_KASSENR")).trimmed();
    header.REK_AN_ID = An_Id_;
    ComplaintBooking::Book(*session, header, tables_);
}

// The head is gathered anew on each call, so a later print carries the time of printing and not
// that of the approval.
void Complaint::Print()
{
    auto row = s_.settingsRow;
    ComplaintSlipHead head{row(QStringLiteral("IN_NAVN")),
                           row(QStringLiteral("IN_ADR1")),
                           row(QStringLiteral("IN_ADR2")),
                           row(QStringLiteral("IN_ADR3")),
                           row(QStringLiteral("IN_ORGNR")),
                           row(QStringLiteral("IN_TELEFON")),
                           row(QStringLiteral("IN_KASSENR")),
                           s_.clock.now(),
                           An_Navn_,
                           Rek_Id_,
                           QDir(s_.programFolder).filePath(QStringLiteral("Report")),
                           s_.locale};
    for (const PrintJob& copy : ComplaintSlip(std::move(head)).Copies(tables_))
        s_.print(copy);
}

bool Complaint::HandheldEnabled() const
{
    return s_.handheld && s_.ini.ReadBool(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), false);
}

void Complaint::ReadTerminal()
{
    if (!HandheldEnabled())
        return;
    // Built only after HandheldEnabled has passed, because it dereferences the handheld pointer,
    // which is null on a till without one.
    HandheldDocumentExchange exchange(s_.connection, s_.ini, *s_.handheld, s_.clock, s_.programFolder,
                                      QStringLiteral("Reklamasjon"));
    dialogs_.BeginHandheldExchange(QStringLiteral("Henter data fra håndterminalen"));
    // Runs on every way out, also when the exchange throws. The progress window is ended before
    // the warning is shown, so the two are not open together.
    const auto done = qScopeGuard([this] {
        dialogs_.EndHandheldExchange();
        notify();
        if (tables_.HasUnknownVa_Id())
            s_.prompter.showMessage(
                QStringLiteral(
                    "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett linje\" "
                    "for å korrigere. Må gjøres før du kan registrere flere varer."),
                TMsgDlgType::mtWarning);
    });
    db::MemTable& lines = tables_.memReklamasjonLinje;
    exchange.ReadTerminal(
        [this, &lines](const QList<HandheldDocumentExchange::Scan>& scans) {
            for (const HandheldDocumentExchange::Scan& scan : scans) {
                int existing = -1;
                // A scan without a product number skips the search and gets a line of its own.
                // LineCount is read anew for each scan, so lines added earlier in the same batch
                // are found: a line of 2 followed by scans of 3 and 1 ends at 6.
                for (int row = 0; row < tables_.LineCount() && !scan.Va_Id.isEmpty(); ++row)
                    if (tables_.Va_IdAt(row).compare(scan.Va_Id, Qt::CaseInsensitive) == 0)
                        existing = row;
                if (existing >= 0) {
                    lines.setRecNo(existing);
                    lines.edit();
                    lines.setValue(QStringLiteral("REKL_ANTALL"),
                                   QVariant::fromValue(tables_.QuantityAt(existing) + scan.Antall));
                    lines.post();
                    continue;
                }
                const QString scanned = scan.Terminal_Va_Id.left(20).trimmed();
                lines.append();
                lines.setValue(QStringLiteral("REKL_VA_ID"), scan.Va_Id);
                // For an unknown product the name carries the scanned number, so the user can tell
                // which goods to look up.
                lines.setValue(QStringLiteral("REKL_VA_NAVN"),
                               scan.Va_Id.isEmpty()
                                   ? QStringLiteral("Ukjent vare. (Skannet varenr.: %1)").arg(scanned)
                                   : scan.Va_Navn.trimmed());
                lines.setValue(QStringLiteral("REKL_TERMINAL_VA_ID"), scanned);
                lines.setValue(QStringLiteral("REKL_ANTALL"), QVariant::fromValue(scan.Antall));
                lines.setValue(QStringLiteral("REKL_TYPE"),
                               int(RepairOnly ? ComplaintLineType::Repaired : ComplaintLineType::ThrownAway));
                lines.post();
            }
        },
        [this](const QString& text, int percent) { dialogs_.ShowStatus(text, percent); },
        [this](const QString& warning) { s_.prompter.showMessage(warning, TMsgDlgType::mtWarning); });
}

// Only sends; the complaint's lines are not touched, so nothing is reported through notify. The
// guard closes the progress window even when the transfer throws.
void Complaint::SendProductFile()
{
    if (!HandheldEnabled() ||
        !s_.prompter.confirm(QStringLiteral("Overføre varer"),
                             QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    HandheldDocumentExchange exchange(s_.connection, s_.ini, *s_.handheld, s_.clock, s_.programFolder,
                                      QStringLiteral("Reklamasjon"));
    dialogs_.BeginHandheldExchange(QStringLiteral("Oppdaterer vareregisteret i håndterminalen"));
    const auto done = qScopeGuard([this] { dialogs_.EndHandheldExchange(); });
    exchange.SendProductFile(
        [this](const QString& text, int percent) { dialogs_.ShowStatus(text, percent); });
}
