/*
 * Runs one goods receipt at the till, from login through counting and packing-slip matching to
 * approval, booking and printed slips. The receipt lives in tables_ as one header and its lines,
 * and the editing methods change those tables in memory until SaveLocally hands them to
 * GoodsReceiptStore. AccessCheck should come before Load, because the logged-in user's number goes
 * into a new header, the saves and the approval. Lines come from FindItem, ReadTerminal or a
 * packing slip, and the line edits end in lineChanged, which marks the receipt edited and tells
 * the listener. Approve saves first, then books through the back office, and sets the approved
 * status last, so a failed booking leaves the receipt open for another try.
 */
#include "stock/receipt/GoodsReceipt.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/handheld/HandheldDocumentExchange.h"
#include "stock/receipt/GoodsReceiptBooking.h"
#include "stock/receipt/GoodsReceiptDialogs.h"
#include "stock/receipt/GoodsReceiptKinds.h"
#include "stock/receipt/GoodsReceiptProducts.h"
#include "stock/receipt/GoodsReceiptSlips.h"
#include "stock/receipt/GoodsReceiptStore.h"
#include "stock/receipt/HandheldDataFile.h"
#include "stock/receipt/HandheldProductFile.h"
#include "stock/receipt/StockDocumentBooking.h"
#include "stock/receipt/TerminalBackup.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

const QString handheldSection = QStringLiteral("CEDevice");
const QString generalSection = QStringLiteral("General");
const QString dataFileName = QStringLiteral("terminaldata_varemottak.txt");
const QString editedDataFileName = QStringLiteral("terminaldata_varemottak_edited.txt");
const QString notConnected = QStringLiteral("Klarte ikke koble til terminalen");

// Passed by address to NegateWhere in SetKind. Zero is neither positive nor negative, so uncounted
// lines are left out of a sign change.
bool positive(Quantity received)
{
    return received.isPositive();
}

bool negative(Quantity received)
{
    return received.isNegative();
}

// Rounds down: 25 of 200 gives 12. An empty total counts as finished and gives 100, which also
// keeps the division away from zero.
int percent(qsizetype done, qsizetype total)
{
    return total > 0 ? int(done * 100 / total) : 100;
}

} // namespace

// The services are moved into s_, so everything after that reads s_ and not the parameter.
// backOffice_ is built from s_, which therefore has to be declared before it in the class.
GoodsReceipt::GoodsReceipt(GoodsReceiptServices services, GoodsReceiptDialogs& dialogs)
    : s_(std::move(services))
    , dialogs_(dialogs)
    , backOffice_(s_.backOffice)
{
    // Read once, so a changed setting takes effect with the next object. The value 2 selects
    // receipts with a typed reference: no packing slip is picked, deviations are not confirmed and
    // approval skips the back office.
    manualReference_ = s_.ini.ReadInteger(generalSection, QStringLiteral("EnableProductDelivery"), 0) == 2;
}

QString GoodsReceipt::file(const QString& name) const
{
    return QDir(s_.programFolder).filePath(name);
}

// The listener is optional; without one the state changes silently.
void GoodsReceipt::notify()
{
    if (changed)
        changed();
}

bool GoodsReceipt::HandheldEnabled() const
{
    return s_.ini.ReadBool(handheldSection, QStringLiteral("Enabled"), false);
}

// A status other than 0 means approved; Approve writes 1 or 2. With no header loaded the receipt
// counts as writable.
bool GoodsReceipt::ReadOnly() const
{
    return !tables_.memVaremottak.isEmpty() &&
           tables_.memVaremottak.asInteger(QStringLiteral("VM_STATUS")) != 0;
}

bool GoodsReceipt::CanAddLines() const
{
    return !ReadOnly() && !tables_.HasUnknownVa_Id();
}

// Approve tests this again before it does anything. It takes a reference, at least one line and no
// line without a product number.
bool GoodsReceipt::CanApprove() const
{
    return !ReadOnly() && !tables_.Reference().isEmpty() && tables_.LineCount() > 0 &&
           !tables_.HasUnknownVa_Id();
}

// Internal consumption and destroyed goods have no supplier slip. Otherwise the button needs
// counted lines to compare with the slip, unless the setting lets the slip itself supply the
// received quantities, or the button merely asks for a typed reference.
bool GoodsReceipt::CanPickPackingSlip() const
{
    if (ReadOnly() || tables_.HasUnknownVa_Id() || kind_ == Kind::InternalConsume ||
        kind_ == Kind::DestroyedProduct)
        return false;
    return manualReference_ || tables_.LineCount() > 0 ||
           s_.ini.ReadInteger(generalSection, QStringLiteral("SetReceivedQtyEqualDeliveredQty"), 0) > 0;
}

// With a manual reference Approve never shows the deviations, so the caption does not promise them
// even when there are differences.
QString GoodsReceipt::ApproveCaption() const
{
    return !tables_.HasDifference() || manualReference_ ? QStringLiteral("Godkjenn")
                                                        : QStringLiteral("Se avvik");
}

