/*
 * Turns an action name into a call on the group object that handles it. The constructor takes over
 * the neighbour windows and wires the groups to them, to the host's services and to one shared
 * register of reused windows. A single static table pairs each name with its call; Actions lists
 * its names and Run searches it, so an action added there is known to both.
 */
#include "frame/actionhandlers/MainWindowActionHandlers.h"

#include "frame/Exception.h"

// Fills all the pointers because the constructor below dereferences each of them. To bring in a
// real subsystem, replace its pointer with another object and never leave it null.
NeighbourWindows NeighbourWindows::Unavailable(Prompter& prompter, std::function<void()> systemInformation,
                                               TBankTerminalType bankTerminal)
{
    NeighbourWindows windows;
    windows.sales = std::make_unique<UnavailableSalesWindows>(prompter);
    windows.payment = std::make_unique<UnavailablePaymentWindows>(prompter);
    windows.devices = std::make_unique<UnavailableTillDevices>(prompter, bankTerminal);
    windows.fiscal =
        std::make_unique<SystemInformationOnlyFiscalWindows>(prompter, std::move(systemInformation));
    windows.settlement = std::make_unique<UnavailableSettlementWindows>(prompter);
    windows.orders = std::make_unique<UnavailableOrderWindows>(prompter);
    windows.returns = std::make_unique<UnavailableReturnsWindows>(prompter);
    windows.customers = std::make_unique<UnavailableCustomerWindows>(prompter);
    windows.goodsReceipt = std::make_unique<UnavailableGoodsReceiptWindows>(prompter);
    windows.stock = std::make_unique<UnavailableStockWindows>(prompter);
    windows.messaging = std::make_unique<UnavailableMessagingWindows>(prompter);
    windows.staff = std::make_unique<UnavailableStaffWindows>(prompter);
    // The struct holds unique_ptrs and so can't be copied; the caller receives ownership of the
    // windows.
    return windows;
}

// The members are built in the order the header declares them, whatever the order here. windows_,
// reused_ and complaints_ must stay declared ahead of the groups, which are handed references to
// them; destruction then runs in reverse, and the groups go first. Moving windows transfers only
// the pointers, so the window objects keep their addresses. host.employee goes to several groups
// and is therefore not moved, while settlementFollowUp and quotesAllowed each have one taker and
// are.
MainWindowActionHandlers::MainWindowActionHandlers(ActionHandlerHost host, NeighbourWindows windows)
    : windows_(std::move(windows))
    , complaints_(reused_, *windows_.returns)
    , settlement_(host.window, *windows_.settlement, *windows_.stock, host.hardware, host.parked, reused_,
                  host.ini, host.settings, host.employee, std::move(host.settlementFollowUp))
    , reports_(host.window, *windows_.settlement, *windows_.fiscal, reused_, host.ini, host.employee,
               host.programVersionOnly)
    , documents_(host.window, *windows_.goodsReceipt, *windows_.stock, host.backOffice, reused_,
                 host.employee)
    , customers_(host.window, host.state, *windows_.sales, *windows_.returns, *windows_.orders,
                 *windows_.customers, *windows_.payment, host.backOffice, reused_, complaints_, host.ini,
                 host.settings, host.employee, std::move(host.quotesAllowed), host.programFolder)
    , staff_(host.window, host.state, *windows_.staff, host.connection, host.ini, host.prompter)
    , terminal_(host.window, host.state, *windows_.devices)
    , system_(host.window, host.state, *windows_.sales, *windows_.messaging, host.backOffice,
              host.maintenance, host.prompter)
{}

