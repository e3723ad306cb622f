#pragma once

#include "frame/ui/Generic.h"
#include "payment/PaymentInfoEntry.h"
#include "payment/PaymentServices.h"

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// "Oppgi informasjon om betalingen": the number and amount of an external gift card.
class TfrmOppgiBetalingInfo : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmOppgiBetalingInfo(Prompter& prompter, const QLocale& locale, QWidget* parent = nullptr);

    // The amount is not shown: the clerk types what the card pays. True when closed with OK.
    bool Execute(Money Amount);

    QString Gavekortnummer() const { return entry_.meGavekortNr; }
    Money Belop() const { return entry_.Belop().value_or(Money()); }
    QString Info1() const { return entry_.meInfo1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldsChanged();
    void OKBtnClick();
    void btnHelpClick();

    Prompter& prompter_;
    PaymentInfoEntry entry_;
    TfraTastatur* fraTastatur1;
    QLineEdit* meGavekortNr;
    QLineEdit* meBelop;
    QLineEdit* meInfo1;
    QLabel* lblInfo1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;
};

// The payment screen's information dialog: a window of its own for each tender press.
class PaymentInfoDialogWindow final : public IPaymentInfoDialog
{
public:
    PaymentInfoDialogWindow(Prompter& prompter, QLocale locale, QWidget* parent)
        : prompter_(prompter)
        , locale_(std::move(locale))
        , parent_(parent)
    {}
    std::optional<PaymentInfoAnswer> Execute(Money amount) override;

private:
    Prompter& prompter_;
    QLocale locale_;
    QWidget* parent_;
};
