#pragma once

#include "sales/dialogs/VareIkkeFunnetListe.h"
#include "sales/window/SalesDialogs.h"

#include <functional>
#include <QLocale>
#include <QPointer>

class Clock;
class IniAccess;
class THardware;
class Prompter;
class QWidget;
class TfrmNyPris;
namespace db {
class Connection;
class MemTable;
} // namespace db

// The sales screen's small windows, each opened over the sales window and answering through the
// screen's prompter.
class WidgetSalesDialogs final : public SalesDialogs
{
public:
    // printNotFound: where the not-found list's "Utskrift" goes.
    WidgetSalesDialogs(db::Connection& connection, const IniAccess& ini, Prompter& prompter,
                       const Clock& clock, TfrmVareIkkeFunnetListe::PrintSink printNotFound,
                       QLocale locale = QLocale());
    ~WidgetSalesDialogs() override;
    WidgetSalesDialogs(const WidgetSalesDialogs&) = delete;
    WidgetSalesDialogs& operator=(const WidgetSalesDialogs&) = delete;

    // The sales window, which exists only after its rules (and so these dialogs) were made.
    void setParentWindow(QWidget* window);
    // The till's devices as they stand when a dialog opens: the serial scanner the quantity dialog holds
    // back and the scale the weight dialog asks. None: neither.
    void setDevices(std::function<THardware*()> devices) { devices_ = std::move(devices); }
    // The receipt head "Kundegrp" writes the chosen customer group into; none hides the button.
    void setReceiptHead(db::MemTable* head) { head_ = head; }

    std::optional<Quantity> AskQuantity(Quantity oldQty, bool SignChangeAllowed, bool ZeroAllowed) override;
    std::optional<Quantity> AskWeight(Quantity qty) override;
    std::optional<ItemText> EditItemText(const ItemText& current, int maxLength, bool CanChangeItemName,
                                         const QString& CertificationMessage) override;
    std::optional<NewPriceAnswer> AskNewPrice(Percent vatRate, Money oldPrice) override;
    std::optional<NewPriceAnswer> AskPrice(const QString& message) override;
    std::optional<int> ChooseProduct(const QList<ProductRecord>& rows) override;
    bool ShowProductInfo(const QString& Va_Id, bool printBoxVisible) override;
    void AddNotFound(const QString& Va_Id, const QString& An_Navn, const QString& KasseNr) override;
    int NotFoundCount() const override;
    void ShowNotFoundList() override;
    void ClearNotFoundList() override;
    std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo(const AdditionalOrderInfo& current) override;
    bool AvbrytBong() override;
    std::optional<int> AskReturnItemStatus() override;
    std::optional<DiscountAnswer> AskLineDiscount(Money amount, Percent defaultDiscount, Money amountExclVat,
                                                  Percent An_Maks_Rabatt) override;
    std::optional<Money> AskAmountDiscount(Money amount) override;
    std::optional<SubTotalChoice> AskSubTotalDiscount(Money subTotalBefore, Money subTotalAfter,
                                                      Money total) override;
    std::optional<qint64> AskReason(TGrunnType kind) override;
    // The product search windows; none: "Vareoppslag" tells the function is not available.
    using ProductSearch = std::function<std::optional<QString>(const ProductSearchOpening&, QWidget* parent)>;
    void setProductSearch(ProductSearch search) { productSearch_ = std::move(search); }
    std::optional<QString> SearchProduct(const ProductSearchOpening& request) override;
    bool ChooseChangeProductSlips(ChangeProductDaysChoice& choice) override;
    QString AskText(const QString& caption, const QString& prompt, const QString& proposal,
                    bool mustHaveValue, bool minusVisible) override;
    std::optional<NewCostPrice> AskCostPrice(const QString& caption, const QString& prompt,
                                             const TNullable<Money>& oldPrice) override;
    void ShowPriceInCurrency(CurrencyTab tab, const QString& typedPrice, const QString& Va_Id,
                             Money receiptTotal, Money unitPrice, Quantity qty) override;
    bool ChooseVatRate(db::MemTable& lines) override;
    std::optional<qint64> ChooseStandardTender(Ordre& sale, bool cardTerminalUsable) override;
    TPrintSelection ChooseOrderTicketLines() override;
    QString AskTextOnKeyboard(const QString& caption, const QString& prompt,
                              const QString& proposal) override;

private:
    QWidget* parent() const { return parent_.data(); }
    std::optional<NewPriceAnswer> askPrice(const std::function<bool(TfrmNyPris&)>& execute);

    db::Connection& connection_;
    const IniAccess& ini_;
    Prompter& prompter_;
    const Clock& clock_;
    TfrmVareIkkeFunnetListe::PrintSink printNotFound_;
    QLocale locale_;
    QPointer<QWidget> parent_;
    std::function<THardware*()> devices_;
    ProductSearch productSearch_;
    db::MemTable* head_ = nullptr;
    // Made on the first number not found; the sales window deletes it with its other children.
    QPointer<TfrmVareIkkeFunnetListe> notFound_;
};
