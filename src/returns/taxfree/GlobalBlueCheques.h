#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "returns/taxfree/I1Com.h"
#include "returns/taxfree/TaxFreeServices.h"

#include <optional>
#include <QList>
#include <QString>

class TGlobalBlueDocument;
struct TaxFreeSale;

// Section "TaxFree" as the Global Blue cheques read it.
struct GlobalBlueSettings
{
    Money MinPurchaseAmount = Money::fromUnits(315);
    Money MinPurchaseAmount2 = Money::fromUnits(290);
    Percent MinPurchaseTaxRate = Percent::fromWhole(25);
    Percent MinPurchaseTaxRate2 = Percent::fromWhole(15);
    Percent StdVatRate = Percent::fromWhole(25);
    QString ConfigFolderWithoutDialog; // empty unless the folder exists
    QString I1Host;

    static GlobalBlueSettings read(const IniAccess& ini);
};

// One cheque of a receipt as the void and reissue pages list it.
struct GlobalBlueChequeRow
{
    QString docId;
    std::optional<Money> SumInklMva;
};

// The Global Blue cheques: issue for a sale or an amount typed by hand, void, reissue and reprint through
// the I1 component, the component's print file on the receipt printer, and the shop's record of them.
class GlobalBlueCheques
{
public:
    GlobalBlueCheques(TaxFreeServices& services, GlobalBlueSettings settings);

    const GlobalBlueSettings& settings() const { return settings_; }
    // The VAT rates whose minimum the sale passes (strictly above it).
    QList<Percent> CheckMinPurchaseAmount(const TaxFreeSale& sale) const;

    // A cheque counts only with code "0" and a document id; anything else raises with the reply's text.
    void IssueForSale(const TaxFreeSale& sale, const QList<Percent>& rates, const QString& configFolder);
    void IssueManual(Money amount, const QString& configFolder);
    void Void(const QString& docId, const QString& amountText);
    void Reissue(const QString& receiptNumber, const GlobalBlueChequeRow& row);
    void Reprint();

    // The receipt's cheques not voided, newest first; a receipt without any gives one row without a
    // document id (none for a receipt that does not exist).
    QList<GlobalBlueChequeRow> ChequesOfReceipt(const QString& receiptNumber) const;

    // The component's print file translated, kept as GlobalBluePrint.txt and printed.
    void PrintTaxFreeDocument();

private:
    QString saveRequest(const TGlobalBlueDocument& document, const QString& name) const;
    QString requestName(const TaxFreeSale* sale) const;
    void issue(TGlobalBlueDocument& document, const TaxFreeSale* sale);
    qint64 receiptId(const QString& receiptNumber) const;

    TaxFreeServices& s_;
    GlobalBlueSettings settings_;
    TI1COM GlobalBlue;
};