QString GoodsReceipt::PackingSlipCaption() const
{
    return manualReference_ ? QStringLiteral("Referanse") : QStringLiteral("Hent pakksdl");
}

QString GoodsReceipt::kindWord() const
{
    switch (kind_) {
    case Kind::InternalConsume:
        return QStringLiteral("internforbruk");
    case Kind::DestroyedProduct:
        return QStringLiteral("kassering av varer");
    default:
        return QStringLiteral("varemottak");
    }
}

// Stands first in the methods that edit the receipt, before a dialog opens or a table is touched,
// so an approved receipt stays as it was booked even if a button was left enabled.
void GoodsReceipt::requireWritable() const
{
    if (ReadOnly())
        throw Exception(QStringLiteral("Varemottaket er godkjent og kan ikke endres"));
}

// Lines without a product number must be fixed before more goods are registered by hand. Batch
// mode is let through. The methods that repair such lines, ChangeCurrentLine and
// DeleteCurrentLine, must not call this, or the user could not get out of the state.
void GoodsReceipt::requireKnownNumbers() const
{
    if (tables_.HasUnknownVa_Id() && !tables_.BatchMode())
        throw Exception(
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke \"Endre linje\" eller "
                           "\"Slett linje\" for å fikse disse."));
}

// Call this after a change to the lines. Pick lists printed earlier were based on the old
// quantities, so their flag is cleared and Approve offers them again.
void GoodsReceipt::lineChanged()
{
    edited_ = true;
    CustomerOrderPickListsPrinted = false;
    notify();
}

// Returns false when the login is cancelled. The first login takes the receipt for that user; a
// later login by the same user passes, while another user gets an exception and the holder stays
// unchanged.
bool GoodsReceipt::AccessCheck(const QString& An_Id)
{
    const int level =
        s_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ProductDeliveryLevel"), 1);
    const auto login = dialogs_.Login(level, An_Id);
    if (!login)
        return false;
    if (!An_Id_.isEmpty() && login->first != An_Id_)
        throw Exception(QStringLiteral("Ingen tilgang. %1 (%2) holder allerede på med et varemottak")
                            .arg(An_Navn_, An_Id_));
    An_Id_ = login->first;
    An_Navn_ = login->second;
    return true;
}

// Continues the stored open receipt, or starts a new header for the logged-in user when there is
// none.
void GoodsReceipt::Load()
{
    GoodsReceiptStore store(s_.connection);
    store.RemoveEmptyHeaders();
    if (!store.LoadOpen(tables_))
        tables_.NewHeader(An_Id_, s_.clock.now());
    // The kind is not read as a field of its own but worked out from the reference that SetKind
    // wrote. Other references, the one for goods taken back included, give None, which the checks
    // here treat the same way.
    const QString reference = tables_.Reference();
    kind_ = reference == GoodsReceiptKinds::DestroyedProduct()  ? Kind::DestroyedProduct
            : reference == GoodsReceiptKinds::InternalConsume() ? Kind::InternalConsume
                                                                : Kind::None;
    edited_ = false;
    notify();
}

// Gives the quantity for the next line, or nothing when the user cancels or types something
// unusable. A keypad value of 1 or more is taken as it is; anything lower, such as an untouched 0
// or a 0.5, opens a text question instead.
std::optional<Quantity> GoodsReceipt::quantityFor()
{
    Quantity quantity = dialogs_.KeypadQuantity();
    // Batch mode must not stop for a question, so the keypad value is used directly, zero
    // included, and a negative one is refused.
    if (tables_.BatchMode())
        return quantity.isNegative() ? std::nullopt : std::optional<Quantity>(quantity);
    if (quantity >= Quantity::fromUnits(1))
        return quantity;
    const std::optional<QString> text =
        dialogs_.AskText(QStringLiteral("Oppgi mottatt antall"), QStringLiteral("Antall"), false, QString());
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Quantity> typed = Quantity::tryParse(text->trimmed(), s_.locale);
    if (!typed) {
        s_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"), TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    // The typed value goes through the keypad and is read back from there, so the keypad can
    // refuse it and the value used is the one it holds.
    if (typed->isNegative() || !dialogs_.SetKeypadQuantity(*typed))
        return std::nullopt;
    return dialogs_.KeypadQuantity();
}

void GoodsReceipt::FindItem(const QString& Va_Id)
{
    requireWritable();
    QString number = Va_Id.trimmed();
    if (number.isEmpty())
        return;
    // From here every way out, exceptions included, clears the keypad, so a quantity meant for
    // this product cannot land on the next scan. An empty number returns before this point and
    // leaves the keypad as it was.
    const auto reset = qScopeGuard([this] {
        dialogs_.SetKeypadQuantity(Quantity());
        notify();
    });
    requireKnownNumbers();
    // A scanned code with this prefix carries the product number in the nine characters after it:
    // "A10123456789" becomes "123456789". The prefix is matched in either case.
    if (number.left(3).toUpper() == QLatin1String("A10"))
        number = number.mid(3, 9);
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(number);
    if (!product) {
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                TMsgDlgType::mtWarning);
        return;
    }
    std::optional<Quantity> quantity = quantityFor();
    if (!quantity)
        return;
    // These two kinds are registered as negative quantities. The user may decline, and then the
    // positive quantity is kept; a quantity of zero is not asked about.
    if (quantity->isPositive() && (kind_ == Kind::InternalConsume || kind_ == Kind::DestroyedProduct) &&
        s_.prompter.confirm(
            QStringLiteral("Endre fortegn"),
            QStringLiteral("Internforbruk og kassering av varer skal registreres med negativt antall. "
                           "Vil du endre fra positivt til negativt antall?")))
        quantity = -*quantity;
    tables_.AddQuantity(product->Va_Id, product->Va_Navn, *quantity);
    lineChanged();
}

