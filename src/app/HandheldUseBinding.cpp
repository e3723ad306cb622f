/*
 * Builds the window that puts lines read from a handheld into a sale, a quote or a purchase order.
 * It is given one callback for each destination; the callback opens the destination over the main
 * window and returns a target for the lines, or null if it could not be opened. Lines then go in
 * one by one through AddLine, and Finish comes after the last. Events run in between and may close
 * a window, so the targets watch theirs with a QPointer and refuse further lines once it is gone.
 */
#include "app/HandheldUseBinding.h"

#include "frame/actions/SaleOrderEntry.h"
#include "frame/Exception.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/salesentry/QuoteEditor.h"
#include "frame/ui/Tastatur.h"
#include "sales/quotes/Tilbud.h"
#include "stock/handheld/HandheldLinesTarget.h"
#include "stock/handheld/TfrmHaandTerminalBruk.h"
#include "stock/purchase/TfrmVarebestilling.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTabWidget>
#include <QThread>

namespace {

// False when the window is missing, when it has no action of that name, and when the action is
// hidden, so callers need no test of their own.
bool actionVisible(QWidget* mainWindow, const char* name)
{
    const auto* action = mainWindow ? mainWindow->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    return action && action->isVisible();
}

// Holds the caller back while the user interface stays alive. Since a round is not cut short, the
// wait can run over: with 100 asked for, a round begun at 99 sleeps 10 more and ends at 109 or
// later. Events handled here may close windows the caller is working with.
void waitWithEvents(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Without this short sleep the loop would take a whole processor core when no events are
        // waiting.
        QThread::msleep(10);
    }
}

// The order entry is a plain interface that cannot tell when it is destroyed, so the sale's window
// is watched beside it and tested before each use of the reference.
class SaleLines final : public IHandheldLinesTarget
{
public:
    SaleLines(ISaleOrderEntry& sale, QObject* window)
        : sale_(sale)
        , window_(window)
    {}

    void AddLine(const QString& Va_Id, Quantity Antall) override
    {
        if (!window_)
            throw Exception(QStringLiteral("Bongen er lukket"));
        sale_.AddHandheldLine(Va_Id, Antall);
    }
    void Finish() override {}

private:
    ISaleOrderEntry& sale_;
    QPointer<QObject> window_;
};

// Making the target already starts a new quote in the editor, through the editor's own button,
// once the page with index 1 has been selected.
class QuoteLines final : public IHandheldLinesTarget
{
public:
    explicit QuoteLines(TfrmTilbud* editor)
        : editor_(editor)
    {
        editor_->pages->setCurrentIndex(1);
        editor_->btnNyttTilbud->click();
    }

    void AddLine(const QString& Va_Id, Quantity Antall) override
    {
        if (!editor_)
            throw Exception(QStringLiteral("Tilbudet er lukket"));
        editor_->AddBatchLine(Va_Id, Antall);
    }
    // The editor goes on modally; the use is over when it closes.
    void Finish() override
    {
        if (!editor_)
            return;
        // Qt applies a change of modality when a window is shown, so an editor that is already
        // visible has to be hidden before exec can bring it up as modal.
        editor_->hide();
        editor_->exec();
    }

private:
    QPointer<TfrmTilbud> editor_;
};

class PurchaseOrderLines final : public IHandheldLinesTarget
{
public:
    explicit PurchaseOrderLines(TfrmVarebestilling* window)
        : window_(window)
    {}
    // Ends the batch mode that AddLine turned on. Doing it here and not in Finish covers the case
    // where a line throws and Finish is not reached.
    ~PurchaseOrderLines() override
    {
        if (window_)
            window_->Order().Tables().SetBatchMode(false);
    }

