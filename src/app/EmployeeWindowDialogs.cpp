/*
 * Makes the callables through which other windows borrow the till's login, product search and
 * quantity dialog. Making one opens nothing: the dialog is built on the stack at each call, run,
 * read and destroyed before the answer is returned, so no choice carries over to the next call.
 * The login services are copied into their callable, while the other three hold pointers or
 * references, whose targets have to outlive them.
 */
#include "app/EmployeeWindowDialogs.h"

#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/ProgramFolder.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/lookup/VareSok.h"

#include <QPushButton>

namespace EmployeeWindowDialogs {

LoginWindow loginWindow(const LoginServices& login)
{
    return [login](int level, const QString& suggested,
                   QWidget* parent) -> std::optional<QPair<QString, QString>> {
        TfrmLogin window(login, parent);
        if (!window.Login(level, suggested))
            return std::nullopt;
        return QPair<QString, QString>{window.CurrentAn_Id(), window.CurrentAn_Navn()};
    };
}

std::function<std::optional<QString>(QWidget* parent)> productSearch(const SalesScreenContext& c)
{
    // The addresses of the services are captured, not the context, so the services themselves have
    // to outlive the callable.
    db::Connection* shop = &c.connection;
    const IniAccess* ini = &c.ini;
    Prompter* prompter = &c.prompter;
    return [shop, ini, prompter](QWidget* parent) -> std::optional<QString> {
        // The settings are read at each call, so the search follows the configuration as it stands
        // when it opens.
        ProductSearchServices search{*shop, ProductSearchSettings::read(*ini), prompter};
        search.programFolder = ProgramFolder::path();
        TfrmVareSok window(std::move(search), parent);
        window.CurrentKu_Id = 1;
        window.OKBtn->setText(QStringLiteral("VELG"));
        // An accepted dialog without a chosen product counts as cancelled, so a caller that gets a
        // value can rely on it not being empty.
        if (window.exec() != QDialog::Accepted || window.SelectedVa_Id().isEmpty())
            return std::nullopt;
        return window.SelectedVa_Id();
    };
}

MainWindowLogin mainWindowLogin(TfrmMain& window)
{
    return [&window](int level, const QString& suggested, QString& An_Id, QString& An_Navn) {
        TfrmLogin login(window.LoginWindowServices(), &window);
        if (!login.Login(level, suggested))
            return false;
        // Written only after a successful login; a cancelled one leaves the caller's two strings
        // as they were.
        An_Id = login.CurrentAn_Id();
        An_Navn = login.CurrentAn_Navn();
        return true;
    };
}

QuantityDialog quantityDialog(Prompter& prompter)
{
    return [prompter = &prompter](Quantity current, QWidget* parent) -> std::optional<Quantity> {
        TfrmEndreAntall dialog(nullptr, parent);
        dialog.setPrompter(prompter);
        dialog.SignChangeAllowed = true;
        dialog.ZeroAllowed = true;
        if (!dialog.Execute(current))
            return std::nullopt;
        return dialog.NewQty;
    };
}

} // namespace EmployeeWindowDialogs
