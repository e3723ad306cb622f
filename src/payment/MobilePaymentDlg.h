#pragma once

#include "frame/ui/Generic.h"
#include "payment/MobilePaymentDialog.h"
#include "payment/MobilePaymentDialogModel.h"

#include <QLocale>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;
class TfraTastaturFull;

// "Betale med Vipps" and "Betale med Swish": the phone or the payment reference typed modally, then the
// status shown without blocking while the adapter waits, its "Avbryt" then only asking to cancel.
class TfrmMobilePaymentDlg : public TfrmGeneric, public IMobilePaymentDialog
{
    Q_OBJECT

public:
    TfrmMobilePaymentDlg(MobilePaymentDialogModel::Provider provider, QLocale locale,
                         QWidget* parent = nullptr);

    bool AskForPhoneNumber(Money amount, const QString& phoneNumber) override;
    bool AskForOrderNumber(Money amount, const QString& orderNumber) override;
    void SetMode(TDlgMode mode) override;
    QString PhoneNumber() const override { return model_.PhoneNumber(); }
    QString OrderNumber() const override { return model_.OrderText().trimmed(); }
    bool CancelRequested() const override { return model_.CancelRequested(); }

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QLineEdit* mePhoneNumber;
    QLineEdit* meOrderNumber;
    QLabel* lblStatus;

private:
    void setAmount(Money amount);
    void arrange();
    void CancelBtnClick();

    MobilePaymentDialogModel model_;
    const QLocale locale_;
    TfraTastatur* fraTastatur;
    TfraTastaturFull* fraTastaturFull = nullptr; // only where a reference holds letters
    QLabel* lblPhone_OrderNo;
    QLineEdit* mePhoneNumberPrefix;
    QLineEdit* edAmount;
    QGroupBox* gbCaptureInput;
    QGroupBox* gbStatus;
};