    void AddLine(const QString& Va_Id, Quantity Antall) override
    {
        if (!window_)
            throw Exception(QStringLiteral("Varebestillingen er lukket"));
        PurchaseOrder& order = window_->Order();
        db::MemTable& lines = order.Tables().memVarebestillingLinje;
        // Repeated for each line, so a target that gets no lines does not turn batch mode on.
        order.Tables().SetBatchMode(true);
        // Taken before the append, this is the new line's place counted from zero: with three
        // lines there already, row is 3.
        const int row = lines.recordCount();
        lines.append();
        // A negative quantity leaves the keypad to the order's own question.
        if (Antall.isPositive())
            window_->fraTastatur->SetQty(Antall.toDouble());
        // Set before the lookup, so FindItem works on a line with its quantity, and again after
        // it, so the line ends with the handheld's quantity whatever the lookup has put there.
        lines.setValue(QStringLiteral("VBL_ANTALL"), QVariant::fromValue(Antall));
        if (!order.FindItem(Va_Id)) {
            // A product that is not found leaves no half-filled line behind, and the method
            // returns without an error so the next line can follow. The test matters because the
            // lookup may already have ended the editing.
            if (lines.editing())
                lines.cancel();
            return;
        }
        // The product's own line, not a component line its expansion may have added after it.
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("VBL_ANTALL"), QVariant::fromValue(Antall));
        lines.post();
    }
    void Finish() override
    {
        // The callback may be unset. It is called once after the whole batch and not for each
        // line.
        if (window_ && window_->Order().changed)
            window_->Order().changed();
    }

private:
    QPointer<TfrmVarebestilling> window_;
};

} // namespace

std::function<std::unique_ptr<TfrmHaandTerminalBruk>(QWidget* parent)>
HandheldUseWindow(const SalesScreenContext& c)
{
    // Null when the context's window is of another class. The handheld window still opens then,
    // but both actions count as hidden and the three destinations answer null.
    auto* mainWindow = qobject_cast<TfrmMain*>(c.mainWindow);
    Prompter* prompter = &c.prompter;
    const bool inventoryControlMode = c.inventoryControlMode;
    return [mainWindow, prompter, inventoryControlMode](QWidget* parent) {
        HaandTerminalBrukServices services{*prompter};
        services.InventoryControlMode = inventoryControlMode;
        // Read when the handheld window is made; an action shown or hidden later does not change a
        // window that is already open.
        services.actiVarebestillingVisible = actionVisible(mainWindow, "actiVarebestilling");
        services.actiTilbudVisible = actionVisible(mainWindow, "actiTilbud");
        services.pause = &waitWithEvents;
        services.hideFunctionGroups = [mainWindow] {
            if (auto* hide = mainWindow
                                 ? mainWindow->findChild<QAction*>(QStringLiteral("actiHideFunctionGroups"))
                                 : nullptr)
                hide->trigger();
        };
        services.newSale = [mainWindow](const QString& An_Id,
                                        const QString& An_Navn) -> std::unique_ptr<IHandheldLinesTarget> {
            if (!mainWindow)
                return nullptr;
            ISalesScreen* sale = nullptr;
            try {
                // EAbort from the new order is taken as a refusal that needs no message and
                // becomes null; other exceptions pass on to the caller.
                sale = mainWindow->NewOrder(An_Id, An_Navn, false, false, false);
            } catch (const EAbort&) {
                return nullptr;
            }
            ISaleOrderEntry* entry = sale ? sale->OrderEntry() : nullptr;
            if (!entry)
                return nullptr;
            // If the sales screen is not a QObject the cast gives null, and the target then treats
            // the sale as closed from its first line.
            return std::make_unique<SaleLines>(*entry, dynamic_cast<QObject*>(sale));
        };
        services.newQuote = [mainWindow](const QString& An_Id,
                                         const QString& An_Navn) -> std::unique_ptr<IHandheldLinesTarget> {
            IQuoteEditor* editor = mainWindow ? mainWindow->NewQuote(An_Id, An_Navn) : nullptr;
            // NewQuote returns an interface, but the target needs the dialog itself. It is found
            // by its object name, which works as long as the editor is a descendant of the main
            // window.
            auto* window = editor ? mainWindow->findChild<TfrmTilbud*>(editor->Name()) : nullptr;
            if (!window)
                return nullptr;
            return std::make_unique<QuoteLines>(window);
        };
        services.purchaseOrder = [mainWindow](const QString& An_Id) -> std::unique_ptr<IHandheldLinesTarget> {
            auto* window =
                mainWindow ? dynamic_cast<TfrmVarebestilling*>(mainWindow->GetVarebestilling()) : nullptr;
            // A purchase order that refuses to start for this clerk gives no target, just as a
            // missing window does.
            if (!window || !window->TryExecute(An_Id))
                return nullptr;
            return std::make_unique<PurchaseOrderLines>(window);
        };
        return std::make_unique<TfrmHaandTerminalBruk>(std::move(services), parent);
    };
}