void GoodsReceipt::NewLine()
{
    requireWritable();
    requireKnownNumbers();
    // The chosen product takes the same path as a scanned one, so quantity, sign question and
    // merging onto an existing line behave alike.
    if (const std::optional<QString> chosen = dialogs_.ChooseProduct())
        FindItem(*chosen);
}

void GoodsReceipt::DeleteCurrentLine()
{
    requireWritable();
    db::MemTable& lines = tables_.memVareMottakLinje;
    if (lines.recNo() < 0)
        return;
    // A line the packing slip lists has to stay, even with nothing received, because it shows the
    // deviation. The user can set its received quantity to 0 instead.
    if (!lines.asQuantity(QStringLiteral("VML_PAKKSEDDEL_ANTALL")).isZero())
        throw Exception(
            QStringLiteral("Du kan ikke slette denne linjen, fordi den er levert på pakkseddelen."));
    if (!tables_.BatchMode() &&
        !s_.prompter.confirm(QStringLiteral("Slett varelinje"),
                             QStringLiteral("Vil du slette linje med varenummer %1 ?")
                                 .arg(lines.asString(QStringLiteral("VML_VA_ID")).trimmed())))
        return;
    lines.deleteRecord();
    lineChanged();
}

void GoodsReceipt::ChangeCurrentQuantity()
{
    requireWritable();
    db::MemTable& lines = tables_.memVareMottakLinje;
    if (lines.recNo() < 0)
        return;
    // Works on lines with an unknown number too, since the quantity does not depend on the
    // product. The new value replaces the old one and is not added to it.
    const std::optional<Quantity> quantity = dialogs_.ChangeQuantity(tables_.ReceivedAt(lines.recNo()));
    if (!quantity)
        return;
    lines.edit();
    lines.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(*quantity));
    lines.post();
    lineChanged();
}

// Gives a line with an unknown number its real product. Lines that already have a product number
// are left alone.
void GoodsReceipt::ChangeCurrentLine()
{
    requireWritable();
    db::MemTable& lines = tables_.memVareMottakLinje;
    if (lines.recNo() < 0 || !tables_.Va_IdAt(lines.recNo()).isEmpty())
        return;
    const int unknownRow = lines.recNo();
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
    const Quantity quantity = tables_.ReceivedAt(unknownRow);
    // The product may already have a line, and then the two become one. With 3 on the unknown line
    // and 4 on the existing one, the existing line ends at 7 and the unknown line disappears.
    const int existing = tables_.LineOf(product->Va_Id);
    if (existing >= 0) {
        lines.setRecNo(existing);
        lines.edit();
        lines.setValue(QStringLiteral("VML_ANTALL"),
                       QVariant::fromValue(tables_.ReceivedAt(existing) + quantity));
        lines.post();
        // The unknown line goes last: deleting it moves the rows below it up by one, and the row
        // number in existing could then point to another line.
        lines.setRecNo(unknownRow);
        lines.deleteRecord();
        lines.first();
    } else {
        lines.setRecNo(unknownRow);
        lines.edit();
        lines.setValue(QStringLiteral("VML_VA_ID"), product->Va_Id);
        lines.setValue(QStringLiteral("VML_VA_NAVN"), product->Va_Navn);
        lines.post();
    }
    lineChanged();
}

// Pressing a kind writes its reference and turns the signs to suit it; releasing it clears the
// reference and makes the quantities positive again. A received 5 becomes -5 for internal
// consumption and 5 again on release. For goods taken back, negative quantities are turned
// positive.
void GoodsReceipt::SetKind(Kind kind, bool down)
{
    requireWritable();
    if (down) {
        kind_ = kind;
        tables_.SetReference(kind == Kind::InternalConsume    ? GoodsReceiptKinds::InternalConsume()
                             : kind == Kind::DestroyedProduct ? GoodsReceiptKinds::DestroyedProduct()
                                                              : GoodsReceiptKinds::TakenBack());
        tables_.NegateWhere(kind == Kind::TakenBack ? &negative : &positive);
    } else {
        kind_ = Kind::None;
        tables_.SetReference(QString());
        tables_.NegateWhere(&negative);
    }
    lineChanged();
}

