/*
 * Carries out the clerk's actions on the current receipt line: quantity, display-item mark, cost
 * price, product page, price in currency and line text. Most actions set up a BackToScanField
 * guard, refuse payment lines, return quietly when there is no line, ask through a dialog and then
 * write to memOrdrelinje. ChangeQty goes furthest: it checks purse top-ups before posting, then
 * renews discounts, displays and journal. The constructor ties two table events to the object, so
 * the alias number follows the product number and a deleted line takes its reasons along.
 */
#include "sales/LineEditing.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/FindItem.h"
#include "sales/LineAmounts.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

#include <QUrl>

namespace {

using namespace receipt;

const QString Ol_Vr_Id = QStringLiteral("Ol_Vr_Id");
const QString Ol_Navn = QStringLiteral("Ol_Navn");

// An action on the line ends with the scan field focused, however it ends.
class BackToScanField
{
public:
    explicit BackToScanField(IFindItemScreen& screen)
        : screen_(screen)
    {}
    // Running in the destructor covers early returns and exceptions alike. FocusProductField must
    // not throw, because an exception leaving a destructor ends the program.
    ~BackToScanField() { screen_.FocusProductField(); }
    BackToScanField(const BackToScanField&) = delete;
    BackToScanField& operator=(const BackToScanField&) = delete;

private:
    IFindItemScreen& screen_;
};

} // namespace

// The first failing check decides the message, so the order matters: unreadable text, zero, change
// of sign, then length. With both flags at their default, an old quantity of 2 accepts 5 but
// refuses 0 and -1.
Quantity QuantityEntry::accept(const QString& text, Quantity fOldQty, const QLocale& locale) const
{
    const std::optional<Quantity> qty = Quantity::tryParse(text, locale);
    if (!qty)
        throw Exception(QStringLiteral("Ugyldig antall oppgitt"));
    if (qty->isZero() && !ZeroAllowed)
        throw Exception(QStringLiteral("Antall kan ikke være 0"));
    // Zero counts as a sign of its own: a sale line set to 0 is as much a change as one set negative.
    const auto sign = [](Quantity q) { return q.isNegative() ? -1 : q.isPositive() ? 1 : 0; };
    if (!SignChangeAllowed && sign(*qty) != sign(fOldQty))
        throw Exception(QStringLiteral("Du kan ikke endre fra negativt til positivt antall eller omvendt"));
    // The length is counted on the trimmed text as typed, separators and sign included, not on the
    // parsed number.
    if (text.trimmed().size() > MaxLength)
        throw Exception(QStringLiteral("Ugyldig antall oppgitt"));
    return *qty;
}

LineCellStyle LineCellStyle::of(Money Ol_Linjesum, bool Ol_Deleted)
{
    return LineCellStyle{Ol_Linjesum.isNegative(), Ol_Deleted};
}

// Both handlers keep a pointer to this object, so it must outlive every change or delete on the
// receipt's lines. This is also why the class cannot be copied.
LineEditing::LineEditing(LineEditServices services, LookupSettings settings, QLocale locale)
    : s_(services)
    , settings_(std::move(settings))
    , locale_(std::move(locale))
{
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    lines.setOnFieldChange(Ol_Va_Id, [this](db::MemTable&) { memOrdrelinjeOl_Va_IdChange(); });
    // The reasons are found by Ol_Id, which has to be read while the record still exists.
    lines.BeforeDelete = [this](db::MemTable& table) { s_.ordre.DeleteLineReasons(table.asInteger(Ol_Id)); };
}

// Keeps Ol_Vr_Id in step with the product number. It becomes null both when no alias name is
// configured and when the product has no such alias, and FooterText then falls back to the product
// number.
void LineEditing::memOrdrelinjeOl_Va_IdChange()
{
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (settings_.AliasNameOnReceipt.isEmpty()) {
        lines.setNull(Ol_Vr_Id);
        return;
    }
    const QString alias =
        s_.catalogue.GetVr_IdFromVa_Id(lines.asString(Ol_Va_Id).trimmed(), settings_.AliasNameOnReceipt)
            .trimmed();
    lines.setValue(Ol_Vr_Id, alias.isEmpty() ? QVariant() : QVariant(alias));
}

void LineEditing::refuseOnPaymentLine()
{
    if (s_.ordre.IsLumoraOrderPaymentLine())
        throw Exception(QStringLiteral("Funksjonen kan ikke benyttes på denne linjen"));
}

// The setting picks the lines by sign: 1 offers the action on lines that are not negative, 2 on
// negative ones, 3 on both, and any other value on none. An empty receipt counts as not negative.
bool LineEditing::ChangeQtyVisible() const
{
    const db::MemTable& lines = s_.ordre.memOrdrelinje;
    const bool negative = !lines.isEmpty() && lines.asQuantity(Ol_Antall).isNegative();
    switch (settings_.EnableChangeQty) {
    case 3:
        return true;
    case 1:
        return !negative;
    case 2:
        return negative;
    default:
        return false;
    }
}

