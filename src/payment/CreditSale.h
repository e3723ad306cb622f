#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "payment/PaymentTender.h"

#include <functional>
#include <optional>
#include <QLocale>
#include <QString>

class Ordre;
class Prompter;
class TfrmBetaling;

struct RequisitionRequest
{
    bool SelectFromBackOffice = false;
    qint64 Ku_Id = 0;
    Money fOrdrebelop;
};

struct RequisitionAnswer
{
    QString Rekvisisjonsnummer, Rekvisisjonsnavn;
    // Rekv_Id of the back-office requisition chosen from the list (not typed by hand).
    std::optional<qint64> Rekv_Id;
};

// TfrmOppgiRekvisisjonsnummer; none when it was not confirmed.
class IRequisitionDialog
{
public:
    virtual ~IRequisitionDialog() = default;
    virtual std::optional<RequisitionAnswer> Execute(const RequisitionRequest& request) = 0;
};

// The invoice-fee product of the settings row as the shop's product table knows it.
class IInvoiceFeeProduct
{
public:
    virtual ~IInvoiceFeeProduct() = default;
    // IN_FAKTURAGEBYR_VA_ID trimmed when that product exists; none otherwise or on any error.
    virtual std::optional<QString> FeeProduct() = 0;
    // The product's VAT rate; none when unknown.
    virtual std::optional<Percent> VatRate(const QString& Va_Id) = 0;
};

// The customers of the back office's settings that take no credit sale.
struct CreditRefusedCustomers
{
    std::optional<qint64> ClickAndCollectCustomerId;
    std::optional<qint64> AnonymousCustomerId;
};

struct CreditSaleSettings
{
    int AskForRequisitionOnCredit = 1; // "General"
    Money IN_FAKTURAGEBYR;
    // Read at each press from the back office's settings as last received, so the refusals hold while it
    // does not answer; none: no such customers.
    std::function<CreditRefusedCustomers()> refusedCustomers;
};

// The credit-sale buttons (tenders 6 and 12): the whole sale on the customer's account, with requisition and
// invoice fee. As the handler of tenders 6 and 12 it accepts only the press made by its own button handler.
class CreditSale final : public PaymentTender
{
public:
    CreditSale(Ordre& sale, Prompter& prompter, IRequisitionDialog& requisition, IInvoiceFeeProduct& fee,
               CreditSaleSettings settings, QLocale locale = QLocale());

    void setScreen(TfrmBetaling* screen) { screen_ = screen; }
    // With a Sagio window: the screen disabled, a second's pause for the reader, then
    // TfrmMain.CheckSagioStatus.
    std::function<void()> CheckSagioStatus;

    // The button of the item; raises the refusal (EAbort for a silent one).
    void Execute(int itemId);
    // Puts the invoice-fee line on the sale, or takes it off.
    void UpdateInvoiceFee(bool Remove);

    TenderResult pay(TenderPayment& payment) override;

private:
    QString formatted(Money amount) const;
    void askRequisition();

    Ordre& sale_;
    Prompter& prompter_;
    IRequisitionDialog& requisition_;
    IInvoiceFeeProduct& fee_;
    CreditSaleSettings settings_;
    QLocale locale_;
    TfrmBetaling* screen_ = nullptr;
    bool pressing_ = false;
};
