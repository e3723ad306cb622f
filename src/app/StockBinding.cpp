#include "app/StockBinding.h"

#include "app/EmployeeWindowDialogs.h"
#include "app/HandheldUseBinding.h"
#include "app/StockAdjustmentWindows.h"
#include "frame/actionhandlers/StockWindows.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "sales/dialogs/EndreAntall.h"
#include "stock/adjustment/StockAdjustmentKind.h"
#include "stock/handheld/TfrmHaandTerminal.h"
#include "stock/handheld/TfrmHaandTerminalBruk.h"

namespace {

class ProgramStockWindows final : public IStockWindows
{
public:
    ProgramStockWindows(std::unique_ptr<IStockWindows> standIn, std::function<SalesScreenContext()> context,
                        std::function<TReceiptPrinter*()> receiptPrinter)
        : standIn_(std::move(standIn))
        , context_(std::move(context))
        , receiptPrinter_(std::move(receiptPrinter))
    {}

    void ExecuteVaretelling(IHardware& Hardware) override { standIn_->ExecuteVaretelling(Hardware); }
    void ExecuteHaandTerminal() override
    {
        const SalesScreenContext c = context_();
        IHandheldConnectionFactory& handheld = c.handheldConnections ? *c.handheldConnections : noHandheld_;
        HaandTerminalServices services{c.connection,          c.ini, c.prompter, c.clock, handheld,
                                       ProgramFolder::path(), {},    {},         {},      c.handheldLink};
        services.login = [login = EmployeeWindowDialogs::loginWindow(c.login)](int level, QWidget* parent) {
            return login(level, QString(), parent);
        };
        services.chooseProduct = EmployeeWindowDialogs::productSearch(c);
        Prompter* prompter = &c.prompter;
        services.changeQuantity = [prompter](Quantity current, QWidget* parent) -> std::optional<Quantity> {
            TfrmEndreAntall dialog(nullptr, parent);
            dialog.setPrompter(prompter);
            dialog.SignChangeAllowed = true;
            if (!dialog.Execute(current))
                return std::nullopt;
            return dialog.NewQty;
        };
        services.useWindow = HandheldUseWindow(c);
        TfrmHaandTerminal window(std::move(services), c.mainWindow);
        window.Execute();
    }
    IEmployeeWindow* CreateInternflytting() override
    {
        return CreateStockAdjustmentWindow(StockAdjustmentKind::Transfer(), context_(), receiptPrinter_);
    }
    IEmployeeWindow* CreateInternforbruk() override
    {
        return CreateStockAdjustmentWindow(StockAdjustmentKind::Consumption(), context_(), receiptPrinter_);
    }
    IEmployeeWindow* CreateBeholdningsavvik() override
    {
        return CreateStockAdjustmentWindow(StockAdjustmentKind::Discrepancy(), context_(), receiptPrinter_);
    }

private:
    std::unique_ptr<IStockWindows> standIn_;
    std::function<SalesScreenContext()> context_;
    std::function<TReceiptPrinter*()> receiptPrinter_;
    NoHandheldConnections noHandheld_;
};

} // namespace

void BindStock(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter)
{
    parts.stockWindows = [receiptPrinter](std::unique_ptr<IStockWindows> standIn,
                                          std::function<SalesScreenContext()> context) {
        return std::unique_ptr<IStockWindows>(
            std::make_unique<ProgramStockWindows>(std::move(standIn), std::move(context), receiptPrinter));
    };
}
