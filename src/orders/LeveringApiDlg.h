#pragma once

#include "frame/ui/Generic.h"
#include "orders/DeliveryBooking.h"

#include <functional>

class ReceiptTables;
class Prompter;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TfraTastaturFull;
namespace db {
class Connection;
}

// What the delivery booking reaches of the till.
struct LeveringApiDlgParts
{
    TapiClientSettings api;
    TNullable<int> posInternalCustomerId;
    db::Connection& shop;
    Prompter& prompter;
};

// "Leveringsdetaljer": how the goods of the open sale reach the customer, in four steps: the address, the
// shipping options the back office offers, the drop point or shop, and a summary.
class TfrmLeveringApiDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmLeveringApiDlg(LeveringApiDlgParts parts, QWidget* parent = nullptr);
    ~TfrmLeveringApiDlg() override;

    // Fills the address from the sale and shows the steps; true when they end with "OK".
    bool Execute(ReceiptTables& sale);

    // ---- read after Execute ----
    DeliveryAddress Address() const;
    QString CountryCode() const;
    // The current option and drop point; none before the options are loaded or where none applies.
    const ShippingOptionRow* CurrentOption() const;
    const DropPointRow* CurrentDropPoint() const;
    QString ShippingId() const;
    QString DeliveryPointId() const;
    QStringList ReceiptPrintLines() const;
    // For a pick-up in a shop, the shop's internal customer id, found when the booking ended.
    TNullable<int> ShopId() const { return shopId_; }

    QStackedWidget* pcSteps;
    QLineEdit* edNavn;
    QLineEdit* edAdresse1;
    QLineEdit* edAdresse2;
    QLineEdit* edPostnr;
    QLineEdit* edPoststed;
    QLineEdit* edLand;
    QLineEdit* edMobil;
    QLineEdit* edEpost;
    QDateEdit* deLeveringsdato;
    QPushButton* btnIdag;
    QPushButton* btnTomDato;
    QPlainTextEdit* memInterninfo;
    TfraTastaturFull* fraTastaturFull;
    QTableWidget* grdShippingOption;
    QTableWidget* grdUtleveringssted;
    QLabel* lblOppsummering;
    QPushButton* btnNeste;
    QPushButton* btnTilbake;
    QPushButton* btnAvbryt;
    QPushButton* btnHjelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum Step
    {
        AddressStep,
        OptionStep,
        DropPointStep,
        SummaryStep
    };
    void guarded(const std::function<void()>& action);
    void next();
    void back();
    void showStep(Step step);
    void loadOptions();
    void showDropPoints();
    void lookUpPostCity();
    void updateButtons();
    void showKeyboard(QWidget* field);
    static QLineEdit* field(QWidget* parent, const char* name, int maxLength);

    LeveringApiDlgParts parts_;
    DeliveryBooking booking_;
    ReceiptTables* sale_ = nullptr;
    QList<DropPointRow> shownDropPoints_;
    TNullable<int> shopId_;
};
