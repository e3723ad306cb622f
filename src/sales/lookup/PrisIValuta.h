#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"
#include "frame/ui/ModalForms.h"
#include "sales/PriceInCurrency.h"

class AdvertScreen;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TfraTastatur;
namespace db {
class Connection;
}

// "Pris i ulike valutaer".
class TfrmPrisIValuta : public TModalForm
{
    Q_OBJECT

public:
    TfrmPrisIValuta(db::Connection& shop, QString floatFormat, QWidget* parent = nullptr);

    // The advert screen, when the till has one, and "AdvertDisplay"/"SecondaryCurrencyCode".
    void SetAdvert(AdvertScreen* advert, QString secondaryCurrencyCode);
    void SetPrompter(Prompter* prompter) { prompter_ = prompter; }
    // The page to open on; none keeps the first.
    QWidget* DefaultTabSheet = nullptr;
    // Shows the window modally on those figures.
    int Execute(const QString& Va_Id, Money TotalPrice, Money UnitPrice, Quantity Qty);
    // Loads the page shown now (the window does it on each change of page).
    void LoadActivePage();

    QTabWidget* pcValuta;
    QWidget* tsAktivBong;
    QWidget* tsOppgiPris;
    QWidget* tsActiveLine;
    QTableWidget* grdAktivBong;
    QTableWidget* grdValuta;
    QTableWidget* grdLinje;
    QLabel* lblVare;
    QLineEdit* edPris;
    QLineEdit* edOmregnet;
    QPushButton* btnVisPris;
    QPushButton* btnLukk;
    TfraTastatur* fraTastatur;

private:
    void convert();
    void showPriceOnAdvert();
    void showOnAdvert(const QString& left1, const QString& right1, const QString& left2,
                      const QString& right2);
    void advertRow(const QList<CurrencyAmounts>& amounts, int row);

    db::Connection& shop_;
    QString floatFormat_;
    int decimals_;
    Prompter* prompter_ = nullptr;
    AdvertScreen* advert_ = nullptr;
    QString secondaryCurrencyCode_;
    QString localCurrency_;
    QList<CurrencyRate> currencies_;
    QList<CurrencyAmounts> total_;
    QList<CurrencyAmounts> line_;
    QString CurrentVa_Id;
    Quantity CurrentQty;
    Money CurrentUnitPrice;
    Money CurrentTotalPrice;
};
