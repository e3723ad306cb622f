#pragma once

#include "frame/ui/Generic.h"

#include <QDateTime>

class QCheckBox;
class QLabel;
class QPushButton;
class ReportDocument;
class TfrmTimeGodkjenning;

// "Utskrift av timeliste": the time list of a period for one employee or all, checked by the time control
// first, to the printer or shown on the screen.
class TfrmTimeListeUtskrift : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmTimeListeUtskrift(TfrmTimeGodkjenning& screen, QWidget* parent = nullptr);

    // Modal; from the first day of this month to now, for every employee.
    bool Execute();

    void SetPeriod(const QDateTime& from, const QDateTime& to);
    void SetEmployee(const QString& An_Id, const QString& An_Navn);

    QLabel* lblPeriode;
    QLabel* lblAnsatt;
    QCheckBox* chkDetaljert;
    QCheckBox* chkVisFoerst;
    QPushButton* btnEndrePeriode;
    QPushButton* btnVelgAnsatt;
    QPushButton* btnVelgAlle;
    QPushButton* btnSkrivUt;
    QPushButton* btnAvbryt;

private:
    void print();
    void changePeriod();
    void chooseEmployee();
    void send(const ReportDocument& document);

    TfrmTimeGodkjenning& screen_;
    QDateTime fraDato_;
    QDateTime tilDato_;
    QString anId_;
};
