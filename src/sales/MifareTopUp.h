#pragma once

#include "sales/BackOfficeBookings.h"

#include <functional>
#include <QString>

class Clock;
class Ordre;
class Prompter;

// The Mifare top-up sold on a paid receipt, booked on the customer's account in the back-office database.
class MifareTopUp
{
public:
    // lumoraUdl: the full name of Lumora.UDL in the program folder, for the message when it is missing.
    MifareTopUp(Ordre& sale, Prompter& prompter, const Clock& clock,
                BackOfficeBookings::ConnectionFactory connect, QString lumoraUdl);

    // TfrmMifareKort.RefreshOrdre, when the Mifare window exists.
    std::function<void()> RefreshMifareWindow;
    // The text log, written when the log level is above 2.
    std::function<void(const QString&)> TextLog;
    int LogLevel = 0;

    // Raises when the booking fails, after showing why.
    void ProcessMifarePurchase();

private:
    Ordre& sale_;
    Prompter& prompter_;
    const Clock& clock_;
    BackOfficeBookings::ConnectionFactory connect_;
    QString lumoraUdl_;
};
