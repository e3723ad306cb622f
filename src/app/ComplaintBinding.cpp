/*
 * Builds the complaint window with the services it needs and lets a sales window drive it.
 * BindComplaints stores a factory in the main window's parts; the object it makes opens
 * TfrmReklamasjon over the context asked for at that moment. SaleComplaintFor goes the other way:
 * it finds the complaint tied to a sale through the context's complaintWindow function and passes
 * return lines, completion and cancelling on to it. Neither side keeps a pointer to the window, so
 * it may close or be deleted between calls.
 */
#include "app/ComplaintBinding.h"

#include "app/EmployeeWindowDialogs.h"
#include "documents/PrintJob.h"
#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/Exception.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/WindowClassValues.h"
#include "returns/complaints/TfrmReklamasjon.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/lookup/VareSok.h"
#include "sales/window/SaleComplaint.h"
#include "sales/window/TillProductSearch.h"

#include <QPushButton>

namespace {

// The seconds a booking may take in the back office.
constexpr int complaintBookingSeconds = 15;

// Opens complaint windows itself and leaves the other return windows to the object it wraps. The
// context and the printer are held as functions, so each window gets what they give when it is
// opened.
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
        // One call to context_ serves the whole window, so its parts share the same connection,
        // prompter and settings.
        const SalesScreenContext c = context_();
        ComplaintServices complaint{c.connection,
                                    c.ini,
                                    c.prompter,
                                    c.clock,
                                    c.settingsRow,
                                    BackOfficeDatabase::Within(complaintBookingSeconds),
                                    [printer = receiptPrinter_](const PrintJob& job) {
                                        // The printer is looked up for each job, not once per
                                        // window. With an empty function or no device the job is
                                        // not played.
                                        if (TReceiptPrinter* device = printer ? printer() : nullptr)
                                            job.playOn(*device);
                                    },
                                    ProgramFolder::path()};
        // Must be set before complaint is moved into the services below.
        complaint.handheld = c.handheldConnections;
        // The callbacks run after this method has returned, so they hold their own copy of the
        // context, or pointers to the prompter and connection it refers to. Those two objects must
        // outlive the window.
        const SalesScreenContext context = c;
        Prompter* prompter = &c.prompter;
        db::Connection* shop = &c.connection;
        ReklamasjonWindowServices services{
            std::move(complaint), EmployeeWindowDialogs::loginWindow(c.login),
            [context](QWidget* parent) -> std::optional<QString> {
                // Declared before the dialog that uses its services, so it is destroyed after it.
                TillProductSearch search(context, nullptr);
                TfrmVareSok window(search.Services(), parent);
                window.CurrentKu_Id = 1;
                window.OKBtn->setText(QStringLiteral("VELG"));
                // An accepted dialog with a blank id counts as no choice, just like a cancelled
                // one.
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
                // The button field names are read again each time a reason source is made.
                return std::make_unique<ShopReasons>(
                    *shop, WindowClassValues(QStringLiteral("TfrmOppgiGrunn"))
                               .readString(QStringLiteral("ButtonOrderFieldNames")));
            }};
        services.handheldLink = c.handheldLink;
        auto* window = new TfrmReklamasjon(std::move(services), c.mainWindow);
        window->TieToSale(AfrmOrdre);
        return window;
    }

private:
    std::unique_ptr<IReturnsWindows> standIn_;
    std::function<SalesScreenContext()> context_;
    std::function<TReceiptPrinter*()> receiptPrinter_;
};

// The complaint of one sales window: the main window's complaint window tied to it, made by its first
// return line with a complaint reason.
class ProgramSaleComplaint final : public ISaleComplaint
{
public:
    // The flag given to complaintWindow tells whether a missing window may be created.
    ProgramSaleComplaint(std::function<IComplaintWindow*(ISalesScreen*, bool)> complaintWindow,
                         std::function<ISalesScreen*()> sale)
        : complaintWindow_(std::move(complaintWindow))
        , sale_(std::move(sale))
    {}

    // Returns true when the line may stand as asked. With quantity 2 and a cancelled reason,
    // Aborted is set, the line is deleted, a complaint left empty is removed and the result is
    // false. With quantity 0 the result is true even if Execute returns false, unless the
    // complaint closed or was aborted.
    bool Register(const QString& An_Id, const QString& Va_Id, qint64 Ol_Id, Quantity quantity,
                  bool silent) override
    {
        // Nothing to remove from a complaint that is not there; none is made for it.
        TfrmReklamasjon* complaint = window(!quantity.isZero());
        // Without a window, removing a line has already succeeded, while adding one cannot go on
        // and throws.
        if (!complaint) {
            if (quantity.isZero())
                return true;
            throw Exception(QStringLiteral("Klarte ikke å utføre reklamasjon"));
        }
        // Set before Execute so that it applies to this line.
        complaint->Current().Silent = silent;
        const bool handled = complaint->Execute(An_Id, Va_Id, Ol_Id, quantity);
        // A refused login closed the complaint; a cancelled reason gives the line up.
        const bool aborted = complaint->IsClosed() || complaint->Current().Aborted;
        // DeleteOl is called only on a complaint that is still open. The outcome was stored in
        // aborted above, because the window may be deleted before the return.
        if (!complaint->IsClosed() && complaint->Current().Aborted)
            complaint->DeleteOl(Ol_Id);
        // An emptied complaint would keep the sale from being parked for nothing.
        if (complaint->IsClosed() || complaint->IsEmpty())
            delete complaint;
        return (handled || quantity.isZero()) && !aborted;
    }
    // Asks without creating, so the question never opens a complaint.
    bool IsOpen() override { return window(false) != nullptr; }
    void Complete() override
    {
        // A sale without a complaint has nothing to complete, and none is made for it.
        if (TfrmReklamasjon* complaint = window(false)) {
            complaint->Current().Silent = true;
            complaint->Complete();
        }
    }
    void Cancel() override
    {
        if (TfrmReklamasjon* complaint = window(false))
            complaint->Cancel();
    }

private:
    // Looks the window up afresh at each call. Gives null without a sale, without a
    // complaintWindow function, or when the window found is not a TfrmReklamasjon.
    TfrmReklamasjon* window(bool create)
    {
        ISalesScreen* sale = sale_();
        if (!sale || !complaintWindow_)
            return nullptr;
        return dynamic_cast<TfrmReklamasjon*>(complaintWindow_(sale, create));
    }

    std::function<IComplaintWindow*(ISalesScreen*, bool)> complaintWindow_;
    std::function<ISalesScreen*()> sale_;
};

} // namespace

std::unique_ptr<ISaleComplaint> SaleComplaintFor(const SalesScreenContext& context,
                                                 std::function<ISalesScreen*()> sale)
{
    // The function is copied out of the context, so the result does not depend on the context
    // object staying alive.
    return std::make_unique<ProgramSaleComplaint>(context.complaintWindow, std::move(sale));
}

void BindComplaints(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter)
{
    // The printer function is captured by value and copied into each object made, since the
    // factory may be called more than once.
    parts.complaintWindows = [receiptPrinter](std::unique_ptr<IReturnsWindows> standIn,
                                              std::function<SalesScreenContext()> context) {
        return std::unique_ptr<IReturnsWindows>(
            std::make_unique<ProgramReturnsWindows>(std::move(standIn), std::move(context), receiptPrinter));
    };
}
