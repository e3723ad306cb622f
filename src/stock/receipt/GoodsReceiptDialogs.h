#pragma once

#include "frame/Quantity.h"
#include "stock/receipt/PackingSlip.h"

#include <optional>
#include <QPair>
#include <QString>

// The windows and controls the goods receipt's rules ask through; the goods-receipt window gives the real
// ones.
class GoodsReceiptDialogs
{
public:
    virtual ~GoodsReceiptDialogs() = default;

    // The employee's number and name, or none when the login was cancelled.
    virtual std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) = 0;
    // One line of text; none when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt, bool fullKeyboard,
                                           const QString& proposed) = 0;
    // The product search; the chosen product number.
    virtual std::optional<QString> ChooseProduct() = 0;
    virtual std::optional<Quantity> ChangeQuantity(Quantity current) = 0;
    // The close dialog: 0 keep open, 1 save and close, 2 close without saving, 3 delete and close.
    virtual int AskHowToClose() = 0;
    // The deviation list; false when the employee chose to edit the receipt again.
    virtual bool ConfirmDeviations() = 0;
    // The order search; none when cancelled or when the receipt was put against a new order there.
    virtual std::optional<PackingSlip> ChoosePackingSlip() = 0;
    // The saved receipts; the one chosen.
    virtual std::optional<qint64> ChooseSavedReceipt() = 0;

    // The keypad's quantity, and setting it with the keypad's own checks: false when it refused.
    virtual Quantity KeypadQuantity() const = 0;
    virtual bool SetKeypadQuantity(Quantity quantity) = 0;

    // The first panel of the status bar, and the progress window's text and bar (a percentage; -1 leaves
    // the bar) while a handheld exchange runs; the pending window events run.
    virtual void ShowStatus(const QString& text, int percent = -1) = 0;
    // The progress window of a handheld exchange, shown until it ends.
    virtual void BeginHandheldExchange(const QString& headline) = 0;
    virtual void EndHandheldExchange() = 0;
};
