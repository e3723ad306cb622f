/*
 * Runs one stock document (a transfer, a consumption or a discrepancy) from login to approval,
 * with the differences between them taken from the StockAdjustmentKind. AccessCheck() sets the
 * user and the booking mode, then Load() fetches the saved document or starts a new one. Products
 * typed, searched for or read from the handheld end up as rows in tables_.lines, and the keypad
 * quantity in the dialogs is shared state that FindItem() reads and resets. Approve() saves, books
 * in the back office when that is switched on, marks the document and prints. CloseQuery() decides
 * what becomes of a document that was not approved.
 */
#include "stock/adjustment/StockAdjustment.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/adjustment/StockAdjustmentBooking.h"
#include "stock/adjustment/StockAdjustmentDialogs.h"
#include "stock/adjustment/StockAdjustmentHandheld.h"
#include "stock/adjustment/StockAdjustmentSlip.h"
#include "stock/adjustment/StockAdjustmentStore.h"
#include "stock/purchase/ComponentExpansion.h"
#include "stock/receipt/GoodsReceiptProducts.h"
#include "stock/receipt/StockDocumentBooking.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

const QString adjustmentSection = QStringLiteral("General");
const QString missingBackOffice =
    QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes");

// Exception carries its text as a QString, so that is preferred; other exceptions offer only the
// bytes of what(), which are read as UTF-8.
QString errorText(const std::exception& error)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    return known ? known->message() : QString::fromUtf8(error.what());
}

} // namespace

StockAdjustment::StockAdjustment(const StockAdjustmentKind& kind, StockAdjustmentServices services,
                                 StockAdjustmentDialogs& dialogs)
    : s_(std::move(services))
    , dialogs_(dialogs)
    , tables_(kind)
{
    // Reads s_ and not the services parameter, which has been moved from by now. The setting is
    // looked up for transfers alone; other documents never show amounts.
    DisplayAmounts_ =
        kind.document == StockAdjustmentKind::Document::Transfer &&
        s_.ini.ReadBool(adjustmentSection, QStringLiteral("InternalTransferDisplayAmounts"), false);
}

// The callback is optional, so it is tested before the call.
void StockAdjustment::notify()
{
    if (changed)
        changed();
}

void StockAdjustment::edited()
{
    IsEdited = true;
    notify();
}

// A document needs at least one line, and a line whose product is still unknown blocks approval
// until it is changed or deleted.
bool StockAdjustment::CanApprove() const
{
    return tables_.LineCount() > 0 && !tables_.HasUnknownVa_Id();
}

// Logs a user in and makes that user the holder of the document. Must run before Load(), which
// writes An_Id_ into a new header. The holder is left as it was when the login is cancelled or the
// takeover is refused.
bool StockAdjustment::AccessCheck(const QString& An_Id)
{
    const StockAdjustmentKind& kind = Kind();
    const int level = s_.ini.ReadInteger(QStringLiteral("Security"), kind.levelKey, 1);
    // A kind without a booking key is booked in every case; one with a key is booked only when the
    // setting is on, and the default is off.
    UpdateLumora = kind.bookingKey.isEmpty() || s_.ini.ReadBool(adjustmentSection, kind.bookingKey, false);
    const auto login = dialogs_.Login(level, An_Id);
    if (!login)
        return false;
    // Somebody else already holds the document. Without a takeover question the kind refuses with
    // an exception; otherwise the newcomer must confirm. Both texts name the present holder, not
    // the newcomer.
    if (!An_Id_.isEmpty() && login->first != An_Id_) {
        if (kind.takeOverQuestion.isEmpty())
            throw Exception(kind.refusedHolder.arg(An_Navn_, An_Id_));
        if (!s_.prompter.confirm(kind.takeOverCaption, kind.takeOverQuestion.arg(An_Navn_, An_Id_)))
            return false;
    }
    An_Id_ = login->first;
    An_Navn_ = login->second;
    return true;
}

