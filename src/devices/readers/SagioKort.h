#pragma once

#include "devices/readers/Sagio.h"
#include "frame/fiscalsetup/SagioKort.h"
#include "frame/Money.h"
#include "frame/ui/Generic.h"

#include <functional>
#include <memory>

class IniAccess;
class QLabel;
class QPushButton;
class QWidget;

// "Betale med smart kort": the purse reader of the sales and payment screens. It lets the clerk pick one
// of the two readers, shows the card and its status and runs a purchase; a negative amount loads the card.
class TfrmSagioKort final : public TfrmGeneric, public ISagioKort
{
    Q_OBJECT

public:
    struct Ports
    {
        int Sagio1 = 1;
        int Sagio2 = 0;
    };

    TfrmSagioKort(DeviceServices services, PortMapping mapping, TSagio::Settings settings, Ports ports,
                  QWidget* parent = nullptr);
    // "Sagio" and "Sagio2" of the ini.
    static TfrmSagioKort* fromIni(const IniAccess& ini, DeviceServices services, QWidget* parent);
    ~TfrmSagioKort() override;

    // Reader 1 or 2, or the clerk's choice for any other number; true when a reader is connected.
    bool SelectSagio(int ANumber);
    // Pays amount from the card the sale holds (CardNumber); readCard puts the card in the reader on the
    // sale and leaves CardNumber as the sale's card.
    bool Purchase(QString& CardNumber, const QString& ACaption, Money amount,
                  const std::function<void(QString& CardNumber)>& readCard);
    // Kroner; none when not available.
    std::optional<Money> GetAmountLimit();
    std::optional<Money> GetRefillableAmount() override;

    // Raised before a purchase with the amount, which the handler may lower, and the card's number.
    std::function<void(Money& amount, const QString& card)> OnSagioCallbackForSplitPayment;
    bool Cancelled() const { return cancelled_; }
    TSagio& Reader() { return sagio_; }

    ISagio& ASagio() override { return *link_; }
    int Sagio1Port() const override { return ports_.Sagio1; }
    int Sagio2Port() const override { return ports_.Sagio2; }
    bool OnlyOneSagio() const override
    {
        return (ports_.Sagio1 > 0 && ports_.Sagio2 < 1) || (ports_.Sagio2 > 0 && ports_.Sagio1 < 1);
    }
    // The window reads the card only when asked; there is no timer to stop.
    void StopTimer() override {}
    void CloseWindow() override;

private:
    void connectReader(int number);
    // Shows the window for a card operation; false when no reader is connected or it was cancelled.
    bool prepare(const QString& caption);
    void message(const QString& text);
    void avbrytClick();

    DeviceServices services_;
    TSagio sagio_;
    Ports ports_;
    std::unique_ptr<ISagio> link_;
    QWidget* panel_;
    QPushButton* bbtnSagio1;
    QPushButton* bbtnSagio2;
    QPushButton* btnAvbryt;
    QLabel* lblCaption;
    QLabel* lblCardNumber;
    QLabel* lblStatus;
    bool cancelled_ = false;
    bool avbrytHides_ = false;
};
