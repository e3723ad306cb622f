#pragma once

#include "frame/Percent.h"
#include "frame/ui/Generic.h"

#include <QLocale>
#include <QVariantMap>

class ISerialScanner;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;
namespace db {
class Connection;
}

struct NyttRabattkortServices
{
    db::Connection& shop;
    Prompter& prompter;
    // The full path of Lumora.UDL; empty when the file is missing.
    QString backOfficeFile;
    QLocale locale = QLocale();
    // The till's serial scanner, whose codes the dialog takes while it is shown; none without one.
    ISerialScanner* scanner = nullptr;
};

// "Nytt rabattkort": creates a card in the back office with the number given and the customer's phone,
// copies it into the shop database and shows the one-time discount it brings for this purchase.
class TfrmNyttRabattkort : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmNyttRabattkort(NyttRabattkortServices services, QWidget* parent = nullptr);
    ~TfrmNyttRabattkort() override;

    // True when a card was created and "Lukk" pressed.
    bool Execute();
    // A code from the scanner: a 13-character EAN loses its check digit; the phone comes next.
    void BarcodeScanned(const QString& code);
    Percent SignOnDiscount() const { return fSignOnDiscount; }
    bool DiscountOnlyOnRetailPrice() const { return fDiscountOnlyOnRetailPrice; }

    QLineEdit* meRa_Id;
    QLineEdit* meTelefon;
    QLabel* lblStatus;
    QLabel* lblEngangsrabatt;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* CloseBtn;

private:
    void OKBtnClick();
    void create(const QString& number);
    void SetSignOnDiscount(Percent discount);

    NyttRabattkortServices s_;
    Percent fSignOnDiscount;
    bool fDiscountOnlyOnRetailPrice = true;
    // The back office's reply for a card whose copy into the shop failed, so a second "OK" with the same
    // number copies it without creating it again.
    QVariantMap created_;
    TfraTastatur* fraTastatur1;
};
