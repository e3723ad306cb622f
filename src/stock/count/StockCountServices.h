#pragma once

#include "frame/Quantity.h"
#include "stock/count/StockCountSlip.h"

#include <functional>
#include <optional>
#include <QPair>
#include <QString>
#include <QStringList>

class Clock;
class IHandheldConnectionFactory;
class IHandheldLink;
class IniAccess;
class IReceiptPrinter;
class Prompter;
class QWidget;
namespace db {
class Connection;
}

// What the stock-count windows take from the till.
struct StockCountServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    // The folder of the backup of the lines.
    QString programFolder = {};
    // The login window at level 0: the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(QWidget* parent)> login = {};
    // The product search; the chosen product's number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct = {};
    // The quantity dialog with sign change and zero allowed.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity = {};
    // The text window for a quantity ("Oppgi mottatt antall"); nothing when cancelled or left empty.
    std::function<std::optional<QString>(QWidget* parent)> askQuantity = {};
    // The main window's stock-count mode.
    std::function<void(bool on)> setInventoryControlMode = {};
    // The main window's text log.
    std::function<void(const QString& line)> textLog = {};
    // The receipt printer; null when the till has none.
    std::function<IReceiptPrinter*()> printer = {};
    // The employee's signature for the settlement, linked to it and left as "signature.jpg" in the program
    // folder; -1 when none was taken.
    std::function<qint64(qint64 Op_Id)> signature = {};
    // The width the signature's picture is printed at.
    int signaturePrintWidth = 0;
    // The header lines of a receipt-printer template "Report\<name>.txt".
    std::function<QStringList(const QString& name)> templateHeader = {};
    // The shop's lines of the settings row.
    std::function<StockCountShop()> shop = {};
    // The handheld terminal; none: "Les terminal" and "Oppdater terminal med varer" find no terminal.
    IHandheldConnectionFactory* handheld = nullptr;
    // The handheld link window; none: "Ikke tilkoblet" shows and the handheld buttons stay disabled.
    IHandheldLink* handheldLink = nullptr;
};
