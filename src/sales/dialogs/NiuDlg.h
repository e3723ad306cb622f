#pragma once

#include "sales/NiuCodes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Niu": the customer's QR code and coupon code, scanned or typed; OK needs at least one of them.
class TfrmNiuDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmNiuDlg(QWidget* parent = nullptr);

    bool Execute();

    QLineEdit* Niu_CustomerQrCode;
    QLineEdit* Niu_CouponCode;
    QPushButton* cxButton1;
    QPushButton* cxButton2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void updateOk();
};

// The dialog as the sale's "Niu" opens it, on the receipt's current codes.
class NiuWindow final : public INiuDialog
{
public:
    std::optional<NiuCodeTexts> Execute(const NiuCodeTexts& current) override;
};
