#pragma once

#include "devices/terminals/ManualCardEntry.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// The rules of the manual card data dialog, without a screen.
namespace ManualCardDataRules {
// An empty expiry passes; otherwise its first two characters must be a month 1 to 12.
bool expiryPasses(const QString& expiry);
// expiryRequired: the terminal needs the expiry, so an empty one does not do.
bool okEnabled(const QString& cardNumber, const QString& expiry, bool expiryRequired = false);
} // namespace ManualCardDataRules

// Card number, expiry date and CVC keyed by the clerk.
class TfrmManualCardData : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmManualCardData(QWidget* parent = nullptr);

    bool Execute(TBankTerminalType ABankTerminalType);
    QString CardNumber() const;
    QString ExpiryDate() const;
    QString CVC() const;

    // Runs the dialog once for that family.
    static std::optional<ManualCardEntry> ask(TBankTerminalType family);

    QLabel* Label1;
    QLineEdit* meKortnummer;
    QLabel* Label2;
    QLineEdit* meGyldigTil;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* meCVC;
    QLabel* lblPeriodeFeil;
    TfraTastatur* fraTastatur1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshOk();
    bool expiryRequired() const;

    TBankTerminalType fBankTerminalType = bttNone;
};
