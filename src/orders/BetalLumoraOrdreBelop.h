#pragma once

#include "frame/Money.h"
#include "frame/ui/Generic.h"

#include <QLocale>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;
class TfraTastaturFull;

// "Betal": the amount paid on a back-office account or invoice and the customer's reference.
class TfrmBetalLumoraOrdreBelop final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmBetalLumoraOrdreBelop(Prompter& prompter, const QLocale& locale = QLocale(),
                                       QWidget* parent = nullptr);

    // True on "OK" with an amount above 0.
    bool Execute(const QString& ACaption, const QString& Msg, Money DefaultAmount);
    Money Amount() const;
    // The reference, at most 20 characters.
    QString YourRef() const;

    QLabel* lblMsg;
    QLineEdit* meBelop;
    QLineEdit* edDeresRef;
    TfraTastatur* fraTastatur;
    TfraTastaturFull* fraTastaturFull;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    // The full keyboard shows while the reference has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OKBtnClick();

    Prompter& prompter_;
    QLocale locale_;
};
