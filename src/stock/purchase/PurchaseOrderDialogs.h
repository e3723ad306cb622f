#pragma once

#include "backoffice/model/CustomReplenishmentOrderMessages.h"
#include "frame/Quantity.h"

#include <optional>
#include <QPair>
#include <QString>

// The windows and controls the purchase order's rules ask through; the purchase-order window gives the
// real ones.
class PurchaseOrderDialogs
{
public:
    virtual ~PurchaseOrderDialogs() = default;

    // The employee's number and name, or none when the login was cancelled.
    virtual std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) = 0;
    // One line of text; none when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt, bool fullKeyboard,
                                           const QString& proposed) = 0;
    // The back office's product search for ordering; the chosen product number.
    virtual std::optional<QString> ChooseProduct() = 0;
    virtual std::optional<Quantity> ChangeQuantity(Quantity current) = 0;
    // The customer search; the chosen customer's number and name.
    virtual std::optional<QPair<qint64, QString>> ChooseCustomer() = 0;
    // The close dialog: 0 keep open, 1 save and close, 2 close without saving, 3 delete and close.
    virtual int AskHowToClose() = 0;
    // The lines the back office refused, with its messages.
    virtual void
    ShowRejectedLines(const QList<IapiCreateCustomReplenishmentOrderValidationEvent>& events) = 0;

    // The progress window of a handheld exchange, shown until it ends, and its texts in the status bar.
    virtual void BeginHandheldExchange(const QString& headline) = 0;
    virtual void EndHandheldExchange() = 0;
    virtual void ShowStatus(const QString& text, int percent) = 0;

    // The keypad's quantity, and setting it.
    virtual Quantity KeypadQuantity() const = 0;
    virtual void SetKeypadQuantity(Quantity quantity) = 0;
};
