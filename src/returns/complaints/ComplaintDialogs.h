#pragma once

#include "frame/Quantity.h"
#include "returns/complaints/ComplaintTables.h"

#include <functional>
#include <optional>
#include <QPair>
#include <QString>

// What the reason dialog starts from and gives back for one complaint line.
struct ComplaintReasonChoice
{
    QString product;   // the product panel: number, a blank and the name
    qint64 Gr_Id = -1; // the reason; -1 none
    ComplaintLineType type = ComplaintLineType::ThrownAway;
    QString bestNr; // the order number of the goods
    bool repairsOffered = false;
    bool repairOnly = false;
};

// The windows and controls the complaint's rules ask through; the complaint window gives the real ones.
class ComplaintDialogs
{
public:
    virtual ~ComplaintDialogs() = default;

    // The employee's number and name, or none when the login was cancelled.
    virtual std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) = 0;
    // One line of text; none when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt, bool fullKeyboard,
                                           const QString& proposed) = 0;
    // The product search; the chosen product number.
    virtual std::optional<QString> ChooseProduct() = 0;
    virtual std::optional<Quantity> ChangeQuantity(Quantity current) = 0;
    // The reason dialog; false when cancelled. typeClicked follows each click on a mode while it is open.
    virtual bool AskReason(ComplaintReasonChoice& choice,
                           const std::function<void(ComplaintLineType type)>& typeClicked) = 0;

    // The progress window of a handheld exchange, shown until it ends, and its texts in the status bar.
    virtual void BeginHandheldExchange(const QString& headline) = 0;
    virtual void EndHandheldExchange() = 0;
    virtual void ShowStatus(const QString& text, int percent) = 0;

    virtual Quantity KeypadQuantity() const = 0;
    virtual void SetKeypadQuantity(Quantity quantity) = 0;
};
