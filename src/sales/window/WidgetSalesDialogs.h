#pragma once

#include "sales/dialogs/VareIkkeFunnetListe.h"
#include "sales/window/SalesDialogs.h"

#include <functional>
#include <QLocale>
#include <QPointer>

class Clock;
class IniAccess;
class Prompter;
class QWidget;
class TfrmNyPris;
namespace db {
class Connection;
}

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
    std::optional<DiscountAnswer> AskLineDiscount(Money amount, Percent defaultDiscount, Money amountExclVat,
                                                  Percent An_Maks_Rabatt) override;
    std::optional<Money> AskAmountDiscount(Money amount) override;
    std::optional<SubTotalChoice> AskSubTotalDiscount(Money subTotalBefore, Money subTotalAfter,
                                                      Money total) override;
    std::optional<qint64> AskReason(TGrunnType kind) override;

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
    // Made on the first number not found; the sales window deletes it with its other children.
    QPointer<TfrmVareIkkeFunnetListe> notFound_;
};
