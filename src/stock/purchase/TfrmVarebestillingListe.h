#pragma once

#include "backoffice/model/ProductOrderQueryMessages.h"
#include "frame/db/MemTable.h"
#include "frame/ui/Generic.h"

#include <functional>
#include <memory>
#include <QList>

class QPushButton;
class QTableView;
namespace db {
class MemTableModel;
}

// "Liste over varebestillinger": the shop's own orders in the back office that are neither offers nor
// effected nor invoiced, and the lines of the focused one. Read-only and modal.
class TfrmVarebestillingListe : public TfrmGeneric
{
    Q_OBJECT

public:
    // Runs the product-order query behind the wait dialog; raises when it fails.
    using Query = std::function<IapiProductOrderQueryResponse(const IapiProductOrderQueryRequest& request)>;

    // posInternalCustomerId: the till's own customer in the back office.
    TfrmVarebestillingListe(Query query, int posInternalCustomerId, QWidget* parent = nullptr);
    ~TfrmVarebestillingListe() override;

    // Loads the orders and shows them until "Tilbake"; the query's error ends it before anything shows.
    bool Execute();
    void LoadOrders();
    // The request the list asks with.
    static IapiProductOrderQueryRequest Request(int posInternalCustomerId);

    db::MemTable memOrdre;
    db::MemTable memOrdrelinje;
    QTableView* dbgOrdre;
    QTableView* dbgOrdrelinje;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnPageUp;
    QPushButton* btnPageDown;
    QPushButton* btnClose;

private:
    struct Line
    {
        qint64 Ol_Id = 0;
        qint64 Ol_Or_Id = 0;
        QString Ol_Va_Id;
        QString Ol_Navn;
        double Ol_Bestilt = 0;
        double Ol_Levert = 0;
        Money Ol_Pris;
        Percent Ol_Rabatt;
    };

    void showLinesOfFocusedOrder();
    void setNavigation();
    void move(int rows);

    Query query_;
    int posInternalCustomerId_;
    QList<Line> lines_;
    std::unique_ptr<db::MemTableModel> ordersModel_;
    std::unique_ptr<db::MemTableModel> linesModel_;
};
