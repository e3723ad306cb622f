#pragma once

#include "backoffice/model/CustomerQueryMessages.h"
#include "backoffice/model/GoodsReceiptMessages.h"
#include "backoffice/model/ProductOrderQueryMessages.h"
#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/db/MemTable.h"
#include "frame/ui/Generic.h"

#include <functional>
#include <optional>

class IniAccess;
class QPushButton;
class QTreeWidget;

// What the overview asks the back office through its API, each behind the wait dialog; each raises when
// its request fails.
struct VarebestillingOversiktServices
{
    const IniAccess& ini;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    std::function<IapiGoodsReceiptCandidatesResponse(const IapiQueryGoodsReceiptCandidatesRequest&)>
        candidates;
    std::function<IapiProductOrderQueryResponse(const IapiProductOrderQueryRequest&)> productOrders;
    std::function<IapiCustomerQueryResponse(const IapiCustomerQueryRequest&)> customers;
    // The till's own customer in the back office; none before the back office has named it.
    std::function<TNullable<int>()> posInternalCustomerId;
};

// "Varebestillingsoversikt": what is on its way to the shop, the suppliers' purchase orders ("B") and the
// product orders addressed to the shop ("O"), each with its lines. Read-only and modal; frees itself.
class TfrmVarebestillingOversikt : public TfrmGeneric, public IEmployeeWindow
{
    Q_OBJECT

public:
    explicit TfrmVarebestillingOversikt(VarebestillingOversiktServices services, QWidget* parent = nullptr);

    void Execute(const QString& An_Id) override;
    QObject& Lifetime() override { return *this; }
    void LoadOverview();

    db::MemTable memVarebestilling;
    db::MemTable memVarebestillingLinje;
    QTreeWidget* dbgVarebestilling;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnPageUp;
    QPushButton* btnPageDown;
    QPushButton* btnClose;

private:
    void loadPurchaseOrders(int customer);
    void loadProductOrders(int customer);
    void addOrder(const QString& source, int id, const QString& leverandor, const QVariant& forventet);
    void addLine(const QString& source, int id, const QString& varenr, const QString& varenavn,
                 double bestilt, double bekreftet);
    void showRows();
    void setNavigation();
    void move(int rows);

    VarebestillingOversiktServices s_;
    QString An_Id_;
    QString An_Navn_;
};
