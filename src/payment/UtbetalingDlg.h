#pragma once

#include "frame/ui/Generic.h"
#include "payment/PaymentServices.h"
#include "payment/PayoutDetails.h"

#include <QLocale>

namespace db {
class Connection;
}
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TfraTastatur;
class TfraTastaturFull;

// "Utbetaling til konto": the customer's name, account and contact for a payout to the bank account.
class TfrmUtbetalingDlg : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmUtbetalingDlg(db::Connection& connection, Prompter& prompter, QWidget* parent = nullptr);

    // Loads the payout Default_Ub_Bt_Id when it is not -1; a reversal returns true unseen.
    bool Execute(const QString& formattedAmount, bool Reversing, const QString& Telefon);
    void SetWarning(const QString& text);
    qint64 Default_Ub_Bt_Id = -1;

    // What the fields hold.
    PayoutDetails details() const;
    QString Konto() const { return details().Konto(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fill(const PayoutDetails& values);
    void OKBtnClick();
    void btnHelpClick();
    void focusName();
    QLineEdit* fieldOf(PayoutDetails::Field field) const;

    db::Connection& connection_;
    Prompter& prompter_;
    QTabWidget* pcMain;
    QLineEdit* edNavn;
    QLineEdit* edKonto1;
    QLineEdit* edKonto2;
    QLineEdit* edKonto3;
    QLineEdit* edTelefon;
    QLineEdit* edEpost;
    QLineEdit* edAdresse1;
    QLineEdit* edAdresse2;
    QLabel* lblWarning;
    TfraTastatur* fraTastatur1;
    TfraTastaturFull* fraTastaturFull1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;
};

// The payment screen's payout dialog: a window of its own for each press of the payout tender.
class PayoutDialogWindow final : public IPayoutDialog
{
public:
    PayoutDialogWindow(db::Connection& connection, Prompter& prompter, QLocale locale, QWidget* parent)
        : connection_(connection)
        , prompter_(prompter)
        , locale_(std::move(locale))
        , parent_(parent)
    {}
    std::optional<TReimbursementInfo> Execute(const PayoutRequest& request) override;

private:
    db::Connection& connection_;
    Prompter& prompter_;
    QLocale locale_;
    QWidget* parent_;
};