void GoodsReceipt::TypeReference()
{
    requireWritable();
    const std::optional<QString> typed =
        dialogs_.AskText(QStringLiteral("Oppgi referanse på varemottaket"), QStringLiteral("Referanse"), true,
                         tables_.Reference());
    tables_.SetReference(typed.value_or(QString()));
    // A typed reference makes this an ordinary receipt again. The lines are untouched, so
    // lineChanged is not used and pick lists already printed still count.
    kind_ = Kind::None;
    edited_ = true;
    notify();
}

void GoodsReceipt::PickPackingSlip()
{
    if (manualReference_) {
        TypeReference();
        return;
    }
    requireWritable();
    if (tables_.HasUnknownVa_Id())
        throw Exception(QStringLiteral(
            "Du kan ikke hente pakkseddel før alle ukjente varenummer er slettet eller endret."));
    // mergeSlip switches batch mode on and has several ways out, so it is switched off here, also
    // when an exception passes through.
    const auto done = qScopeGuard([this] {
        tables_.SetBatchMode(false);
        notify();
    });
    const std::optional<PackingSlip> slip = dialogs_.ChoosePackingSlip();
    if (!slip) {
        edited_ = true; // "Ny ordre" may have set the reference
        return;
    }
    mergeSlip(*slip);
}

// Brings the slip's lines into the receipt. Either the slip replaces what was counted, or the
// counted lines stay and get the slip's quantities beside them for comparison.
void GoodsReceipt::mergeSlip(const PackingSlip& slip)
{
    db::MemTable& head = tables_.memVaremottak;
    db::MemTable& lines = tables_.memVareMottakLinje;
    head.edit();
    head.setValue(QStringLiteral("VM_ERDIREKTEORDRE"), slip.IsDirectOrder());
    head.post();
    const int setting =
        s_.ini.ReadInteger(generalSection, QStringLiteral("SetReceivedQtyEqualDeliveredQty"), 0);
    // Setting 1 lets the slip replace the count for every order, setting 2 for all but direct
    // orders. With any other value the counted quantities are kept.
    const bool replace = setting == 1 || (setting == 2 && !slip.IsDirectOrder());
    tables_.SetReference(slip.OR_ID.trimmed());
    edited_ = true;
    tables_.SetBatchMode(true);
    if (replace) {
        lines.emptyTable();
    } else {
        // Runs backwards because a deletion shifts the rows after it. Lines with nothing received
        // are dropped, and the slip quantity of the rest is set to 0 so that a slip picked earlier
        // is not added to this one.
        for (int row = tables_.LineCount() - 1; row >= 0; --row) {
            lines.setRecNo(row);
            if (tables_.ReceivedAt(row).isZero()) {
                lines.deleteRecord();
                continue;
            }
            lines.edit();
            lines.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"), QVariant::fromValue(Quantity()));
            lines.post();
        }
        // Compared before the slip's lines are merged, while the table still holds nothing but the
        // counted goods. A no takes the reference away again, which also blocks approval until a
        // new one is set.
        if (slip.DiffersGreatlyFrom(tables_) &&
            !s_.prompter.confirm(
                QStringLiteral("Stort avvik"),
                QStringLiteral("Det er stort avvik mellom pakkseddel nr. %1 og mottatte varer. Er du "
                               "sikker på at du har valgt riktig pakkseddel?")
                    .arg(slip.OR_ID.trimmed()))) {
            tables_.SetReference(QString());
            return;
        }
    }
    GoodsReceiptProducts products(s_.connection);
    for (const PackingSlip::Line& line : slip.lines) {
        const QString number = line.OL_VA_ID.trimmed();
        if (!products.Exists(number)) {
            s_.prompter.showMessage(QStringLiteral("Denne varen eksisterer ikke %1").arg(number),
                                    TMsgDlgType::mtWarning);
            continue;
        }
        // For a direct order the ordered quantity is what is expected, otherwise the delivered
        // one.
        const Quantity onSlip = slip.IsDirectOrder() ? line.OL_BESTILT : line.OL_LEVERT;
        const int row = tables_.LineOf(number);
        if (row >= 0) {
            lines.setRecNo(row);
            lines.edit();
        } else {
            lines.append();
            // A new line starts from 0 because the sum below reads this field back.
            lines.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"), QVariant::fromValue(Quantity()));
        }
        // A slip can list the same product more than once. With 4 and then 6, the first pass
        // appends a line with 0 + 4 and the second finds that line and makes it 10.
        const Quantity total = lines.asQuantity(QStringLiteral("VML_PAKKSEDDEL_ANTALL")) + onSlip;
        lines.setValue(QStringLiteral("VML_VA_ID"), number);
        lines.setValue(QStringLiteral("VML_VA_NAVN"), line.VA_NAVN.trimmed());
        lines.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"), QVariant::fromValue(total));
        // When the slip replaces the count, the received quantity follows the running total, so
        // the line shows no deviation. Otherwise the counted quantity is left alone.
        if (replace)
            lines.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(total));
        lines.post();
    }
}

