#pragma once

#include "frame/ui/Generic.h"
#include "timeclock/TimeApprovalServices.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TfraTastaturFull;

namespace db {
class Connection;
}

// "Ansatt register": the active employees of the shop's department, and, as "General"/"AllowClerkEdits"
// allows, a new employee or a change. With the back office's database beside the program each save is also
// written there, and both databases keep it or neither does.
class TfrmAnsatt : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmAnsatt(TimeApprovalServices services, QWidget* parent = nullptr);

    // After a login at "Security"/"EditClerkLevel"; false when the login is cancelled, true when closed with
    // "Lukk".
    bool Execute();

    QTableWidget* grdAnsatt;
    QWidget* pnlEdit;
    QLineEdit* edtNavn;
    QDateEdit* dtpAnsattDato;
    QLineEdit* edtLonnskonto;
    QLineEdit* edtPersonnr;
    QLineEdit* edtId;
    QComboBox* cbLonnsprofil;
    TfraTastaturFull* fraTastaturFull;
    QPushButton* btnLukk;
    QPushButton* btnRegistrerNy;
    QPushButton* btnLagre;
    QPushButton* btnAvbryt;
    QPushButton* btnEndre;

    // Closing the window while editing is refused, as "Lukk" is.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Editing
    {
        None,
        Adding,
        Changing
    };

    void loadProfiles();
    void openList(const QString& moveTo = QString());
    void showRecord();
    void refreshStates();
    void add();
    void change();
    void cancel();
    void close();
    void save();
    void requireValue(QLineEdit* field) const;
    // Writes the employee to the shop (and the back office); returns the id it was saved under.
    QString write(const QString& id);
    QString writeToBackOffice(db::Connection& backOffice, const QString& id);

    TimeApprovalServices services_;
    QString department_;
    bool backOfficeSync_ = false;
    QString backOfficeFile_;
    bool AutoAssignClerkNumber = false;
    int AllowClerkEdits = 3;
    Editing editing_ = Editing::None;
    int profileBefore_ = -1;
};
