#pragma once

#include "frame/ui/ModalForms.h"

#include <optional>
#include <QString>

class CashWithdrawal;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// "Kasse uttak": the window over a cash withdrawal or deposit.
class TfrmKasseUttak : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmKasseUttak(CashWithdrawal& withdrawal, QWidget* parent = nullptr);

    // The login, then the window; true when a withdrawal or deposit was recorded.
    bool Execute();

    // The authorised employee.
    QString An_Id() const;
    QString An_Navn() const;
    // The number of the written row.
    std::optional<qint64> Kau_Id() const;

    QLabel* lblInfo;
    QLabel* lblHusk;
    QLabel* lblRule;
    QLineEdit* meAmount;
    TfraTastatur* fraTastatur;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void FormShow() override;

private:
    void okClick();

    CashWithdrawal& withdrawal_;
};
