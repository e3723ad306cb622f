#pragma once

#include "frame/ui/Generic.h"
#include "returns/taxfree/TaxFreeServices.h"
#include "returns/taxfree/TaxFreeSettings.h"

#include <optional>

class QLineEdit;
class QStackedWidget;
class TfraTastatur;

// The operator's tax-free form ("TaxFree"): for the sale just made or for an amount typed by hand; after
// "TaxFree" it is worked out from the refund table, stored and printed.
class TfrmTaxFreeDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmTaxFreeDlg(TaxFreeServices services);

    // The form of the sale; a sale below "MinPurchaseAmount" opens nothing. Refusals raise.
    void Execute(const TaxFreeSale& sale);
    // A manual form.
    void Execute();
    // The form stored last, -1 when none.
    qint64 StoredForm() const { return stored_; }

    Money ManualPurchaseAmount() const;

private:
    void OKBtnClick();
    void DoTaxFree();
    QString TargetPath() const;

    TaxFreeServices services_;
    TaxFreeSettings settings_;
    std::optional<TaxFreeSale> sale_;
    qint64 stored_ = -1;
    QStackedWidget* pcMain;
    QLineEdit* edTotalFromReceipt;
    QLineEdit* edManualAmount;
    TfraTastatur* fraTastatur;
};
