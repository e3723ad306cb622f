/*
 * Holds one customer order in memory while a clerk edits it, and sends it back when saved.
 * FindOrder fills the head, the working lines and an untouched copy of them; the line actions
 * change only the working lines, and Save compares the two to write the change entry. Each action
 * asks its questions and makes its checks before it changes anything, then ends in posted(), which
 * marks the order as changed and renews its total. SetClerk should come first, since the discount
 * limit and the name in the change entry come from it.
 */
#include "orders/CustomerOrderEditor.h"

#include "frame/Clock.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "orders/CustomerOrderApply.h"
#include "orders/CustomerOrderChangeText.h"
#include "orders/CustomerOrderEditorDialogs.h"
#include "orders/CustomerOrderLoad.h"
#include "orders/CustomerOrderLookup.h"
#include "orders/CustomerOrderProductEntry.h"
#include "orders/ProductOrderUpdate.h"

#include <QRegularExpression>

// Several of the parts are references, so what they refer to must outlive the editor.
CustomerOrderEditor::CustomerOrderEditor(CustomerOrderEditorParts parts)
    : parts_(std::move(parts))
{}

void CustomerOrderEditor::SetClerk(const QString& An_Id, const QString& An_Navn, Percent An_Maks_Rabatt)
{
    fAn_Id = An_Id;
    fAn_Navn = An_Navn;
    // The parameter hides the member of the same name, so this-> is needed to reach the member.
    this->An_Maks_Rabatt = An_Maks_Rabatt;
}

void CustomerOrderEditor::FindOrder(const QString& scanText)
{
    const QString text = scanText.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (text.isEmpty() || !digits.match(text).hasMatch())
        return;
    const IapiProductOrderDto found =
        CustomerOrderLookup::FindEditableOrder(parts_.productOrders, text.toInt());
    const CustomerOrderLoad load = CustomerOrderLoad::Of(*found);
    // State is replaced only after the lookup and the conversion have both returned. If either
    // raises, the order already open stays as it was.
    Order = found;
    head_ = load.head;
    lines_ = load.lines;
    original_ = load.lines;
    // Added lines count on from the loaded ones: after three loaded lines the next gets 4. This
    // requires that loaded lines use no number above their count, as a shared number would make an
    // added line look like a changed one.
    nextRecordNo_ = int(lines_.size()) + 1;
    current_ = lines_.isEmpty() ? -1 : 0;
    fOrigin_Or_Id = found->Id;
    fOrderHasChanged = false;
}

// The question is put only when something was changed. Every field that describes the order is
// then reset together, so HasOrder() and the line list never disagree.
bool CustomerOrderEditor::ChooseOtherOrder()
{
    if (fOrderHasChanged &&
        !parts_.prompter.confirm(
            QStringLiteral("Bekreft"),
            QStringLiteral("Du har begynt å registrere endringer. Vil du avbryte og velge en ny ordre?")))
        return false;
    Order.reset();
    head_.reset();
    lines_.clear();
    original_.clear();
    current_ = -1;
    fOrigin_Or_Id = -1;
    fOrderHasChanged = false;
    return true;
}

bool CustomerOrderEditor::MayCancel() const
{
    return !fOrderHasChanged ||
           parts_.prompter.confirm(QStringLiteral("Bekreft"),
                                   QStringLiteral("Du har begynt å gjøre endringer. Vil du avbryte?"));
}

// A row outside the list becomes -1, meaning no current line.
void CustomerOrderEditor::setCurrentRow(int row)
{
    current_ = row >= 0 && row < lines_.size() ? row : -1;
}

CustomerOrderEditLine* CustomerOrderEditor::currentLine()
{
    return current_ >= 0 && current_ < lines_.size() ? &lines_[current_] : nullptr;
}

// Raises EAbort instead of returning null, so callers can use the reference at once. It points
// into the line list and must not be used after lines are added or removed.
CustomerOrderEditLine& CustomerOrderEditor::lineToChange()
{
    CustomerOrderEditLine* line = currentLine();
    if (!HasOrder() || !head_->OrderCanBeModified() || !line)
        throw EAbort();
    return *line;
}

// Every action that changes a line must end here. The flag stays set even if a later edit restores
// the old values, so leaving the order will still ask.
void CustomerOrderEditor::posted()
{
    fOrderHasChanged = true;
    RecalculateOrderTotal();
}