void StockAdjustment::Load()
{
    // The guard runs on every way out, so listeners are told even when loading throws.
    const auto done = qScopeGuard([this] { notify(); });
    if (!StockAdjustmentStore(s_.connection, tables_).LoadSaved(tables_))
        tables_.NewHeader(An_Id_, s_.clock.now(), Kind().savedStatus);
    IsEdited = false;
    booked_ = false;
    // The starting quantity decides whether the first product asks: 1 is taken by quantityFor() as
    // keyed, while 100 thousandths, or 0.1, is below its limit of 1 and leads to the question.
    dialogs_.SetKeypadQuantity(Kind().zeroQuantityAllowed() ? Quantity::fromThousandths(100)
                                                            : Quantity::fromUnits(1));
}

// Gets the quantity for the next line, from the keypad if it holds 1 or more, else by asking. An
// empty result means that no line may be added: the question was cancelled, left blank, or
// answered with something that is not accepted.
std::optional<Quantity> StockAdjustment::quantityFor()
{
    const Quantity keyed = dialogs_.KeypadQuantity();
    if (keyed >= Quantity::fromUnits(1))
        return keyed;
    const std::optional<QString> text = dialogs_.AskText(Kind().quantityCaption, Kind().quantityPrompt);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Quantity> typed = Quantity::tryParse(text->trimmed(), s_.locale);
    if (!typed) {
        s_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"), TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    // Negative quantities are dropped without a message, and so is zero unless the kind allows it.
    if (typed->isNegative() || (typed->isZero() && !Kind().zeroQuantityAllowed()))
        return std::nullopt;
    // The keypad has the last word: its limit and its question of large quantities.
    if (Kind().document != StockAdjustmentKind::Document::Transfer && !dialogs_.SetKeypadQuantity(*typed))
        return std::nullopt;
    return typed;
}

// Adds a product to the document, or puts it into the row being edited, and returns whether that
// succeeded. It is also the way in for components, through the callback in expandComponents(), so
// changes here affect both.
bool StockAdjustment::FindItem(const QString& Va_Id)
{
    QString number = Va_Id;
    db::MemTable& lines = tables_.lines;
    if (number.trimmed().isEmpty())
        return false;
    // Unknown lines must be put right before more products are added, except for consumption,
    // which only warns. Batch mode skips the check so that components can still be added beside
    // unknown lines.
    if (tables_.HasUnknownVa_Id() && !tables_.BatchMode()) {
        const QString text =
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke \"Endre linje\" "
                           "eller \"Slett linje\" for å fikse disse.");
        if (Kind().document != StockAdjustmentKind::Document::Consumption)
            throw Exception(text);
        s_.prompter.showMessage(text, TMsgDlgType::mtWarning);
    }
    // Drops the three-character prefix and keeps at most nine characters after it: A10123456789XY
    // becomes 123456789.
    if (number.left(3).toUpper() == QLatin1String("A10"))
        number = number.mid(3, 9);
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(number.trimmed());
    if (!product) {
        if (lines.editing())
            lines.cancel();
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number.trimmed()),
                                TMsgDlgType::mtWarning);
        return false;
    }
    // Asked for after the product is found, so nobody is asked for the quantity of a number that
    // does not exist.
    const std::optional<Quantity> quantity = quantityFor();
    if (!quantity) {
        if (lines.editing())
            lines.cancel();
        if (Kind().mergesLines())
            dialogs_.SetKeypadQuantity(Quantity());
        return false;
    }
    const int existing = Kind().mergesLines() ? tables_.RowOf(product->Va_Id) : -1;
    // The product already has a row and this kind merges, so the quantities are added: 2 in the
    // row and 3 now gives 5. RowOf() answers below 0 when there is no such row.
    if (existing >= 0) {
        lines.setRecNo(existing);
        lines.edit();
        lines.setValue(Kind().quantityColumn, QVariant::fromValue(tables_.QuantityAt(existing) + *quantity));
        lines.post();
        dialogs_.SetKeypadQuantity(Quantity());
        edited();
        return true;
    }
    // Must be worked out before append() and post(), which change the state it reads. It is false
    // when an existing row is being edited, and then no components are added for it.
    const bool appended = !lines.editing() || lines.state() == db::MemTable::State::Insert;
    if (!lines.editing())
        lines.append();
    lines.setValue(tables_.Column(QStringLiteral("VA_ID")), product->Va_Id);
    lines.setValue(tables_.Column(QStringLiteral("VA_NAVN")), product->Va_Navn.trimmed());
    lines.setValue(Kind().quantityColumn, QVariant::fromValue(*quantity));
    if (Kind().document == StockAdjustmentKind::Document::Transfer)
        lines.setValue(QStringLiteral("IFL_PRIS"), QVariant::fromValue(product->Price));
    lines.post();
    // The next product asks for its own quantity unless one is keyed first.
    dialogs_.SetKeypadQuantity(Kind().mergesLines() ? Quantity() : Quantity::fromThousandths(100));
    // DelvareFlag is set while components are being added, which keeps a component from being
    // expanded in its turn by this call.
    if (appended && !DelvareFlag && Kind().expandsComponents())
        expandComponents(product->Va_Id, *quantity);
    edited();
    return true;
}

