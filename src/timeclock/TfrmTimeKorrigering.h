#pragma once

#include "frame/ui/Generic.h"

#include <chrono>
#include <QDateTime>
#include <QRect>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TfraTastatur;
class TfrmTimeGodkjenning;
class TTimePanel;
class TTimePanelParent;

// "Korrigering og godkjenning av timer": one stamp, with its day's column of bars beside it. The manager
// approves it as stamped, as corrected or as the work plan, rejects it, sets it back to registered or
// deletes it; each decision also settles the break deduction.
class TfrmTimeKorrigering : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmTimeKorrigering(TfrmTimeGodkjenning& screen, QWidget* parent = nullptr);

    // Modal; the week reloads once it closes.
    void Execute(TTimePanel* ATimePanel);

    QLineEdit* edtStempletFra;
    QLineEdit* edtStempletTil;
    QPushButton* btnGodkjennStemplet;
    QWidget* pnlKorrigert;
    QLineEdit* meKorrigert_FraTid;
    QLineEdit* meKorrigert_TilTid;
    QDateEdit* dtpFraDato;
    QDateEdit* dtpTilDato;
    QPushButton* btnGodkjennKorrigert;
    QLabel* lblDatoAdvarsel;
    QComboBox* cbPausetrekk;
    QPushButton* btnKorriger;
    QPushButton* btnAvbryt;
    QPushButton* btnGodkjennesIkke;
    QPushButton* btnSlett;
    QPushButton* btnHjelp;
    QPushButton* btnGodkjennSomArbPlan;
    QPushButton* btnSomOpprinnelig;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void approveAsStamped();
    void approveCorrected();
    void approveAsPlan();
    void rejectStamp();
    void setBackToRegistered();
    void deleteStamp();
    void startCorrection();
    // True when the hours may be approved: within a quarter of an hour of the plan, or with a reason.
    bool workPlanAllows(std::chrono::milliseconds worked);
    // False when the clerk cancelled the break dialog.
    bool checkBreak(const QDateTime& from, const QDateTime& to);
    QDateTime correctedMoment(const QDateEdit* date, const QLineEdit* time, const QString& refusal) const;
    void write(int status, const QDateTime& correctedIn, const QDateTime& correctedOut, int reason);
    void borrowColumn();
    void returnColumn();

    TfrmTimeGodkjenning& screen_;
    TTimePanel* CurrentTimePanel = nullptr;
    TTimePanelParent* column_ = nullptr;
    QDateTime WorkPlanStartTime;
    QDateTime WorkPlanEndTime;
    bool AllowCorrectedTimeIncudingMinutes = false;
    bool IgnoreWorkPlanOnVerification = false;
    int SelectedGr_Id = -1;
    QWidget* SaveParent = nullptr;
    QRect SaveGeometry;
    QWidget* pnlDag;
    TfraTastatur* fraTastatur;
};
