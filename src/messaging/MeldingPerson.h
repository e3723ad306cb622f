#pragma once

#include "frame/ui/Generic.h"
#include "messaging/MailboxServices.h"

class QPushButton;
class QTableWidget;

// "Meldingsmottaker(e)": picks recipients among the visible ones of the register.
class TfrmMeldingPerson final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmMeldingPerson(MailboxServices services, QWidget* parent = nullptr);

    // Modal, every recipient unselected whatever the field held; the selected addresses joined with ";"
    // on OK, else empty.
    QString GetReceipientList(const QString& preselected);

    QTableWidget* grdMulige;
    QTableWidget* grdValgte;
    QPushButton* btnVelg;
    QPushButton* btnFjern;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    QPushButton* btnRegister;

    void Load();

private:
    void move(QTableWidget* from, QTableWidget* to);
    void refreshStates();
    void openRegister();

    MailboxServices services_;
};