// Writes to the head, so an order must be loaded.
void CustomerOrderEditor::RecalculateOrderTotal()
{
    Money total;
    for (const CustomerOrderEditLine& line : std::as_const(lines_))
        total += line.Ol_Linjesum();
    head_->Or_OrdresumInklMva = total;
}

bool CustomerOrderEditor::AddScannedProduct(const QString& text, Quantity keypadQuantity)
{
    // An order that can no longer be changed takes no products either.
    if (!HasOrder() || !head_->OrderCanBeModified())
        return false;
    CustomerOrderProductEntry entry(parts_.catalogue, parts_.settings, parts_.dialogs, parts_.prompter);
    std::optional<CustomerOrderEditLine> line = entry.Line(text, head_->Or_Ku_Id, keypadQuantity);
    if (!line)
        return false;
    // Numbers are never reused within an order, so a line added after a deletion is not taken for
    // the deleted one. A cancelled entry has already returned and uses no number.
    line->recordNo = nextRecordNo_++;
    line->Ol_Id = -1;
    lines_ << *line;
    current_ = int(lines_.size()) - 1;
    posted();
    return true;
}

// Only returns the product number and adds nothing to the order.
std::optional<QString> CustomerOrderEditor::SearchProduct()
{
    if (!HasOrder() || !head_->OrderCanBeModified())
        return std::nullopt;
    if (!parts_.backOfficeAvailable())
        throw Exception(QStringLiteral("Lumora.API er ikke tilgjengelig"));
    const std::optional<QString> chosen = parts_.dialogs.SearchProduct(head_->Or_Ku_Id);
    if (!chosen)
        return std::nullopt;
    return chosen->trimmed();
}

// The line is written only at the end, so a refusal or exception at any step leaves the old
// quantity.
void CustomerOrderEditor::ChangeQuantity()
{
    CustomerOrderEditLine& line = lineToChange();
    const std::optional<Quantity> entered = parts_.dialogs.AskQuantity(line.Ol_Bestilt);
    if (!entered)
        return;
    const Quantity q = *entered;
    const QString caption = QStringLiteral("Bekreft korrekt antall");
    if (!q.isPositive() &&
        !parts_.prompter.confirm(caption,
                                 QStringLiteral("Antall er mindre enn 0 og vil medføre at varen slettes "
                                                "fra ordren. Er du sikker ?")))
        return;
    // With 3 delivered, an entry of 2 is refused and 3 is accepted.
    if (line.Ol_Levert > q)
        throw Exception(QStringLiteral("Du kan ikke endre bestilt antall til mindre enn levert antall"));
    // This message only informs; the change goes on after it.
    if (q < line.Ol_Bestilt && parts_.settings.WarningOnReducedCustomerOrderQty)
        parts_.prompter.showMessage(
            QStringLiteral("Når du fjerner varer fra en kundebestilling må du selv evt. "
                           "avbestille hos leverandør"),
            TMsgDlgType::mtInformation);
    if (parts_.settings.ConfirmQtyChange &&
        !parts_.prompter.confirm(caption,
                                 QStringLiteral("Skal antall være: %1 ?").arg(q.toString(parts_.locale))))
        return;
    line.Ol_Bestilt = q;
    posted();
}

void CustomerOrderEditor::NewPrice()
{
    CustomerOrderEditLine& line = lineToChange();
    const std::optional<Money> price = parts_.dialogs.AskPrice(line.Ol_Mvasats, line.Ol_Pris);
    if (!price)
        return;
    if (parts_.settings.ConfirmPriceChange &&
        !parts_.prompter.confirm(
            QStringLiteral("Bekreft korrekt pris"),
            QStringLiteral("Skal varen koste: %1 (pr. enhet)").arg(price->toString(parts_.locale))))
        return;
    // The discount percentage is kept and now applies to the new price.
    line.Ol_Pris = *price;
    posted();
}

void CustomerOrderEditor::checkClerkMaximum(Percent discount) const
{
    if (discount > An_Maks_Rabatt)
        throw Exception(QStringLiteral("Du kan gi opptil %1 prosent i rabatt")
                            .arg(An_Maks_Rabatt.toString(parts_.locale, 2)));
}

