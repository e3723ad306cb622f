/*
 * Carries a purchase order from login to hand-over: AccessCheck fixes the employee, Load fills
 * tables_, the line methods change it, and Approve saves it and, when the setting says so, sends
 * it on. Changes go through edited(), which marks the order unsaved and tells the window;
 * CloseQuery reads that mark. Keyed and searched products and components enter through FindItem,
 * while handheld scans are written to the line table directly. The saved status follows the order:
 * 0 open, 1 approved, 2 passed on. A failed send leaves Approve by exception, so the order can be
 * reopened and approved again.
 */
#include "stock/purchase/PurchaseOrder.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "services/OutgoingOperations.h"
#include "stock/handheld/HandheldDocumentExchange.h"
#include "stock/purchase/ComponentExpansion.h"
#include "stock/purchase/PurchaseOrderBooking.h"
#include "stock/purchase/PurchaseOrderDialogs.h"
#include "stock/purchase/PurchaseOrderSlip.h"
#include "stock/purchase/PurchaseOrderStore.h"
#include "stock/receipt/GoodsReceiptProducts.h"
#include "stock/receipt/StockDocumentBooking.h"

#include <QDir>
#include <QScopeGuard>

namespace {

const QString orderSection = QStringLiteral("General");
constexpr int statusAttempts = 3;

// The keypad's quantity after a line, so that the next product asks for its own.
Quantity askNextTime()
{
    // 0.1 lies below the 1 that quantityFor requires of a keyed quantity, so it works as "nothing
    // keyed".
    return Quantity::fromThousandths(100);
}

QString messageOf(const std::exception& error)
{
    // The pointer form of dynamic_cast gives null for other exception types, whose what() is then
    // read as UTF-8.
    const auto* known = dynamic_cast<const Exception*>(&error);
    return known ? known->message() : QString::fromUtf8(error.what());
}

} // namespace

PurchaseOrder::PurchaseOrder(PurchaseOrderServices services, PurchaseOrderDialogs& dialogs)
    : s_(std::move(services))
    , dialogs_(dialogs)
{}

void PurchaseOrder::notify()
{
    // Calling an empty std::function throws, and the callback may not have been set.
    if (changed)
        changed();
}

void PurchaseOrder::edited()
{
    // CloseQuery uses this mark to decide whether keeping the order needs a save.
    IsEdited = true;
    notify();
}

// An order without lines, or with a line still lacking its product number, can be neither approved
// nor given a reference, since CanTypeReference returns the same answer.
bool PurchaseOrder::CanApprove() const
{
    return tables_.LineCount() > 0 && !tables_.HasUnknownVa_Id();
}

bool PurchaseOrder::AccessCheck(const QString& An_Id)
{
    const int level = s_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ProductOrderLevel"), 1);
    // Read at login and kept, so Approve follows the setting as it stood at the latest
    // AccessCheck.
    ProductOrderUpdateLumoraOrder =
        s_.ini.ReadBool(orderSection, QStringLiteral("ProductOrderUpdateLumoraOrder"), false);
    const auto login = dialogs_.Login(level, An_Id);
    if (!login)
        return false;
    // The first successful login fixes the holder for as long as this object lives. A later login
    // must give the same An_Id; another one raises before the stored id and name are touched.
    if (!An_Id_.isEmpty() && login->first != An_Id_)
        throw Exception(QStringLiteral("Ingen tilgang. %1 (%2) holder allerede på med en varebestilling")
                            .arg(An_Navn_, An_Id_));
    An_Id_ = login->first;
    An_Navn_ = login->second;
    return true;
}

void PurchaseOrder::Load()
{
    Loading = true;
    // The guard also runs when the store raises, so Loading cannot stay set and keep FindItem from
    // adding components.
    const auto done = qScopeGuard([this] {
        Loading = false;
        notify();
    });
    if (!PurchaseOrderStore(s_.connection).LoadOpen(tables_))
        tables_.NewHeader(An_Id_, s_.clock.now());
    // The customer's name is held outside tables_, so one chosen for an earlier order must not
    // follow into this one and onto its slip.
    Ku_Navn_.clear();
    // Cleared before the reference question, because TypeReference marks the order as edited
    // again. An order without lines is not asked, as CanTypeReference is false for it.
    IsEdited = false;
    if (tables_.Reference().trimmed().isEmpty() && CanTypeReference())
        TypeReference();
}

