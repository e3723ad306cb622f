#pragma once

#include "frame/ui/Generic.h"
#include "payment/KlarnaDialog.h"
#include "payment/KlarnaDialogModel.h"

#include <QLocale>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastaturFull;

// "Betale med Klarna": the phone with its editable country prefix, or the order to refund, typed modally on
// the full keyboard; then the session's state shown without blocking while the adapter waits, "Avbryt" then
// only asking to cancel, and at the end the outcome.
class TfrmKlarnaV3Dlg : public TfrmGeneric, public IKlarnaDialog
{
    Q_OBJECT

public:
    TfrmKlarnaV3Dlg(const QString& countryCode, QLocale locale, QWidget* parent = nullptr);

    void SetPhoneNumber(const QString& number) override;
    bool AskForPhoneNumber(Money amount) override;
    bool AskForOrderNumber(const QString& orderNumber, Money amount) override;
    void SetMode(TDlgMode mode) override;
    void SetStatus(const QString& text) override;
    void ShowOutcome(bool paid) override;
    QString PhoneNumberWithPrefix() const override { return model_.PhoneNumberWithPrefix(); }
    QString OrderNumber() const override { return model_.OrderText().trimmed(); }
    bool CancelRequested() const override { return model_.CancelRequested(); }

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QLineEdit* mePhoneNumberPrefix;
    QLineEdit* mePhoneNumber;
    QLineEdit* meOrderNumber;
    QLabel* lblStatus;
    QLabel* imgStatus;
    TfraTastaturFull* fraTastaturFull;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    void CancelBtnClick();
    void showFields();

    KlarnaDialogModel model_;
    const QLocale locale_;
    QLabel* lblPhone_OrderNo;
    QLineEdit* edAmount;
    QGroupBox* gbCaptureInput;
    QGroupBox* gbStatus;
};