void GoodsReceipt::LoadSaved()
{
    const std::optional<qint64> chosen = dialogs_.ChooseSavedReceipt();
    // A cancelled choice or a receipt that cannot be loaded ends here, before the kind and the
    // edited mark are touched.
    if (!chosen || !GoodsReceiptStore(s_.connection).Load(tables_, *chosen))
        return;
    const QString reference = tables_.Reference();
    kind_ = reference == GoodsReceiptKinds::DestroyedProduct()  ? Kind::DestroyedProduct
            : reference == GoodsReceiptKinds::InternalConsume() ? Kind::InternalConsume
                                                                : Kind::None;
    edited_ = false;
    notify();
}

void GoodsReceipt::SaveLocally()
{
    GoodsReceiptStore(s_.connection).Save(tables_, An_Id_);
    edited_ = false;
}

// Returns whether the window may close. There is no question after an approval, before anyone has
// logged in, or for an approved receipt opened for reading.
bool GoodsReceipt::CloseQuery()
{
    if (doNotAskOnClose_ || An_Id_.isEmpty() || ReadOnly())
        return true;
    switch (dialogs_.AskHowToClose()) {
    case 1:
        if (edited_)
            SaveLocally();
        return true;
    // Closes without saving, so edits since the last save are lost while the stored receipt stays.
    case 2:
        return true;
    case 3:
        // A receipt that was never stored has no VM_ID, and then there is nothing to delete.
        if (!tables_.memVaremottak.isNull(QStringLiteral("VM_ID")))
            GoodsReceiptStore(s_.connection).Delete(tables_.memVaremottak.asInteger(QStringLiteral("VM_ID")));
        return true;
    default:
        return false;
    }
}

// Returns true once the receipt is approved. A no or a failed booking returns false with the
// status unchanged, so the user can try again.
bool GoodsReceipt::Approve()
{
    if (!CanApprove())
        return false;
    const auto done = qScopeGuard([this] { notify(); });
    const QString word = kindWord();
    if (tables_.Reference().isEmpty())
        throw Exception(QStringLiteral("Du kan ikke godkjenne et varemottak uten å oppgi referanse"));
    if (kind_ != Kind::InternalConsume && kind_ != Kind::DestroyedProduct && !manualReference_ &&
        !dialogs_.ConfirmDeviations())
        return false;
    if (CustomerOrdersOffered() && !CustomerOrderPickListsPrinted &&
        s_.prompter.confirm(
            QStringLiteral("Kundeordre"),
            QStringLiteral("Vil du skrive ut plukklister for kundeordre som venter på varer i dette "
                           "mottaket?")))
        PrintPickLists();
    if (!s_.prompter.confirm(
            QStringLiteral("Godkjenn %1").arg(word),
            QStringLiteral("Jeg bekrefter at jeg har kontrollert avvik, og godkjenner %1 (kan ikke "
                           "omgjøres)?")
                .arg(word)))
        return false;
    // Saving comes after the last question and before booking, so the stored receipt matches what
    // is sent. VM_ID is read afterwards because a new receipt may not have one until it is saved.
    SaveLocally();
    GoodsReceiptStore store(s_.connection);
    const qint64 id = tables_.memVaremottak.asInteger(QStringLiteral("VM_ID"));
    // Status 1 marks a receipt approved on a manual reference without booking, 2 one the back
    // office has confirmed.
    const int status = manualReference_ ? 1 : 2;
    const Booking booking = manualReference_ ? Booking::NotNeeded : book(id);
    if (booking == Booking::NotBooked)
        return false;
    store.SetApproved(id, tables_.Reference(), status, An_Id_);
    tables_.memVaremottak.edit();
    // The header in memory gets the status as well, which makes ReadOnly true at once without a
    // reload.
    tables_.memVaremottak.setValue(QStringLiteral("VM_STATUS"), status);
    tables_.memVaremottak.post();
    // Back orders are read from the session this booking used, so they are printed only when the
    // booking was sent just now, not when it turned out to be booked before.
    if (booking == Booking::BookedNow)
        printBackOrders();
    if (s_.prompter.confirm(QStringLiteral("Utskrift"),
                            QStringLiteral("Vil du skrive ut en oversikt over %1?").arg(word)))
        PrintOverview();
    doNotAskOnClose_ = true;
    return true;
}

