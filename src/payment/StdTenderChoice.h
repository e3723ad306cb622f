#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace db {
class Connection;
}

// One tender offered as a purse card's standard tender.
struct StdTenderButton
{
    qint64 Bf_Id = 0;
    QString caption;
    bool visible = false;
    bool bold = false;
};

// The rules of TfrmStdBetalingForm: which tenders a purse card may have as its standard, where their
// buttons go, and the choice.
class StdTenderChoice
{
public:
    // A card terminal is usable when "BankTerminalIsActive" is set and a driver of any family is loaded.
    StdTenderChoice(db::Connection& connection, bool cardTerminalUsable)
        : connection_(connection)
        , cardTerminalUsable_(cardTerminalUsable)
    {}

    // The active tenders by page, then id; raises "Det er ingen betalingsformer tilgjengelige".
    QList<StdTenderButton> Buttons(qint64 currentStandardBf_Id) const;
    // The places of the visible buttons, filled top to bottom, then left to right.
    static QList<QRect> Layout(int visibleCount, int panelWidth, int panelHeight, int buttonHeight,
                               int vertSpace);

    // Raises when a credit sale is chosen for a card without a customer.
    void Choose(qint64 Bf_Id, const QString& cardNumber);
    void RemoveStandard() { SelectedBf_Id = -1; }

    qint64 SelectedBf_Id = -1;

private:
    db::Connection& connection_;
    bool cardTerminalUsable_;
};
