#pragma once

#include "frame/Clock.h"
#include "frame/Money.h"
#include "settlement/SettlementServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
class IniAccess;
class ISerialScanner;
class Prompter;
class TLogger;
class TapiCashHandlingClient;

// One denomination of the shop currency: pieces left as change float and pieces counted for deposit.
struct SettlementDenomination
{
    qint64 PE_ID = 0;
    qint64 PE_BF_ID = 0;
    QString Vu_Id;
    QString Pe_Navn;
    bool Pe_Mynt = false;
    Money Pe_Verdi;
    qint64 OPL_VEKSLEPENGER = 0;
    qint64 OPL_OPPTALT = 0;
    qint64 OPL_FAKTISK = 0;
};

// One tender of the settlement: what the till's records say it took, and what was counted.
struct SettlementTender
{
    qint64 BF_ID = 0;
    QString BF_NAVN;
    QString BF_VU_ID;
    bool active = false;
    bool affectsSales = false;
    bool countedByDenomination = false;
    Money OB_BELOP;
    Money OB_OPPTALT;
};

// The figures of one currency on the result page.
struct SettlementCurrency
{
    QString memVu_Id;
    Money memOp_Vekslepenger;
    Money memOp_Kontant;
    Money memOp_VekslepengerIB;
    Money memOp_SumOpptalt;
    Money memOp_SumKasse;
    Money memOp_Differanse;
    Money memOp_SumKasseInklVeksleIB;
    Money memOp_TotalDifferanse;
    Money memOp_VekslepengerDifferanse() const { return memOp_Vekslepenger - memOp_VekslepengerIB; }
};

struct KasseoppgjorServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    TLogger& logger;
    const Clock& clock;
    IXZReport& report;
    ISettlementPrinter* printer = nullptr;                // none on a till without a receipt printer
    ISettlementTerminal* terminal = nullptr;              // none without a card terminal
    IBankAmountEntry* amountEntry = nullptr;              // none in the automatic run
    const TapiCashHandlingClient* cashHandling = nullptr; // none while the back office is not configured
    std::function<void(const QString&)> textLog{};        // the program's text log
    QString programFolder;
    ISettlementLogin* login = nullptr;        // none in the automatic run
    ISettlementPartners* partners = nullptr;  // none where no neighbour takes part
    std::function<void()> checkControlUnit{}; // raises when the control unit the fiscal rules need is away
    // The main window's time registration is enabled and visible.
    std::function<bool()> timeRegistrationActive{};
    // The main window's cash-less state, and switching cash on there.
    bool cashLess = false;
    std::function<void()> activateCash{};
    ISerialScanner* scanner = nullptr; // none on a till without a serial scanner
};

// Where the on-screen keypad of the settlement types, by the control that has the focus.
enum class SettlementKeypadFocus
{
    ChangeFloatGrid,
    CountGrid,
    TenderGrid,
    CustomerCounter,
    BankBag,
    Other
};

struct SettlementKeypadRoute
{
    bool commaKey = false;
    std::optional<bool> minusKey;      // unchanged when none
    std::optional<QString> clearValue; // unchanged when none
    bool hiddenEntry = false;          // types into the hidden entry field of the counted page
};

SettlementKeypadRoute KeypadRouteFor(SettlementKeypadFocus focus);

// The till settlement's rules: the counts live in memory while the clerk counts; the approval draws the
// settlement's number, makes its Z report and writes the settlement, its count events and the stamps of the
// period in one transaction.
class TfrmKasseoppgjor
{
public:
    static QString CommentPrompt()
    {
        return QStringLiteral("Skriv inn forklaring på hva som er gjort for å finne avviket på oppgjøret");
    }

    explicit TfrmKasseoppgjor(KasseoppgjorServices services);
    ~TfrmKasseoppgjor();

