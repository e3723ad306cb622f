#pragma once

#include "frame/ui/Generic.h"
#include "sales/dialogs/NotFoundList.h"

#include <functional>

class Clock;
class Prompter;
class QLabel;
class QListWidget;
class QPushButton;
class TReceiptPrinter;

// "Varer som ikke ble funnet": the numbers of this sale that were not found, on top of the sales screen
// until the clerk closes it; one per sales screen.
class TfrmVareIkkeFunnetListe : public TfrmGeneric
{
    Q_OBJECT

public:
    using PrintSink = std::function<void(const PrintJob&)>;

    // print: where "Utskrift" sends the slip; the receipt printer through onReceiptPrinter.
    TfrmVareIkkeFunnetListe(const Clock& clock, PrintSink print, QWidget* parent = nullptr);

    // The pending print job is dropped first, so the slip prints alone.
    static PrintSink onReceiptPrinter(TReceiptPrinter& printer);

    void AddItem(const QString& Va_Id);
    void Show(int ATop, int ALeft);
    int NotFoundCount() const { return list_.NotFoundCount(); }
    void ClearAndHide();

    QString fAn_Navn;
    QString fKasseNr;
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }

    QLabel* pnlCaption;
    QListWidget* lbVarer;
    QPushButton* btnUtskrift;
    QPushButton* OKBtn;

private:
    void printClicked();

    const Clock& clock_;
    PrintSink print_;
    NotFoundList list_;
    QWidget* pnlButtons;
    Prompter* prompter_ = nullptr;
};