// Takes the keypad's quantity when it is at least 1 and otherwise asks for one. A keyed 3 is used
// as it is, while a keyed 0.5 leads to the question, where 0.5 can be typed because a positive
// quantity is enough there. A cancelled, blank, zero or negative answer gives nothing and no
// message; text that cannot be parsed gives a warning.
std::optional<Quantity> PurchaseOrder::quantityFor()
{
    const Quantity keyed = dialogs_.KeypadQuantity();
    if (keyed >= Quantity::fromUnits(1))
        return keyed;
    const std::optional<QString> text = dialogs_.AskText(QStringLiteral("Oppgi antall som skal bestilles"),
                                                         QStringLiteral("Antall"), false, QString());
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

// Product and quantity are settled before the line table is written. A refusal therefore leaves no
// half-filled row: a row already in edit is cancelled, and a new one has not yet been appended.
bool PurchaseOrder::FindItem(const QString& Va_Id)
{
    QString number = Va_Id.trimmed();
    db::MemTable& lines = tables_.memVarebestillingLinje;
    if (number.isEmpty())
        return false;
    // Unknown lines must be corrected before another product is added. Batch mode lifts this while
    // components are being added, so that an unknown scan does not stop them.
    if (tables_.HasUnknownVa_Id() && !tables_.BatchMode())
        throw Exception(
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke \"Endre linje\" eller "
                           "\"Slett linje\" for å fikse disse."));
    // The prefix is matched in either case and dropped, and at most nine characters after it are
    // kept: "a10123456789X" becomes "123456789".
    if (number.left(3).toUpper() == QLatin1String("A10"))
        number = number.mid(3, 9);
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(number);
    if (!product) {
        if (lines.editing())
            lines.cancel();
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                TMsgDlgType::mtWarning);
        return false;
    }
    const std::optional<Quantity> quantity = quantityFor();
    if (!quantity) {
        if (lines.editing())
            lines.cancel();
        return false;
    }
    // Settled before append() changes the state. A row in Insert counts as new, while an existing
    // record in edit is filled in place and brings no components.
    const bool appended = !lines.editing() || lines.state() == db::MemTable::State::Insert;
    if (!lines.editing())
        lines.append();
    lines.setValue(QStringLiteral("VBL_VA_ID"), product->Va_Id);
    lines.setValue(QStringLiteral("VBL_VA_NAVN"), product->Va_Navn.trimmed());
    lines.setValue(QStringLiteral("VBL_ANTALL"), QVariant::fromValue(*quantity));
    lines.post();
    // Without this reset the quantity just used would also apply to the next product.
    dialogs_.SetKeypadQuantity(askNextTime());
    // DelvareFlag is set while expandComponents calls back into this method, so the components of
    // a component come from ComponentExpansion's recursion and are not added a second time from
    // here.
    if (appended && !DelvareFlag && !Loading)
        expandComponents(product->Va_Id, *quantity);
    edited();
    return true;
}

// Adds the components as lines through FindItem, as if each had been keyed. The guard resets the
// flag and batch mode even when a lookup raises. Batch mode ends up off whatever it was before the
// call, which a caller working in batch mode must allow for.
void PurchaseOrder::expandComponents(const QString& Va_Id, Quantity quantity)
{
    DelvareFlag = true;
    const auto done = qScopeGuard([this] {
        DelvareFlag = false;
        tables_.SetBatchMode(false);
    });
    ComponentExpansion expansion(
        s_.connection,
        [this](const TDelvareItem& item) {
            // Must be on before FindItem, which would otherwise raise for a component when the
            // order holds an unknown line.
            tables_.SetBatchMode(true);
            // The keypad carries the multiplied quantity into FindItem. Below 1, quantityFor asks
            // the clerk instead; if that is cancelled, FindItem returns false and this branch of
            // the expansion stops.
            dialogs_.SetKeypadQuantity(item.Antall);
            return FindItem(item.VareID);
        },
        [this](const QString& text) { s_.prompter.showMessage(text, TMsgDlgType::mtWarning); });
    expansion.Expand(Va_Id, quantity);
}