    // Opens the settlement for the employee (the automatic run finds "<POS>"): reads the period's book
    // amounts and the denominations. False when there is no employee to settle for.
    bool Open(const QString& An_Id, const QString& An_Navn, bool AAutoMode);
    // The automatic run: open, complete and report a failure. True when settled.
    bool ExecuteAutomatic();
    // The manual run: the settlement login when no employee is set, then the dialog; true when approved
    // and committed. Ends with the silent abort when not approved and no report was made.
    bool Execute(const QString& Default_An_Id, const std::function<bool()>& showDialog);
    bool LoginCashCount(const QString& Default_An_Id);
    const QString& An_Navn() const { return fAn_Navn; }
    void SetAn_Navn(const QString& Value) { fAn_Navn = Value; }
    int CashCountLevel() const { return fCashCountLevel; }
    // "Avbryt": false when the clerk stays in the dialog.
    bool ConfirmCancel();
    // "X-rapport": true when the X report ran and the dialog closes as cancelled.
    bool RunXReport();
    bool CashLess() const { return fCashLess; }
    // "Aktivere kontanter"; raises the silent abort on No.
    void ActivateCash();
    // The terminal's closed session on the bank information of the open period's payments.
    void StampReconciliationSessionNumber(const QString& NumberAssigned);
    // The keypad's hidden entry field changed while the grid of focus had the row: the count of a
    // denomination or the counted amount of a tender. A text that is no number is ignored.
    void HiddenEntryChanged(SettlementKeypadFocus grid, int row, const QString& text);
    // The change-float editor of a denomination row changed.
    void ChangeFloatEntered(int row, const QString& text);
    // The active tenders the counted page lists for entry as totals: those without denominations.
    QList<SettlementTender*> TendersCountedAsTotals();
    // The active tenders of the result page that count in sales, then the others.
    QList<const SettlementTender*> ResultTenders(bool countInSales) const;
    // Switches Timer1 of the window, which brings it to the front once.
    std::function<void(bool)> setTimer1;
    // Sends the cash-handling reports of approved settlements that have not reached the back office.
    void SendPendingCashHandlingReports();
    // Ends an unapproved settlement: keeps the record of a report made from it. Raises the silent abort
    // when no report was made.
    void Cancel();

    bool AutoMode() const { return fAutoMode; }
    qint64 Op_Id() const { return FOp_Id; }
    const QString& An_Id() const { return fAn_Id; }
    const QString& LocalCurrencyCode() const { return fLocalCurrencyCode; }
    bool ForeignCurrencyInUse() const { return fForeignCurrencyInUse; }

    QList<SettlementDenomination>& denominations() { return fDenominations; }
    QList<SettlementTender>& tenders() { return fTenders; }
    const QList<SettlementCurrency>& currencies() const { return fCurrencies; }
    SettlementTender* tender(qint64 BF_ID);

    // Counting.
    Money GetVekslepengerIB(const QString& currency);
    Money GetCurrencySum(bool changeFloat, const QString& currency) const;
    void UpdateCountedFromDenominations();
    bool SetReconciliationByCurrency();
    Money GetTotalDifference();
    Money GetSalesExclGiftCards();
    int GetCustomerCountMax();
    // False when the employee did not confirm a reading outside its usual range.
    bool CheckCustomerCount(int n);

    // Leaving the customer-counter field; the stored text is empty after a refused reading.
    void CustomerCountEntered(const QString& text);
    const QString& CustomerCount() const { return fCustomerCount; }
    // The first night-safe field took or lost the focus: a barcode on the bag may be scanned into it.
    void FirstBankBagFieldFocused(bool focused);
    // The night-safe fields as typed; AutoCash follows the first one's length.
    void SetBankBag(const QString& first, const QString& second);
    bool AutoCashMode() const { return fAutoCashMode; }
    // Whether the change-float page shows the customer counter and the night-safe fields.
    bool CustomerCountVisible() const { return fCustomerCountVisible; }
    bool BankBagVisible() const { return fBangBagVisible; }
    bool BankBagOkShown() const;
    // The checks of leaving the change-float page; raises the silent abort where the clerk must stay.
    void CheckChangeFloatPage(bool leavingChangeFloatPage);
    // The result page: the figures again and the journal events of changed counts.
    void ShowResultPage();
    void SetOp_Kommentar(const QString& comment);
    const QString& Op_Kommentar() const { return fOp_Kommentar; }
    // "Kommentar": asks for the comment text.
    std::function<std::optional<QString>(const QString& current)> askComment;