GoodsReceiptSlipHead GoodsReceipt::slipHead() const
{
    auto row = s_.settingsRow;
    // The values are matched by position, so their order must follow the fields of
    // GoodsReceiptSlipHead; swapping two text values would compile and print wrongly.
    return {row(QStringLiteral("IN_NAVN")),
            row(QStringLiteral("IN_ADR1")),
            row(QStringLiteral("IN_ADR2")),
            row(QStringLiteral("IN_ADR3")),
            row(QStringLiteral("IN_ORGNR")),
            row(QStringLiteral("IN_TELEFON")),
            row(QStringLiteral("IN_KASSENR")),
            s_.clock.now(),
            An_Navn_,
            tables_.memVaremottak.asInteger(QStringLiteral("VM_ID")),
            tables_.Reference(),
            file(QStringLiteral("Report")),
            s_.locale};
}

void GoodsReceipt::PrintOverview()
{
    const GoodsReceiptSlips::Kind kind =
        kind_ == Kind::InternalConsume    ? GoodsReceiptSlips::Kind::InternalConsume
        : kind_ == Kind::DestroyedProduct ? GoodsReceiptSlips::Kind::DestroyedProduct
                                          : GoodsReceiptSlips::Kind::GoodsReceipt;
    s_.print(GoodsReceiptSlips(slipHead()).Overview(tables_, kind));
}

void GoodsReceipt::PrintDeviations()
{
    s_.print(GoodsReceiptSlips(slipHead()).Deviations(tables_));
}

void GoodsReceipt::PrintPickLists()
{
    if (!CustomerOrdersOffered())
        return;
    // Sums the received quantity for each product, so two lines of 3 and 2 count as 5 for the
    // waiting orders. Negative and zero lines bring no goods and are left out.
    QMap<QString, Quantity> received;
    for (int row = 0; row < tables_.LineCount(); ++row)
        if (tables_.ReceivedAt(row).isPositive())
            received[tables_.Va_IdAt(row)] += tables_.ReceivedAt(row);
    const QList<WaitingCustomerOrder> orders = s_.waitingCustomerOrders(received);
    bool printed = true;
    // The print call stands before the && so that the remaining lists are still sent after one has
    // failed; a single failure makes the result false.
    for (const PrintJob& job : GoodsReceiptSlips(slipHead()).PickLists(orders))
        printed = s_.print(job) && printed;
    // Only lists that reached the printer keep the approval from offering them again.
    CustomerOrderPickListsPrinted = printed;
}

