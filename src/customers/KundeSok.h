#pragma once

#include "customers/CustomerSearchText.h"
#include "frame/ui/Generic.h"

#include <functional>
#include <QList>
#include <QStringList>
#include <QVariantMap>

class GridNavigation;
class ICustomerLoyalty;
class ICustomerSearchApi;
class IniAccess;
class IWorkerThread;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TfraTastatur;
class TfraTastaturFull;
class TKundeSokThread;
class TThreadList;
struct NyKundeServices;
struct TQueryResult;
namespace db {
class Connection;
}

// What the customer search reaches beyond its window.
struct KundeSokServices
{
    db::Connection& shop;
    const IniAccess& ini;
    Prompter& prompter;
    // The back-office API; none when none is configured.
    ICustomerSearchApi* api = nullptr;
    // The full path of Lumora.UDL; empty: the database search runs on the shop database.
    QString backOfficeFile;
    // The main window's thread list and its end-of-thread handler, which every search thread reaches.
    TThreadList* threadList = nullptr;
    std::function<void(IWorkerThread& thread)> syncThreadDone;
    ICustomerLoyalty& loyalty;
    // "Registrere ny kunde...", for the logged-in employee; none hides it.
    NyKundeServices* newCustomer = nullptr;
    QString employeeId = {};
};

// "Søk etter kunde": finds a customer through the back-office API or a search thread on the back-office
// (or shop) database, and chooses it, the cash customer 1, or a name typed for the cash customer.
class TfrmKundeSok : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmKundeSok(KundeSokServices services, QWidget* parent = nullptr);
    ~TfrmKundeSok() override;

    // Opens on the card's customer: puts the id in the search field and searches by member number.
    void FindByDiscountCardId(const QString& id);

    int SelectedCustomerID = 0;
    QString ManuallyCustomerName;
    bool CanSelectOKStatusOnly = true;
    bool CanSelectLockedCustomers = false;

    // The focused row of the result table, by column; empty when there is none.
    QVariantMap FocusedRow() const;

    QLineEdit* meSearchString;
    QCheckBox* cbBegynneMed;
    QRadioButton* rbFindByName;
    QRadioButton* rbFindByCustomerNo;
    QRadioButton* rbFindByMobileNo;
    QRadioButton* rbFindByEmail;
    QRadioButton* rbFindByDiscountCardId;
    QTableWidget* viewKunde;
    QLabel* lblSearching;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnCashCustomer;
    QPushButton* btnCustomerNameOnly;
    QPushButton* btnHelp;
    QPushButton* btnNewCustomer;
    QPushButton* btnGetAndSetBalance;
    QPushButton* btnLojaleKunder;
    QPushButton* btnOculos;
    TfraTastaturFull* fraTastaturFull1;
    TfraTastatur* fraTastatur1;

private:
    bool apiMode() const;
    CustomerSearchText::Mode selectedMode() const;
    void meSearchStringChange();
    void rbFindByNameClick();
    void OKBtnClick();
    void search();
    void searchApi();
    void searchDatabase();
    void databaseSearchDone(TKundeSokThread& thread);
    // Puts the rows in the grid, or blinks it when there are none.
    void showRows(const QStringList& columns, const QList<QVariantMap>& rows);
    void chooseFocusedRow();
    // The available credit of the focused row, in API mode only.
    void fetchCredit();
    void chooseNameOnly();
    void registerNewCustomer();
    // "Fordel...": the coupon service's member page, for viewing.
    void btnOculosClick();
    void showCouponClubButton();
    bool hasColumn(const QString& name) const;
    QVariant focusedValue(const QString& column) const;

    KundeSokServices s_;
    const int fCustomerAliasTypeIdOnReceipt;
    GridNavigation* navigation_;
    // The newest database search; older ones show nothing when they end.
    TKundeSokThread* AKundeSokThread = nullptr;
    // memKunde: the columns and rows of the last search.
    QStringList columns_;
    QList<QVariantMap> rows_;
};
