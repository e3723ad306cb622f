#include "app/ComplaintBinding.h"

#include "app/EmployeeWindowDialogs.h"
#include "documents/PrintJob.h"
#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/WindowClassValues.h"
#include "returns/complaints/TfrmReklamasjon.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/lookup/VareSok.h"
#include "sales/window/TillProductSearch.h"

#include <QPushButton>

namespace {

// The seconds a booking may take in the back office.
constexpr int complaintBookingSeconds = 15;

class ProgramReturnsWindows final : public IReturnsWindows
{
public:
    ProgramReturnsWindows(std::unique_ptr<IReturnsWindows> standIn,
                          std::function<SalesScreenContext()> context,
                          std::function<TReceiptPrinter*()> receiptPrinter)
        : standIn_(std::move(standIn))
        , context_(std::move(context))
        , receiptPrinter_(std::move(receiptPrinter))
    {}

    IEmployeeWindow* CreateInternettRetur() override { return standIn_->CreateInternettRetur(); }
    IComplaintWindow* CreateReklamasjon(ISalesScreen* AfrmOrdre) override
    {
        // A complaint tied to a sale waits for the sales screen's side of it.
        if (AfrmOrdre)
            return standIn_->CreateReklamasjon(AfrmOrdre);
        const SalesScreenContext c = context_();
        ComplaintServices complaint{c.connection,
                                    c.ini,
                                    c.prompter,
                                    c.clock,
                                    c.settingsRow,
                                    BackOfficeDatabase::Within(complaintBookingSeconds),
                                    [printer = receiptPrinter_](const PrintJob& job) {
                                        if (TReceiptPrinter* device = printer ? printer() : nullptr)
                                            job.playOn(*device);
                                    },
                                    ProgramFolder::path()};
        const SalesScreenContext context = c;
        Prompter* prompter = &c.prompter;
        db::Connection* shop = &c.connection;
        ReklamasjonWindowServices services{
            std::move(complaint), EmployeeWindowDialogs::loginWindow(c.login),
            [context](QWidget* parent) -> std::optional<QString> {
                TillProductSearch search(context, nullptr);
                TfrmVareSok window(search.Services(), parent);
                window.CurrentKu_Id = 1;
                window.OKBtn->setText(QStringLiteral("VELG"));
                if (window.exec() != QDialog::Accepted || window.SelectedVa_Id().trimmed().isEmpty())
                    return std::nullopt;
                return window.SelectedVa_Id().trimmed();
            },
            [prompter](Quantity current, QWidget* parent) -> std::optional<Quantity> {
                TfrmEndreAntall dialog(nullptr, parent);
                dialog.setPrompter(prompter);
                if (!dialog.Execute(current))
                    return std::nullopt;
                return dialog.NewQty;
            },
            [shop]() -> std::unique_ptr<ReasonSource> {
                return std::make_unique<ShopReasons>(
                    *shop, WindowClassValues(QStringLiteral("TfrmOppgiGrunn"))
                               .readString(QStringLiteral("ButtonOrderFieldNames")));
            }};
        return new TfrmReklamasjon(std::move(services), c.mainWindow);
    }

private:
    std::unique_ptr<IReturnsWindows> standIn_;
    std::function<SalesScreenContext()> context_;
    std::function<TReceiptPrinter*()> receiptPrinter_;
};

} // namespace

void BindComplaints(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter)
{
    parts.complaintWindows = [receiptPrinter](std::unique_ptr<IReturnsWindows> standIn,
                                              std::function<SalesScreenContext()> context) {
        return std::unique_ptr<IReturnsWindows>(
            std::make_unique<ProgramReturnsWindows>(std::move(standIn), std::move(context), receiptPrinter));
    };
}
