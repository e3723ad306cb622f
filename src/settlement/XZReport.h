#pragma once

#include "frame/Money.h"
#include "settlement/JobPrinter.h"
#include "settlement/Kasseoppgjor.h"
#include "settlement/SettlementServices.h"

#include <functional>
#include <optional>
#include <QList>
#include <QLocale>
#include <QString>

namespace db {
class Connection;
}
class Clock;
class IniAccess;
class IWaitNotice;
class PrintJob;
class Prompter;
class TLogger;

// What one run takes from the settlement window at the moment it runs.
struct XZReportInputs
{
    qint64 Op_Id = 0; // the settlement the Z report closes
    QString An_Id;
    QString An_Navn;
    bool ForeignCurrencyInUse = false;
    bool AutoMode = false;
    QString Op_Kommentar;
    bool fDigitallySigned = false;
    bool CashCountPrintCancelledSales = true;
    QString meAntKunder;
    QString meNattsafeInnkastnummer;
    bool cbVisAntSolgtPrVare = false;
    bool cbAntEkspPrTime = false;
    QList<SettlementCurrency> memOppgjor;
    QList<SettlementTender> aqryOppgjorBetaling;  // the tenders that count in sales
    QList<SettlementTender> aqryOppgjorBetaling2; // the others
    QList<SettlementDenomination> aqryOppgjor;
    Money VekslepengerIB; // opening change float of the shop currency
    Money SalesExclGiftCards;
};

// The fields of the settlement dialog that only the dialog holds.
struct XZReportWindowFields
{
    QString meNattsafeInnkastnummer;
    bool cbVisAntSolgtPrVare = false;
    bool cbAntEkspPrTime = false;
};

// The inputs as the settlement stands now; a Z report runs once the approval has drawn the settlement's
// number.
XZReportInputs XZReportInputsFrom(TfrmKasseoppgjor& settlement, db::Connection& connection,
                                  const IniAccess& ini, const XZReportWindowFields& fields);

struct XZReportServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    TLogger& logger;
    IJobPrinter* printer = nullptr;        // none on a till without a receipt printer
    std::optional<QString> TaxSwedenPosId; // where receipts go to the Swedish control unit
    QString programFolder;
    QLocale locale;
    std::function<XZReportInputs(bool ZReport)> inputs;
    std::function<void(const QString&)> textLog; // the program's text log
    IWaitNotice* waitNotice = nullptr;           // while the all-tills summary reads the other tills
};

// The X and Z report: printed, kept as "Z/<id>" or "X/<time>" text and event-report files, and stored with
// its journal event.
class XZReport final : public IXZReport
{
public:
    explicit XZReport(XZReportServices services);

    std::unique_ptr<TXZReportResult> BuildXZReport(bool ZReport, bool& printed) override;
    std::unique_ptr<TXZReportResult> BuildZReport() override;
    bool IssueXZReport(const TXZReportResult& result, bool again) override;
    void SaveXZReport(const TXZReportResult& result, const QString& An_Id) override;
    // Stamps the unstamped reconciliation rows of the period's payments with the terminal's session.
    void StampReconciliationSessionNumber(const QString& NumberAssigned);

private:
    std::unique_ptr<TXZReportResult> build(bool ZReport);
    bool decidePrinting(bool ZReport, bool AutoMode);

    XZReportServices s_;
};