// Sends the receipt to the back office and tells apart a booking made now, one already confirmed
// earlier, and none. Failures are shown here and returned as NotBooked; an EAbort passes on to the
// caller.
GoodsReceipt::Booking GoodsReceipt::book(qint64 VM_ID)
{
    StockDocumentBooking record(s_.connection, s_.clock, QStringLiteral("LumoraPOSVaremottak"), VM_ID);
    // An earlier attempt may have got through without an answer. Sending again could book the
    // goods twice, so the user decides, and the choice is handed on to Book.
    const bool resend = record.MaybeBooked();
    if (resend && !s_.prompter.confirm(
                      QStringLiteral("Sende varemottak på nytt"),
                      QStringLiteral("Varemottaket er kanskje allerede registrert. Vil du sende likevel?")))
        return Booking::NotBooked;
    bool sent = false;
    OutgoingOperations::State state = OutgoingOperations::State::Unanswered;
    try {
        // Built inside the try because it may ask the user and read settings; an error there is
        // reported like a failed booking.
        const GoodsReceiptBooking::Header header = bookingHeader();
        // A new session for each booking; it stays open for the back-order rows the booking leaves.
        session_.reset();
        session_ = backOffice_ ? backOffice_() : nullptr;
        if (!session_)
            throw Exception(QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
        state = record.Book(
            *session_,
            [this, &header, &sent] {
                // Set only when the booking is really carried out. If Book reports Confirmed
                // without running this function, sent stays false and the result is BookedBefore.
                sent = true;
                GoodsReceiptBooking::Book(*session_, header, GoodsReceiptBooking::LineRows(tables_));
            },
            resend);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        showBookingFailure(OutgoingOperations::ErrorText(error));
        return Booking::NotBooked;
    }
    // Anything short of a confirmed answer counts as not booked, and the recorded answer is shown
    // as the reason.
    if (state != OutgoingOperations::State::Confirmed) {
        showBookingFailure(record.Answer());
        return Booking::NotBooked;
    }
    return sent ? Booking::BookedNow : Booking::BookedBefore;
}

void GoodsReceipt::showBookingFailure(const QString& text)
{
    s_.prompter.showMessage(
        QStringLiteral("Klarte ikke oppdatere ordre og lage feilmeldingsordre. Prøv igjen senere. Feil: %1")
            .arg(text),
        TMsgDlgType::mtError);
}

GoodsReceiptBooking::Header GoodsReceipt::bookingHeader()
{
    // The function is handed over so that a reference can be asked for if one is needed; a
    // cancelled question then gives an empty text.
    const GoodsReceiptBooking::BookedReference reference =
        GoodsReceiptBooking::ReferenceOf(tables_.Reference(), [this] {
            return dialogs_
                .AskText(QStringLiteral("Oppgi referanse på varemottaket"), QStringLiteral("Referanse"), true,
                         QString())
                .value_or(QString());
        });
    GoodsReceiptBooking::Header header;
    header.VM_ID = tables_.memVaremottak.asInteger(QStringLiteral("VM_ID"));
    header.VM_AVDELINGSNUMMER = s_.settingsRow(QStringLiteral("IN_AVDNR")).trimmed();
    header.VM_KASSENR = s_.settingsRow(QStringLiteral("IN_KASSENR")).trimmed();
    // The user number in the receipt's header goes into VM_IKA_ID, while VM_AN_ID below is filled
    // from a setting. The two fields must not be mixed up.
    header.VM_IKA_ID = tables_.memVaremottak.asString(QStringLiteral("VM_AN_ID")).trimmed();
    const QString user =
        s_.ini
            .ReadString(generalSection, QStringLiteral("ProductDeliveryLumoraUserID"), QStringLiteral("null"))
            .trimmed();
    // An empty setting or the word null in any case is sent as a database null, not as text.
    header.VM_AN_ID = user.isEmpty() || user.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0
                          ? QVariant()
                          : QVariant(user);
    header.VM_TIDSPUNKT = tables_.memVaremottak.asDateTime(QStringLiteral("VM_TIDSPUNKT")).date();
    header.VM_OR_ID = reference.orderId;
    header.VM_REFERANSE = reference.text;
    header.VM_STATUS = int(tables_.memVaremottak.asInteger(QStringLiteral("VM_STATUS")));
    header.VM_UPDATE_LUMORAORDER =
        s_.ini.ReadBool(generalSection, QStringLiteral("ProductDeliveryUpdateLumoraOrder"), false);
    header.VM_SETT_EFFEKTUERT =
        s_.ini.ReadBool(generalSection, QStringLiteral("ProductDeliverySetEffectuatedStatus"), false);
    return header;
}

// Needs the session that book left open. The receipt is already approved by now, so an error here
// must not read as a failed booking.
void GoodsReceipt::printBackOrders()
{
    try {
        const PrintJob job =
            GoodsReceiptSlips(slipHead()).BackOrders(GoodsReceiptBooking::BackOrders(*session_));
        if (!job.isEmpty())
            s_.print(job);
    } catch (const Exception& error) {
        // The goods are booked; only the slip is lost.
        throw Exception(
            QStringLiteral("Varemottaket er bokført, men restordrelisten kunne ikke skrives ut: %1")
                .arg(error.message()));
    }
}

// Fetches the counted goods from the handheld and adds them to the receipt. The file is copied,
// backed up, parsed and looked up before the first line is changed.
void GoodsReceipt::ReadTerminal()
{
    requireWritable();
    tables_.SetBatchMode(true);
    dialogs_.BeginHandheldExchange(QStringLiteral("Henter data fra håndterminalen"));
    // Runs on success and failure alike: it closes the exchange, ends batch mode, and then warns
    // about unknown numbers, which block further registration until they are fixed.
    const auto done = qScopeGuard([this] {
        dialogs_.EndHandheldExchange();
        tables_.SetBatchMode(false);
        lineChanged();
        if (tables_.HasUnknownVa_Id())
            s_.prompter.showMessage(
                QStringLiteral(
                    "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett linje\" "
                    "for å korrigere. Må gjøres før du kan registrere flere varer."),
                TMsgDlgType::mtWarning);
    });
    dialogs_.ShowStatus(QStringLiteral("Kobler til terminalen..."));
    const std::unique_ptr<IHandheldConnection> connection = s_.handheld.Create();
    try {
        connection->Connect();
    } catch (const Exception&) {
        dialogs_.ShowStatus(notConnected);
        throw;
    }
    try {
        dialogs_.ShowStatus(QStringLiteral("Kopierer data fra terminalen..."));
        const QString remote = s_.ini.ReadString(handheldSection, QStringLiteral("RemoteDataFileName"),
                                                 QStringLiteral("\\My Documents\\data.txt"));
        const QString local = file(dataFileName);
        connection->CopyFileFromTerminal(remote, local);
        // QFile::copy does not overwrite, so the old backup has to go first or the copy would fail
        // and leave stale data.
        QFile::remove(local + QStringLiteral(".bak"));
        QFile::copy(local, local + QStringLiteral(".bak"));
        TerminalBackup::Copy(local, file(QStringLiteral("TerminalBackup")), s_.clock.now());
        const bool convert = s_.ini.ReadBool(handheldSection, QStringLiteral("Convert9DigitsToEan13"), false);
        const QList<HandheldDataFile::Entry> entries = HandheldDataFile::Parse(
            HandheldDataFile::ReadLines(local), convert,
            [this](const QString& warning) { s_.prompter.showMessage(warning, TMsgDlgType::mtWarning); });
        GoodsReceiptProducts products(s_.connection);
        // Kept in step with entries: the result at an index belongs to the entry at the same
        // index, and an empty one marks an unknown number. The second loop relies on this.
        QList<std::optional<GoodsReceiptProducts::Product>> found;
        for (qsizetype index = 0; index < entries.size(); ++index) {
            found.append(products.Find(entries.at(index).Terminal_Va_Id));
            // Reports at every tenth entry to limit screen updates: of 250 entries, index 20 shows
            // 8 percent.
            if (index % 10 == 0)
                dialogs_.ShowStatus(QStringLiteral("Leser data fra fil (%1 prosent fullført)")
                                        .arg(percent(index, entries.size())),
                                    percent(index, entries.size()));
        }
        dialogs_.ShowStatus(QStringLiteral("Fullført innlesing fra fil"));
        // Read and understood: only now may the device forget it.
        if (connection->FileExistsOnTerminal(remote))
            connection->DeleteFileOnTerminal(remote);
        db::MemTable& lines = tables_.memVareMottakLinje;
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const HandheldDataFile::Entry& entry = entries.at(index);
            if (found.at(index)) {
                tables_.AddQuantity(found.at(index)->Va_Id, found.at(index)->Va_Navn, entry.Antall);
            } else {
                // The scanned number is kept in its own field, cut to 20 characters, and VML_VA_ID
                // stays unset. That empty field is what lets ChangeCurrentLine recognise the line
                // later.
                const QString scanned = entry.Terminal_Va_Id.left(20).trimmed();
                lines.append();
                lines.setValue(QStringLiteral("VML_TERMINAL_VA_ID"), scanned);
                lines.setValue(QStringLiteral("VML_VA_NAVN"),
                               GoodsReceiptTables::UnknownProductName(scanned));
                lines.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(entry.Antall));
                lines.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"), QVariant::fromValue(Quantity()));
                lines.post();
            }
            if (index % 10 == 0)
                dialogs_.ShowStatus(
                    QStringLiteral("Oppdaterer (%1 prosent fullført)").arg(percent(index, entries.size())),
                    percent(index, entries.size()));
        }
        QFile::remove(file(editedDataFileName));
        dialogs_.ShowStatus(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(entries.size()));
    } catch (const Exception&) {
        dialogs_.ShowStatus(QStringLiteral("Klarte ikke å hente data fra terminalen"));
    }
}

