#pragma once

#include "backoffice/model/ReplenishmentMessages.h"
#include "frame/Quantity.h"
#include "frame/ui/Generic.h"
#include "stock/replenishment/ReplenishmentServices.h"

#include <QDateTime>

class QLabel;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableWidget;
class QTreeView;

// One replenishment order with its parcels, their contents and its lines, where the shop takes it in:
// parcel by parcel, by correcting a line's received quantity, or by completing the whole order.
class TfrmPaafyllingsordre : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmPaafyllingsordre(ReplenishmentServices services, QWidget* parent = nullptr);

    // Loads the order and shows the window modally; true only when closed with OK, which no button does.
    bool Execute(int OrderId);

    struct Kolli
    {
        int WmsParcelId = 0;
        QDateTime TransportDato;
        QDateTime MottattDato;
    };
    struct Ordrelinje
    {
        int Ol_Id = 0;
        QString Ol_Va_Id;
        QString Ol_Navn;
        Quantity Ol_Bestilt;
        Quantity Ol_Levert;
        Quantity Ol_Mottatt;
    };
    const QList<Ordrelinje>& OrderLines() const { return memOrdrelinje; }
    void SetParcelChecked(int row, bool checked);
    // The order-line grid's rows as the filter shows them: each the index of its line.
    QList<int> ShownOrderLines() const;

    QLabel* lblOrdrenr;
    QLabel* lblOrdredato;
    QLabel* lblStatus;
    QTabWidget* pcMain;
    QRadioButton* rbAllParcels;
    QRadioButton* rbCarrierDeliveredParcels;
    QRadioButton* rbReceivedParcels;
    QRadioButton* rbWaitingParcels;
    QTreeView* viewKolli;
    QRadioButton* rbAllOrderLines;
    QRadioButton* rbPackedOrderLines;
    QRadioButton* rbReceivedOrderLines;
    QRadioButton* rbWaitingOrderLines;
    QTableWidget* grdOrdrelinje;
    QPushButton* btnEndGoodsReceival;
    QPushButton* btnReceiveSelectedParcels;
    QPushButton* btnEditOrderline;
    QPushButton* btnClose;

private:
    void guarded(const std::function<void()>& handler);
    void load();
    void fill(const TapiReplenishmentDetailReponse& detail);
    void applyParcelFilter();
    void applyOrderLineFilter();
    QList<int> checkedParcels() const;
    void parcelSelectionChanged();
    void orderLineFocusChanged();
    void receiveSelectedParcels();
    void editOrderLine();
    void endGoodsReceival();

    ReplenishmentServices services_;
    int fOrderId = 0;
    TapiPosReplenishmentOrderStatus Status = TapiPosReplenishmentOrderStatus_Registered;
    bool HarKolliSomIkkeErMottatt = false;
    int AntallVarelinjerSendt = 0;
    QStandardItemModel* parcels_;
    QList<Kolli> memKolli;
    QList<Ordrelinje> memOrdrelinje;
};