// Adds the components of a product by sending each one back through FindItem(). The flag and batch
// mode are cleared by the guard even if a component throws; the flag left on would stop later
// products from being expanded.
void StockAdjustment::expandComponents(const QString& Va_Id, Quantity quantity)
{
    DelvareFlag = true;
    const auto done = qScopeGuard([this] {
        DelvareFlag = false;
        tables_.SetBatchMode(false);
    });
    ComponentExpansion expansion(
        s_.connection,
        [this](const TDelvareItem& item) {
            tables_.SetBatchMode(true);
            // Set anew for each component because FindItem() resets the keypad after every line.
            // From 1 upwards, quantityFor() takes it without asking.
            dialogs_.SetKeypadQuantity(item.Antall);
            return FindItem(item.VareID);
        },
        [this](const QString& text) { s_.prompter.showMessage(text, TMsgDlgType::mtWarning); });
    expansion.Expand(Va_Id, quantity);
}

void StockAdjustment::SearchProduct()
{
    if (tables_.HasUnknownVa_Id())
        return;
    if (const std::optional<QString> chosen = dialogs_.ChooseProduct()) {
        if (!Kind().mergesLines())
            dialogs_.SetKeypadQuantity(Quantity::fromThousandths(100));
        FindItem(chosen->trimmed());
    }
}

void StockAdjustment::DeleteCurrentLine()
{
    db::MemTable& lines = tables_.lines;
    if (lines.recNo() < 0)
        return;
    if (!tables_.BatchMode() &&
        !s_.prompter.confirm(QStringLiteral("Slett varelinje"),
                             Kind().deleteLineQuestion.arg(tables_.Va_IdAt(lines.recNo()))))
        return;
    // Batch mode skips the question above, but the deletion still counts as an edit.
    lines.deleteRecord();
    edited();
}

void StockAdjustment::ChangeCurrentQuantity()
{
    db::MemTable& lines = tables_.lines;
    if (lines.recNo() < 0)
        return;
    const std::optional<Quantity> quantity = dialogs_.ChangeQuantity(tables_.QuantityAt(lines.recNo()));
    if (!quantity)
        return;
    lines.edit();
    lines.setValue(Kind().quantityColumn, QVariant::fromValue(*quantity));
    lines.post();
    edited();
}

