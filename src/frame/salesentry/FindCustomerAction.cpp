/*
 * Runs the customer search before any sale exists and, once the user confirms, starts a sale
 * through the main window's own action and writes the customer into its receipt head. The search
 * result stays in a local value from the first step to the last, so nothing is kept between runs.
 * The head is built by a static function that touches no window, and it is written after the pause
 * to the sales screen that is then current.
 */
#include "frame/salesentry/FindCustomerAction.h"

#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesOpener.h"
#include "frame/Prompter.h"
#include "frame/salesentry/CustomerSearch.h"

namespace {

const QString saleAction = QStringLiteral("actiEkspedere");
constexpr int cashCustomer = 1;
// Lets the new sales screen finish opening before its receipt head is written.
constexpr int settleMilliseconds = 500;

// The result's field by name in any case; null when the search did not return it.
QVariant resultField(const QVariantMap& row, const QString& name)
{
    // The map compares its keys with regard to case, so the fields are scanned one by one. If two
    // keys differ only in case, the first in key order wins.
    for (auto field = row.cbegin(); field != row.cend(); ++field) {
        if (field.key().compare(name, Qt::CaseInsensitive) == 0)
            return field.value();
    }
    return QVariant();
}

} // namespace

FindCustomerAction::FindCustomerAction(SalesOpener& sales, IMainWindowServices& window,
                                       ICustomerSearch& search, Prompter& prompter,
                                       std::function<void(int milliseconds)> pause)
    : sales_(sales)
    , window_(window)
    , search_(search)
    , prompter_(prompter)
    , pause_(std::move(pause))
{}

void FindCustomerAction::actiFindCustomerExecute()
{
    window_.HideFunctionGroups();
    const std::optional<CustomerSearchResult> customer = search_.Execute();
    // The sale action is asked after the search has closed, so the question below never appears
    // when no sale can be started.
    if (!customer || !window_.ActionEnabled(saleAction))
        return;
    if (!prompter_.confirm(QStringLiteral("Ny bong"),
                           QStringLiteral("Vil du starte en ny bong med valgt kredittkunde ?")))
        return;
    window_.HideFunctionGroups();
    window_.RunAction(saleAction);
    pause_(settleMilliseconds);
    if (ISalesScreen* screen = sales_.GetCurrentFrmOrdre())
        screen->SetReceiptHead(ReceiptHeadFor(*customer));
}

ReceiptHeadValues FindCustomerAction::ReceiptHeadFor(const CustomerSearchResult& customer)
{
    const QVariant null;
    ReceiptHeadValues head{
        {QStringLiteral("Or_Ku_Saldo"), resultField(customer.memKunde, QStringLiteral("ku_saldo"))},
        {QStringLiteral("Or_TilgjengeligKreditt"),
         resultField(customer.memKunde, QStringLiteral("TilgjengeligKreditt"))},
        {QStringLiteral("Or_Ku_Id"), customer.FSelectedCustomerID},
    };
    // A name of blanks alone counts as not typed: customer 1 with "   " gets no Or_Ku_Navn and a
    // false Ku_Navn_Overstyrt. Trimming serves only this test; the name is written as it was
    // typed.
    const bool typedName =
        customer.FSelectedCustomerID == cashCustomer && !customer.fManuallyCustomerName.trimmed().isEmpty();
    if (typedName)
        head.append({QStringLiteral("Or_Ku_Navn"), customer.fManuallyCustomerName});
    head.append({QStringLiteral("Ku_Navn_Overstyrt"), typedName});
    if (customer.FSelectedCustomerID == cashCustomer)
        head.append({QStringLiteral("Or_Rekvisisjonsnummer"), null});
    return head;
}