// The pointer is tested here, and callers dereference s_.handheld after this check without testing
// it again.
bool PurchaseOrder::HandheldEnabled() const
{
    return s_.handheld && s_.ini.ReadBool(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), false);
}

void PurchaseOrder::ReadTerminal()
{
    if (!HandheldEnabled())
        return;
    HandheldDocumentExchange exchange(s_.connection, s_.ini, *s_.handheld, s_.clock, s_.programFolder,
                                      QStringLiteral("varebestilling"));
    tables_.SetBatchMode(true);
    dialogs_.BeginHandheldExchange(QStringLiteral("Henter data fra håndterminalen"));
    // Runs after success and failure alike. The exchange display is ended before the warning comes
    // up, and the unknown lines are looked for after the merge, when the scans are in the table.
    const auto done = qScopeGuard([this] {
        dialogs_.EndHandheldExchange();
        tables_.SetBatchMode(false);
        notify();
        if (tables_.HasUnknownVa_Id())
            s_.prompter.showMessage(
                QStringLiteral(
                    "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett linje\" "
                    "for å korrigere. Må gjøres før du kan registrere flere varer."),
                TMsgDlgType::mtWarning);
    });
    db::MemTable& lines = tables_.memVarebestillingLinje;
    exchange.ReadTerminal(
        [this, &lines](const QList<HandheldDocumentExchange::Scan>& scans) {
            for (const HandheldDocumentExchange::Scan& scan : scans) {
                // A scan of a product already on the order adds to its line: 2 ordered and 3
                // scanned gives 5, and no components are added for the extra 3. If several lines
                // match, the last one is used. With an empty Va_Id the loop does not run, so two
                // unknown scans stay two lines and are not merged on their missing number.
                int existing = -1;
                for (int row = 0; row < tables_.LineCount() && !scan.Va_Id.isEmpty(); ++row)
                    if (tables_.Va_IdAt(row).compare(scan.Va_Id, Qt::CaseInsensitive) == 0)
                        existing = row;
                if (existing >= 0) {
                    lines.setRecNo(existing);
                    lines.edit();
                    lines.setValue(QStringLiteral("VBL_ANTALL"),
                                   QVariant::fromValue(tables_.QuantityAt(existing) + scan.Antall));
                    lines.post();
                    continue;
                }
                // Cut to 20 characters before trimming. The terminal's own number is kept on the
                // line, and for an unknown product it also goes into the name, so the clerk can
                // tell what was scanned.
                const QString scanned = scan.Terminal_Va_Id.left(20).trimmed();
                lines.append();
                lines.setValue(QStringLiteral("VBL_VA_ID"), scan.Va_Id);
                lines.setValue(QStringLiteral("VBL_VA_NAVN"),
                               scan.Va_Id.isEmpty() ? PurchaseOrderTables::UnknownProductName(scanned)
                                                    : scan.Va_Navn.trimmed());
                lines.setValue(QStringLiteral("VBL_ANTALL"), QVariant::fromValue(scan.Antall));
                lines.setValue(QStringLiteral("VBL_TERMINAL_VA_ID"), scanned);
                lines.post();
                if (!scan.Va_Id.isEmpty()) {
                    expandComponents(scan.Va_Id, scan.Antall);
                    // expandComponents ended by switching batch mode off, and the remaining scans
                    // belong to the same batch.
                    tables_.SetBatchMode(true);
                }
            }
            edited();
        },
        [this](const QString& text, int percent) { dialogs_.ShowStatus(text, percent); },
        [this](const QString& warning) { s_.prompter.showMessage(warning, TMsgDlgType::mtWarning); });
}