// Gives a line without a product number the product chosen by the user. Lines that already have a
// number are left alone.
void StockAdjustment::ChangeCurrentLine()
{
    db::MemTable& lines = tables_.lines;
    const int unknownRow = lines.recNo();
    if (unknownRow < 0 || !tables_.Va_IdAt(unknownRow).isEmpty())
        return;
    const std::optional<QString> chosen = dialogs_.ChooseProduct();
    if (!chosen)
        return;
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(chosen->trimmed());
    if (!product) {
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(chosen->trimmed()),
                                TMsgDlgType::mtWarning);
        return;
    }
    // The line being repaired is left out of the search. A match takes over its quantity, so an
    // unknown line of 3 and an existing line of 5 become one line of 8; this happens whether or
    // not the kind merges lines elsewhere.
    const int existing = tables_.RowOf(product->Va_Id, unknownRow);
    if (existing >= 0) {
        const Quantity quantity = tables_.QuantityAt(unknownRow);
        lines.setRecNo(existing);
        lines.edit();
        lines.setValue(Kind().quantityColumn, QVariant::fromValue(tables_.QuantityAt(existing) + quantity));
        lines.post();
        // The merge moved the cursor to the other row, so it has to go back before the delete, or
        // the merged row would be the one removed.
        lines.setRecNo(unknownRow);
        tables_.SetBatchMode(true);
        lines.deleteRecord();
        tables_.SetBatchMode(false);
        lines.first();
    } else {
        lines.edit();
        lines.setValue(tables_.Column(QStringLiteral("VA_ID")), product->Va_Id);
        lines.setValue(tables_.Column(QStringLiteral("VA_NAVN")), product->Va_Navn.trimmed());
        lines.post();
    }
    edited();
}

void StockAdjustment::TypeRemark()
{
    if (Kind().remarkColumn.isEmpty())
        return;
    const std::optional<QString> typed = dialogs_.AskRemark(Kind().remarkCaption, tables_.Remark().trimmed());
    if (!typed)
        return;
    // Longer remarks are cut after 255 characters without a message.
    tables_.SetRemark(typed->left(255));
    edited();
}

void StockAdjustment::ChooseDepartment()
{
    const std::optional<StockAdjustmentDialogs::Department> chosen = dialogs_.ChooseDepartment();
    if (!chosen)
        return;
    tables_.SetDepartment(chosen->customerId, chosen->number, chosen->name);
    edited();
}

void StockAdjustment::save(int status)
{
    StockAdjustmentStore(s_.connection, tables_).Save(tables_, An_Id_, status);
    IsEdited = false;
}

// Returns true when the document is finished and the window may close. The order is save, book,
// mark as approved, print, so a failed booking leaves a stored document that still has its saved
// status and can be tried again.
bool StockAdjustment::Approve()
{
    if (!CanApprove())
        return false;
    const auto done = qScopeGuard([this] { notify(); });
    const StockAdjustmentKind& kind = Kind();
    if (kind.document == StockAdjustmentKind::Document::Transfer && tables_.DepartmentCustomerId() == 0)
        throw Exception(
            QStringLiteral("Du må velge hvilken avdeling varene skal sendes til. Trykk på knappen "
                           "Avdeling for å velge"));
    if (!s_.prompter.confirm(kind.approveCaption, kind.approveQuestion))
        return false;
    // Without booking, the approved status is stored at once. With booking, the document is first
    // stored under the saved status, and markApproved() raises it after the back office has
    // confirmed.
    if (!UpdateLumora) {
        save(kind.approvedStatus);
    } else {
        save(kind.savedStatus);
        // No value means not booked; an empty row set is a successful booking with nothing to
        // show.
        const std::optional<db::Rows> result = book();
        if (!result)
            return false;
        // Set before the status is written, so that CloseQuery() does not offer to save or delete
        // a booked document even if that write fails.
        booked_ = true;
        // A failed status write ends the approval of a discrepancy here; the other kinds go on to
        // the result and the print.
        if (!markApproved() && kind.document == StockAdjustmentKind::Document::Discrepancy)
            return false;
        if (kind.document == StockAdjustmentKind::Document::Transfer && !result->isEmpty() &&
            s_.ini.ReadBool(adjustmentSection, QStringLiteral("InternalTransferDisplayResult"), true))
            dialogs_.ShowBookingResult(*result);
    }
    const bool confirmPrint =
        kind.document != StockAdjustmentKind::Document::Transfer ||
        s_.ini.ReadBool(adjustmentSection, QStringLiteral("InternalTransferConfirmPrint"), true);
    // When the setting turns the question off, a transfer is printed without asking. A transfer
    // gets two copies, the others one.
    if (!confirmPrint || s_.prompter.confirm(QStringLiteral("Utskrift"), kind.printQuestion)) {
        PrintOverview();
        if (kind.document == StockAdjustmentKind::Document::Transfer)
            PrintOverview();
    }
    DoNotAskOnClose = true;
    return true;
}

