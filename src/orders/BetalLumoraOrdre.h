#pragma once

#include "frame/actions/SalesScreenHost.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/db/Connection.h"
#include "frame/Money.h"
#include "frame/ui/Generic.h"

#include <memory>
#include <QLocale>

class BackOfficeOrderDatabase;
class Prompter;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class GridNavigationButtons;
class TfraTastaturFull;

// What the payment of back-office orders reaches of the till.
struct BetalLumoraOrdreParts
{
    BackOfficeDatabase::ConnectionFactory connect;
    Prompter& prompter;
    // IN_BETALING_VA_ID.
    QString paymentProduct;
    // An amount on account above this is confirmed first.
    Money PriceWarningLevel;
    QLocale locale;
};

// "Betale ordre eller til konto": a back-office customer's payment on account or against an invoice, made
// as one line of the payment product on the open sale; an order can be turned into an invoice first.
class TfrmBetalLumoraOrdre final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmBetalLumoraOrdre(BetalLumoraOrdreParts parts, QWidget* parent = nullptr);
    ~TfrmBetalLumoraOrdre() override;

    // Adds a line to the open sale.
    using AddLine = std::function<void(const ReceiptHeadValues& line)>;

    // Raises without Lumora.UDL or payment product; true once a payment line was added to the sale.
    bool Execute(AddLine addLine);

    QLineEdit* edSok;
    QPushButton* btnSok;
    QTableWidget* grdKunder;
    QStackedWidget* pages;
    QTableWidget* grdOrdre;
    QTableWidget* grdLinjer;
    QPushButton* btnVisOrdrelinjer;
    QPushButton* btnBetalTilKonto;
    QPushButton* btnBetalMotFaktura;
    QPushButton* btnLagFaktura;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // Under the customers, and under the orders or their lines.
    GridNavigationButtons* customerNavigation;
    GridNavigationButtons* orderNavigation;
    TfraTastaturFull* fraTastaturFull;

protected:
    // The full keyboard shows while the search field has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showKeyboard(bool shown);
    void search();
    void customerChanged();
    void showLines(bool shown);
    void payOnAccount();
    void payInvoice();
    void makeInvoice();
    void updateButtons();
    // The focused order's row, or -1.
    int orderRow() const;
    int customerRow() const;
    // Runs a press; its refusal is shown and the window stays open.
    void guarded(const std::function<void()>& press);

    BetalLumoraOrdreParts parts_;
    std::unique_ptr<BackOfficeOrderDatabase> database_;
    AddLine addLine_;
    db::Rows customers_;
    db::Rows orders_;
};
