#pragma once

#include "payment/Betaling.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

// The payment screen's window: lays out and binds the rules of TfrmBetaling.
class TfrmBetalingWindow final : public QDialog, public IBetalingView
{
    Q_OBJECT

public:
    explicit TfrmBetalingWindow(TfrmBetaling& rules, QWidget* parent = nullptr);

    bool ShowModal() override;
    void Close(bool ok) override;
    void Refresh() override;

private:
    void rebuildButtons();
    void pressTender(int itemId);

    TfrmBetaling& rules_;
    QStackedWidget* pcPaymentButtons;
    QLineEdit* edCurrentAmount;
    QLineEdit* dxDBEdit3;
    QLineEdit* dxDBEdit2;
    QLineEdit* dbedRest;
    QLabel* lblRest;
    QLabel* lblCompletePaymentInformation;
    QPushButton* btnComplete;
    QPushButton* btnClear;
    QPushButton* BackBtn;
    QTimer* timAutoClick;
    QTimer* timAutoClose;
    QList<QPushButton*> tenderButtons_;
    int builtFor_ = -1;
};
