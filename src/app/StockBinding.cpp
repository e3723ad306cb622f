/*
 * Connects the main window's stock actions to the real stock windows. BindStock() stores a factory
 * in the main window's parts; when called, it builds an object that fetches a fresh sales screen
 * context for each window it opens. The stock count and the handheld terminal window are local
 * objects run to their end inside the call, while the three adjustment windows are created and
 * returned to the caller. That difference decides what their callbacks may capture.
 */
#include "app/StockBinding.h"

#include "app/EmployeeWindowDialogs.h"
#include "app/HandheldUseBinding.h"
#include "app/StockAdjustmentWindows.h"
#include "documents/PosReport.h"
#include "frame/actionhandlers/StockWindows.h"
#include "frame/config/IniAccess.h"
#include "frame/mainwindow/Hardware.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "frame/ui/VelgTekst.h"
#include "sales/dialogs/EndreAntall.h"
#include "stock/adjustment/StockAdjustmentKind.h"
#include "stock/count/TfrmVaretelling.h"
#include "stock/handheld/TfrmHaandTerminal.h"
#include "stock/handheld/TfrmHaandTerminalBruk.h"

#include <QDir>

namespace {

// Holds functions instead of a context and a printer, so each window gets the connection, settings
// and devices as they are when it is opened.
class ProgramStockWindows final : public IStockWindows
{
public:
    ProgramStockWindows(std::function<SalesScreenContext()> context,
                        std::function<TReceiptPrinter*()> receiptPrinter)
        : context_(std::move(context))
        , receiptPrinter_(std::move(receiptPrinter))
    {}

    void ExecuteVaretelling(IHardware& Hardware) override
    {
        const SalesScreenContext c = context_();
        // Null when the main window is not a TfrmMain; the callbacks that use it check for that.
        auto* main = qobject_cast<TfrmMain*>(c.mainWindow);
        StockCountServices services{c.connection, c.ini, c.prompter, c.clock, ProgramFolder::path()};
        // The count's login passes on only the parent, so the first argument is fixed at 0 here,
        // while the handheld window below hands on its own level.
        services.login = [login = EmployeeWindowDialogs::loginWindow(c.login)](QWidget* parent) {
            return login(0, QString(), parent);
        };
        services.chooseProduct = EmployeeWindowDialogs::productSearch(c);
        services.changeQuantity = EmployeeWindowDialogs::quantityDialog(c.prompter);
        services.askQuantity = [](QWidget* parent) -> std::optional<QString> {
            TfrmVelgTekst window(parent);
            QString answer;
            window.Execute(QStringLiteral("Oppgi mottatt antall"), QStringLiteral("Antall"), answer, false,
                           true, QString(), false);
            // Trimming serves this test only: an answer of blanks counts as no quantity, but " 12
            // " is returned with its blanks.
            if (answer.trimmed().isEmpty())
                return std::nullopt;
            return answer;
        };
        services.setInventoryControlMode = [main](bool on) {
            if (main)
                main->SetInventoryControlMode(on ? 1 : 0);
        };
        services.textLog = c.textLog;
        // The reference to Hardware may be captured because the window lives only within this
        // call; the printer is asked for when it is needed.
        services.printer = [&Hardware] { return Hardware.ReceiptPrinter(); };
        // Without a TfrmMain no signature is taken and the answer is -1.
        services.signature = [main](qint64 Op_Id) -> qint64 {
            return main ? main->GetAndSaveAndLinkSignature(TSignatureType::sitSalesRepSignedStockTaking,
                                                           Op_Id, QStringLiteral("Varetelling"), true)
                        : -1;
        };
        services.signaturePrintWidth =
            c.ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("SignaturePrintWidth"), 0);
        // A name such as "Liste" loads Report/Liste.txt under the program folder; only the header
        // text outlives the temporary report.
        services.templateHeader = [](const QString& name) {
            PosReport::TReport report;
            report.SetTemplate(
                QDir(ProgramFolder::path()).filePath(QStringLiteral("Report/%1.txt").arg(name)));
            return report.ReportHeader;
        };
        services.shop = [settings = c.settingsRow] {
            // The values are matched to the fields by position, so their order must follow the
            // declaration of StockCountShop.
            return StockCountShop{
                settings(QStringLiteral("IN_NAVN")),   settings(QStringLiteral("IN_ADR1")),
                settings(QStringLiteral("IN_ADR2")),   settings(QStringLiteral("IN_ADR3")),
                settings(QStringLiteral("IN_ORGNR")),  settings(QStringLiteral("IN_TELEFON")),
                settings(QStringLiteral("IN_KASSENR"))};
        };
        services.handheld = c.handheldConnections;
        services.handheldLink = c.handheldLink;
        TfrmVaretelling window(std::move(services), c.mainWindow);
        window.Execute();
    }
    void ExecuteHaandTerminal() override
    {
        const SalesScreenContext c = context_();
        // The services take a reference here, not a pointer that may be null as in the count, so a
        // missing factory is replaced by the member noHandheld_, which outlives the window.
        IHandheldConnectionFactory& handheld = c.handheldConnections ? *c.handheldConnections : noHandheld_;
        // The empty braces hold the places of fields before handheldLink, since the list is filled
        // by position; the callbacks are assigned afterwards.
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
            // Has to be set before Execute() runs the dialog; NewQty is read only after Execute()
            // has returned true.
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
        // The context is a temporary that ends with this statement, although the returned window
        // lives on, so the window's callbacks must not refer to it.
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
    std::function<SalesScreenContext()> context_;
    std::function<TReceiptPrinter*()> receiptPrinter_;
    NoHandheldConnections noHandheld_;
};

} // namespace

// Opens nothing itself: the windows object is made when the stored factory is called, and the
// printer function is only passed along.
void BindStock(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter)
{
    // Every stock window is built, so the main window's stand-ins are not kept.
    parts.stockWindows = [receiptPrinter](std::unique_ptr<IStockWindows>,
                                          std::function<SalesScreenContext()> context) {
        // The context is the call's own and can be moved, but receiptPrinter is copied, as the
        // factory keeps it for further calls.
        return std::unique_ptr<IStockWindows>(
            std::make_unique<ProgramStockWindows>(std::move(context), receiptPrinter));
    };
}
