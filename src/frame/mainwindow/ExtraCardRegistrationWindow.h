#pragma once

#include "frame/data/ExtraCards.h"
#include "frame/mainwindow/LoginWindows.h"

class IniAccess;
class Prompter;
class QWidget;

namespace db {
class Connection;
}

// The data module's registration of an extra card: "Innmelding av ekstrakort", modal, with the employee
// picker and the confirming login.
class ExtraCardRegistrationWindow final : public IExtraCardRegistration
{
public:
    ExtraCardRegistrationWindow(const IniAccess& ini, db::Connection& connection, Prompter& prompter,
                                LoginServicesSource loginServices, QWidget* parent);

    bool RegisterExtraCard(const QString& eaoAnId) override;

private:
    const IniAccess& ini_;
    db::Connection& connection_;
    Prompter& prompter_;
    LoginServicesSource loginServices_;
    QWidget* parent_;
};
