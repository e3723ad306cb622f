/*
 * Runs the sales screen's questions as windows over the sales window and turns their outcomes into
 * plain values, mostly an optional that is empty when the clerk cancelled. The usual path makes a
 * scoped window, hands it the prompter and its options, runs Execute and reads the answer from the
 * window before the scope ends. The list of numbers not found differs: it is made once and kept
 * between calls. The connection, ini settings, prompter and clock are held by reference and must
 * outlive this object, while the parent window, devices, receipt head and product search are set
 * afterwards.
 */
#include "sales/window/WidgetSalesDialogs.h"

#include "customers/VelgKundegruppeDlg.h"
#include "devices/Hardware.h"
#include "documents/TfrmChangeProductDays.h"
#include "documents/TfrmPrintOrder.h"
#include "documents/TfrmReturvareStatus.h"
#include "frame/actionhandlers/Unavailable.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/VelgMvaSats.h"
#include "frame/ui/VelgTekst.h"
#include "frame/ui/WindowClassValues.h"
#include "payment/StdBetalingForm.h"
#include "sales/dialogs/AvbrytBongDlg.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/dialogs/FlereVareSammeNr.h"
#include "sales/dialogs/InfoVedSalg.h"
#include "sales/dialogs/NyPris.h"
#include "sales/dialogs/NyVaretekst.h"
#include "sales/dialogs/OppgiVekt.h"
#include "sales/dialogs/OrdreTilleggsinfo.h"
#include "sales/dialogs/Rabatt.h"
#include "sales/dialogs/SubTotalRabatt.h"
#include "sales/lookup/PrisIValuta.h"
#include "sales/window/ReceiptLineDataSet.h"

#include <QDialog>
#include <QRegularExpression>
#include <QWidget>

