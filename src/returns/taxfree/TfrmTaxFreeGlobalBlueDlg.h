#pragma once

#include "frame/ui/Generic.h"
#include "returns/taxfree/GlobalBlueCheques.h"
#include "returns/taxfree/TaxFreeSale.h"

#include <optional>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TfraTastatur;

// The Global Blue tax-free dialog ("TaxFree"): a cheque for the sale or for an amount typed by hand, and
// void, reissue and reprint of cheques.
class TfrmTaxFreeGlobalBlueDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmTaxFreeGlobalBlueDlg(TaxFreeServices services);

    // Nothing is shown when the sale passes neither minimum.
    void Execute(const TaxFreeSale& sale);
    void Execute();

    GlobalBlueCheques& cheques() { return cheques_; }
    Money ManualPurchaseAmount() const;

private:
    void pcMainChange();
    void OKBtnClick();
    void meVoidBongnrChange();
    void meReIssueBongnrChange();
    void showChosenReissueRow();
    QString configFolder() const;
    // A button's function; its refusal is shown and the dialog stays open.
    void run(const std::function<void()>& action);

    TaxFreeServices services_;
    GlobalBlueCheques cheques_;
    std::optional<TaxFreeSale> sale_;
    QList<Percent> passedRates_;
    QList<GlobalBlueChequeRow> voidRows_, reissueRows_;
    QTabWidget* pcMain;
    QFormLayout* orderLayout_ = nullptr;
    QFormLayout* manualLayout_ = nullptr;
    QLineEdit* edTotalFromReceipt;
    QCheckBox* cbNoDialog;
    QLineEdit* edManualAmount;
    TfraTastatur* fraTastatur;
    QLineEdit* meVoidBongnr;
    QListWidget* lbVoidCheques;
    QLineEdit* edVoidAmount;
    QLineEdit* edVoidDocId;
    QLineEdit* meReIssueBongnr;
    QListWidget* lbReissueCheques;
    QLineEdit* edReissueAmount;
    QLineEdit* edReissueDocId;
    QPushButton* btnVoid;
    QPushButton* btnReissue;
    QPushButton* btnReprint;
    QPushButton* OKBtn;
};
