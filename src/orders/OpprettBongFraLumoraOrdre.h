#pragma once

#include "frame/ui/Generic.h"
#include "orders/ClickAndCollectSale.h"

#include <functional>

class IniAccess;
class ISmsSender;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class TfraTastatur;
namespace db {
class Connection;
}

// What the sale from a click-and-collect order reaches of the till.
struct OpprettBongFraLumoraOrdreParts
{
    TapiClientSettings api;
    db::Connection& shop;
    Prompter& prompter;
    const IniAccess& ini;
    QString IN_AVDNR;
    QString IN_NAVN;
    // Plays the pick list on the receipt printer.
    std::function<void(const PrintJob& job)> print;
    // The folder of the receipt-printer templates, "PickList.txt" among them.
    QString reportFolder = {};
    // The main window's back-office SMS sender, which checks the number the clerk confirms; none: the
    // number is not checked.
    std::function<ISmsSender*()> smsSender = {};
};

// "Opprett bong fra Lumora ordre": a click-and-collect order of the back office found, its pick list
// printed, its customer told by SMS, and the order copied into the open sale.
class TfrmOpprettBongFraLumoraOrdre final : public TfrmGeneric
{
    Q_OBJECT

public:
    using SetHead = std::function<void(const ReceiptHeadValues& head)>;
    using AddLine = std::function<void(const ReceiptHeadValues& line)>;

    explicit TfrmOpprettBongFraLumoraOrdre(OpprettBongFraLumoraOrdreParts parts, QWidget* parent = nullptr);
    ~TfrmOpprettBongFraLumoraOrdre() override;

    // Shown modally; the sale is written only when the clerk makes it with "OK".
    void Execute(SetHead setHead, AddLine addLine);

    QRadioButton* rbKlikkOgHent;
    QRadioButton* rbOrdrenummer;
    QLineEdit* edOrdrenummer;
    TfraTastatur* fraTastatur;
    QPushButton* btnSok;
    QTabWidget* pcOrdre;
    QTableWidget* grdOrdre;
    QLabel* lblKunde;
    QTableWidget* grdLinjer;
    QPushButton* OKBtn;
    QPushButton* btnPlukkliste;
    QPushButton* btnVarsle;
    QPushButton* CancelBtn;

private:
    void guarded(const std::function<void()>& action);
    void search();
    void orderChanged();
    void createSale();
    void printPickList();
    void notifyCustomer();
    void updateButtons();
    const CollectOrderRow* currentOrder() const;

    OpprettBongFraLumoraOrdreParts parts_;
    ClickAndCollectSale rules_;
    SetHead setHead_;
    AddLine addLine_;
};
