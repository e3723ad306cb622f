#pragma once

#include "frame/ui/Generic.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class TfrmTimeGodkjenning;

// "Klar for lønnskjøring": marks the hours up to a date as ready for payroll, once nothing before it is
// open or unapproved, or takes the mark back; each prints its slip.
class TfrmTimerKlarForHent : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmTimerKlarForHent(TfrmTimeGodkjenning& screen, QWidget* parent = nullptr);

    // Modal; true on OK.
    bool Execute();

    QLabel* lblStatus;
    QDateEdit* dtpGodkjennTil;
    QTableWidget* grdKontroll;
    QPushButton* btnAvbryt;
    QPushButton* btnKlar;
    QPushButton* btnIkkeKlar;

private:
    void markReady();
    void markNotReady();
    void store(const QVariant& moment, bool ready, const QDate& pickedDate);

    TfrmTimeGodkjenning& screen_;
};
