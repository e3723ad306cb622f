#pragma once

#include "frame/mainwindow/ThreadList.h"
#include "frame/ui/ModalForms.h"
#include "sales/ProductSearch.h"
#include "sales/VareInfo.h"

#include <functional>
#include <memory>
#include <QTimer>

class OposDirectory;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class IWorkerThread;
class ShelfLabelPrinter;
class TfraTastaturFull;
class TThreadList;
struct DeviceServices;

// What the product search reaches outside the shop database.
struct ProductSearchServices
{
    db::Connection& shop;
    ProductSearchSettings settings;
    Prompter* prompter = nullptr;
    IPriceLookupJournal* journal = nullptr;
    // The label printer's OPOS directory and devices; absent: no label printer.
    OposDirectory* opos = nullptr;
    const DeviceServices* devices = nullptr;
    // Where VareInfo.UDL is looked for, and the shop's department IN_AVDNR.
    QString programFolder{};
    QString avdNr{};
    QString floatFormat = QStringLiteral("0.00");
    // The main window reports a tender in a foreign currency.
    bool foreignCurrencyTenderActive = false;
    std::function<void(const QString&)> textLog{};
    // Opens a product-information page; raises on failure.
    std::function<void(const QString& url)> openPage{};
    // "Product/GetProductItems" (the back-office variant).
    std::function<IapiProductItemResponseDto(const IapiProductItemRequestDto&)> productItems{};
    bool LumoraInternetOrderStockControl = false;
    // The main window's thread list, which "Mer info"'s thread joins, and the end-of-thread handler it
    // reports to once its window has closed; none: the thread joins a list of the window's own.
    TThreadList* threadList = nullptr;
    std::function<void(IWorkerThread&)> threadDone{};
    // The main window's edit mask for product numbers, on the column "Varenummer"; empty: none.
    QString Va_Id_Mask{};
};

// "Søk etter vare": the product search over the shop database.
class TfrmVareSok : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmVareSok(ProductSearchServices services, QWidget* parent = nullptr);
    ~TfrmVareSok() override;

    qint64 CurrentKu_Id = 1;
    bool ExtendedSearch() const { return fExtendedSearch; }
    void SetExtendedSearch(bool extended) { fExtendedSearch = extended; }
    const QString& SortFieldName() const { return FSortFieldName; }
    void SetSortFieldName(const QString& name);
    // Enter presses OK only when OK carries this caption.
    QString fPurchaseCaption;
    bool VareInfoExists() const { return FVareInfoExists; }

    // The chosen product's number, trimmed; empty without a current row.
    virtual QString SelectedVa_Id() const;
    // "WebBrowser"/"ProductInfoURL" filled with the product number and the department.
    static QString ProductInfoUrl(const QString& format, const QString& Va_Id, const QString& AvdNr);
    // Ends the searching state of "Mer info".
    void EnableForNewInfo();
    // Runs the pending search now (the timer's third tick).
    void SearchNow();
    bool SearchPending() const { return delay_.Pending(); }

    QLineEdit* edSok;
    QCheckBox* cbKunSortiment;
    QCheckBox* cbMaaBegynneMed;
    QTableView* grdVare;
    QLabel* lblAntall;
    QLabel* lblSoker;
    QLabel* lblDbProsent;
    QLabel* lblLeverandor;
    QLabel* lblAlias;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnOpp;
    QPushButton* btnNed;
    QPushButton* btnSideOpp;
    QPushButton* btnSideNed;
    QPushButton* btnPrislapp;
    QPushButton* btnValuta;
    QPushButton* btnMerInfo;
    TfraTastaturFull* fraTastaturFull;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rows the grid shows after a search.
    virtual void fillGrid(const db::Rows& rows);
    virtual bool okAllowedForRow() const { return true; }
    virtual bool enterPressesOk() const;
    int currentRow() const;
    db::Rows& searchRows() { return rows_; }
    const db::Rows& searchRows() const { return rows_; }
    virtual int searchRowOf(int gridRow) const { return gridRow; }
    void updateButtons();

    ProductSearchServices s_;
    QStandardItemModel* model_;
    QWidget* extendedPanel_;

private:
    void restartDelay();
    void tick();
    void printLabel();
    void showCurrency();
    void moreInfo();
    void vareInfoDone(TVareInfo& info, const VareInfoResult& result);
    void moveRows(int delta, bool page);

    bool fExtendedSearch = true;
    QString FSortFieldName = QStringLiteral("VA_ID");
    bool FVareInfoExists = false;
    SearchDelay delay_;
    QTimer timer_;
    db::Rows rows_;
    std::unique_ptr<ShelfLabelPrinter> fLabelPrinter;
    TVareInfo* AVareInfo = nullptr;
    // Where "Mer info"'s thread is counted when the window has no main window's list.
    TThreadList ownThreads_;
};

// The search with the back office's available stock in the column "Disponibelt".
class TfrmVareSokAPI : public TfrmVareSok
{
    Q_OBJECT

public:
    explicit TfrmVareSokAPI(ProductSearchServices services, QWidget* parent = nullptr);

    bool ReplenishmentOrdering() const { return fReplenishmentOrdering; }
    void SetReplenishmentOrdering(bool on);
    bool DisplayWithStockOnly() const { return fDisplayWithStockOnly; }
    const QList<ProductStockRow>& memVare() const { return memVare_; }
    QString SelectedVa_Id() const override;

    QLabel* lblKunBeholdning;

protected:
    void fillGrid(const db::Rows& rows) override;
    bool okAllowedForRow() const override;
    bool enterPressesOk() const override { return true; }
    int searchRowOf(int gridRow) const override;

private:
    bool fReplenishmentOrdering = false;
    bool fDisplayWithStockOnly = false;
    QList<ProductStockRow> memVare_;
    QList<int> shown_; // memVare_ row of each grid row
};