// Sends the document to the back office and returns the rows it answered with. Failures end in one
// of two ways: a discrepancy shows a message and returns no value, the other kinds throw.
std::optional<db::Rows> StockAdjustment::book()
{
    const StockAdjustmentKind& kind = Kind();
    const bool discrepancy = kind.document == StockAdjustmentKind::Document::Discrepancy;
    StockDocumentBooking record(s_.connection, s_.clock, kind.procedure, tables_.Id());
    // An earlier attempt may have gone through without a known answer, so the user must agree
    // before the document is sent again; the same flag is handed on to Book().
    const bool resend = record.MaybeBooked();
    if (resend && !s_.prompter.confirm(
                      kind.approveCaption,
                      QStringLiteral("Dokumentet er kanskje allerede registrert. Vil du sende likevel?")))
        return std::nullopt;
    const std::unique_ptr<db::Connection> session = s_.backOffice ? s_.backOffice() : nullptr;
    if (!session) {
        s_.prompter.showMessage(missingBackOffice, TMsgDlgType::mtError);
        if (discrepancy) {
            showBookingFailure(missingBackOffice);
            return std::nullopt;
        }
        // Saved as it was: the window closes without asking.
        DoNotAskOnClose = true;
        if (closeRequested)
            closeRequested();
        throw EAbort();
    }
    StockAdjustmentBooking::Header header;
    header.AVDNR = s_.settingsRow(QStringLiteral("IN_AVDNR")).trimmed();
    header.KASSENR = s_.settingsRow(QStringLiteral("IN_KASSENR")).trimmed();
    header.AN_ID =
        discrepancy ? tables_.header.asString(kind.headerColumn(QStringLiteral("AN_ID"))).trimmed() : An_Id_;
    header.TIDSPUNKT = tables_.Time().date();
    // The booking sends the status the document had before it.
    tables_.SetHeader(kind.headerColumn(QStringLiteral("STATUS")), kind.savedStatus);
    db::Rows result;
    OutgoingOperations::State state = OutgoingOperations::State::Unanswered;
    try {
        // The lambda fills result while Book() runs. The rows are returned only if the state is
        // Confirmed; any other state is handled as a failure with the recorded answer as its text.
        state = record.Book(
            *session, [&] { result = StockAdjustmentBooking::Book(*session, tables_, header); }, resend);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        bookingFailed(errorText(error));
        return std::nullopt;
    }
    if (state != OutgoingOperations::State::Confirmed) {
        bookingFailed(record.Answer());
        return std::nullopt;
    }
    return result;
}

// Returns for a discrepancy only, which is why the callers still need their own return after it;
// for other kinds the exception leaves book() and Approve().
void StockAdjustment::bookingFailed(const QString& text)
{
    if (Kind().document != StockAdjustmentKind::Document::Discrepancy)
        throw Exception(
            QStringLiteral("%1 kunne ikke registreres i Lumora: %2").arg(Kind().bookedWord, text));
    showBookingFailure(text);
}