    // Approval; raises the silent abort where the clerk stays in the dialog. True when committed.
    bool ApproveSettlement(const QString& settlementType = QStringLiteral("NORMAL"));
    bool CancelFlag() const { return fCancelFlag; }
    // The employee signed this approval on the signature pad.
    bool DigitallySigned() const { return fSignatureId.has_value(); }
    bool reconcileButtonEnabled = true;

    // Automatic settlement.
    bool HasCashPayments();
    bool CompleteAutomaticSettlement(QString& reason);
    void ReportAutomaticSettlementFailure(const QString& reason);

    // Bank terminal.
    bool ReconcileBankTerminal();
    void OppgiBankManuelt();
    bool BankTerminalReconciled() const { return fBankTerminalReconciled; }
    std::optional<Money> TotalBankAmount() const { return fTotalBankAmount; }
    const QString& BankFileName() const { return fBankFileName; }
    bool OppgiBankManueltVisible() const { return fOppgiBankManueltVisible; }
    Money GetCountedBankAmount();
    Money GetRegisteredBankAmount();
    void SetCountedBankAmount(Money Amount);
    void AddAttachment(const QString& FileName);
    const QStringList& AttachmentsToSave() const { return fAttachmentsToSave; }

private:
    void loadSettlement();
    void LoadCurrencies();
    void LoadVekslepengerIB();
    void LogCashCountChanges();
    void compareBankAmounts();
    // After the commit: the Z report's files and paper, printed again while the clerk finds the print
    // wanting. A file or printer that fails is told; the settlement stands.
    void issueZReport();
    // The settlement's rows, its report's record and the stamps of the period, on the open transaction.
    void writeSettlement(const QString& settlementType);
    void SaveAttachments(bool Approved);
    void sendCashHandlingReport(qint64 Op_Id, const QString& bagNumber);
    // The sales file's text, of the period as it stands before it is stamped.
    QByteArray salesFileText();
    // Writes the sales file the approval made once the settlement is committed.
    void WriteSalesFile();
    // Tells a failure after the commit: shown to the clerk of a manual run, in the text log always.
    void tellAfterCommit(const QString& text);
    void handOverAfterCommit();
    SettlementCurrency* currency(const QString& code);

    KasseoppgjorServices s_;
    QLocale locale_;
    bool fAutoMode = false;
    qint64 FOp_Id = -1;
    QString fAn_Id;
    QString fAn_Navn;
    int fCashCountLevel = 0;
    bool fCashLess = false;
    std::optional<qint64> fSignatureId;
    QString fLocalCurrencyCode;
    bool fForeignCurrencyInUse = false;
    QList<SettlementDenomination> fDenominations;
    QList<SettlementTender> fTenders;
    QList<SettlementCurrency> fCurrencies;
    QString fOp_Kommentar;
    QString fCustomerCount;
    QString fBankBag;
    QString fBankBag2;
    bool fAutoCashMode = false;
    bool fCustomerCountVisible = true;
    bool fBangBagVisible = true;
    int fCustomerCountMax = -1;
    bool fCancelFlag = false;
    bool fScannerHeld = false;
    bool fBankTerminalReconciled = false;
    bool fReconcileButtonTag = false;
    std::optional<Money> fTotalBankAmount = Money();
    QString fBankFileName;
    bool fOppgiBankManueltVisible = false;
    QStringList fAttachmentsToSave;
    std::optional<QByteArray> fSalesFile; // the sales file of an approval, until its commit
    std::unique_ptr<TXZReportResult> XZReportResult;
    // Counts as of the last visit of the result page, per currency: cash, then change float.
    QMap<QString, std::pair<Money, Money>> fLastLoggedCounts;
    QStringList fPendingCountEvents;
};
