#pragma once

#include "backoffice/model/ReplenishmentMessages.h"
#include "frame/Quantity.h"

#include <optional>
#include <QDialog>
#include <QLocale>

class Prompter;
class QPushButton;
class QTableWidget;
class TapiWrapper;

// Takes chosen parcels of an order in with their contents; a product's quantity in a parcel may be
// corrected for a picking error before the parcels are reported received.
class TfrmPaafyllingsOrdreKolliMottakDlg : public QDialog
{
    Q_OBJECT

public:
    TfrmPaafyllingsOrdreKolliMottakDlg(const TapiWrapper& api, Prompter& prompter, QLocale locale,
                                       QWidget* parent = nullptr);

    // Loads the parcels' contents, whose errors it raises before it shows.
    bool Execute(int OrderId, const QList<int>& WmsParcelIds);

    QTableWidget* grdKolliLinje;
    QPushButton* btnComplete;
    QPushButton* btnEditQty;
    QPushButton* btnCancel;

private:
    struct KolliLinje
    {
        int WmsParcelId = 0;
        QString Sporingsnummer;
        QString Va_Id;
        QString Va_Navn;
        Quantity Antall;
        std::optional<Quantity> KorrigertAntall;
    };

    void load(const QList<int>& WmsParcelIds);
    void showLine(int row);
    void editQuantity();
    bool complete();

    const TapiWrapper& api_;
    Prompter& prompter_;
    QLocale locale_;
    int fOrderId = 0;
    IapiReplenishmentDetailReponse ReplenishmentDetailReponse;
    QList<KolliLinje> memKolliLinje;
};
