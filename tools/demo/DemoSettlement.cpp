/*
 * Runs the X and Z reports through the till's settlement rules without a screen. Each call builds
 * its own SettlementRun, opens the settlement for a clerk and throws if a step is refused. An X
 * report ends in Cancel, while a Z report counts the drawer and ends in approval.
 */
#include "DemoSettlement.h"

#include "frame/Exception.h"
#include "settlement/Kasseoppgjor.h"
#include "settlement/XZReport.h"

#include <algorithm>
#include <memory>

namespace {

// The settlement's rules over the shop database with the real X and Z report; no printer and no terminal
// command, the terminal's day being the simulator's.
struct SettlementRun
{
    // The report comes first because the settlement keeps a reference to it; members are destroyed
    // in reverse order, so the settlement goes before it.
    std::unique_ptr<XZReport> report;
    std::unique_ptr<TfrmKasseoppgjor> settlement;

    explicit SettlementRun(const DemoSettlementParts& p)
    {
        // The report needs the settlement and the settlement needs the report. The callback breaks
        // the circle by reading the settlement when it is called, so it must not run before the
        // constructor has finished. It captures this and the parts by reference, so a run must not
        // be copied or moved and the parts must outlive it.
        report = std::make_unique<XZReport>(XZReportServices{
            p.connection,
            p.ini,
            p.prompter,
            p.clock,
            p.logger,
            nullptr,
            std::nullopt,
            p.programFolder,
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
            [this, &p](bool) { return XZReportInputsFrom(*settlement, p.connection, p.ini, {}); },
            {}});
        KasseoppgjorServices services{.connection = p.connection,
                                      .ini = p.ini,
                                      .prompter = p.prompter,
                                      .logger = p.logger,
                                      .clock = p.clock,
                                      .report = *report,
                                      .programFolder = p.programFolder};
        settlement = std::make_unique<TfrmKasseoppgjor>(services);
        settlement->reconcileButtonEnabled = false;
    }

    void open(const QString& An_Id, const QString& An_Navn)
    {
        if (!settlement->Open(An_Id, An_Navn, false))
            throw Exception(QStringLiteral("Kasseoppgjøret kunne ikke åpnes"));
    }

    // The notes and coins of the drawer, largest first, for the cash the till took; what no coin makes up
    // stays a difference.
    void countCash()
    {
        SettlementTender* cash = settlement->tender(1);
        if (!cash)
            return;
        QList<SettlementDenomination>& units = settlement->denominations();
        QList<int> order;
        for (int i = 0; i < units.size(); ++i)
            if (units.at(i).PE_BF_ID == 1)
                order.append(i);
        // Indexes are sorted rather than the units, so the settlement's own list keeps its order.
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return units.at(b).Pe_Verdi < units.at(a).Pe_Verdi; });
        Money left = cash->OB_BELOP;
        for (int i : order) {
            SettlementDenomination& unit = units[i];
            unit.OPL_OPPTALT = 0;
            // With units of 200, 50 and 1, an amount of 451.50 gives two, one and one, and 0.50 is
            // left over. A unit worth zero is skipped, as subtracting it would never end the loop.
            while (!unit.Pe_Verdi.isZero() && !(left < unit.Pe_Verdi)) {
                left -= unit.Pe_Verdi;
                ++unit.OPL_OPPTALT;
            }
        }
        settlement->UpdateCountedFromDenominations();
    }
};

} // namespace

DemoSettlement::DemoSettlement(DemoSettlementParts parts)
    : parts_(std::move(parts))
{}

void DemoSettlement::xReport(const QString& An_Id, const QString& An_Navn)
{
    SettlementRun run(parts_);
    run.open(An_Id, An_Navn);
    if (!run.settlement->RunXReport())
        throw Exception(QStringLiteral("X-rapporten ble ikke laget"));
    run.settlement->Cancel();
}

qint64 DemoSettlement::zReport(const QString& An_Id, const QString& An_Navn)
{
    SettlementRun run(parts_);
    run.open(An_Id, An_Navn);
    // The drawer is counted before the result page is shown and approval is asked for, so both
    // come after the counted amounts are updated.
    run.countCash();
    run.settlement->ShowResultPage();
    if (!run.settlement->ApproveSettlement())
        throw Exception(QStringLiteral("Kasseoppgjøret ble ikke godkjent"));
    return run.settlement->Op_Id();
}