void PurchaseOrder::SendProductFile()
{
    if (!HandheldEnabled() ||
        !s_.prompter.confirm(QStringLiteral("Overføre varer"),
                             QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    HandheldDocumentExchange exchange(s_.connection, s_.ini, *s_.handheld, s_.clock, s_.programFolder,
                                      QStringLiteral("varebestilling"));
    dialogs_.BeginHandheldExchange(QStringLiteral("Oppdaterer vareregisteret i håndterminalen"));
    // Ends the exchange display even when the transfer raises.
    const auto done = qScopeGuard([this] { dialogs_.EndHandheldExchange(); });
    exchange.SendProductFile(
        [this](const QString& text, int percent) { dialogs_.ShowStatus(text, percent); });
}

void PurchaseOrder::AutoUpdateProducts()
{
    // The clerk still has a say when an update is due, as SendProductFile asks before it
    // transfers.
    if (HandheldEnabled() && HandheldDocumentExchange::AutoUpdateDue(s_.ini, s_.clock))
        SendProductFile();
}

void PurchaseOrder::SearchProduct()
{
    // FindItem would raise in this state; returning here spares the clerk from choosing a product
    // that could not be added.
    if (tables_.HasUnknownVa_Id())
        return;
    if (const std::optional<QString> chosen = dialogs_.ChooseProduct())
        FindItem(chosen->trimmed());
}

void PurchaseOrder::DeleteCurrentLine()
{
    db::MemTable& lines = tables_.memVarebestillingLinje;
    if (lines.recNo() < 0)
        return;
    // Batch mode skips the question. Component lines that came with the product are not looked
    // for; they are lines of their own.
    if (!tables_.BatchMode() &&
        !s_.prompter.confirm(QStringLiteral("Slett varelinje"),
                             QStringLiteral("Vil du slette varelinje med varenummer %1 ?")
                                 .arg(tables_.Va_IdAt(lines.recNo()))))
        return;
    lines.deleteRecord();
    edited();
}

void PurchaseOrder::ChangeCurrentQuantity()
{
    db::MemTable& lines = tables_.memVarebestillingLinje;
    if (lines.recNo() < 0)
        return;
    // The answer replaces the quantity on this line and is not multiplied into its component
    // lines. The row is put in edit after the answer, so cancelling leaves it untouched.
    const std::optional<Quantity> quantity = dialogs_.ChangeQuantity(tables_.QuantityAt(lines.recNo()));
    if (!quantity)
        return;
    lines.edit();
    lines.setValue(QStringLiteral("VBL_ANTALL"), QVariant::fromValue(*quantity));
    lines.post();
    edited();
}

// Gives a product to a line that lacks a number; a line that has one is left alone. When another
// line already holds the chosen product, the two are merged: 4 on the unknown line and 6 on the
// other become one line of 10. Otherwise the line itself is filled and keeps its quantity.
// FindItem is not used, so no components are added either way.
void PurchaseOrder::ChangeCurrentLine()
{
    db::MemTable& lines = tables_.memVarebestillingLinje;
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
    int existing = -1;
    for (int row = 0; row < tables_.LineCount() && existing < 0; ++row)
        if (row != unknownRow &&
            tables_.Va_IdAt(row).compare(product->Va_Id.trimmed(), Qt::CaseInsensitive) == 0)
            existing = row;
    if (existing >= 0) {
        const Quantity quantity = tables_.QuantityAt(unknownRow);
        lines.setRecNo(existing);
        lines.edit();
        lines.setValue(QStringLiteral("VBL_ANTALL"),
                       QVariant::fromValue(tables_.QuantityAt(existing) + quantity));
        lines.post();
        // The edit moved the cursor to the existing line, and deleteRecord works on the current
        // row. Without moving back, the line that just received the sum would be deleted.
        lines.setRecNo(unknownRow);
        tables_.SetBatchMode(true);
        lines.deleteRecord();
        tables_.SetBatchMode(false);
        lines.first();
    } else {
        lines.edit();
        lines.setValue(QStringLiteral("VBL_VA_ID"), product->Va_Id);
        lines.setValue(QStringLiteral("VBL_VA_NAVN"), product->Va_Navn.trimmed());
        lines.post();
    }
    edited();
}

void PurchaseOrder::TypeReference()
{
    if (!CanTypeReference())
        return;
    const std::optional<QString> typed =
        dialogs_.AskText(QStringLiteral("Oppgi referanse på varebestillingen"), QStringLiteral("Referanse"),
                         true, tables_.Reference());
    // A cancelled question keeps the present reference but still marks the order as edited. A text
    // of 30 characters passes; 31 raises and leaves the stored reference unchanged.
    const QString reference = typed.value_or(tables_.Reference());
    if (reference.size() > 30)
        throw Exception(
            QStringLiteral("Maks lengde på referanse er 30 tegn. Du har nå %1 tegn.").arg(reference.size()));
    tables_.SetReference(reference);
    edited();
}

void PurchaseOrder::ChooseCustomer()
{
    const std::optional<QPair<qint64, QString>> chosen = dialogs_.ChooseCustomer();
    if (!chosen)
        return;
    tables_.SetCustomerId(chosen->first);
    // An id of zero or below counts as no customer, so the name is blanked with it.
    // sendThroughDatabase applies the same test when it fills VB_KU_ID.
    Ku_Navn_ = tables_.CustomerId() > 0 ? chosen->second.trimmed() : QString();
    edited();
}

// An order without lines is cancelled without a question. Nothing is removed here; the answer just
// goes to the caller.
bool PurchaseOrder::ConfirmCancel()
{
    return tables_.LineCount() == 0 ||
           s_.prompter.confirm(QStringLiteral("Avbryt varebestilling"),
                               QStringLiteral("Vil du avbryte varebestillingen (registrerte data fjernes)?"));
}

void PurchaseOrder::save(int status)
{
    PurchaseOrderStore(s_.connection).Save(tables_, An_Id_, status);
    // Reached when Save did not raise, so a failed save leaves the order marked as edited.
    IsEdited = false;
}

// Returns false, with nothing saved, when the order is not ready or the clerk declines. A
// cancelled reference question does not stop the approval. If saving or sending raises,
// DoNotAskOnClose stays false, so CloseQuery still asks and can put the order back to open; the
// guard refreshes the window in each case.
bool PurchaseOrder::Approve()
{
    if (!CanApprove())
        return false;
    const auto done = qScopeGuard([this] { notify(); });
    if (tables_.Reference().trimmed().isEmpty())
        TypeReference();
    if (!s_.prompter.confirm(
            QStringLiteral("Godkjenn varebestilling"),
            QStringLiteral("Vil du godkjenne og registrere varebestillingen (kan ikke omgjøres)?")))
        return false;
    // Saved before the send, which files its own record under tables_.Id(). If the send then
    // fails, the order is already stored as approved.
    save(1);
    if (ProductOrderUpdateLumoraOrder) {
        send();
        markPassedOn();
    }
    if (s_.prompter.confirm(QStringLiteral("Utskrift"),
                            QStringLiteral("Vil du skrive ut en oversikt over varebestillingen?")))
        PrintOverview();
    DoNotAskOnClose = true;
    return true;
}

void PurchaseOrder::send()
{
    // The database is the route for a till without the API, not a fallback: a failed API call
    // raises and is not retried there.
    if (s_.createThroughApi)
        sendThroughApi();
    else
        sendThroughDatabase();
}

void PurchaseOrder::sendThroughApi()
{
    auto request = TapiCreateCustomReplenishmentOrderRequest::Create();
    request->CashierUserId =
        s_.ini.ReadString(orderSection, QStringLiteral("ProductOrderLumoraUserID"), QStringLiteral("POS"));
    request->Comment = tables_.Reference().trimmed();
    request->Lines.emplace();
    for (int row = 0; row < tables_.LineCount(); ++row) {
        // Zero lines stay on the order but are not requested: quantities 2, 0 and 1.5 give a
        // request of two lines.
        if (tables_.QuantityAt(row).isZero())
            continue;
        auto line = TapiCreateCustomReplenishmentOrderRequestLine::Create();
        line->ProductItemId = tables_.Va_IdAt(row);
        line->Quantity = tables_.QuantityAt(row).toDouble();
        request->Lines->append(line);
    }
    // Recorded with the order until the back office has answered, so a later approval asks first.
    const QString operation = QStringLiteral("ProductOrder/CreateCustomReplenishmentOrder");
    const QString reference = QString::number(tables_.Id());
    OutgoingOperations records(s_.connection, s_.clock);
    const std::optional<OutgoingOperations::Record> before = records.Find(operation, reference);
    // Both states leave it open whether the back office already has the order, so sending again
    // could create it twice. The clerk's yes is passed to Attempt as resend; a no ends the
    // approval with the local status still 1.
    const bool resend = before && (before->Status == OutgoingOperations::State::Unanswered ||
                                   before->Status == OutgoingOperations::State::SentNotFound);
    if (resend &&
        !s_.prompter.confirm(
            QStringLiteral("Sende bestilling på nytt"),
            QStringLiteral("Denne bestillingen er kanskje allerede registrert. Vil du sende likevel?")))
        throw EAbort();
    QList<IapiCreateCustomReplenishmentOrderValidationEvent> rejected;
    OutgoingOperations::Peer peer;
    // Called by Attempt. A missing reply or a missing event list counts as a failure, while an
    // empty list is the confirmation. The rejected lines are captured by reference, so they can be
    // shown once Attempt has returned.
    peer.Send = [this, &request, &rejected](const OutgoingOperations::Record&) {
        const IapiCreateCustomReplenishmentOrderResponse reply = s_.createThroughApi(request);
        if (!reply || !reply->ValidationEvents)
            throw OutgoingOperations::Refusal(
                QStringLiteral("Eg feil oppstod når varebestillingen skulle registreres i Lumora"));
        // Lines the back office would not take: it created nothing.
        if (!reply->ValidationEvents->isEmpty()) {
            rejected = *reply->ValidationEvents;
            QStringList texts;
            for (const IapiCreateCustomReplenishmentOrderValidationEvent& event : rejected)
                if (event)
                    texts << QStringLiteral("%1 %2").arg(event->ProductItemId.GetValueOrDefault(),
                                                         event->Message.GetValueOrDefault());
            throw OutgoingOperations::Refusal(texts.join(QStringLiteral("; ")).trimmed());
        }
        return OutgoingOperations::State::Confirmed;
    };
    if (records.Attempt(operation, reference, peer, resend) == OutgoingOperations::State::Confirmed)
        return;
    // Rejected lines have a display of their own, and EAbort then ends the approval without a
    // further text. Other failures are raised with the answer kept in the record.
    if (!rejected.isEmpty()) {
        dialogs_.ShowRejectedLines(rejected);
        throw EAbort();
    }
    throw Exception(records.Find(operation, reference)->Answer);
}

void PurchaseOrder::sendThroughDatabase()
{
    // The factory may be unset or may return nothing. Both are caught before a booking is
    // recorded, and the window is asked to close before EAbort ends the approval.
    const std::unique_ptr<db::Connection> session = s_.backOffice ? s_.backOffice() : nullptr;
    if (!session) {
        s_.prompter.showMessage(
            QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"),
            TMsgDlgType::mtError);
        if (closeRequested)
            closeRequested();
        throw EAbort();
    }
    PurchaseOrderBooking::Header header;
    header.VB_ID = tables_.Id();
    header.VB_AVDNR = s_.settingsRow(QStringLiteral("IN_AVDNR")).trimmed();
    header.KASSENR = s_.settingsRow(QStringLiteral("IN_KASSENR")).trimmed();
    header.VB_AN_ID =
        s_.ini.ReadString(orderSection, QStringLiteral("ProductOrderLumoraUserID"), QStringLiteral("POS"));
    header.VB_TIDSPUNKT = s_.clock.now().date();
    const QString reference = tables_.Reference().trimmed();
    // A blank reference, or a customer id of zero or below, is passed as a null variant and not as
    // empty text or 0.
    header.VB_REFERANSE = reference.isEmpty() ? QVariant() : QVariant(reference);
    header.VB_KU_ID = tables_.CustomerId() > 0 ? QVariant(tables_.CustomerId()) : QVariant();
    StockDocumentBooking record(s_.connection, s_.clock, QStringLiteral("LumoraPOSVareBestilling"),
                                header.VB_ID);
    // An earlier attempt for this VB_ID may have been booked without its outcome being known, so
    // the clerk must agree before Book is told to send again.
    const bool resend = record.MaybeBooked();
    if (resend &&
        !s_.prompter.confirm(
            QStringLiteral("Sende bestilling på nytt"),
            QStringLiteral("Denne bestillingen er kanskje allerede registrert. Vil du sende likevel?")))
        throw EAbort();
    OutgoingOperations::State state = OutgoingOperations::State::Unanswered;
    try {
        state = record.Book(
            *session,
            [&] {
                // Kept for the slip. An order sent through the API does not set it, so it then
                // holds its initial -1.
                Created_Lumora_Or_Id =
                    PurchaseOrderBooking::Book(*session, header, PurchaseOrderBooking::LineRows(tables_));
            },
            resend);
    } catch (const EAbort&) {
        // An abort passes on unchanged, ahead of the handler that rewords other exceptions as a
        // failed booking.
        throw;
    } catch (const std::exception& error) {
        throw Exception(
            QStringLiteral("Varebestillingen kunne ikke registreres i Lumora: %1").arg(messageOf(error)));
    }
    // Book can also report failure by its returned state without raising, so the approval goes on
    // just for Confirmed.
    if (state != OutgoingOperations::State::Confirmed)
        throw Exception(
            QStringLiteral("Varebestillingen kunne ikke registreres i Lumora: %1").arg(record.Answer()));
}

void PurchaseOrder::markPassedOn()
{
    // A failure on attempt 1 or 2 waits a second, where a pause is supplied, and tries again; a
    // failure on attempt 3 is reported. The method then returns normally, so Approve still offers
    // the slip and lets the window close.
    for (int attempt = 1; attempt <= statusAttempts; ++attempt) {
        try {
            PurchaseOrderStore(s_.connection).SetStatus(tables_.Id(), 2);
            // Brings the row in memory to the status just stored.
            tables_.memVarebestilling.edit();
            tables_.memVarebestilling.setValue(QStringLiteral("VB_STATUS"), 2);
            tables_.memVarebestilling.post();
            return;
        } catch (const std::exception& error) {
            if (attempt < statusAttempts) {
                if (s_.pause)
                    s_.pause(1000);
                continue;
            }
            // Sent: the order must not be sent again, but the clerk and the log must know.
            const QString text =
                QStringLiteral("Varebestillingen er sendt til Lumora, men status kunne ikke lagres: %1")
                    .arg(messageOf(error));
            if (s_.log)
                s_.log(text);
            s_.prompter.showMessage(text, TMsgDlgType::mtError);
        }
    }
}

bool PurchaseOrder::CloseQuery()
{
    // After a finished approval, or before anyone has logged in, there is nothing to ask about.
    if (DoNotAskOnClose || An_Id_.isEmpty())
        return true;
    switch (dialogs_.AskHowToClose()) {
    case 1:
        // An approved order whose send failed goes back to open, to be approved again.
        if (IsEdited || tables_.Status() != 0)
            save(0);
        return true;
    // Closes without saving, so the stored order stays as it was last saved.
    case 2:
        return true;
    case 3:
        // With an id of 0 there is no stored order to delete.
        if (tables_.Id() != 0)
            PurchaseOrderStore(s_.connection).Delete(tables_.Id());
        return true;
    // An answer outside the three choices keeps the window open.
    default:
        return false;
    }
}

void PurchaseOrder::PrintOverview()
{
    auto row = s_.settingsRow;
    // The braces fill the head by position, so this order must match PurchaseOrderSlipHead. Many
    // neighbours are strings, and a swapped pair would still compile and print in the wrong place.
    PurchaseOrderSlipHead head{row(QStringLiteral("IN_NAVN")),
                               row(QStringLiteral("IN_ADR1")),
                               row(QStringLiteral("IN_ADR2")),
                               row(QStringLiteral("IN_ADR3")),
                               row(QStringLiteral("IN_ORGNR")),
                               row(QStringLiteral("IN_TELEFON")),
                               row(QStringLiteral("IN_KASSENR")),
                               s_.clock.now(),
                               An_Navn_,
                               Ku_Navn_,
                               Created_Lumora_Or_Id,
                               QDir(s_.programFolder).filePath(QStringLiteral("Report")),
                               s_.locale};
    s_.print(PurchaseOrderSlip(std::move(head)).Overview(tables_));
}
