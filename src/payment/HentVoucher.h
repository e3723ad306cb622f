#pragma once

#include "frame/ui/Generic.h"
#include "payment/VoucherLookup.h"

#include <QLocale>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// The look-up window of a gift card or a credit note: the number on the on-screen keypad, its confirmation
// when it is short, and the voucher found. The rules are VoucherLookup's; a refusal is shown and the
// window stays open.
class TfrmHentVoucher : public TfrmGeneric
{
    Q_OBJECT

public:
    enum class Answer
    {
        UseNew,
        UseOld,
        Cancel
    };

    Answer Run();

protected:
    TfrmHentVoucher(VoucherKind kind, VoucherLookup& lookup, Prompter& prompter, QLocale locale,
                    QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Change> void lookUp(Change&& change);
    void refresh();
    void btnOldGiftClick();
    void btnHelpClick();

    VoucherKind kind_;
    VoucherLookup& lookup_;
    Prompter& prompter_;
    QLocale locale_;
    QString committedNumber_, committedConfirmation_;
    TfraTastatur* fraTastatur1;
    QLineEdit* edNumber;
    QLineEdit* edConfirmation;
    QLabel* lblConfirmation;
    QLineEdit* edBelop;
    QLineEdit* edAvdNr;
    QLabel* lblCheckDigitMsg;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnOldGift;
    QPushButton* btnHelp;
};

// "Oppgi gavekort nummer".
class TfrmHentGavekort final : public TfrmHentVoucher
{
    Q_OBJECT

public:
    TfrmHentGavekort(VoucherLookup& lookup, Prompter& prompter, QLocale locale, QWidget* parent = nullptr)
        : TfrmHentVoucher(VoucherKind::GiftCard, lookup, prompter, std::move(locale), parent)
    {}
};

// "Oppgi tilgodelapp nummer".
class TfrmHentTilgodelapp final : public TfrmHentVoucher
{
    Q_OBJECT

public:
    TfrmHentTilgodelapp(VoucherLookup& lookup, Prompter& prompter, QLocale locale, QWidget* parent = nullptr)
        : TfrmHentVoucher(VoucherKind::CreditNote, lookup, prompter, std::move(locale), parent)
    {}
};
