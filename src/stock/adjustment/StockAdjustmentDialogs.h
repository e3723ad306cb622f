#pragma once

#include "frame/Quantity.h"

#include <optional>
#include <QPair>
#include <QString>

namespace db {
class Rows;
}

// The windows and controls a stock adjustment's rules ask through; its window gives the real ones.
class StockAdjustmentDialogs
{
public:
    struct Department
    {
        qint64 customerId = 0;
        QString number;
        QString name;
    };

    virtual ~StockAdjustmentDialogs() = default;

    // The employee's number and name, or none when the login was cancelled.
    virtual std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) = 0;
    // One line of text on the numeric keypad; none when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt) = 0;
    // Several lines of text; none when cancelled.
    virtual std::optional<QString> AskRemark(const QString& caption, const QString& current) = 0;
    // The shop's product search; the chosen product number.
    virtual std::optional<QString> ChooseProduct() = 0;
    // The quantity dialog, sign change and zero allowed.
    virtual std::optional<Quantity> ChangeQuantity(Quantity current) = 0;
    // The department search of the back office.
    virtual std::optional<Department> ChooseDepartment() = 0;
    // What the back office made of a booked transfer.
    virtual void ShowBookingResult(const db::Rows& result) = 0;
    // The close dialog: 0 keep open, 1 save and close, 2 close without saving, 3 delete and close.
    virtual int AskHowToClose(int lineCount) = 0;

    // The progress window of a handheld exchange, shown until it ends, and its text and bar (a percentage;
    // -1 leaves the bar) with the pending window events run.
    virtual void BeginHandheldExchange(const QString& headline) = 0;
    virtual void EndHandheldExchange() = 0;
    virtual void ShowStatus(const QString& text, int percent) = 0;

    // The keypad's quantity, and setting it with the keypad's own checks: false when it refused.
    virtual Quantity KeypadQuantity() const = 0;
    virtual bool SetKeypadQuantity(Quantity quantity) = 0;
};
