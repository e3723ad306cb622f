#pragma once

#include "frame/data/BackOfficeDatabase.h"

#include <functional>
#include <memory>
#include <QString>

class Ordre;
class Prompter;

namespace db {
class Connection;
}

// The bookings a sale makes afterwards in the back office's own database, named by Lumora.UDL beside the
// program: payments on orders, closing an order, the use of a requisition. None of them stops the sale: each
// tells the clerk that it must be done by hand when it fails.
class BackOfficeBookings
{
public:
    using ConnectionFactory = BackOfficeDatabase::ConnectionFactory;

    BackOfficeBookings(Ordre& ordre, Prompter& prompter, ConnectionFactory connect,
                       std::function<void(const QString& line)> log);

    void BookOrderPaymentsInBackOffice();
    // The receipt's print file is read from the program folder.
    void CloseBackOfficeOrder(bool enableLoadLumoraOrderMode);
    void UpdateRequisitionUsage();

private:
    Ordre& ordre_;
    Prompter& prompter_;
    ConnectionFactory connect_;
    std::function<void(const QString&)> log_;
};
