#pragma once

#include "backoffice/model/ReplenishmentMessages.h"
#include "frame/ui/Generic.h"
#include "stock/replenishment/ReplenishmentServices.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTreeView;
class TfraTastatur;

// The shop's replenishment orders of one state, or one order by number, with their parcels: opens an order,
// takes several orders in transit in at once, and prints the parcels on their way.
class TfrmPaafyllingsordreListe : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmPaafyllingsordreListe(ReplenishmentServices services, QWidget* parent = nullptr);

    // The login, the first load and the window, modal; true when closed with "Lukk".
    bool Execute(const QString& An_Id);

    // The orders as listed, in the reply's order.
    struct Ordre
    {
        int Id = 0;
        TapiPosReplenishmentOrderStatus Status = TapiPosReplenishmentOrderStatus_Registered;
        bool HarKolliSomIkkeErMottatt = false;
    };
    const QList<Ordre>& Orders() const { return memOrdre; }
    void SetChecked(int row, bool checked);

    QRadioButton* rbInTransit;
    QRadioButton* rbNotReceived;
    QRadioButton* rbReceived;
    QRadioButton* rbOrderNumber;
    QLineEdit* edOrderNumber;
    QPushButton* btnSearch;
    TfraTastatur* fraTastatur;
    QTreeView* viewOrdre;
    QPushButton* btnRegisterSelected;
    QPushButton* btnViewOrder;
    QPushButton* btnPrintIncomingParcels;
    QPushButton* btnClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void guarded(const std::function<void()>& handler);
    void load();
    void fill(const IapiReplenishmentResponse& reply);
    QList<int> checkedRows() const;
    int focusedRow() const;
    void updateButtons();
    void registerSelected();
    void viewOrder();
    void printIncomingParcels();
    bool receiveOrder(const Ordre& order);

    ReplenishmentServices services_;
    QStandardItemModel* model_;
    QList<Ordre> memOrdre;
    bool loaded_ = false;
    QString FAn_Id;
    QString FAn_Navn;
};
