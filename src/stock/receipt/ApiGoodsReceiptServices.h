#pragma once

#include "frame/Quantity.h"

#include <functional>
#include <optional>
#include <QLocale>
#include <QPair>
#include <QString>

class Clock;
class IHandheldConnectionFactory;
class IHandheldLink;
class IniAccess;
class PrintJob;
class Prompter;
class TapiWrapper;
class QWidget;
namespace db {
class Connection;
}

// What the goods receipt through the back office's API reaches of the till.
struct ApiGoodsReceiptServices
{
    const TapiWrapper& api;
    db::Connection& connection;
    Prompter& prompter;
    const Clock& clock;
    // A column of the settings row, trimmed.
    std::function<QString(const QString& column)> settingsRow;
    // Plays a slip on the receipt printer.
    std::function<void(const PrintJob& job)> print;
    // The program folder, for the slip template's "Report" folder.
    QString programFolder;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    // The product search; the chosen product number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct = {};
    // The quantity dialog, sign change and zero allowed.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity = {};
    // The main window ignores scanned codes while the start dialog is open.
    std::function<void(bool ignore)> ignoreScanner = {};
    // The level key "ProductDeliveryLevel" of "Security".
    int accessLevel = 1;
    // How long the window waits for each request of the back office.
    int waitMs = 30000;
    QLocale locale = QLocale();
    // The handheld: the ini with its section "CEDevice", its connection and the main window's link to it;
    // none without a handheld.
    const IniAccess* ini = nullptr;
    IHandheldConnectionFactory* handheld = nullptr;
    IHandheldLink* handheldLink = nullptr;
};
