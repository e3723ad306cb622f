#pragma once

#include <functional>
#include <optional>
#include <QLocale>
#include <QPair>
#include <QString>

class Clock;
class PrintJob;
class Prompter;
class QWidget;
class TapiWrapper;

// What the replenishment windows reach of the till.
struct ReplenishmentServices
{
    const TapiWrapper& api;
    Prompter& prompter;
    const Clock& clock;
    // A column of the settings row, trimmed.
    std::function<QString(const QString& column)> settingsRow;
    // Plays a slip on the receipt printer.
    std::function<void(const PrintJob& job)> print;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    // The level key "ProductDeliveryLevel" of "Security".
    int accessLevel = 1;
    QLocale locale = QLocale();
};