// The entries hold plain function pointers, so the lambdas can't capture anything and receive the
// instance as a parameter instead. That lets one table serve every instance. Being written inside
// a member function, the lambdas may use the private group members.
const QList<MainWindowActionHandlers::Entry>& MainWindowActionHandlers::Table()
{
    using H = MainWindowActionHandlers;
    // Built once, on the first call. The strings are lookup keys compared exactly, including case
    // and odd spellings such as aciPrintCopy, so renaming one means changing whoever passes it to
    // Run. Keep them unique: Run stops at the first match, and a second entry with the same name
    // would never be reached.
    static const QList<Entry> table = {
        {QStringLiteral("actiKasseoppgjor"), [](H& h) { h.settlement_.actiKasseoppgjorExecute(); }},
        {QStringLiteral("actiVaretelling"), [](H& h) { h.settlement_.actiVaretellingExecute(); }},
        {QStringLiteral("aciPrintCopy"), [](H& h) { h.reports_.aciPrintCopyExecute(); }},
        {QStringLiteral("actiPrintOppgjorCopy"), [](H& h) { h.reports_.actiPrintOppgjorCopyExecute(); }},
        {QStringLiteral("actiStatistikk"), [](H& h) { h.reports_.actiStatistikkExecute(); }},
        {QStringLiteral("actiRapportutvalg"), [](H& h) { h.reports_.actiRapportutvalgExecute(); }},
        {QStringLiteral("actiEtiketter"), [](H& h) { h.reports_.actiEtiketterExecute(); }},
        {QStringLiteral("actiSAFT"), [](H& h) { h.reports_.actiSAFTExecute(); }},
        {QStringLiteral("actiSystemInformasjon"), [](H& h) { h.reports_.actiSystemInformasjonExecute(); }},
        {QStringLiteral("actiVaremottak"), [](H& h) { h.documents_.actiVaremottakExecute(); }},
        // The product order has only its group button, so it always starts from there.
        {QStringLiteral("actiVarebestilling"), [](H& h) { h.documents_.actiVarebestillingExecute(true); }},
        {QStringLiteral("actiVarebestillingsoversikt"),
         [](H& h) { h.documents_.actiVarebestillingsoversiktExecute(); }},
        {QStringLiteral("actiShowOrder"), [](H& h) { h.documents_.actiShowOrderExecute(); }},
        {QStringLiteral("actiInternflytting"), [](H& h) { h.documents_.actiInternflyttingExecute(); }},
        {QStringLiteral("actiInternforbruk"), [](H& h) { h.documents_.actiInternforbrukExecute(); }},
        {QStringLiteral("actiBeholdningsavvik"), [](H& h) { h.documents_.actiBeholdningsavvikExecute(); }},
        {QStringLiteral("actiHaandTerminal"), [](H& h) { h.documents_.actiHaandTerminalExecute(); }},
        {QStringLiteral("actiTilbud"), [](H& h) { h.customers_.actiTilbudExecute(); }},
        {QStringLiteral("actiReklamasjon"), [](H& h) { h.customers_.actiReklamasjonExecute(); }},
        {QStringLiteral("actiReparasjon"), [](H& h) { h.customers_.actiReparasjonExecute(); }},
        {QStringLiteral("actiInternettRetur"), [](H& h) { h.customers_.actiInternettReturExecute(); }},
        {QStringLiteral("actiLumoraOrdre"), [](H& h) { h.customers_.actiLumoraOrdreExecute(); }},
        {QStringLiteral("actiKundeklubb"), [](H& h) { h.customers_.actiKundeklubbExecute(); }},
        {QStringLiteral("actiStoppUtbetaling"), [](H& h) { h.customers_.actiStoppUtbetalingExecute(); }},
        {QStringLiteral("actiTimereg"), [](H& h) { h.staff_.actiTimeregExecute(); }},
        {QStringLiteral("actiTimeGodkjenning"), [](H& h) { h.staff_.actiTimeGodkjenningExecute(); }},
        {QStringLiteral("actiAnsatt"), [](H& h) { h.staff_.actiAnsattExecute(); }},
        {QStringLiteral("actiPersonalsalg"), [](H& h) { h.staff_.actiPersonalsalgExecute(); }},
        {QStringLiteral("actiOpenDrawer"), [](H& h) { h.terminal_.actiOpenDrawerExecute(); }},
        {QStringLiteral("actiBankTerminalFunksjoner"),
         [](H& h) { h.terminal_.actiBankTerminalFunksjonerExecute(); }},
        {QStringLiteral("actiBalance"), [](H& h) { h.terminal_.actiBalanceExecute(); }},
        {QStringLiteral("actiVaresok"), [](H& h) { h.system_.actiVaresokExecute(); }},
        {QStringLiteral("actiMersalgVare"), [](H& h) { h.system_.actiMersalgVareExecute(); }},
        {QStringLiteral("actiMail"), [](H& h) { h.system_.actiMailExecute(); }},
        {QStringLiteral("actiBackup"), [](H& h) { h.system_.actiBackupExecute(); }},
        {QStringLiteral("actiCloseApplication"), [](H& h) { h.system_.actiCloseApplicationExecute(); }},
    };
    return table;
}

// Returns the names in table order, read from the same table that Run searches, so each of them is
// accepted there.
QStringList MainWindowActionHandlers::Actions()
{
    QStringList names;
    for (const Entry& entry : Table())
        names.append(entry.first);
    return names;
}

void MainWindowActionHandlers::Run(const QString& action)
{
    // A linear search that leaves the function with the first match. For example, "actiMail"
    // reaches system_.actiMailExecute(), while "actiMailExecute" matches no entry and falls
    // through to the exception.
    for (const Entry& entry : Table())
        if (entry.first == action)
            return entry.second(*this);
    // An unknown name is an error, not a silent no-op; the text carries the name, so "actiX" gives
    // "Ukjent handling actiX".
    throw Exception(QStringLiteral("Ukjent handling %1").arg(action));
}
