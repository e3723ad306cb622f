/*
 * Builds the window for one kind of internal stock document. The services common to the kinds are
 * gathered from the sales screen context first, then the kind's document type picks the window
 * class, and a transfer also gets a department search. The services are moved into the new window,
 * whose callbacks run later, when the context passed in may be gone.
 */
#include "app/StockAdjustmentWindows.h"

#include "app/EmployeeWindowDialogs.h"
#include "app/StockSlipPrinter.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/Exception.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/ProgramFolder.h"
#include "stock/adjustment/TfrmAvdelingSok.h"
#include "stock/adjustment/TfrmBeholdningsavvik.h"
#include "stock/adjustment/TfrmInternflytting.h"
#include "stock/adjustment/TfrmInternforbruk.h"

namespace {

// The seconds a booking may take in the back office's database.
constexpr int adjustmentBookingSeconds = 15;

} // namespace

IEmployeeWindow* CreateStockAdjustmentWindow(const StockAdjustmentKind& kind, const SalesScreenContext& c,
                                             const std::function<TReceiptPrinter*()>& receiptPrinter)
{
    StockAdjustmentServices adjustment{c.connection,
                                       c.ini,
                                       c.prompter,
                                       c.clock,
                                       c.settingsRow,
                                       BackOfficeDatabase::Within(adjustmentBookingSeconds),
                                       StockSlipPrinter(receiptPrinter, c.prompter),
                                       ProgramFolder::path()};
    adjustment.log = c.textLog;
    adjustment.handheld = c.handheldConnections;
    // The callback below captures this pointer and copies of the other values, not c: a caller may
    // pass a temporary context that ends with this call, while the window lives on.
    Prompter* prompter = &c.prompter;
    StockAdjustmentWindowServices services{std::move(adjustment), EmployeeWindowDialogs::loginWindow(c.login),
                                           EmployeeWindowDialogs::productSearch(c),
                                           EmployeeWindowDialogs::quantityDialog(*prompter)};
    services.handheldLink = c.handheldLink;
    switch (kind.document) {
    case StockAdjustmentKind::Document::Transfer: {
        TThreadList* threads = c.threadList;
        auto done = c.syncThreadDone;
        services.chooseDepartment =
            [prompter, threads, done](QWidget* parent) -> std::optional<StockAdjustmentDialogs::Department> {
            // Looked up at each search, so the window opens without the file and the exception
            // comes only when a department is to be chosen.
            const QString file = BackOfficeDatabase::File();
            if (file.isEmpty())
                throw Exception(QStringLiteral("Denne funksjonen krever at filen %1 finnes")
                                    .arg(ProgramFolder::filePath(QStringLiteral("Lumora.UDL"))));
            // The search needs the thread list by reference; without one the caller gets the same
            // empty answer as after a cancelled search.
            if (!threads)
                return std::nullopt;
            TfrmAvdelingSok search(AvdelingSokServices{*prompter, file, *threads, done}, parent);
            if (search.exec() != QDialog::Accepted)
                return std::nullopt;
            // The selection is copied out while the dialog still exists, as it is destroyed on
            // return.
            return StockAdjustmentDialogs::Department{
                search.SelectedCustomerID(), search.SelectedDepartmentID(), search.SelectedDepartmentName()};
        };
        return new TfrmInternflytting(std::move(services), c.mainWindow);
    }
    case StockAdjustmentKind::Document::Consumption:
        return new TfrmInternforbruk(std::move(services), c.mainWindow);
    // Leaves the switch for the return below it, where a document type without a case of its own
    // would end up too.
    case StockAdjustmentKind::Document::Discrepancy:
        break;
    }
    return new TfrmBeholdningsavvik(std::move(services), c.mainWindow);
}
