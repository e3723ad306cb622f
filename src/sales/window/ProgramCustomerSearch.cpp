/*
 * Opens the customer search window in three ways and turns the outcome into a customer id, a typed
 * name and the values of the focused row. Each opening asks for a new SalesScreenContext and
 * builds a CustomerWindowServices from it, which owns the back-office clients and lends their
 * pointers to the window. Context, services and window are created in that order so that the
 * window is destroyed first. A window closed without acceptance gives nothing.
 */
#include "sales/window/ProgramCustomerSearch.h"

#include "backoffice/client/ApiWrapper.h"
#include "customers/CustomerSearchApi.h"
#include "customers/KundeSok.h"
#include "customers/NewCustomerApi.h"
#include "customers/NyKunde.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ui/ScopedWindow.h"

#include <memory>
#include <QApplication>
#include <QPushButton>

namespace {

// What the customer windows reach of the main window, for one opening of the search.
class CustomerWindowServices
{
public:
    CustomerWindowServices(const SalesScreenContext& c, ICustomerLoyalty& loyalty)
    {
        // Without a TapiWrapper, or with a blank BaseUrl, both clients stay null and the windows
        // are given null pointers for them.
        auto* wrapper = dynamic_cast<TapiWrapper*>(c.api);
        if (wrapper && !wrapper->ClientSettings().BaseUrl.trimmed().isEmpty()) {
            searchApi_ = std::make_unique<WrapperCustomerSearchApi>(*wrapper);
            newCustomerApi_ = std::make_unique<WrapperNewCustomerApi>(*wrapper);
        }
        const QString backOffice = BackOfficeDatabase::File();
        // Copied for the login callback, which then depends on neither c nor this object.
        const LoginServices login = c.login;
        QWidget* mainWindow = c.mainWindow;
        newCustomer_.emplace(NyKundeServices{
            c.connection, c.ini, c.prompter, newCustomerApi_.get(), backOffice,
            c.settingsRow(QStringLiteral("IN_AVDNR")), c.settingsRow(QStringLiteral("IN_KASSENR")),
            c.settingsRow(QStringLiteral("IN_LA_ID")),
            [login, mainWindow](int level,
                                const QString& suggested) -> std::optional<QPair<QString, QString>> {
                // The parent is chosen when the callback runs: login opens over the window active
                // at that moment, or over the main window when none is.
                TfrmLogin window(login,
                                 QApplication::activeWindow() ? QApplication::activeWindow() : mainWindow);
                if (!window.Login(level, suggested))
                    return std::nullopt;
                return QPair<QString, QString>{window.CurrentAn_Id(), window.CurrentAn_Navn()};
            },
            c.textLog, loyalty});
        // This keeps the address of newCustomer_, which must therefore be filled first and stay in
        // place for as long as the search window exists.
        search_.emplace(KundeSokServices{c.connection, c.ini, c.prompter, searchApi_.get(), backOffice,
                                         c.threadList, c.syncThreadDone, loyalty, &*newCustomer_,
                                         c.employee.CurrentIdentityItem().An_Id()});
    }
    const KundeSokServices& search() const { return *search_; }

private:
    std::unique_ptr<ICustomerSearchApi> searchApi_;
    std::unique_ptr<INewCustomerApi> newCustomerApi_;
    std::optional<NyKundeServices> newCustomer_;
    std::optional<KundeSokServices> search_;
};

} // namespace

// A null service is replaced by NoCustomerLoyalty, so each opening can dereference loyalty_
// without a test.
ProgramCustomerSearch::ProgramCustomerSearch(std::function<SalesScreenContext()> context,
                                             std::shared_ptr<ICustomerLoyalty> loyalty)
    : context_(std::move(context))
    , loyalty_(loyalty ? std::move(loyalty) : std::make_shared<NoCustomerLoyalty>())
{}

std::optional<ChosenCustomer> ProgramCustomerSearch::Select(Money, bool cashCustomerButton,
                                                            const QString& discountCardId)
{
    const SalesScreenContext c = context_();
    const CustomerWindowServices services(c, *loyalty_);
    ScopedWindow<TfrmKundeSok> window(services.search(), QApplication::activeWindow());
    window->btnCashCustomer->setVisible(cashCustomerButton);
    // Must come before exec, which does not return until the window is closed.
    window->FindByDiscountCardId(discountCardId);
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    // The cash customer takes nothing of the row the grid happened to show.
    const bool cash = window->SelectedCustomerID == 1;
    return ChosenCustomer{window->SelectedCustomerID, window->ManuallyCustomerName,
                          cash ? QVariantMap() : window->FocusedRow()};
}

std::optional<CustomerSearchResult> ProgramCustomerSearch::Execute()
{
    const SalesScreenContext c = context_();
    const CustomerWindowServices services(c, *loyalty_);
    ScopedWindow<TfrmKundeSok> window(services.search(), c.mainWindow);
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    // Id 1 stands for the cash customer. If it is chosen while the grid's focus is on customer 57,
    // the result carries id 1 and an empty map; if 57 is chosen, it carries the focused row.
    const bool cash = window->SelectedCustomerID == 1;
    return CustomerSearchResult{window->SelectedCustomerID, window->ManuallyCustomerName,
                                cash ? QVariantMap() : window->FocusedRow()};
}

std::optional<CustomerSearchResult> ProgramCustomerSearch::ChooseRegisteredCustomer(QWidget* parent)
{
    const SalesScreenContext c = context_();
    const CustomerWindowServices services(c, *loyalty_);
    ScopedWindow<TfrmKundeSok> window(services.search(), parent);
    // Hidden on this window alone: each opening builds a new one, so the other two searches keep
    // the button.
    window->btnCustomerNameOnly->hide();
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    const bool cash = window->SelectedCustomerID == 1;
    return CustomerSearchResult{window->SelectedCustomerID, window->ManuallyCustomerName,
                                cash ? QVariantMap() : window->FocusedRow()};
}
