#pragma once

#include <functional>
#include <optional>
#include <QPair>
#include <QString>

#include "frame/Quantity.h"

class Prompter;
class QWidget;
class TfrmMain;
struct LoginServices;
struct SalesScreenContext;

// The dialogs the back-room windows (goods receipt, purchase orders, complaints, handheld data) borrow from
// the till, made once for all of them.
namespace EmployeeWindowDialogs {

// The clerk's id and name once logged in at the level, the suggested clerk filled in; nothing when cancelled.
using LoginWindow = std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                                         QWidget* parent)>;
LoginWindow loginWindow(const LoginServices& login);

// The shop's product search with price customer 1 and "VELG"; the chosen product's number.
std::function<std::optional<QString>(QWidget* parent)> productSearch(const SalesScreenContext& c);

// The main window's login at the level with the suggested clerk filled in; the clerk's id and name once
// logged in.
using MainWindowLogin =
    std::function<bool(int level, const QString& suggested, QString& An_Id, QString& An_Navn)>;
MainWindowLogin mainWindowLogin(TfrmMain& window);

// The quantity dialog, zero and a change of sign allowed; the new quantity, nothing when cancelled.
using QuantityDialog = std::function<std::optional<Quantity>(Quantity current, QWidget* parent)>;
QuantityDialog quantityDialog(Prompter& prompter);

} // namespace EmployeeWindowDialogs
