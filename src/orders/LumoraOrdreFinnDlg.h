#pragma once

#include "frame/data/BackOfficeDatabase.h"
#include "frame/ui/Generic.h"
#include "orders/WebOrderDatabase.h"

#include <optional>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TfraTastatur;

// "Søk etter pakke": finds the web order of a scanned parcel number and moves it to the transit department,
// so that it can be handed out here.
class TfrmLumoraOrdreFinnDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmLumoraOrdreFinnDlg(BackOfficeDatabase::ConnectionFactory connect, QString IN_AVDNR,
                           Prompter& prompter, QWidget* parent = nullptr);

    // True when an order was made ready for hand-out.
    bool Execute();

    // The digits of a parcel number; every other character dropped.
    static QString ParcelDigits(const QString& text);
    // Looks the entered parcel up now, as the countdown does once the typing stopped.
    void Lookup();
    const std::optional<ParcelOrder>& found() const { return found_; }

    QLineEdit* edKolliNr;
    TfraTastatur* fraTastatur;
    QLabel* lblKunde;
    QLabel* lblOrdre;
    QLabel* lblLevering;
    QLabel* lblAnnenAvd;
    QLabel* lblMelding;
    QPushButton* btnKlargjor;
    QPushButton* btnAvbryt;

private:
    void changed();
    void tick();
    void showFound();
    void makeReady();

    BackOfficeDatabase::ConnectionFactory connect_;
    QString IN_AVDNR_;
    Prompter& prompter_;
    QTimer* countdown_;
    int ticks_ = 0;
    bool changePending_ = false;
    std::optional<ParcelOrder> found_;
};
