#pragma once

#include "frame/login/LoginSession.h"

#include <memory>
#include <QString>

class Clock;
class IniAccess;
class IReceiptPrinter;
class IReportPrinters;
class Prompter;

namespace db {
class Connection;
}

// What the approval of hours, its dialogs and the employee register reach of the till.
struct TimeApprovalServices
{
    db::Connection& connection;
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    LoginServices login;
    // The receipt printer; none when the till has none (the slips are then only saved).
    IReceiptPrinter* receiptPrinter = nullptr;
    // Where the time list goes when it is not shown first.
    std::shared_ptr<IReportPrinters> printers;
    // The program's folder, which holds "Timelog" and "Lumora.UDL".
    QString programFolder;
    // How the slips show the moment they are printed.
    QString dateAndTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");
};