bool StockAdjustment::markApproved()
{
    const StockAdjustmentKind& kind = Kind();
    try {
        // The user is passed along for a discrepancy; other kinds send an empty string. The header
        // in memory changes after the database has accepted the status, so the two agree if the
        // write throws.
        StockAdjustmentStore(s_.connection, tables_)
            .SetStatus(tables_.Id(), kind.approvedStatus,
                       kind.document == StockAdjustmentKind::Document::Discrepancy ? An_Id_ : QString());
        tables_.SetHeader(kind.headerColumn(QStringLiteral("STATUS")), kind.approvedStatus);
        return true;
    } catch (const std::exception& error) {
        // Booked: it must not be booked again, but the clerk and the log must know.
        const QString text =
            QStringLiteral("Dokumentet er registrert i Lumora, men status kunne ikke lagres: %1")
                .arg(errorText(error));
        if (s_.log)
            s_.log(text);
        s_.prompter.showMessage(text, TMsgDlgType::mtError);
        return false;
    }
}

void StockAdjustment::showBookingFailure(const QString& text)
{
    s_.prompter.showMessage(
        QStringLiteral("Klarte ikke oppdatere ordre og lage beholdningsavvik. Prøv igjen senere. Feil: %1")
            .arg(text),
        TMsgDlgType::mtError);
}

// True lets the window close. No question is asked when approval is finished, the document is
// booked, or nobody has logged in.
bool StockAdjustment::CloseQuery()
{
    if (DoNotAskOnClose || booked_ || An_Id_.isEmpty())
        return true;
    switch (dialogs_.AskHowToClose(tables_.LineCount())) {
    // Choice 1 keeps the document, writing it only if something changed; 2 leaves without saving
    // the latest changes; 3 deletes it, where an Id of 0 means there is no stored document to
    // remove. Any other answer keeps the window open.
    case 1:
        if (IsEdited)
            save(Kind().savedStatus);
        return true;
    case 2:
        return true;
    case 3:
        if (tables_.Id() != 0)
            StockAdjustmentStore(s_.connection, tables_).Delete(tables_.Id());
        return true;
    default:
        return false;
    }
}

void StockAdjustment::PrintOverview()
{
    auto row = s_.settingsRow;
    const bool discrepancy = Kind().document == StockAdjustmentKind::Document::Discrepancy;
    // The values are matched to the slip head by position, so their order must follow that struct.
    // A discrepancy shows the time of printing, the others the time of the document.
    StockAdjustmentSlipHead head{row(QStringLiteral("IN_NAVN")),
                                 row(QStringLiteral("IN_ADR1")),
                                 row(QStringLiteral("IN_ADR2")),
                                 row(QStringLiteral("IN_ADR3")),
                                 row(QStringLiteral("IN_ORGNR")),
                                 row(QStringLiteral("IN_TELEFON")),
                                 row(QStringLiteral("IN_KASSENR")),
                                 discrepancy ? s_.clock.now() : tables_.Time(),
                                 An_Navn_,
                                 DisplayAmounts_,
                                 QDir(s_.programFolder).filePath(QStringLiteral("Report")),
                                 s_.locale};
    s_.print(StockAdjustmentSlip(std::move(head)).Overview(tables_));
}

