#pragma once

#include "backoffice/model/PartnerLookupMessages.h"
#include "frame/ui/ModalForms.h"

#include <QList>
#include <QString>

class QPushButton;
class QTableWidget;
class TEniroSearch;

// One hit of a directory search, a row of memEniro.
struct EniroHit
{
    QString Navn, Adresse1, Adresse2, Postnr, Poststed, Telefaks, TelefonHjem, TelefonBedrift, TelefonMobil,
        Email;

    // One hit per card of the phone directory, in its order.
    static QList<EniroHit> FromDirectory(const TEniroSearch& search);
    // One hit per entry of the back office's InTouch search.
    static QList<EniroHit> FromIntouch(const TapiIntouchSearchResponse& reply);
};

// "Resultat fra søk": the hits of a directory search, one to choose with "Velg".
class TfrmEniroSearchResult : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmEniroSearchResult(QWidget* parent = nullptr);

    // Shows the hits; false without showing when there are none and DisplayEvenOnNoMatch is off. True when
    // a hit was chosen: Current() is that hit.
    bool Execute(const QList<EniroHit>& hits);
    const EniroHit& Current() const;

    bool DisplayEvenOnNoMatch = true;
    QList<EniroHit> memEniro;

    QTableWidget* grdEniro;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