// Builds the product file locally and copies it to the handheld. It does not touch the receipt, so
// it also works when that is approved.
void GoodsReceipt::SendProductFile()
{
    if (!s_.prompter.confirm(QStringLiteral("Overføre varer"),
                             QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    dialogs_.BeginHandheldExchange(QStringLiteral("Oppdaterer vareregisteret i håndterminalen"));
    // Closes the exchange on every way out, including the errors that are shown as a status and
    // then thrown on.
    const auto done = qScopeGuard([this] { dialogs_.EndHandheldExchange(); });
    const std::unique_ptr<IHandheldConnection> connection = s_.handheld.Create();
    try {
        connection->Connect();
    } catch (const Exception&) {
        dialogs_.ShowStatus(notConnected);
        throw;
    }
    dialogs_.ShowStatus(QStringLiteral("Henter data..."));
    const bool convert = s_.ini.ReadBool(handheldSection, QStringLiteral("Convert9DigitsToEan13"), false);
    const QList<GoodsReceiptProducts::Product> products = GoodsReceiptProducts(s_.connection).ForHandheld();
    const QStringList lines =
        HandheldProductFile::Lines(products, convert, [this](qsizetype done, qsizetype total) {
            dialogs_.ShowStatus(
                QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(percent(done, total)),
                percent(done, total));
        });
    const QString local = file(QStringLiteral("vare.txt"));
    HandheldProductFile::Write(local, lines);
    dialogs_.ShowStatus(QStringLiteral("Lokal fil klar"));
    dialogs_.ShowStatus(QStringLiteral("Kopierer vareregister til terminalen..."));
    try {
        connection->CopyFileToTerminal(
            local,
            s_.ini.ReadString(handheldSection, QStringLiteral("RemoteVareFileName"),
                              QStringLiteral("\\My Documents\\vare.txt")),
            [this](qint64 sent, qint64 total) {
                dialogs_.ShowStatus(
                    QStringLiteral("%1 prosent kopiert til terminal...").arg(percent(sent, total)),
                    percent(sent, total));
            });
    } catch (const Exception&) {
        dialogs_.ShowStatus(QStringLiteral("Klarte ikke å kopiere vareregisteret til terminalen..."));
        throw;
    }
    dialogs_.ShowStatus(QStringLiteral("Vareregisteret er kopiert til terminalen..."));
}

bool GoodsReceipt::AutoUpdateDue() const
{
    return HandheldDocumentExchange::AutoUpdateDue(s_.ini, s_.clock);
}