namespace {

// "Kundegrp" of the discount dialog, over the shop's customer groups.
class CustomerGroupDialog final : public CustomerGroupChooser
{
public:
    CustomerGroupDialog(db::Connection& connection, QWidget* parent)
        : connection_(connection)
        , parent_(parent)
    {}
    // The ids come in as qint64 but the answer is an int, so a chosen group's id has to fit in
    // one.
    std::optional<int> Execute(qint64 Ku_Id, qint64 Kg_Id) override
    {
        ScopedWindow<TfrmVelgKundegruppeDlg> window(connection_, parent_);
        if (!window->Execute(Ku_Id, Kg_Id))
            return std::nullopt;
        return int(window->SelectedKg_Id);
    }

private:
    db::Connection& connection_;
    QWidget* parent_;
};

// The shop's reasons in the order the clerk chose for the reason buttons.
ShopReasons orderedShopReasons(db::Connection& connection)
{
    // The order is stored under the reason window's class name, so the price and discount dialogs
    // list the reasons in the same order as that window. It is read again for each dialog.
    return ShopReasons(connection, WindowClassValues(QStringLiteral("TfrmOppgiGrunn"))
                                       .readString(QStringLiteral("ButtonOrderFieldNames")));
}

QStringList splitExtraLines(const QString& text)
{
    // Both kinds of line break are taken, and one empty last line is dropped: "a\r\nb\r\n" splits
    // into "a", "b" and "" and gives two lines. An empty text splits into one empty string and so
    // gives no lines, while "a\n\n" keeps one of its empty lines.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

WidgetSalesDialogs::WidgetSalesDialogs(db::Connection& connection, const IniAccess& ini, Prompter& prompter,
                                       const Clock& clock, TfrmVareIkkeFunnetListe::PrintSink printNotFound,
                                       QLocale locale)
    : connection_(connection)
    , ini_(ini)
    , prompter_(prompter)
    , clock_(clock)
    , printNotFound_(std::move(printNotFound))
    , locale_(std::move(locale))
{}

// If the sales window went first it deleted the list as its child, the QPointer is null and the
// delete does nothing. If the window still lives, the deleted list takes itself out of its
// children.
WidgetSalesDialogs::~WidgetSalesDialogs()
{
    // Without a parent window nobody else deletes the list.
    delete notFound_.data();
}

void WidgetSalesDialogs::setParentWindow(QWidget* window)
{
    // Held in a QPointer, so parent() turns null when the window is destroyed. A not-found list
    // that already exists keeps the parent it was made with.
    parent_ = window;
}

std::optional<Quantity> WidgetSalesDialogs::AskQuantity(Quantity oldQty, bool SignChangeAllowed,
                                                        bool ZeroAllowed)
{
    // No callback and a callback that gives null come to the same: the dialog opens without a
    // scanner.
    THardware* devices = devices_ ? devices_() : nullptr;
    ScopedWindow<TfrmEndreAntall> window(devices ? devices->SerialScanner() : nullptr, parent(), locale_);
    window->setPrompter(&prompter_);
    window->SignChangeAllowed = SignChangeAllowed;
    window->ZeroAllowed = ZeroAllowed;
    if (!window->Execute(oldQty))
        return std::nullopt;
    return window->NewQty;
}

std::optional<Quantity> WidgetSalesDialogs::AskWeight(Quantity qty)
{
    THardware* devices = devices_ ? devices_() : nullptr;
    // Declared before the window, which gets a pointer to it, so that the scale is destroyed after
    // the window.
    std::optional<TillScale> scale;
    if (devices && devices->Weight())
        scale.emplace(*devices->Weight());
    ScopedWindow<TfrmOppgiVekt> window(scale ? &*scale : nullptr, parent(), locale_);
    window->setPrompter(&prompter_);
    const Quantity weight = window->Execute(qty);
    // Execute gives a bare quantity, so a negative one stands for cancel. A weight of 0 passes on
    // as an answer.
    if (weight.isNegative())
        return std::nullopt;
    return weight;
}

std::optional<ItemText> WidgetSalesDialogs::EditItemText(const ItemText& current, int maxLength,
                                                         bool CanChangeItemName,
                                                         const QString& CertificationMessage)
{
    ScopedWindow<TfrmNyVaretekst> window(parent());
    window->CanChangeItemName = CanChangeItemName;
    window->CertificationMessage = CertificationMessage;
    QStringList extraLines = splitExtraLines(current.extraLines);
    // extraLines goes in with the present lines and is read again below for the answer.
    const QString text = window->Execute(current.text, extraLines, maxLength);
    // An empty text could also be an answer, so the dialog's result tells a cancel, not the text.
    if (window->result() != QDialog::Accepted)
        return std::nullopt;
    // The lines are joined without a closing line break and with one kind of break: "a\nb\n" left
    // as it was comes back as "a\r\nb".
    return ItemText{text, extraLines.join(QStringLiteral("\r\n"))};
}

// The common part of AskNewPrice and AskPrice, which differ only in the Execute overload they pass
// in. The reasons are made before the window because it keeps a pointer to them, and a reason is
// required only if the ini file says so.
std::optional<NewPriceAnswer> WidgetSalesDialogs::askPrice(const std::function<bool(TfrmNyPris&)>& execute)
{
    ShopReasons reasons = orderedShopReasons(connection_);
    ScopedWindow<TfrmNyPris> window(
        ini_.ReadBool(QStringLiteral("General"), QStringLiteral("RequireReasonOnNewPrice"), false), &reasons,
        parent(), locale_);
    window->setPrompter(&prompter_);
    if (!execute(*window))
        return std::nullopt;
    return NewPriceAnswer{window->NewPrice(), window->PriceRemoved, window->SelectedGr_Id};
}

std::optional<NewPriceAnswer> WidgetSalesDialogs::AskNewPrice(Percent vatRate, Money oldPrice)
{
    return askPrice([&](TfrmNyPris& window) { return window.Execute(vatRate, oldPrice); });
}

std::optional<NewPriceAnswer> WidgetSalesDialogs::AskPrice(const QString& message)
{
    return askPrice([&](TfrmNyPris& window) { return window.Execute(message); });
}

std::optional<int> WidgetSalesDialogs::ChooseProduct(const QList<ProductRecord>& rows)
{
    ScopedWindow<TfrmFlereVareSammeNr> window(parent());
    if (!window->Execute(rows))
        return std::nullopt;
    return window->ChosenRow();
}

bool WidgetSalesDialogs::ShowProductInfo(const QString& Va_Id, bool printBoxVisible)
{
    ScopedWindow<TfrmInfoVedSalg> window(connection_, parent());
    window->SetPrintBoxVisible(printBoxVisible);
    return window->Execute(Va_Id);
}

void WidgetSalesDialogs::AddNotFound(const QString& Va_Id, const QString& An_Navn, const QString& KasseNr)
{
    // Null before the first number, and again if the sales window was destroyed with the list; a
    // new, empty list is made then.
    if (!notFound_) {
        notFound_ = new TfrmVareIkkeFunnetListe(clock_, printNotFound_, parent());
        notFound_->setPrompter(&prompter_);
    }
    // These two belong to the list and not to the single number, so the values of the latest call
    // stand for the whole list.
    notFound_->fAn_Navn = An_Navn;
    notFound_->fKasseNr = KasseNr.trimmed();
    notFound_->AddItem(Va_Id);
}

int WidgetSalesDialogs::NotFoundCount() const
{
    return notFound_ ? notFound_->NotFoundCount() : 0;
}

void WidgetSalesDialogs::ShowNotFoundList()
{
    if (!notFound_)
        return;
    // The vertical position goes first: a sales window at x 120, y 40 gives Show(40, 120). Without
    // a parent both are 0.
    const QPoint topLeft = parent() ? parent()->geometry().topLeft() : QPoint();
    notFound_->Show(topLeft.y(), topLeft.x());
}

void WidgetSalesDialogs::ClearNotFoundList()
{
    // The list is emptied but not deleted, so the next number not found goes into the same window.
    if (notFound_)
        notFound_->ClearAndHide();
}

std::optional<AdditionalOrderInfo>
WidgetSalesDialogs::AskAdditionalOrderInfo(const AdditionalOrderInfo& current)
{
    ScopedWindow<TfrmOrdreTilleggsinfo> window(parent());
    window->setPrompter(&prompter_);
    if (!window->Execute(current))
        return std::nullopt;
    return window->Info();
}

bool WidgetSalesDialogs::AvbrytBong()
{
    ScopedWindow<TfrmAvbrytBongDlg> window(parent());
    return window->Execute();
}

std::optional<int> WidgetSalesDialogs::AskReturnItemStatus()
{
    ScopedWindow<TfrmReturvareStatus> window(parent());
    const int status = window->Execute();
    // Only -1 means cancelled; 0 is a status like the others.
    if (status == -1)
        return std::nullopt;
    return status;
}

std::optional<DiscountAnswer> WidgetSalesDialogs::AskLineDiscount(Money amount, Percent defaultDiscount,
                                                                  Money amountExclVat, Percent An_Maks_Rabatt)
{
    ShopReasons reasons = orderedShopReasons(connection_);
    ScopedWindow<TfrmRabatt> window(DiscountDialogSettings::read(ini_), &reasons, parent());
    window->setPrompter(&prompter_);
    // Its parent is the discount window and not the sales window, so the group chooser opens over
    // the dialog that asked for it. That is why it is made after the window.
    CustomerGroupDialog groups(connection_, window.get());
    window->CurrentFrmOrdre = head_;
    window->customerGroups = &groups;
    if (!window->Execute(amount, defaultDiscount, amountExclVat, An_Maks_Rabatt))
        return std::nullopt;
    return DiscountAnswer{window->SelectedDiscount(), window->fApplyOnAllItems(), window->CustomerGroupMode,
                          window->SelectedGr_Id};
}

std::optional<Money> WidgetSalesDialogs::AskAmountDiscount(Money amount)
{
    ShopReasons reasons = orderedShopReasons(connection_);
    // The same window as for a line discount, but without the receipt head and the customer
    // groups, and the answer is an amount instead of a DiscountAnswer.
    ScopedWindow<TfrmRabatt> window(DiscountDialogSettings::read(ini_), &reasons, parent());
    window->setPrompter(&prompter_);
    if (!window->ExecuteWithAmount(amount))
        return std::nullopt;
    return window->SelectedAmount();
}

std::optional<SubTotalChoice> WidgetSalesDialogs::AskSubTotalDiscount(Money subTotalBefore,
                                                                      Money subTotalAfter, Money total)
{
    ScopedWindow<TfrmSubTotalRabatt> window(parent());
    window->setPrompter(&prompter_);
    if (!window->Execute(subTotalBefore, subTotalAfter, total))
        return std::nullopt;
    return SubTotalChoice{window->SubTotalSelected(), window->SelectedDiscount()};
}

std::optional<qint64> WidgetSalesDialogs::AskReason(TGrunnType kind)
{
    ShopReasons reasons = orderedShopReasons(connection_);
    ScopedWindow<TfrmOppgiGrunn> window(reasons, parent());
    const int chosen = window->Execute(kind);
    // A negative number stands for cancel, while 0 is passed on as an id.
    if (chosen < 0)
        return std::nullopt;
    return chosen;
}

// A cancel comes back as an empty string, so a caller that tests for emptiness cannot tell it from
// an empty text that was accepted.
QString WidgetSalesDialogs::AskText(const QString& caption, const QString& prompt, const QString& proposal,
                                    bool mustHaveValue, bool minusVisible)
{
    ScopedWindow<TfrmVelgTekst> window(parent());
    QString result;
    // Execute takes minusVisible before mustHaveValue, the reverse of this method's own order.
    // Both are bool, so the compiler would not notice a swap.
    window->Execute(caption, prompt, result, minusVisible, mustHaveValue, proposal, false);
    // The window gives its default back on cancel; a cancel here must end what asked.
    return window->result() == QDialog::Accepted ? result : QString();
}

bool WidgetSalesDialogs::ChooseChangeProductSlips(ChangeProductDaysChoice& choice)
{
    ScopedWindow<TfrmChangeProductDays> window(choice, parent());
    return window->Execute();
}

std::optional<QString> WidgetSalesDialogs::SearchProduct(const ProductSearchOpening& request)
{
    // An empty answer would read as a cancelled search, so a missing search window is told by an
    // exception.
    if (!productSearch_)
        throw Exception(UnavailableFunctionText());
    return productSearch_(request, parent());
}

std::optional<NewCostPrice> WidgetSalesDialogs::AskCostPrice(const QString& caption, const QString& prompt,
                                                             const TNullable<Money>& oldPrice)
{
    // The sale's price window used for a cost price: no reason is required, so no reasons are
    // passed, and the title and prompt are replaced before it opens. An old price that is not set
    // goes in as the default amount.
    ScopedWindow<TfrmNyPris> window(false, nullptr, parent(), locale_);
    window->setPrompter(&prompter_);
    window->setWindowTitle(caption);
    window->ShowRemovePrice(true);
    window->lblPris->setText(prompt);
    if (!window->Execute(oldPrice.GetValueOrDefault()))
        return std::nullopt;
    return NewCostPrice{window->PriceRemoved, window->NewPrice()};
}

void WidgetSalesDialogs::ShowPriceInCurrency(CurrencyTab tab, const QString& typedPrice, const QString& Va_Id,
                                             Money receiptTotal, Money unitPrice, Quantity qty)
{
    ScopedWindow<TfrmPrisIValuta> window(connection_, MainWindowLink::floatFormat(), parent());
    window->SetPrompter(&prompter_);
    // A tab other than the two named here opens the window on tsOppgiPris.
    window->DefaultTabSheet = tab == CurrencyTab::tsAktivBong    ? window->tsAktivBong
                              : tab == CurrencyTab::tsActiveLine ? window->tsActiveLine
                                                                 : window->tsOppgiPris;
    // With no typed price the window's field keeps what it already holds.
    if (!typedPrice.isEmpty())
        window->edPris->setText(typedPrice);
    window->Execute(Va_Id, receiptTotal, unitPrice, qty);
}

bool WidgetSalesDialogs::ChooseVatRate(db::MemTable& lines)
{
    // The window gets the Ol_Mvasats field of the receipt's lines instead of a value, so the bool
    // returned here carries no rate. The data set and the field are declared first because the
    // window is given a pointer to them.
    ReceiptLineDataSet dataSet(lines);
    const DataSetField field{&dataSet, QStringLiteral("Ol_Mvasats")};
    ScopedWindow<TfrmVelgMvaSats> window(connection_, parent());
    return window->Execute(&field);
}

std::optional<qint64> WidgetSalesDialogs::ChooseStandardTender(Ordre& sale, bool cardTerminalUsable)
{
    // Made for each question, so that it follows whether the card terminal is usable at that
    // moment.
    StdTenderChoice choice(connection_, cardTerminalUsable);
    ScopedWindow<TfrmStdBetalingForm> window(choice, prompter_, parent());
    if (!window->Execute(sale))
        return std::nullopt;
    return window->SelectedBf_Id();
}

TPrintSelection WidgetSalesDialogs::ChooseOrderTicketLines()
{
    ScopedWindow<TfrmPrintOrder> window(parent());
    // The window's selection goes back unchanged, without an optional around it, so a caller has
    // to read a cancel from the selection itself.
    return window->Execute();
}

QString WidgetSalesDialogs::AskTextOnKeyboard(const QString& caption, const QString& prompt,
                                              const QString& proposal)
{
    ScopedWindow<TfrmVelgTekst> window(parent());
    QString result;
    window->Execute(caption, prompt, result, false, false, proposal, true);
    // A cancel keeps the proposal, unlike in AskText: with the proposal "12" a cancel gives "12"
    // here and an empty string there.
    return window->result() == QDialog::Accepted ? result : proposal;
}
