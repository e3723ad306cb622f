#pragma once

#include "frame/ui/Generic.h"
#include "orders/CustomerOrderHandOut.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfraTastatur;

// "Utlevering av kundeordre": the clerk scans or keys what the customer takes now, or sets a quantity per
// line, and sees what was delivered before, what is handed out now and whether the payments cover it.
class TfrmKundeOrdreUtleveringDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmKundeOrdreUtleveringDlg(CustomerOrderHandOutParts parts, QWidget* parent = nullptr);

    // Loads the order (a failure raises and nothing is shown) and shows the dialog; true once handed out.
    bool Execute(int Or_Id, const QString& An_Id, const QString& An_Navn);

    const CustomerOrderHandOut& handOut() const { return handOut_; }

    QTableWidget* grdLinjer;
    QLineEdit* edVa_Id;
    TfraTastatur* fraTastatur;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnEndreAntall;
    QPushButton* btnOpp;
    QPushButton* btnNed;
    QLabel* lblKunde;
    QLabel* lblUtlevertTidligere;
    QLabel* lblUtleveresNaa;
    QLabel* lblTotaltUtlevert;
    QLabel* lblBetalt;
    QLabel* lblSaldo;
    QLabel* lblSaldoTekst;

private:
    void arrange();
    void showOrder();
    void scanEntered();
    void changeQuantity();
    void confirm();
    void moveFocus(int rows);
    void readyForScan();
    void guarded(const std::function<void()>& press);

    CustomerOrderHandOutParts parts_;
    CustomerOrderHandOut handOut_;
    QString fAN_Id;
    QString fAn_Navn;
};