// Two limits apply, the clerk's and the product's. The clerk's is checked first and stops the
// whole change; the product's is checked line by line.
void CustomerOrderEditor::ChangeDiscount()
{
    CustomerOrderEditLine& line = lineToChange();
    RecalculateOrderTotal();
    const std::optional<CustomerOrderDiscountChoice> choice =
        parts_.dialogs.AskDiscount(line.Ol_Pris, line.Ol_Rabatt, line.Ol_PrisEksMva(), An_Maks_Rabatt);
    if (!choice)
        return;
    const Percent discount = choice->discount;
    checkClerkMaximum(discount);
    // A line without a maximum takes any discount, and a discount equal to the maximum is allowed.
    const auto withinLineMaximum = [discount](const CustomerOrderEditLine& l) {
        return !l.Ol_MaksRabatt.HasValue() || l.Ol_MaksRabatt.GetValue() >= discount;
    };
    if (!choice->allLines) {
        // The check fails only when a maximum is set, so reading it for the message is valid.
        if (!withinLineMaximum(line))
            throw Exception(QStringLiteral("Denne varen har en maksimumsrabatt på %1 %")
                                .arg(line.Ol_MaksRabatt.GetValue().toString(parts_.locale, 2)));
        line.Ol_Rabatt = discount;
    } else {
        // As in a sale: each line takes the discount its own maximum allows.
        for (CustomerOrderEditLine& each : lines_)
            if (withinLineMaximum(each))
                each.Ol_Rabatt = discount;
    }
    posted();
}

void CustomerOrderEditor::DeleteLine()
{
    const CustomerOrderEditLine& line = lineToChange();
    // A line with anything delivered cannot be removed, the same rule States uses to switch the
    // action off.
    if (!line.Ol_Levert.isZero())
        throw EAbort();
    if (!parts_.prompter.confirm(QStringLiteral("Slett linje"),
                                 QStringLiteral("Vil du virkelig slette denne varen fra ordren?"), mrNone,
                                 TMsgDlgType::mtWarning))
        return;
    lines_.removeAt(current_);
    // The line after the deleted one becomes current, or the new last line if the last was
    // deleted: index 2 of three gives min(2, 1) = 1. Deleting the only line gives -1.
    setCurrentRow(std::min(current_, int(lines_.size()) - 1));
    posted();
}

QString CustomerOrderEditor::Changes() const
{
    return CustomerOrderChangeText::Of(original_, lines_, parts_.locale);
}

bool CustomerOrderEditor::Save()
{
    if (!HasOrder())
        return false;
    // Cleared on each attempt, as an earlier one may have set it and then failed to send.
    fInitiatePaymentOnClose = false;
    if (!parts_.prompter.confirm(QStringLiteral("Lagre endringer"),
                                 QStringLiteral("Vil du lagre endringene i kundeordren?")))
        return false;
    const Money balance = head_->Or_Saldo();
    // The absolute value makes the question cover both money owed and money to pay back. Declining
    // to continue stops the save, while declining payment only leaves the flag off.
    if (balance.abs() > Money::fromDecimal(5, 1)) {
        if (!parts_.prompter.confirm(QStringLiteral("Bekreft saldo"),
                                     QStringLiteral("Saldo på ordren er nå %1. Vil du fortsette?")
                                         .arg(balance.toString(parts_.locale))))
            return false;
        fInitiatePaymentOnClose =
            parts_.prompter.confirm(QStringLiteral("Betale/Tilbakebetale"),
                                    QStringLiteral("Vil du betale/tilbakebetale for å justere saldo?"));
    }
    const IapiProductOrderDto changed =
        CustomerOrderApply::Changed(*Order, lines_, Changes(), fAn_Id, parts_.clock.now());
    ProductOrderUpdate::FromPOS(parts_.productOrders, changed);
    // Reached only when the send did not raise, so after a failure the order read, the lines and
    // the loaded copy are still there for another try.
    Order = changed;
    return true;
}

CustomerOrderEditorStates CustomerOrderEditor::States(const QString& scanText) const
{
    CustomerOrderEditorStates s;
    const bool modifiable = HasOrder() && head_->OrderCanBeModified();
    const bool hasLine = current_ >= 0 && current_ < lines_.size();
    s.changeLine = modifiable && hasLine;
    s.deleteLine = s.changeLine && lines_.at(current_).Ol_Levert.isZero();
    s.productSearch = modifiable;
    // An unchanged order can also be completed while its balance is not zero, which lets Save
    // offer payment.
    s.complete = HasOrder() && (fOrderHasChanged || !head_->Or_Saldo().isZero());
    s.findOrder = !scanText.trimmed().isEmpty();
    return s;
}
