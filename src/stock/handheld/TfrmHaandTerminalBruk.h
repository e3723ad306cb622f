#pragma once

#include "stock/handheld/HandheldEditedLines.h"
#include "stock/handheld/HandheldLinesTransfer.h"

#include <functional>
#include <memory>
#include <QDialog>

class IHandheldLinesTarget;
class Prompter;
class QPushButton;
class TfrmHaandTerminal;

// What the use window opens through the main window.
struct HaandTerminalBrukServices
{
    Prompter& prompter;
    // The main window counts stock.
    bool InventoryControlMode = false;
    // The main window's "Varebestilling" and "Tilbud" are visible at this till.
    bool actiVarebestillingVisible = false;
    bool actiTilbudVisible = false;
    // The main window's "Færre valg".
    std::function<void()> hideFunctionGroups = {};
    // A new sale shown for the employee; null when the main window refused it (and told why).
    std::function<std::unique_ptr<IHandheldLinesTarget>(const QString& An_Id, const QString& An_Navn)>
        newSale = {};
    // A new quote in a quote editor of its own.
    std::function<std::unique_ptr<IHandheldLinesTarget>(const QString& An_Id, const QString& An_Navn)>
        newQuote = {};
    // The open purchase order, or a new one, for the employee; null when there is none or access was refused.
    std::function<std::unique_ptr<IHandheldLinesTarget>(const QString& An_Id)> purchaseOrder = {};
    // Waits the milliseconds with the window's events flowing.
    std::function<void(int milliseconds)> pause = {};
};

// "Bruk som...": the workbench's lines become a new sale, a new quote or lines of the purchase order.
class TfrmHaandTerminalBruk final : public QDialog
{
    Q_OBJECT

public:
    TfrmHaandTerminalBruk(HaandTerminalBrukServices services, QWidget* parent = nullptr);

    // True when a use was carried out; the workbench then throws its lines away.
    bool Execute(const QList<HandheldEditedLines::Line>& lines, const QString& An_Id, const QString& An_Navn);

    QPushButton* btnHelp;
    QPushButton* btnOrder;
    QPushButton* btnLagVarebestilling;
    QPushButton* btnQuote;
    QPushButton* CancelBtn;

private:
    void newSale();
    void newQuote();
    void purchaseOrder();
    // Moves the lines with the progress window up; false when a line failed (the error was shown).
    bool transfer(HandheldLinesTransfer::Into into, IHandheldLinesTarget& document, const QString& caption,
                  const QString& headline);

    HaandTerminalBrukServices services_;
    QList<HandheldEditedLines::Line> lines_;
    QString An_Id_;
    QString An_Navn_;
};
