#pragma once

#include "frame/actions/ExtraCardRegistration.h"
#include "frame/ui/ModalForms.h"

#include <functional>
#include <optional>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastaturFull;

// "Innmelding av ekstrakort": the window over the registration of an extra card.
class TfrmEkstrakortInnmelding : public TModalForm
{
    Q_OBJECT

public:
    // The employee picker of "Velg ansatt"; none when it was cancelled.
    using EmployeePicker = std::function<std::optional<RegistrationEmployee>()>;

    TfrmEkstrakortInnmelding(ExtraCardRegistration& registration, EmployeePicker pickEmployee,
                             QWidget* parent = nullptr);

    QString EAO_AN_ID() const { return registration_.EAO_AN_ID(); }
    QString EAO_KOBLETTIL_AN_ID() const { return registration_.EAO_KOBLETTIL_AN_ID(); }
    bool VerifyTempCardByEmployee() const { return registration_.VerifyTempCardByEmployee(); }

    QLabel* lblInfo;
    QLabel* lblNavn;
    QLineEdit* meNavn;
    TfraTastaturFull* fraTastaturFull;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QPushButton* btnVelgAnsatt;

private:
    void chooseEmployee();
    void okClick();

    ExtraCardRegistration& registration_;
    EmployeePicker pickEmployee_;
};