void StockAdjustment::ReadTerminal()
{
    // Takes the place of a missing handheld factory. It is declared outside the expression because
    // the reference below must stay valid for the whole exchange.
    NoHandheldConnections none;
    IHandheldConnectionFactory& handheld = s_.handheld ? *s_.handheld : none;
    dialogs_.BeginHandheldExchange(QStringLiteral("Henter data fra håndterminalen"));
    const auto done = qScopeGuard([this] {
        dialogs_.EndHandheldExchange();
        tables_.SetBatchMode(false);
        notify();
    });
    const QList<HandheldDataFile::Entry> entries =
        StockAdjustmentHandheld(
            handheld, s_.ini, s_.clock, s_.prompter, s_.programFolder,
            [this](const QString& text, int percent) { dialogs_.ShowStatus(text, percent); })
            .Fetch(Kind().dataFileName);
    db::MemTable& lines = tables_.lines;
    GoodsReceiptProducts products(s_.connection);
    for (const HandheldDataFile::Entry& entry : entries) {
        // Repeated for every entry because expandComponents() switches batch mode off when it
        // finishes.
        tables_.SetBatchMode(true);
        const QString scanned = entry.Terminal_Va_Id.trimmed();
        const std::optional<GoodsReceiptProducts::Product> product = products.Find(scanned);
        const int existing = product && Kind().mergesLines() ? tables_.RowOf(product->Va_Id) : -1;
        if (existing >= 0) {
            lines.setRecNo(existing);
            lines.edit();
            lines.setValue(Kind().quantityColumn,
                           QVariant::fromValue(tables_.QuantityAt(existing) + entry.Antall));
            lines.post();
            continue;
        }
        lines.append();
        lines.setValue(tables_.Column(QStringLiteral("TERMINAL_VA_ID")), scanned);
        lines.setValue(Kind().quantityColumn, QVariant::fromValue(entry.Antall));
        if (product) {
            lines.setValue(tables_.Column(QStringLiteral("VA_ID")), product->Va_Id);
            lines.setValue(tables_.Column(QStringLiteral("VA_NAVN")), product->Va_Navn.trimmed());
            if (Kind().document == StockAdjustmentKind::Document::Transfer)
                lines.setValue(QStringLiteral("IFL_PRIS"), QVariant::fromValue(product->Price));
        } else {
            // An unknown product still gets a line, with the scanned number and a made-up name but
            // no VA_ID, so its quantity is kept until the user repairs the line.
            lines.setValue(tables_.Column(QStringLiteral("VA_NAVN")),
                           StockAdjustmentTables::UnknownProductName(scanned));
        }
        lines.post();
        if (product && Kind().expandsComponents())
            expandComponents(product->Va_Id, entry.Antall);
    }
    // Keeps an earlier edit mark even when the terminal delivered nothing.
    IsEdited = IsEdited || !entries.isEmpty();
    // Comes after the loop, so an exception while fetching or adding lines leaves the file in
    // place.
    QFile::remove(QDir(s_.programFolder).filePath(Kind().dataSetFileName()));
    if (tables_.HasUnknownVa_Id())
        s_.prompter.showMessage(
            QStringLiteral(
                "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett linje\" "
                "for å korrigere. Må gjøres før du kan registrere flere varer."),
            TMsgDlgType::mtWarning);
}

bool StockAdjustment::AutoUpdateDue() const
{
    // A moment in days since 30 December 1899; below 0 never.
    const double setting =
        s_.ini.ReadFloat(QStringLiteral("CEDevice"), QStringLiteral("AutoUpdateProducts"), -1);
    if (setting < 0)
        return false;
    const QDateTime now = s_.clock.now();
    // Whole days plus the fraction of the day: 06:00 on 1 January 1900 gives 2.25. A setting of
    // 2.25 is then due and one of 2.5 is not.
    const double dayCount =
        double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
    return setting <= dayCount;
}

// Sends the product file to the terminal. With ask false it starts at once, without the question;
// the document's lines are not touched.
void StockAdjustment::SendProductFile(bool ask)
{
    if (ask && !s_.prompter.confirm(QStringLiteral("Overføre varer"),
                                    QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    NoHandheldConnections none;
    IHandheldConnectionFactory& handheld = s_.handheld ? *s_.handheld : none;
    dialogs_.BeginHandheldExchange(QStringLiteral("Oppdaterer vareregisteret i håndterminalen"));
    const auto done = qScopeGuard([this] { dialogs_.EndHandheldExchange(); });
    StockAdjustmentHandheld(handheld, s_.ini, s_.clock, s_.prompter, s_.programFolder,
                            [this](const QString& text, int percent) { dialogs_.ShowStatus(text, percent); })
        .SendProductFile(s_.connection);
}
