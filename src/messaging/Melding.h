#pragma once

#include "frame/ui/Generic.h"
#include "messaging/MailboxServices.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TfraTastaturFull;

// "Melding": a new mail's recipients and text, typed on the full keyboard.
class TfrmMelding final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmMelding(MailboxServices services, QWidget* parent = nullptr);

    QString Recipients() const;
    QString Text() const;

    QComboBox* cbSendTil;
    QPlainTextEdit* memMelding;
    TfraTastaturFull* fraTastaturFull;
    QPushButton* btnPunktum;
    QPushButton* btnAlfa;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    QPushButton* btnVelgMottakere;

    // Refuses a recipient text without "@" and an empty text, each with its message; else closes with OK.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeCharacter(const QString& character);
    void chooseRecipients();

    MailboxServices services_;
    QWidget* lastField_ = nullptr;
};
