#pragma once

#include "frame/ui/Generic.h"
#include "payment/CreditSale.h"
#include "payment/RequisitionEntry.h"

#include <functional>
#include <memory>

class Clock;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfraTastaturFull;
namespace db {
class Connection;
}

// "Oppgi rekvisisjonsnummer": the customer's reference and the buyer for the invoice of a credit sale; in
// back-office mode also the requisition from the customer's list.
class TfrmOppgiRekvisisjonsnummer final : public TfrmGeneric
{
    Q_OBJECT

public:
    // requisitions: the customer's list, read when the dialog shows in back-office mode.
    TfrmOppgiRekvisisjonsnummer(Prompter& prompter, const Clock& clock, QWidget* parent = nullptr);

    void SetSelectFromBackOffice(bool on, std::function<QList<RequisitionRow>()> requisitions);
    Money Ordrebelop;

    bool Run();
    QString GetRekvisisjonsnummer() const;
    QString GetRekvisisjonsnavn() const;
    // The chosen row's Rekv_Id in back-office mode without "Manuell rekvisisjon".
    std::optional<qint64> ChosenRekv_Id() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<RequisitionRow> current() const;
    void applyMode();
    void showCurrent();
    void OKBtnClick();
    void move(int rows);

    Prompter& prompter_;
    const Clock& clock_;
    bool fSelectFromBackOffice = false;
    std::function<QList<RequisitionRow>()> source_;
    QList<RequisitionRow> rows_;
    QWidget* pnlSelectFromBackOffice;
    QTableWidget* grdRekvisisjon;
    QWidget* pnlInfo;
    QLabel* lblInfo;
    QLineEdit* meRekvisisjonsnummer;
    QLineEdit* meKundenavn;
    QCheckBox* cbManual;
    QCheckBox* cbVisTastatur;
    TfraTastaturFull* fraTastaturFull1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// The credit sale's requisition dialog: a window of its own for each question. The list comes from the
// back-office database named by Lumora.UDL.
class RequisitionDialogWindow final : public IRequisitionDialog
{
public:
    using BackOffice = std::function<std::unique_ptr<db::Connection>()>;
    RequisitionDialogWindow(Prompter& prompter, const Clock& clock, BackOffice backOffice, QWidget* parent)
        : prompter_(prompter)
        , clock_(clock)
        , backOffice_(std::move(backOffice))
        , parent_(parent)
    {}
    std::optional<RequisitionAnswer> Execute(const RequisitionRequest& request) override;

private:
    Prompter& prompter_;
    const Clock& clock_;
    BackOffice backOffice_;
    QWidget* parent_;
};
