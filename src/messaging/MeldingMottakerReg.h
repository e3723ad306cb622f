/*
 * Declares the register window, whose few private fields hold the entire edit state while the
 * table and input widgets hold the data.
 */
#pragma once

#include "frame/ui/Generic.h"
#include "messaging/MailboxServices.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfraTastaturFull;

// "Register over meldingsmottakere": the possible recipients of mail, each with its address, name,
// position and whether it is offered ("Synlig").
class TfrmMeldingMottakerReg final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmMeldingMottakerReg(MailboxServices services, QWidget* parent = nullptr);

    QTableWidget* grdMottakere;
    QLineEdit* edtEpost;
    QLineEdit* edtNavn;
    QLineEdit* edtStilling;
    QCheckBox* chkSynlig;
    TfraTastaturFull* fraTastaturFull;
    QPushButton* btnPunktum;
    QPushButton* btnAlfa;
    QPushButton* btnRegistrerNy;
    QPushButton* btnEndre;
    QPushButton* btnSlett;
    QPushButton* btnLagre;
    QPushButton* btnAvbryt;
    QPushButton* btnLukk;

    bool Editing() const { return editing_ != Edit::None; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adding makes save() insert a row, Changing makes it update the row under editedKey_.
    enum class Edit
    {
        None,
        Adding,
        Changing
    };

    void openList(const QString& moveTo = QString());
    void showCurrent();
    void refreshStates();
    void add();
    void change();
    void save();
    void cancel();
    void remove();
    void typeCharacter(const QString& character);
    void addressEdited();

    MailboxServices services_;
    Edit editing_ = Edit::None;
    // The address as the database holds it, untrimmed; empty when no row is shown.
    QString editedKey_;
    // True while code fills the fields, so that addressEdited() does not take this for typing by
    // the user.
    bool showing_ = false;
    // Not owned; points to the input field that last got the focus.
    QWidget* lastField_ = nullptr;
};