void LineEditing::ChangeQty()
{
    BackToScanField focus(s_.screen);
    refuseOnPaymentLine();
    Ordre& ordre = s_.ordre;
    db::MemTable& lines = ordre.memOrdrelinje;
    if (lines.isEmpty())
        return;
    const Quantity oldQty = lines.asQuantity(Ol_Antall);
    const std::optional<QString> entered = s_.dialogs.AskQuantity(oldQty);
    if (!entered)
        throw EAbort();
    // The default QuantityEntry allows neither zero nor a change of sign, so from here on newQty
    // has the same sign as oldQty.
    const Quantity newQty = QuantityEntry{}.accept(*entered, oldQty, locale_);
    if (settings_.ConfirmQtyChange &&
        !s_.prompter.confirm(QStringLiteral("Bekreft korrekt antall"),
                             QStringLiteral("Skal antall være: %1 ?").arg(entered->trimmed())))
        throw EAbort();

    // Must be read before the edit, while the line sum still belongs to the old quantity. With
    // top-ups of 500 in total and 200 on this line, 300 remains; raising the line from 2 to 3 at
    // 100 each then has the check look at 300 + 300 = 600.
    const Money otherTopUps = ordre.GetPurseTopUpTotal() - lines.asMoney(QStringLiteral("Ol_Linjesum"));
    const QString vaId = lines.asString(Ol_Va_Id).trimmed();
    lines.edit();
    lines.setValue(Ol_Antall, v(newQty));
    if (sameProduct(vaId, ordre.settings().IN_SMARTKORT_VA_ID) && s_.cardLoads) {
        // The receipt's top-up total as it will be: the other lines and this line at its new quantity.
        const Money newLineSum = LineAmounts::Linjesum(
            LineAmounts::LinjeSumEksRabatt(newQty, lines.asMoney(Ol_Salgspris)), lines.asPercent(Ol_Rabatt));
        try {
            s_.cardLoads->CheckPurseTopUpAmount(otherTopUps + newLineSum);
        } catch (const Exception& refusal) {
            // A refused top-up takes the whole line off the receipt, not just the new quantity.
            // The pending edit is dropped first, and the delete then runs BeforeDelete, which
            // clears the line's reasons. The message is shown here, so EAbort only stops the
            // remaining steps.
            lines.cancel();
            lines.deleteRecord();
            s_.prompter.showMessage(refusal.message(), TMsgDlgType::mtError);
            throw EAbort();
        }
    }
    lines.post();
    // Discounts are renewed on the posted quantity and before the displays are fed, so the sums
    // shown below are read after that step.
    s_.discounts.ApplyDiscount(true);

    s_.screen.ShowOnDisplays(lines.asString(Ol_Navn).trimmed(),
                             lines.asMoney(QStringLiteral("Ol_Linjesum")).toString(locale_, 2),
                             QStringLiteral("Totalt"),
                             ordre.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")).toString(locale_, 2));
    s_.journal.setMerknader(QStringLiteral("Endret antall fra %1 til %2 for varenummer %3")
                                .arg(oldQty.toString(locale_, 2), newQty.toString(locale_, 2), vaId));
    s_.journal.NewPrice(ordre.An_Id);

    // A negative quantity here means the line was a return already, since a change of sign was
    // refused above. The complaint gets the count without its sign: -2 is registered as 2.
    if (settings_.ComplaintActionVisible && settings_.AskForProductStatusOnReturns && newQty.isNegative() &&
        s_.catalogue.IsComplaintReason(lines.asInteger(QStringLiteral("Ol_Retur_Gr_Id"))))
        s_.findDialogs.RegisterComplaint(vaId, lines.asInteger(Ol_Id), newQty.abs());
}

void LineEditing::ShowStockItem()
{
    BackToScanField focus(s_.screen);
    refuseOnPaymentLine();
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (lines.isEmpty())
        return;
    // The column is switched on even when this call clears the mark, and nothing here hides it
    // again.
    StockItemColumnVisible = true;
    lines.edit();
    lines.setValue(QStringLiteral("Ol_Visningsvare"), !lines.asBoolean(QStringLiteral("Ol_Visningsvare")));
    lines.post();
}

void LineEditing::NewCostprice()
{
    BackToScanField focus(s_.screen);
    refuseOnPaymentLine();
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (lines.isEmpty())
        return;
    const QString Ol_Kostpris = QStringLiteral("Ol_Kostpris");
    const std::optional<NewCostPrice> answer =
        s_.dialogs.AskCostPrice(QStringLiteral("Ny kostpris"), QStringLiteral("Oppgi ny kostpris:"),
                                lines.nullableMoney(Ol_Kostpris));
    if (!answer)
        return;
    if (!lines.editing())
        lines.edit();
    // A removed price is stored as null, which keeps it apart from an entered price of 0.
    lines.setValue(Ol_Kostpris, answer->PriceRemoved ? QVariant() : v(answer->price));
}

// Only the format is searched for "%s", never the inserted values. The product number fills the
// first place and IN_AVDNR the second: "v=%s&a=%s" with "12/3" and "7" gives "v=12%2F3&a=7". With
// one place the second value is left out, and a third place stays as it is.
QString LineEditing::ProductInfoAddress(const QString& format, const QString& Va_Id, const QString& IN_AVDNR)
{
    QString address;
    qsizetype from = 0;
    for (const QString& value : {Va_Id, IN_AVDNR}) {
        const qsizetype at = format.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        address += format.mid(from, at - from) + QString::fromLatin1(QUrl::toPercentEncoding(value));
        from = at + 2;
    }
    return address + format.mid(from);
}

void LineEditing::ProductInfo()
{
    BackToScanField focus(s_.screen);
    refuseOnPaymentLine();
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (lines.isEmpty() || settings_.ProductInfoURL.isEmpty())
        return;
    const QString address = ProductInfoAddress(settings_.ProductInfoURL, lines.asString(Ol_Va_Id).trimmed(),
                                               s_.ordre.settings().IN_AVDNR.trimmed());
    // A failing page is logged and shown here instead of being passed on to the caller.
    try {
        const std::optional<WebBrowserResult> result = s_.dialogs.ShowWebPage(address);
        if (result && result->buy)
            s_.prompter.showMessage(QStringLiteral("Kjøp %1").arg(result->Va_Id), TMsgDlgType::mtInformation);
    } catch (const Exception& error) {
        s_.textLog.AddToLogFile(error.message());
        s_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

void LineEditing::PricePerCurrency(CurrencyButton button, const QString& scanField)
{
    BackToScanField focus(s_.screen);
    refuseOnPaymentLine();
    CurrencyTab tab = button == CurrencyButton::Receipt ? CurrencyTab::tsAktivBong
                      : button == CurrencyButton::Line  ? CurrencyTab::tsActiveLine
                                                        : CurrencyTab::tsOppgiPris;
    QString typed;
    // A scan field that reads as a price overrides the button: the window opens on tsOppgiPris
    // with that text filled in. Otherwise typed stays empty and the button decides the tab.
    if (Money::tryParse(scanField, locale_)) {
        typed = scanField.trimmed();
        tab = CurrencyTab::tsOppgiPris;
    }
    const db::MemTable& lines = s_.ordre.memOrdrelinje;
    const bool line = !lines.isEmpty();
    s_.dialogs.ShowPriceInCurrency(tab, typed, line ? lines.asString(Ol_Va_Id).trimmed() : QString(),
                                   s_.ordre.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")),
                                   line ? lines.asMoney(Ol_Salgspris) : Money(),
                                   line ? lines.asQuantity(Ol_Antall) : Quantity());
}

void LineEditing::ChangeItemName()
{
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (!settings_.EnableChangeItemName || lines.isEmpty())
        return;
    // The guard comes after the checks, so a disabled action leaves the focus where it was.
    BackToScanField focus(s_.screen);
    const QString Ol_EkstraBongLinjer = QStringLiteral("Ol_EkstraBongLinjer");
    const ItemText old{lines.asString(Ol_Navn), lines.asString(Ol_EkstraBongLinjer)};
    QString message;
    const bool canChange = s_.itemNames.CheckCanChangeItemName(message);
    // The field's own size is the editor's limit, so that the text fits Ol_Navn.
    const std::optional<ItemText> edited =
        s_.dialogs.EditItemText(old, canChange, lines.field(lines.fieldIndex(Ol_Navn)).size, message);
    if (!edited)
        return;
    lines.edit();
    lines.setValue(Ol_Navn, edited->text);
    lines.setValue(Ol_EkstraBongLinjer, edited->extraLines);
    // Extra lines that are not blank set the mark even if neither text was altered. The mark is
    // only ever set here, not cleared when the old text is typed back.
    if (edited->text != old.text || !edited->extraLines.trimmed().isEmpty())
        lines.setValue(QStringLiteral("Ol_Navn_Overstyrt"), true);
    lines.post();
}

Quantity LineEditing::AskWeight(Quantity keypadQty)
{
    // Callers have to test for the negative value before using the result as a weight.
    return s_.findDialogs.AskWeight(keypadQty).value_or(Quantity::fromUnits(-1));
}

QString LineEditing::FooterText() const
{
    const db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (lines.isEmpty() || lines.asString(Ol_Va_Id).trimmed().isEmpty())
        return {};
    const QString alias = lines.asString(Ol_Vr_Id).trimmed();
    QString footer = QStringLiteral("Varenr %1")
                         .arg(!settings_.AliasNameOnReceipt.isEmpty() && !alias.isEmpty()
                                  ? alias
                                  : lines.asString(Ol_Va_Id).trimmed());
    const Money veilPris = lines.asMoney(Ol_VeilPris);
    // A zero recommended price is left out. The width of 6 right-aligns short prices, so a
    // five-character "99,50" gets one leading space.
    if (!veilPris.isZero())
        footer += QStringLiteral(", ") +
                  QStringLiteral("     Veil. pris:      %1").arg(veilPris.toString(locale_, 2), 6);
    return footer;
}
