/*
 * Declares the modal payment dialog, which is also the view its rules call back through: the
 * public overrides are the rules' way in, while the private methods serve the window's own buttons
 * and timers. Widgets and timers are raw pointers created in the constructor and owned by Qt's
 * parent tree. The tender buttons are the exception in lifetime, as they are replaced whenever the
 * item count changes.
 */
#pragma once

#include "payment/Betaling.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class TfraTastatur;
class TfrmArbeiderDlg;

// The payment screen's window: lays out and binds the rules of TfrmBetaling.
class TfrmBetalingWindow final : public QDialog, public IBetalingView
{
    Q_OBJECT

public:
    explicit TfrmBetalingWindow(TfrmBetaling& rules, QWidget* parent = nullptr);
    ~TfrmBetalingWindow() override;

    bool ShowModal() override;
    void Close(bool ok) override;
    void Refresh() override;
    void ShowProgress(const QString& message) override;
    void HideProgress() override;

    // Esc presses "Tilbake" while it is enabled.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildButtons();
    void pressTender(int itemId);
    void showPage(int index);
    int usablePages() const;
    void refreshPayments();
    void refreshGiveBackCurrencies();
    void timAfterPaymentTimer();
    void btnHelpClick();
    void focusAmount();

    // Not owned, and used even in the destructor, so it must outlive the window.
    TfrmBetaling& rules_;
    QStackedWidget* pcPaymentButtons;
    QPushButton* btnNextMethods;
    QPushButton* btnPriorMethods;
    QWidget* Panel1;
    QLineEdit* edCurrentAmount;
    QLineEdit* dxDBEdit3;
    QLineEdit* dxDBEdit2;
    QLineEdit* dbedRest;
    QLabel* lblRest;
    QLabel* lblCompletePaymentInformation;
    TfraTastatur* fraTastatur;
    QWidget* pnlGiveBackCurrencies;
    QGroupBox* gbAutoClose;
    QProgressBar* pbAutoClose;
    QPushButton* btnAbortAutoClose;
    QLineEdit* meDummeScanFieldAfterPayment;
    QTableWidget* viewBetalingsTransaksjoner;
    QPushButton* btnComplete;
    QPushButton* btnClear;
    QPushButton* btnPrint;
    QPushButton* btnPrintDeliveryList;
    QPushButton* btnTaxFree;
    QPushButton* btnSaldo;
    QPushButton* btnHelp;
    QPushButton* BackBtn;
    QTimer* timAutoClick;
    QTimer* timAfterPayment;
    QTimer* timAutoClose;
    // A guarded pointer, because the dialog belongs to this window's parent and can be destroyed
    // without the window taking part.
    QPointer<TfrmArbeiderDlg> ArbeiderDlg;
    // Valid only until the next rebuildButtons, which deletes the buttons along with their pages.
    QList<QPushButton*> tenderButtons_;
    // The remaining amount in each foreign tender's currency, by item id.
    QHash<int, QLineEdit*> remainingBoxes_;
    // Item count at the last rebuild; -1 means nothing has been built yet.
    int builtFor_ = -1;
};
