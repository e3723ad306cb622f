#pragma once

#include "frame/db/Connection.h"
#include "frame/Percent.h"
#include "frame/ui/Generic.h"

#include <optional>
#include <QLocale>

class IDiscountCardSale;
class IniAccess;
class ISerialScanner;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastaturFull;

struct RabattKortServices
{
    db::Connection& shop;
    const IniAccess& ini;
    Prompter& prompter;
    IDiscountCardSale& sale;
    // The full path of Lumora.UDL; empty when the file is missing.
    QString backOfficeFile;
    QLocale locale = QLocale();
    // The till's serial scanner, whose codes the dialog takes while it is shown; none without one.
    ISerialScanner* scanner = nullptr;
};

// "Rabattkort": puts a discount card or an employee card on the open sale, or takes it off; also creates
// a card, finds a forgotten one and shows a card's bonus balance in the back office.
class TfrmRabattKort : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmRabattKort(RabattKortServices services, QWidget* parent = nullptr);
    ~TfrmRabattKort() override;

    bool Execute();
    // A code from the scanner: a 13-character EAN loses its check digit.
    void BarcodeScanned(const QString& code);

    QLineEdit* meRa_Id;
    QLabel* lblNavn;
    QLabel* lblRabatt;
    QLabel* lblStatus;
    QLabel* lblGyldigTil;
    QLabel* lblType;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnDoNotUseDiscountCard;
    QPushButton* btnNew;
    QPushButton* btnForgotCard;
    QPushButton* btnSaldo;

private:
    void lookup();
    void OKBtnClick();
    void doNotUseDiscountCard();
    void newCard();
    void forgotCard();
    void showBalance();
    void focusCardField();
    // Runs a button's work; what it raises is shown and the window stays open.
    template <typename Work> void guarded(Work work);

    RabattKortServices s_;
    db::Rows card_;
    std::optional<Percent> fSignOnDiscount;
    TfraTastaturFull* fraTastatur;
};
