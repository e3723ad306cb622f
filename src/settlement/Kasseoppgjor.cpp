/*
 * Settles a till: it gathers the open period's payments, withdrawals and denominations, compares
 * them with what was counted, and closes the period in one database transaction. Open has to run
 * first, because it fills the tender, denomination and currency lists that the later steps read
 * and change in place. Counted pieces become tender totals, those become sums per currency, and
 * those become one total difference, which decides whether a comment is demanded.
 * ApproveSettlement then draws the number, has the Z report built, writes the rows and commits;
 * printing, files and reports to partners wait for the commit. ExecuteAutomatic takes the same
 * path without a clerk.
 */
#include "settlement/Kasseoppgjor.h"

#include "backoffice/client/CashHandlingClient.h"
#include "frame/config/GiftCardDeposit.h"
#include "frame/config/IniAccess.h"
#include "frame/data/Logg.h"
#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/log/Logger.h"
#include "frame/login/SerialScanner.h"
#include "frame/Prompter.h"
#include "frame/Quantity.h"
#include "frame/routines/CreateInstantMessage.h"
#include "frame/WholeFile.h"
#include "frame/Windows1252.h"
#include "settlement/TerminalTotals.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

namespace {

// Codes from different tables are compared with ==, so each goes through here first: " usd "
// becomes "USD", and a blank code becomes "NOK".
QString currencyOrNok(const QString& code)
{
    const QString trimmed = code.trimmed().toUpper();
    return trimmed.isEmpty() ? QStringLiteral("NOK") : trimmed;
}

// quantity × price × (100 − discount) / 100, exact to the millionth.
Money lineValue(const QVariant& quantity, const QVariant& price, const QVariant& discount)
{
    // Two pieces at 50 with a discount of 10 give a gross of 100, then 100 × (100 − 10) / 100 =
    // 90. Both sides of the ratio are in micros, so a discount such as 12.5 is not rounded to a
    // whole percent first.
    const Money gross = Money::fromSqlValue(price).multipliedBy(Quantity::fromSqlValue(quantity));
    const qint64 hundred = 100 * Money::MicrosPerUnit;
    return gross.multipliedByRatio(hundred - Money::fromSqlValue(discount).micros(), hundred);
}

// An amount in the tender's currency as the shop currency; a payment without a rate counts at rate 1.
Money inShopCurrency(const QVariant& amount, const QVariant& rate)
{
    const Money value = Money::fromSqlValue(amount);
    const Money r = Money::fromSqlValue(rate);
    // The ratio below divides by the rate, so a zero rate has to leave before it. An amount of 115
    // at rate 11.5 comes out as 10.
    if (r.isZero())
        return value;
    return value.multipliedByRatio(Money::MicrosPerUnit, r.micros());
}

// An order belongs to the open period until writeSettlement gives it a settlement number. The
// fragment needs ORDRE to have the alias o in the query it is added to.
const QString openPeriod = QStringLiteral("o.OR_OP_ID IS NULL");

// Unbinds the terminal's session-number event however the reconciliation ends.
class SessionNumberBinding
{
public:
    // A null terminal is accepted, so ReconcileBankTerminal can create the binding before it knows
    // whether there is a terminal to use.
    SessionNumberBinding(ISettlementTerminal* terminal, std::function<void(const QString&)> handler)
        : terminal_(terminal)
    {
        if (terminal_)
            terminal_->OnSessionNumberAssigned(std::move(handler));
    }
    // The handler captures the form. Left in place, it would let a later terminal event call into
    // a form that may be gone.
    ~SessionNumberBinding()
    {
        if (terminal_)
            terminal_->OnSessionNumberAssigned({});
    }
    // A copy's destructor would clear the handler while the first binding still needs it, so
    // copying is ruled out.
    SessionNumberBinding(const SessionNumberBinding&) = delete;
    SessionNumberBinding& operator=(const SessionNumberBinding&) = delete;

private:
    ISettlementTerminal* terminal_;
};

} // namespace

// Looks up what a key press on the screen keypad does for the field in focus. The four values are
// positional, so a change in the order of the struct's fields changes the meaning of each return
// here.
SettlementKeypadRoute KeypadRouteFor(SettlementKeypadFocus focus)
{
    switch (focus) {
    case SettlementKeypadFocus::ChangeFloatGrid:
        return {false, false, std::nullopt, false};
    case SettlementKeypadFocus::CountGrid:
        return {false, true, std::nullopt, true};
    case SettlementKeypadFocus::TenderGrid:
        return {true, true, std::nullopt, true};
    case SettlementKeypadFocus::CustomerCounter:
    case SettlementKeypadFocus::BankBag:
        // An optional that holds an empty QString has a value, unlike std::nullopt in the other
        // cases, so the caller can tell the two apart.
        return {false, std::nullopt, QString(), false};
    // Other leaves the switch rather than using a default label: the return below also serves a
    // value outside the enumeration, and a compiler can still warn when a new enumerator is not
    // handled.
    case SettlementKeypadFocus::Other:
        break;
    }
    return {true, std::nullopt, std::nullopt, false};
}

// The services have been moved from by the time the settings are read, so they are read through
// s_, which must be declared before the two visibility fields. Both are read once; a changed
// setting reaches the next settlement object, not this one.
TfrmKasseoppgjor::TfrmKasseoppgjor(KasseoppgjorServices services)
    : s_(std::move(services))
    , locale_(QLocale())
    , fCustomerCountVisible(
          s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("CustomerCountVisible"), true))
    , fBangBagVisible(s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("BankBagVisible"), true))
{}

// Gives the scanner back however the settlement ended, but only if Open took it. It ends up
// enabled even when FirstBankBagFieldFocused last switched it off.
TfrmKasseoppgjor::~TfrmKasseoppgjor()
{
    if (fScannerHeld)
        s_.scanner->SetEnabled(true);
}

// The pointer goes into fTenders and is good only until loadSettlement fills that list again. An
// unknown id gives null, which callers have to test.
SettlementTender* TfrmKasseoppgjor::tender(qint64 BF_ID)
{
    for (SettlementTender& t : fTenders)
        if (t.BF_ID == BF_ID)
            return &t;
    return nullptr;
}

// The comparison is exact, so the code must already be trimmed and in upper case, as currencyOrNok
// and LoadCurrencies leave it.
SettlementCurrency* TfrmKasseoppgjor::currency(const QString& code)
{
    for (SettlementCurrency& c : fCurrencies)
        if (c.memVu_Id == code)
            return &c;
    return nullptr;
}

// Prepares a new settlement and returns false when there is no employee to book it on. In
// automatic mode the employee passed in is replaced by the till's own, looked up in ANSATT, so
// ExecuteAutomatic can pass empty strings.
bool TfrmKasseoppgjor::Open(const QString& An_Id, const QString& An_Navn, bool AAutoMode)
{
    fAutoMode = AAutoMode;
    s_.logger.LogInformation(AAutoMode ? QStringLiteral("Starting automatic reconciliation")
                                       : QStringLiteral("Starting manual reconciliation"));
    fAn_Id = An_Id.trimmed();
    fAn_Navn = An_Navn.trimmed();
    if (AAutoMode) {
        const db::Rows employee = s_.connection.query(
            QStringLiteral("SELECT AN_ID, AN_NAVN FROM ANSATT WHERE AN_ID = ?"), {TLogg::PosEmployee()});
        if (employee.isEmpty()) {
            s_.logger.LogWarning(QStringLiteral("Kan ikke gjennomføre automatisk kasseoppgjør, fordi "
                                                "brukerkode {UserId} ikke ble funnet"),
                                 {{QStringLiteral("UserId"), TLogg::PosEmployee()}});
            return false;
        }
        fAn_Id = employee.first("AN_ID").toString().trimmed();
        fAn_Navn = employee.first("AN_NAVN").toString().trimmed();
    }
    // Tested before the control unit is checked and the scanner is held, so a refused opening
    // leaves the scanner as it was.
    if (fAn_Id.isEmpty())
        return false;
    if (s_.checkControlUnit)
        s_.checkControlUnit();
    // No scanned code may start a sale while the till is settled.
    if (s_.scanner) {
        s_.scanner->SetEnabled(false);
        fScannerHeld = true;
    }
    // A notice only: the settlement goes on for an employee who is not clocked in.
    if (!AAutoMode && s_.timeRegistrationActive && s_.timeRegistrationActive() &&
        !Functions::IsAnsattClockedIn(fAn_Id, s_.connection))
        s_.prompter.showMessage(QStringLiteral("Til orientering, så er du ikke stemplet inn"));
    fCashLess = s_.cashLess;
    // -1 stands for no number drawn yet. ApproveSettlement sets the real one and puts -1 back when
    // its transaction fails.
    FOp_Id = -1;
    fOp_Kommentar = CommentPrompt();
    fBankTerminalReconciled = false;
    if (!AAutoMode && s_.printer)
        s_.printer->OpenDrawer();
    // The order matters. loadSettlement finds the local currency and whether foreign ones are in
    // use, LoadCurrencies builds its rows from both, and LoadVekslepengerIB fills the opening
    // float into those rows.
    loadSettlement();
    LoadCurrencies();
    LoadVekslepengerIB();
    return true;
}

// Rebuilds the tenders and denominations from the database and adds up the open period per tender.
// Once the tender loop is done nothing is appended to fTenders, so the pointers taken from it
// further down stay valid.
void TfrmKasseoppgjor::loadSettlement()
{
    db::Connection& c = s_.connection;
    fLocalCurrencyCode = currencyOrNok(
        c.query(QStringLiteral("SELECT IN_VU_ID FROM INNSTILLINGER")).first("IN_VU_ID").toString());
    // currencyOrNok turns a blank code into NOK, so whether the shop has a code at all has to be
    // read from the raw field.
    const bool rawCurrencyEmpty = c.query(QStringLiteral("SELECT IN_VU_ID FROM INNSTILLINGER"))
                                      .first("IN_VU_ID")
                                      .toString()
                                      .trimmed()
                                      .isEmpty();

    QSet<QString> knownCurrencies;
    const db::Rows valuta = c.query(QStringLiteral("SELECT VU_ID FROM VALUTA"));
    for (int r = 0; r < valuta.size(); ++r)
        knownCurrencies.insert(valuta.value(r, "VU_ID").toString().trimmed().toUpper());

    fTenders.clear();
    const db::Rows tenders = c.query(QStringLiteral(
        "SELECT BF_ID, BF_NAVN, BF_AKTIV, BF_VU_ID, BF_PAAVIRKERSALG FROM BETALINGFORM ORDER BY BF_ID"));
    QHash<qint64, bool> bookable;
    fForeignCurrencyInUse = false;
    for (int r = 0; r < tenders.size(); ++r) {
        SettlementTender t;
        t.BF_ID = tenders.value(r, "BF_ID").toLongLong();
        t.BF_NAVN = tenders.value(r, "BF_NAVN").toString().trimmed();
        t.BF_VU_ID = currencyOrNok(tenders.value(r, "BF_VU_ID").toString());
        t.active = tenders.value(r, "BF_AKTIV").toInt() == 1;
        t.affectsSales = tenders.value(r, "BF_PAAVIRKERSALG").toInt() == 1;
        // A payment is summed only on a tender that is active and whose currency exists in VALUTA.
        // The answer is kept by id for the payment loop below.
        bookable.insert(t.BF_ID, t.active && knownCurrencies.contains(t.BF_VU_ID));
        if (t.active && knownCurrencies.contains(t.BF_VU_ID) && t.BF_VU_ID != fLocalCurrencyCode)
            fForeignCurrencyInUse = true;
        fTenders.append(t);
    }
    // Without a currency of its own the shop has no currency row, which the result page reports.
    if (rawCurrencyEmpty && !knownCurrencies.contains(fLocalCurrencyCode))
        fForeignCurrencyInUse = false;

    fDenominations.clear();
    const db::Rows units =
        c.query(QStringLiteral("SELECT PE_ID, PE_BF_ID, PE_VU_ID, PE_NAVN, PE_MYNT, PE_VERDI FROM PENGEENHET "
                               "ORDER BY PE_MYNT DESC, PE_VERDI"));
    for (int r = 0; r < units.size(); ++r) {
        SettlementDenomination d;
        d.PE_ID = units.value(r, "PE_ID").toLongLong();
        d.PE_BF_ID = units.value(r, "PE_BF_ID").toLongLong();
        d.Vu_Id = currencyOrNok(units.value(r, "PE_VU_ID").toString());
        d.Pe_Navn = units.value(r, "PE_NAVN").toString().trimmed();
        d.Pe_Mynt = units.value(r, "PE_MYNT").toInt() != 0;
        d.Pe_Verdi = Money::fromSqlValue(units.value(r, "PE_VERDI"));
        const SettlementTender* owner = tender(d.PE_BF_ID);
        // The tender is marked even when it is inactive or the denomination is in another
        // currency, which keeps it out of TendersCountedAsTotals. The denomination itself is
        // listed only for an active tender in the local currency, so a marked tender may have no
        // denominations to count.
        if (owner)
            const_cast<SettlementTender*>(owner)->countedByDenomination = true;
        if (owner && owner->active && d.Vu_Id == fLocalCurrencyCode)
            fDenominations.append(d);
    }

    // The period's payments; the second bank tender is booked as the bank terminal.
    const db::Rows payments =
        c.query(QStringLiteral("SELECT b.BT_BF_ID, b.BT_BELOP, b.BT_VU_KURS FROM BETALING b "
                               "JOIN ORDRE o ON o.OR_ID = b.BT_OR_ID WHERE ") +
                openPeriod + QStringLiteral(" AND o.OR_STATUS = 0"));
    Money creditNotes;
    for (int r = 0; r < payments.size(); ++r) {
        qint64 bf = payments.value(r, "BT_BF_ID").toLongLong();
        // writeSettlement makes the same change from 10 to 2 in the stored payments, so the rows
        // in BETALING agree with the total booked here.
        if (bf == 10)
            bf = 2;
        const Money amount = Money::fromSqlValue(payments.value(r, "BT_BELOP"));
        // Subtracting a negative payment builds a positive sum: a payment of -200 on tender 3 adds
        // 200. The sum is used only if the setting at the end of this method is on.
        if (bf == 3 && amount.isNegative())
            creditNotes -= amount;
        SettlementTender* t = tender(bf);
        if (t && bookable.value(bf))
            t->OB_BELOP += inShopCurrency(payments.value(r, "BT_BELOP"), payments.value(r, "BT_VU_KURS"));
    }
    Money withdrawals;
    const db::Rows kau = c.query(QStringLiteral("SELECT KAU_BELOP FROM KASSEUTTAK WHERE KAU_OP_ID IS NULL"));
    for (int r = 0; r < kau.size(); ++r)
        withdrawals += Money::fromSqlValue(kau.value(r, "KAU_BELOP"));
    // An id the shop does not have gives null and is passed over.
    for (qint64 bf : {1, 11})
        if (SettlementTender* t = tender(bf))
            t->OB_BELOP += withdrawals;
    SettlementTender* bank = tender(2);
    // Gift cards came off the terminal's takings only where the terminal loaded them.
    if (bank && GiftCardDeposit::AtTerminal(s_.ini, s_.terminal ? s_.terminal->family() : bttNone)) {
        const db::Rows lines = c.query(
            QStringLiteral(
                "SELECT l.OL_ANTALL, l.OL_SALGSPRIS, l.OL_RABATT FROM ORDRELINJE l JOIN ORDRE o ON o.OR_ID = "
                "l.OL_OR_ID WHERE ") +
            openPeriod +
            QStringLiteral(" AND o.OR_STATUS = 0 AND COALESCE(l.OL_SLETTET, 0) = 0 AND EXISTS (SELECT 1 FROM "
                           "gavekortvare g WHERE g.GAV_VA_ID = l.OL_VA_ID AND g.GAV_AKTIV = 1)"));
        for (int r = 0; r < lines.size(); ++r)
            bank->OB_BELOP -= lineValue(lines.value(r, "OL_ANTALL"), lines.value(r, "OL_SALGSPRIS"),
                                        lines.value(r, "OL_RABATT"));
    }
    // The counted amount starts out as the registered one. UpdateCountedFromDenominations replaces
    // it where pieces are counted, HiddenEntryChanged where the clerk types a total, and
    // SetCountedBankAmount for the bank.
    for (SettlementTender& t : fTenders)
        t.OB_OPPTALT = t.OB_BELOP;
    if (bank && s_.ini.ReadInteger(QStringLiteral("Bankterminal"),
                                   QStringLiteral("EnableElectronicCreditSlipDeposit"), 0) > 0)
        bank->OB_BELOP -= creditNotes;
}

// Puts the local currency first and adds the others only when an active tender uses one of them.
// If VALUTA lacks the local currency the list stays empty, and SetReconciliationByCurrency then
// raises for the first tender it has to sum.
void TfrmKasseoppgjor::LoadCurrencies()
{
    fCurrencies.clear();
    QStringList codes;
    const db::Rows valuta = s_.connection.query(QStringLiteral("SELECT VU_ID FROM VALUTA ORDER BY VU_ID"));
    for (int r = 0; r < valuta.size(); ++r)
        codes.append(valuta.value(r, "VU_ID").toString().trimmed().toUpper());
    if (!codes.contains(fLocalCurrencyCode))
        return;
    fCurrencies.append(SettlementCurrency{fLocalCurrencyCode, {}, {}, {}, {}, {}, {}, {}, {}});
    if (fForeignCurrencyInUse)
        for (const QString& code : codes)
            if (code != fLocalCurrencyCode)
                fCurrencies.append(SettlementCurrency{code, {}, {}, {}, {}, {}, {}, {}, {}});
}

// The opening float is the change float left by the last settlement of type NORMAL, as pieces
// times face value: 5 pieces of 100 and 10 of 20 give 700. Settlements of other types are passed
// over.
Money TfrmKasseoppgjor::GetVekslepengerIB(const QString& currency)
{
    const db::Rows last = s_.connection.query(
        QStringLiteral("SELECT MAX(OP_ID) AS LAST_ID FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'"));
    // MAX over no rows still returns one row, holding null. A till that has never been settled
    // therefore starts with an opening float of zero.
    if (last.first("LAST_ID").isNull())
        return Money();
    const db::Rows rows = s_.connection.query(
        QStringLiteral(
            "SELECT l.OPL_VEKSLEPENGER, p.PE_VERDI, b.BF_VU_ID FROM OPPGJORLINJE l JOIN PENGEENHET p ON "
            "p.PE_ID = l.OPL_PE_ID JOIN BETALINGFORM b ON b.BF_ID = p.PE_BF_ID WHERE l.OPL_OP_ID = ?"),
        {last.first("LAST_ID")});
    Money sum;
    // The stored count is read as a Quantity, so its thousandths are divided back to pieces before
    // they multiply the face value.
    for (int r = 0; r < rows.size(); ++r)
        if (currencyOrNok(rows.value(r, "BF_VU_ID").toString()) == currency)
            sum += Money::fromSqlValue(rows.value(r, "PE_VERDI")) *
                   (Quantity::fromSqlValue(rows.value(r, "OPL_VEKSLEPENGER")).thousandths() /
                    Quantity::ThousandthsPerUnit);
    return sum;
}

void TfrmKasseoppgjor::LoadVekslepengerIB()
{
    for (SettlementCurrency& c : fCurrencies)
        c.memOp_VekslepengerIB = GetVekslepengerIB(c.memVu_Id);
}

// The flag chooses between the change float and the counted pieces. loadSettlement lists
// denominations in the local currency only, so a foreign code gives zero here.
Money TfrmKasseoppgjor::GetCurrencySum(bool changeFloat, const QString& currency) const
{
    Money sum;
    for (const SettlementDenomination& d : fDenominations)
        if (d.Vu_Id == currency)
            sum += d.Pe_Verdi * (changeFloat ? d.OPL_VEKSLEPENGER : d.OPL_OPPTALT);
    return sum;
}

// Carries the counted pieces over to their tender: 3 pieces of 100 and 4 of 50 make a counted
// amount of 500. It has to run before SetReconciliationByCurrency, which reads the tender amounts
// and not the pieces for its differences.
void TfrmKasseoppgjor::UpdateCountedFromDenominations()
{
    for (SettlementTender& t : fTenders) {
        if (!t.countedByDenomination)
            continue;
        Money sum;
        bool any = false;
        for (const SettlementDenomination& d : fDenominations)
            if (d.PE_BF_ID == t.BF_ID) {
                sum += d.Pe_Verdi * d.OPL_OPPTALT;
                any = true;
            }
        // A tender can be marked as counted by denomination without having one in the list. Its
        // counted amount is then kept instead of being overwritten with zero.
        if (any)
            t.OB_OPPTALT = sum;
    }
    // In automatic cash mode the counted cash is taken to be the registered cash. This follows the
    // loop so that it replaces the sum of the pieces.
    if (fAutoCashMode)
        if (SettlementTender* cash = tender(1))
            cash->OB_OPPTALT = cash->OB_BELOP;
}

// Adds the tenders up per currency. The sums are cleared first, so it can run again each time the
// clerk returns to the result page. A failure comes as an exception; the return value is true
// whenever the method returns.
bool TfrmKasseoppgjor::SetReconciliationByCurrency()
{
    for (SettlementCurrency& c : fCurrencies) {
        c.memOp_SumOpptalt = c.memOp_SumKasse = c.memOp_Differanse = Money();
        c.memOp_SumKasseInklVeksleIB = c.memOp_TotalDifferanse = Money();
    }
    for (const SettlementTender& t : fTenders) {
        // Payments on tender 10 have already been added to tender 2, so counting it here would
        // take them twice. Tender 100 carries the rounding that GetSalesExclGiftCards takes off,
        // which nobody counts.
        if (!t.active || !t.affectsSales || t.BF_ID == 10 || t.BF_ID == 100)
            continue;
        SettlementCurrency* c = currency(t.BF_VU_ID);
        // Reached when a tender's currency has no row, for instance because LoadCurrencies found
        // no local currency in VALUTA.
        if (!c)
            throw Exception(QStringLiteral("En feil oppstod i rutinen: SetReconciliationByCurrency"));
        c->memOp_SumOpptalt += t.OB_OPPTALT;
        c->memOp_SumKasse += t.OB_BELOP;
        // Worked out anew after each tender, so it is right after the last one. Counted 980
        // against registered 1000 gives -20: a shortage is negative and a surplus positive.
        c->memOp_Differanse = c->memOp_SumOpptalt - c->memOp_SumKasse;
        c->memOp_SumKasseInklVeksleIB = c->memOp_SumKasse + c->memOp_VekslepengerIB;
    }
    // A second pass, because the total difference needs the finished tender difference as well as
    // the change float that is set just above it.
    for (SettlementCurrency& c : fCurrencies) {
        c.memOp_Vekslepenger = GetCurrencySum(true, c.memVu_Id);
        c.memOp_Kontant = GetCurrencySum(false, c.memVu_Id);
        c.memOp_TotalDifferanse = c.memOp_VekslepengerDifferanse() + c.memOp_Differanse;
    }
    return true;
}

// Brings the difference of each currency to one sum by multiplying it by its VU_KURS: -20 at rate
// 1 and 10 at rate 11.5 give -20 + 115 = 95. It reads what SetReconciliationByCurrency left, so
// that must have run after the last change to a count.
Money TfrmKasseoppgjor::GetTotalDifference()
{
    Money total;
    for (const SettlementCurrency& c : fCurrencies) {
        const db::Rows rate =
            s_.connection.query(QStringLiteral("SELECT VU_KURS FROM VALUTA WHERE VU_ID = ?"), {c.memVu_Id});
        // An unknown currency has no rate: the total would be wrong, not just off in sign.
        if (rate.isEmpty())
            throw Exception(QStringLiteral("Ukjent valuta %1").arg(c.memVu_Id));
        const Money r = Money::fromSqlValue(rate.first("VU_KURS"), Money::fromUnits(1));
        total += c.memOp_TotalDifferanse.multipliedByRatio(r.micros(), Money::MicrosPerUnit);
    }
    return total;
}

// Sums the sold lines of the open period, leaving out deleted lines and products that are active
// gift cards, and then takes off the rounding.
Money TfrmKasseoppgjor::GetSalesExclGiftCards()
{
    const db::Rows lines = s_.connection.query(
        QStringLiteral(
            "SELECT l.OL_ANTALL, l.OL_SALGSPRIS, l.OL_RABATT FROM ORDRELINJE l JOIN ORDRE o ON o.OR_ID = "
            "l.OL_OR_ID WHERE ") +
        openPeriod +
        QStringLiteral(" AND o.OR_STATUS = 0 AND COALESCE(l.OL_SLETTET, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                       "gavekortvare g WHERE g.GAV_VA_ID = l.OL_VA_ID AND g.GAV_AKTIV = 1)"));
    // Without any such line the answer is zero at once, and rounding payments are not looked at.
    if (lines.isEmpty())
        return Money();
    Money sum;
    for (int r = 0; r < lines.size(); ++r)
        sum += lineValue(lines.value(r, "OL_ANTALL"), lines.value(r, "OL_SALGSPRIS"),
                         lines.value(r, "OL_RABATT"));
    const db::Rows rounding = s_.connection.query(
        QStringLiteral("SELECT b.BT_BELOP FROM BETALING b JOIN ORDRE o ON o.OR_ID = b.BT_OR_ID WHERE ") +
        openPeriod + QStringLiteral(" AND o.OR_STATUS = 0 AND b.BT_BF_ID = 100"));
    // The rounding is subtracted with its sign: lines of 199.60 and a rounding payment of -0.40
    // give 200.00.
    for (int r = 0; r < rounding.size(); ++r)
        sum -= Money::fromSqlValue(rounding.value(r, "BT_BELOP"));
    return sum;
}

// Finds the highest plausible customer counter reading among the recent settlements. The result is
// kept, so the database is asked once for each settlement object; a negative value means it has
// not been worked out yet.
int TfrmKasseoppgjor::GetCustomerCountMax()
{
    if (fCustomerCountMax >= 0)
        return fCustomerCountMax;
    fCustomerCountMax = 0;
    const db::Rows top = s_.connection.query(QStringLiteral("SELECT MAX(OP_ID) AS M FROM OPPGJOR"));
    if (top.first("M").isNull())
        return fCustomerCountMax;
    const qint64 m = top.first("M").toLongLong();
    const db::Rows rows = s_.connection.query(
        QStringLiteral("SELECT OP_ID, OP_ANTKUNDERINNOM FROM OPPGJOR WHERE OP_ID >= ?"), {m - 20});
    QList<int> readings; // the recent non-zero readings, of which the extremes are left out
    QList<int> all;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.isNull(r, "OP_ANTKUNDERINNOM"))
            continue;
        const int reading = rows.value(r, "OP_ANTKUNDERINNOM").toInt();
        all.append(reading);
        if (rows.value(r, "OP_ID").toLongLong() > m - 20 && reading != 0)
            readings.append(reading);
    }
    std::sort(readings.begin(), readings.end());
    // A tenth of the readings, rounded up, is cut at each end: 1 to 10 readings lose one at each
    // end, and 12 readings lose (12 + 9) / 10 = 2. A single mistyped reading thus does not set the
    // maximum.
    const qsizetype cut = (readings.size() + 9) / 10;
    // The larger of the two start positions keeps the slices from overlapping. With one reading
    // the cut is 1 and the size less the cut is 0, so the second slice starts at 1 and is empty.
    QList<int> excluded =
        readings.mid(0, cut) + readings.mid(std::max<qsizetype>(cut, readings.size() - cut));
    // One occurrence is removed for each value cut, so an equal reading from another settlement
    // stays in the list.
    for (int value : excluded)
        all.removeOne(value);
    if (!all.isEmpty())
        fCustomerCountMax = *std::max_element(all.begin(), all.end());
    return fCustomerCountMax;
}

// A reading from the recent maximum up to twice that is accepted without a question. With a
// maximum of 4000, readings from 4000 to 8000 pass, while 3999 and 8001 have to be confirmed. The
// maximum is held in 64 bits, so doubling it cannot overflow.
bool TfrmKasseoppgjor::CheckCustomerCount(int n)
{
    const qint64 max = GetCustomerCountMax();
    if (max <= n && n <= 2 * max)
        return true;
    return s_.prompter.confirm(QStringLiteral("Bekreft kundeteller"),
                               QStringLiteral("Er kundeteller korrekt oppgitt?"));
}

// An empty field is allowed and is later stored as null. Text that is not a whole number is
// refused without the confirmation question, and a refused reading is cleared so that
// writeSettlement cannot store it.
void TfrmKasseoppgjor::CustomerCountEntered(const QString& text)
{
    fCustomerCount = text.trimmed();
    if (fCustomerCount.isEmpty())
        return;
    bool ok = false;
    const int n = fCustomerCount.toInt(&ok);
    if (!ok || !CheckCustomerCount(n)) {
        fCustomerCount.clear();
        s_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall, evt. ikke oppgi noen verdi"));
    }
}

// Keeps both entries of the bag number and decides whether the cash is counted automatically: the
// setting must be on and the first entry at least 15 characters long.
void TfrmKasseoppgjor::SetBankBag(const QString& first, const QString& second)
{
    fBankBag = first;
    fBankBag2 = second;
    const bool autoCash =
        s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableAutoCash"), false) &&
        first.size() >= 15;
    // The counts are reset only when the mode changes. Without this return, each edit of the bag
    // number would wipe what the clerk has counted.
    if (autoCash == fAutoCashMode)
        return;
    fAutoCashMode = autoCash;
    // Entering the mode takes OPL_FAKTISK as the counted pieces, and leaving it starts the count
    // from zero. The change float is cleared both ways.
    for (SettlementDenomination& d : fDenominations) {
        d.OPL_OPPTALT = autoCash ? d.OPL_FAKTISK : 0;
        d.OPL_VEKSLEPENGER = 0;
    }
}

// While Open holds the scanner, it is switched on only as long as the first bag field has the
// focus, so a bag number can be scanned there and nowhere else.
void TfrmKasseoppgjor::FirstBankBagFieldFocused(bool focused)
{
    if (fScannerHeld)
        s_.scanner->SetEnabled(focused);
}

// Outside automatic cash mode the two entries must be equal and 8 to 10 characters long without
// surrounding spaces: "12345678" typed twice passes, "1234567" typed twice does not.
bool TfrmKasseoppgjor::BankBagOkShown() const
{
    const qsizetype length = fBankBag.trimmed().size();
    return fAutoCashMode || (fBankBag == fBankBag2 && length >= 8 && length <= 10);
}

// Checks the customer counter and the bag number and raises EAbort to keep the clerk on the page.
// The warning levels are read at each call, unlike the visibility settings, which the constructor
// read.
void TfrmKasseoppgjor::CheckChangeFloatPage(bool leavingChangeFloatPage)
{
    const QString g = QStringLiteral("General");
    const bool customerVisible = fCustomerCountVisible;
    const bool bagVisible = fBangBagVisible;
    const int customerWarning = s_.ini.ReadInteger(g, QStringLiteral("CustomerCountWarning"), 0);
    const int bagWarning = s_.ini.ReadInteger(g, QStringLiteral("BankBagWarning"), 0);
    // Level 1 shows the reminder and lets the clerk go on; a higher level shows the demand and
    // stops. Level 0 does not get here, as the callers test for more than 0.
    auto warn = [this](int level, const QString& reminder, const QString& demand) {
        s_.prompter.showMessage(level == 1 ? reminder : demand);
        if (level != 1)
            throw EAbort();
    };
    if (leavingChangeFloatPage) {
        if (customerVisible && customerWarning > 0 && fCustomerCount.trimmed().isEmpty())
            warn(customerWarning,
                 QStringLiteral(
                     "Husk og les av kundeteller og skriv inn tallet på den kassa du tar oppgjør på sist."),
                 QStringLiteral(
                     "Du må lese av kundeteller og skrive inn tallet på den kassa du tar oppgjør på sist."));
        // Two different entries stop the clerk even at level 1, because there is no telling which
        // of them is right. In automatic cash mode the second entry is not compared.
        if (bagVisible && bagWarning > 0 && !fAutoCashMode && fBankBag != fBankBag2) {
            s_.prompter.showMessage(QStringLiteral("Du må skrive samme nummer i begge innkastnr. feltene"));
            throw EAbort();
        }
        if (bagVisible && bagWarning > 0 && fBankBag.trimmed().isEmpty())
            warn(bagWarning, QStringLiteral("Husk å skriv inn posenummeret til nattsafe posen"),
                 QStringLiteral("Du må skrive inn posenummeret til nattsafe posen"));
    }
    // This check applies in whichever direction the clerk leaves the page, and whatever the
    // warning level is. An empty number passes.
    const QString bag = fBankBag.trimmed();
    if (bagVisible && !bag.isEmpty() && !Functions::IsNumeric(bag)) {
        s_.prompter.showMessage(
            QStringLiteral("Posenummeret kan bare inneholde tall. Ulovlig verdi: %1").arg(fBankBag));
        throw EAbort();
    }
}

// Each step reads what the one before it left: pieces to tenders, tenders to currencies, and the
// currencies' change float to the log of changes.
void TfrmKasseoppgjor::ShowResultPage()
{
    UpdateCountedFromDenominations();
    SetReconciliationByCurrency();
    LogCashCountChanges();
}

// Notes what has changed in the cash count since the result page was last shown. The texts are
// only queued here; writeSettlement puts them in the journal within its transaction, so a
// settlement that is given up leaves none of them there.
void TfrmKasseoppgjor::LogCashCountChanges()
{
    // For each currency, the first amount is the counted cash and the second is the change float.
    QMap<QString, std::pair<Money, Money>> current;
    for (const SettlementTender& t : fTenders)
        if (t.BF_ID == 1 && t.active && t.affectsSales)
            current[t.BF_VU_ID].first = t.OB_OPPTALT;
    for (const SettlementCurrency& c : fCurrencies)
        current[c.memVu_Id].second = c.memOp_Vekslepenger;
    // A currency that was logged before and is absent now is added with zeros, so that its fall to
    // zero is logged as well.
    for (auto it = fLastLoggedCounts.cbegin(); it != fLastLoggedCounts.cend(); ++it)
        if (!current.contains(it.key()))
            current.insert(it.key(), {});
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        // A currency not seen before compares against zero, so the first count of 500 is logged as
        // a change from 0 to 500.
        const std::pair<Money, Money> before = fLastLoggedCounts.value(it.key());
        if (before.first != it->first)
            fPendingCountEvents.append(
                QStringLiteral("Endret opptalt %1 kontant fra %2 til %3")
                    .arg(it.key(), before.first.toString(locale_), it->first.toString(locale_)));
        if (before.second != it->second)
            fPendingCountEvents.append(
                QStringLiteral("Endret vekslepenger %1 fra %2 til %3")
                    .arg(it.key(), before.second.toString(locale_), it->second.toString(locale_)));
    }
    fLastLoggedCounts = current;
}

// Keeps at most the first 1024 characters.
void TfrmKasseoppgjor::SetOp_Kommentar(const QString& comment)
{
    fOp_Kommentar = comment.left(1024);
}

// Settles the till. SetReconciliationByCurrency must have run, since the difference is taken from
// its sums. True means committed; false comes only when the question about the bank terminal was
// left unanswered; a refusal by the clerk and a failure before the commit leave as exceptions.
bool TfrmKasseoppgjor::ApproveSettlement(const QString& settlementType)
{
    const Money difference = GetTotalDifference();
    const int limit = s_.ini.ReadInteger(QStringLiteral("General"),
                                         QStringLiteral("RequireReconsileCommentAmount"), 999999999);
    // The untouched prompt text counts as no comment, otherwise the field's starting value would
    // satisfy the demand.
    const bool noComment = fOp_Kommentar.trimmed().isEmpty() || fOp_Kommentar == CommentPrompt();
    // Shortage and surplus weigh alike. With a limit of 100, a difference of exactly 100 or -100
    // passes and 100.01 needs a comment.
    if (difference.abs() > Money::fromUnits(limit) && noComment) {
        if (fAutoMode) {
            fOp_Kommentar = QStringLiteral("Oppgjøret er gjennomført automatisk");
        } else {
            s_.prompter.showMessage(
                QStringLiteral("Du må legge inn kommentar når differansen er større enn %1").arg(limit));
            // The comment is kept, but the attempt still ends with EAbort just below, so the clerk
            // has to approve again with the comment in place.
            if (askComment)
                if (const std::optional<QString> text = askComment(fOp_Kommentar))
                    SetOp_Kommentar(*text == CommentPrompt() ? QString() : *text);
            throw EAbort();
        }
    }
    if (!fAutoMode) {
        // Left alone, the question declines: an unattended till must not approve a difference.
        if (!s_.prompter.confirm(QStringLiteral("Aksept"), QStringLiteral("Vil du akseptere oppgjøret ?"),
                                 mrNo))
            throw EAbort();
        if (reconcileButtonEnabled && !fBankTerminalReconciled) {
            bool timedOut = false;
            // The timeout is told apart from a no. A clerk who declines gets EAbort and can go on
            // working; an unattended till gets false.
            if (!s_.prompter.confirm(
                    QStringLiteral("Bekreftelse"),
                    QStringLiteral("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?"), mrNo,
                    TMsgDlgType::mtConfirmation, &timedOut)) {
                if (!timedOut)
                    throw EAbort();
                // Lets ConfirmCancel close the settlement without asking questions that nobody is
                // there to answer.
                fCancelFlag = true;
                return false;
            }
        }
    }
    // A signature from an earlier failed attempt must not follow this one. The new one is captured
    // before the transaction opens, so the database is not held while someone signs.
    fSignatureId.reset();
    if (!fAutoMode && s_.partners &&
        s_.ini.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), false))
        fSignatureId = s_.partners->CaptureSignature();
    try {
        // Leaving the block without a commit rolls everything back, including the drawn number.
        // The handler below runs once this object is gone, so it has only the fields to put right.
        db::Transaction transaction(s_.connection);
        // The Z report is built after its number is drawn: another writer on the database waits for this
        // transaction and draws the next number, so no two Z reports share one.
        FOp_Id = db::NumberSeries(s_.connection).GetID(QStringLiteral("OP_ID"));
        // Built, not yet printed or written: paper and files follow the commit, so the transaction never
        // waits on a printer or a clerk, and a settlement that is not committed leaves neither.
        XZReportResult = s_.report.BuildZReport();
        if (!XZReportResult)
            throw EAbort();
        // Needs both the number and the report from the lines above, and writes its rows under
        // this transaction.
        writeSettlement(settlementType);
        transaction.commit();
    } catch (...) {
        // Rolled back: the number the settlement took is free again.
        FOp_Id = -1;
        // Dropped so that WriteSalesFile cannot later write the sales of a settlement that was
        // rolled back.
        fSalesFile.reset();
        throw;
    }
    // Cleared only after the commit: a failed attempt keeps its count changes, and the next
    // attempt writes them.
    fPendingCountEvents.clear();
    s_.logger.LogInformation(QStringLiteral("Reconciliation completed"));
    issueZReport();
    WriteSalesFile();
    handOverAfterCommit();
    return true;
}

// Prints the finished report and repeats for as long as the clerk says the paper is not right; an
// automatic settlement prints once. The settlement is already committed, so an error is told and
// not passed on, and the sales file and the reports still get their turn.
void TfrmKasseoppgjor::issueZReport()
{
    try {
        bool again = false;
        while (s_.report.IssueXZReport(*XZReportResult, again) && !fAutoMode &&
               !s_.prompter.confirm(QStringLiteral("Utskrift"), QStringLiteral("Er utskriften i orden ?"),
                                    mrYes))
            again = true;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        tellAfterCommit(e.message());
    }
}

// Tells of a failure without raising, since nothing can be rolled back any more. It goes to the
// log and to the text log if there is one, and to the clerk unless the settlement is automatic.
void TfrmKasseoppgjor::tellAfterCommit(const QString& text)
{
    s_.logger.LogError(QStringLiteral("Reconciliation {Op_Id}: {Error}"),
                       {TLogValue(FOp_Id), TLogValue(text)});
    if (s_.textLog)
        s_.textLog(text);
    if (!fAutoMode)
        s_.prompter.showMessage(text);
}

// Each of the three hand-overs has its own handler, so one that fails does not keep the next from
// running. The first two leave a trace in the text log only; the cash report also tells the clerk,
// who then has to report by hand.
void TfrmKasseoppgjor::handOverAfterCommit()
{
    auto toTextLog = [this](const QString& format, const Exception& e) {
        if (s_.textLog)
            s_.textLog(format.arg(e.message()));
    };
    if (s_.partners && s_.ini.ReadInteger(QStringLiteral("TaxFree"), QStringLiteral("Enabled"), 0) != 0) {
        try {
            s_.partners->SendTaxFree();
        } catch (const Exception& e) {
            toTextLog(QStringLiteral("Feil ved sending av TaxFree (%1)"), e);
        }
    }
    if (s_.partners && s_.ini.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false)) {
        try {
            s_.partners->RedeemCouponBacklog(
                s_.connection.query(QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER"))
                    .first("IN_AVDNR")
                    .toString()
                    .trimmed());
        } catch (const Exception& e) {
            toTextLog(QStringLiteral("Feil ved flagging av Oculos backlog (%1)"), e);
        }
    }
    // This return ends the method, so a hand-over added after it would depend on the cash report
    // setting.
    if (!s_.ini.ReadBool(QStringLiteral("LumoraApi"), QStringLiteral("EnableCashHandlingReport"), false))
        return;
    try {
        SendPendingCashHandlingReports();
    } catch (const Exception& e) {
        toTextLog(QStringLiteral("Feil ved rapportering av kontanter (%1)"), e);
        if (!fAutoMode)
            s_.prompter.showMessage(QStringLiteral("Feil under rapportering av kontanter til NOKAS. "
                                                   "Kontantinnkast må rapporteres til NOKAS manuelt."));
    }
}

// Writes the settlement and attaches the open period's rows to it. It opens no transaction of its
// own and relies on the one in ApproveSettlement. The order counts: what finds its rows by a
// missing settlement number has to come before the update that sets that number.
void TfrmKasseoppgjor::writeSettlement(const QString& settlementType)
{
    db::Connection& c = s_.connection;
    const QString now = c.dialect().now();
    const QString bag = fBankBag.trimmed();
    const QString comment =
        fOp_Kommentar.trimmed().isEmpty() || fOp_Kommentar == CommentPrompt() ? QString() : fOp_Kommentar;
    // What was not given is stored as null and not as zero or an empty text: a blank counter, a
    // blank comment or the untouched prompt, and a bag number that is blank or "0".
    c.exec(
        QStringLiteral(
            "INSERT INTO OPPGJOR (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_STATUS, OP_TYPE, OP_TIDSPUNKTFERDIG, "
            "OP_ANTKUNDERINNOM, OP_NATTSAFE_INNKASTNR, OP_KOMMENTAR) VALUES (?, ?, ") +
            now + QStringLiteral(", 0, ?, ") + now + QStringLiteral(", ?, ?, ?)"),
        {FOp_Id, fAn_Id, settlementType,
         fCustomerCount.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(fCustomerCount.toInt()),
         bag.isEmpty() || bag == QStringLiteral("0") ? QVariant(QMetaType::fromType<QString>())
                                                     : QVariant(bag),
         comment.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(comment)});
    if (fSignatureId)
        c.exec(QStringLiteral(
                   "INSERT INTO OPPGJORSIGNATUR (OPSI_OP_ID, OPSI_SI_ID, OPSI_SIT_ID) VALUES (?, ?, 1)"),
               {FOp_Id, *fSignatureId});
    // Recorded with the settlement, sent after the commit: a failed send is retried, never doubled.
    if (!bag.isEmpty() &&
        s_.ini.ReadBool(QStringLiteral("LumoraApi"), QStringLiteral("EnableCashHandlingReport"), false))
        c.exec(QStringLiteral(
                   "INSERT INTO OPPGJOR_KONTANTRAPPORT (OKR_OP_ID, OKR_POSENR, OKR_SENDT) VALUES (?, ?, 0)"),
               {FOp_Id, bag});
    // Denominations with a count of zero are written too. The change float stored here is what
    // GetVekslepengerIB reads as the opening float if the settlement is of type NORMAL.
    for (const SettlementDenomination& d : fDenominations)
        c.exec(
            QStringLiteral("INSERT INTO OPPGJORLINJE (OPL_OP_ID, OPL_PE_ID, OPL_VEKSLEPENGER, OPL_OPPTALT, "
                           "OPL_FAKTISK) VALUES (?, ?, ?, ?, ?)"),
            {FOp_Id, d.PE_ID, d.OPL_VEKSLEPENGER, d.OPL_OPPTALT, d.OPL_FAKTISK});
    // Has to come before ORDRE is updated below: the subquery finds the period's orders by their
    // missing settlement number.
    c.exec(QStringLiteral(
        "UPDATE BETALING SET BT_BF_ID = 2 WHERE BT_BF_ID = 10 AND BT_OR_ID IN (SELECT OR_ID FROM ORDRE "
        "WHERE OR_OP_ID IS NULL AND OR_STATUS <> 2)"));
    for (const SettlementTender& t : fTenders)
        c.exec(
            QStringLiteral(
                "INSERT INTO OPPGJORBETALING (OB_OP_ID, OB_BF_ID, OB_BELOP, OB_OPPTALT) VALUES (?, ?, ?, ?)"),
            {FOp_Id, t.BF_ID, t.OB_BELOP.toSqlValue(), t.OB_OPPTALT.toSqlValue()});
    // The text is made now, because salesFileText selects the open period and the update of ORDRE
    // below ends it. The file itself is written by WriteSalesFile after the commit.
    if (s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("SaveSalesToFile"), false))
        fSalesFile = salesFileText();
    // The count changes go in before the update of LOGG below, which gives the settlement number
    // to the rows that lack one.
    TLogg journal(c, s_.logger);
    for (const QString& event : fPendingCountEvents)
        journal.CashCountChange(fAn_Id, event);
    s_.report.SaveXZReport(*XZReportResult, fAn_Id);
    const QVariantList id{FOp_Id};
    // This closes the period: from here on, queries with openPeriod no longer find these orders.
    // Orders with status 2 keep their null and stay for a later settlement.
    c.exec(QStringLiteral("UPDATE ORDRE SET OR_OP_ID = ? WHERE OR_OP_ID IS NULL AND OR_STATUS <> 2"), id);
    c.exec(QStringLiteral("UPDATE LOGG SET LO_OP_ID = ? WHERE LO_OP_ID IS NULL"), id);
    c.exec(QStringLiteral("UPDATE EKSTRAANSATTOPPGJOR SET EAO_OP_ID = ? WHERE EAO_OP_ID IS NULL"), id);
    // Rows with a status below 1 are left without a number and stay open for a later settlement.
    c.exec(QStringLiteral("UPDATE VAREMOTTAK SET VM_OP_ID = ? WHERE VM_OP_ID IS NULL AND VM_STATUS >= 1"),
           id);
    c.exec(QStringLiteral("UPDATE KASSEUTTAK SET KAU_OP_ID = ? WHERE KAU_OP_ID IS NULL"), id);
    c.exec(QStringLiteral("UPDATE VAREBESTILLING SET VB_OP_ID = ? WHERE VB_OP_ID IS NULL"), id);
    c.exec(QStringLiteral("UPDATE REKLAMASJON SET REK_OP_ID = ? WHERE REK_OP_ID IS NULL"), id);
    SaveAttachments(true);
    // The Z report's print file is stored as it will be written after the commit.
    if (!XZReportResult->TextFileName.isEmpty())
        c.exec(QStringLiteral(
                   "INSERT INTO VEDLEGG (VLG_ID, VLG_OP_ID, VLG_FILNAVN, VLG_INNHOLD) VALUES (?, ?, ?, ?)"),
               {db::NumberSeries(c).GetID(QStringLiteral("VLG_ID")), FOp_Id, XZReportResult->TextFileName,
                Windows1252::decode(XZReportResult->Job.fileText())
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
    // Takes in attachments stored without a settlement, as SaveAttachments does when it is called
    // with false.
    c.exec(QStringLiteral("UPDATE VEDLEGG SET VLG_OP_ID = ? WHERE VLG_OP_ID IS NULL"), id);
    // Messages with 99 that still have an expiry are marked as read and lose it.
    // ReportAutomaticSettlementFailure passes the same 99 with its warning, which is out of date
    // once a settlement succeeds.
    c.exec(QStringLiteral(
        "UPDATE MELDING SET ME_LEST = 1, ME_UTLOPSTIDSPUNKT = NULL WHERE ME_VISNINGSVALG = 99 AND "
        "ME_UTLOPSTIDSPUNKT IS NOT NULL"));
}

// Stores each listed file as text in VEDLEGG. A file that cannot be opened is skipped, so it does
// not stop the settlement. Without approval the settlement number is null, and the next approved
// settlement fills it in.
void TfrmKasseoppgjor::SaveAttachments(bool Approved)
{
    db::NumberSeries numbers(s_.connection);
    for (const QString& path : fAttachmentsToSave) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // The Z report's print file and the terminal report are written in the ANSI code page, whatever
        // the process locale.
        const QString text = Windows1252::decode(file.readAll());
        s_.connection.exec(
            QStringLiteral(
                "INSERT INTO VEDLEGG (VLG_ID, VLG_OP_ID, VLG_FILNAVN, VLG_INNHOLD) VALUES (?, ?, ?, ?)"),
            {numbers.GetID(QStringLiteral("VLG_ID")),
             Approved ? QVariant(FOp_Id) : QVariant(QMetaType::fromType<qint64>()), path, text});
    }
}

// Sends the reports that are still marked as unsent, oldest first, including those left over from
// earlier settlements. An exception ends the loop, so that report and the ones after it keep their
// 0 and are tried again after the next settlement.
void TfrmKasseoppgjor::SendPendingCashHandlingReports()
{
    const db::Rows pending = s_.connection.query(QStringLiteral(
        "SELECT OKR_OP_ID, OKR_POSENR FROM OPPGJOR_KONTANTRAPPORT WHERE OKR_SENDT = 0 ORDER BY OKR_OP_ID"));
    for (int r = 0; r < pending.size(); ++r) {
        const qint64 id = pending.value(r, "OKR_OP_ID").toLongLong();
        sendCashHandlingReport(id, pending.value(r, "OKR_POSENR").toString());
        // Marked one at a time and only after the send has returned, so an error in a later report
        // does not cause this one to be sent again.
        s_.connection.exec(
            QStringLiteral("UPDATE OPPGJOR_KONTANTRAPPORT SET OKR_SENDT = 1 WHERE OKR_OP_ID = ?"), {id});
    }
}

// The report is built from the stored rows and not from the form's lists, because the settlement
// may be an earlier one than that on the screen.
void TfrmKasseoppgjor::sendCashHandlingReport(qint64 Op_Id, const QString& bagNumber)
{
    if (!s_.cashHandling)
        throw Exception(QStringLiteral("CashHandling.SendReport returnerte false"));
    const db::Rows lines = s_.connection.query(
        QStringLiteral(
            "SELECT b.BF_VU_ID, p.PE_VERDI, l.OPL_OPPTALT FROM OPPGJORLINJE l JOIN PENGEENHET p ON "
            "p.PE_ID = l.OPL_PE_ID JOIN BETALINGFORM b ON b.BF_ID = p.PE_BF_ID WHERE l.OPL_OP_ID = ? "
            "AND l.OPL_OPPTALT > 0 ORDER BY p.PE_MYNT DESC, p.PE_VERDI"),
        {Op_Id});
    QList<TCashHandlingCount> counted;
    for (int r = 0; r < lines.size(); ++r)
        counted.append(TCashHandlingCount{currencyOrNok(lines.value(r, "BF_VU_ID").toString()),
                                          Money::fromSqlValue(lines.value(r, "PE_VERDI")),
                                          lines.value(r, "OPL_OPPTALT").toInt()});
    // Stays empty when the settlement has no row for tender 5, which is not the same as a cheque
    // amount of zero.
    std::optional<Money> cheque;
    const db::Rows chequeRow = s_.connection.query(
        QStringLiteral("SELECT OB_BELOP FROM OPPGJORBETALING WHERE OB_OP_ID = ? AND OB_BF_ID = 5"), {Op_Id});
    if (!chequeRow.isEmpty())
        cheque = Money::fromSqlValue(chequeRow.first("OB_BELOP"));
    auto request = s_.cashHandling->BeginSendReport(
        CashHandlingReportFor(bagNumber, int(Op_Id), counted, cheque, fLocalCurrencyCode));
    RequireCashHandlingAccepted(request->WaitForResult(30000));
}

// Makes one tab-separated line for each product sold in the open period. The map keeps its keys
// sorted, so the lines come in the order of the product id as text: "10" stands before "9".
QByteArray TfrmKasseoppgjor::salesFileText()
{
    const db::Rows lines = s_.connection.query(
        QStringLiteral(
            "SELECT l.OL_VA_ID, v.VA_NAVN, l.OL_ANTALL, l.OL_SALGSPRIS, l.OL_RABATT FROM ORDRELINJE l "
            "JOIN ORDRE o ON o.OR_ID = l.OL_OR_ID LEFT JOIN VARE v ON v.VA_ID = l.OL_VA_ID WHERE ") +
        openPeriod +
        QStringLiteral(" AND o.OR_STATUS = 0 AND COALESCE(l.OL_SLETTET, 0) = 0 ORDER BY l.OL_VA_ID"));
    struct Sold
    {
        QString name;
        Quantity quantity;
        Money turnover;
    };
    QMap<QString, Sold> products;
    for (int r = 0; r < lines.size(); ++r) {
        Sold& sold = products[lines.value(r, "OL_VA_ID").toString().trimmed()];
        const QString name = lines.value(r, "VA_NAVN").toString().trimmed();
        // The first name that is not empty is taken, and a later one replaces it only if it sorts
        // before it, so the result does not depend on the order of the rows.
        if (sold.name.isEmpty() || (!name.isEmpty() && name < sold.name))
            sold.name = name;
        sold.quantity = sold.quantity + Quantity::fromSqlValue(lines.value(r, "OL_ANTALL"));
        sold.turnover += lineValue(lines.value(r, "OL_ANTALL"), lines.value(r, "OL_SALGSPRIS"),
                                   lines.value(r, "OL_RABATT"));
    }
    // The C locale writes a decimal point whatever the till's own locale is, so a reader of the
    // file meets one number format.
    const QLocale c = QLocale::c();
    QString text = QStringLiteral("VA_ID\tVA_NAVN\tANT_SOLGT\tSUM_OMS_INKL_MVA\r\n");
    for (auto it = products.cbegin(); it != products.cend(); ++it)
        text += it.key() + '\t' + it->name + '\t' + it->quantity.toString(c) + '\t' +
                it->turnover.toString(c) + QStringLiteral("\r\n");
    return text.toLocal8Bit();
}

void TfrmKasseoppgjor::WriteSalesFile()
{
    // Taking the text out of the field empties it, so the same sales are not written twice.
    // Nothing is held when the setting is off.
    const std::optional<QByteArray> text = std::exchange(fSalesFile, std::nullopt);
    if (!text)
        return;
    const QString name = QDir(s_.programFolder).filePath(QStringLiteral("Salg_%1.txt").arg(FOp_Id));
    if (!WholeFile::write(name, *text))
        tellAfterCommit(QStringLiteral("Kan ikke skrive filen %1").arg(name));
}

// Ends a settlement that was not approved. A report can be left from RunXReport or from a failed
// ApproveSettlement; with none there is nothing to keep, and the caller gets EAbort. An X report
// is saved here in a transaction of its own.
void TfrmKasseoppgjor::Cancel()
{
    s_.logger.LogInformation(QStringLiteral("Reconciliation was NOT completed"));
    if (!XZReportResult)
        throw EAbort();
    // A Z report stands with its settlement: kept after the settlement failed, its event would close a
    // period that no settlement closed and the audit file would show two Z reports for one.
    if (XZReportResult->IsZReport)
        return;
    db::Transaction transaction(s_.connection);
    s_.report.SaveXZReport(*XZReportResult, fAn_Id);
    transaction.commit();
}

// Cash is told by the flag on the tender and not by its id. The automatic settlement asks this
// because nobody is there to count.
bool TfrmKasseoppgjor::HasCashPayments()
{
    const db::Rows rows = s_.connection.query(
        QStringLiteral("SELECT COUNT(*) AS N FROM BETALING b JOIN ORDRE o ON o.OR_ID = b.BT_OR_ID JOIN "
                       "BETALINGFORM f ON f.BF_ID = "
                       "b.BT_BF_ID WHERE o.OR_OP_ID IS NULL AND o.OR_STATUS = 0 AND f.BF_ER_KONTANT = 1"));
    return rows.first("N").toLongLong() > 0;
}

// Runs the steps a clerk would take, in the same order, and turns an exception into a false result
// with its message in reason.
bool TfrmKasseoppgjor::CompleteAutomaticSettlement(QString& reason)
{
    s_.logger.LogInformation(QStringLiteral("Completing automatic reconciliation"));
    try {
        if (HasCashPayments())
            throw Exception(QStringLiteral("Cash Payments exists. Cannot perform automatic reconciliation"));
        if (s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), false)) {
            try {
                // The terminal has to come before the sums, because it sets the counted bank
                // amount that SetReconciliationByCurrency adds up. Its EAbort is replaced by an
                // exception with a text, so that the failure message can give a cause.
                ReconcileBankTerminal();
            } catch (const EAbort&) {
                throw Exception(QStringLiteral("Could not reconcile payment terminal"));
            }
        }
        UpdateCountedFromDenominations();
        if (!SetReconciliationByCurrency())
            throw Exception(QStringLiteral("The SetReconciliationByCurrency did not return true"));
        return ApproveSettlement(QStringLiteral("NORMAL"));
    } catch (const Exception& e) {
        reason = e.message();
        s_.logger.LogError(e, QStringLiteral("Could not complete automatic Reconciliation"));
        return false;
    }
}

// Leaves a message asking for a manual settlement. The date passed with it is midnight 28 days on:
// a failure on 3 March gives 31 March at 00:00. If the message cannot be stored, that is only
// logged, so that ExecuteAutomatic still reaches Cancel.
void TfrmKasseoppgjor::ReportAutomaticSettlementFailure(const QString& reason)
{
    const QDateTime now = s_.clock.now();
    try {
        routines::CreateInstantMessage(
            s_.connection, QStringLiteral("Dagsoppgjør er ikke utført"), QStringLiteral("Alle"),
            QStringLiteral("LumoraPOS"),
            now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + ' ' +
                QStringLiteral("Automatisk dagsoppgjør kunne ikke utføres og må utføres manuelt (%1)")
                    .arg(reason),
            3, QDateTime(now.date().addDays(28), QTime(0, 0)), 99, s_.clock);
    } catch (const Exception& e) {
        s_.logger.LogWarning(QStringLiteral("Could not add instant warning message {ErrorMessage}"),
                             {{QStringLiteral("ErrorMessage"), e.message()}});
    }
}

// A settlement that could not be opened returns false without a message; one that failed later
// leaves one.
bool TfrmKasseoppgjor::ExecuteAutomatic()
{
    if (!Open(QString(), QString(), true))
        return false;
    QString reason;
    if (CompleteAutomaticSettlement(reason))
        return true;
    ReportAutomaticSettlementFailure(reason);
    try {
        // Cancel raises EAbort when the failure came before any report was built. That is an
        // ordinary outcome here, so it is swallowed.
        Cancel();
    } catch (const EAbort&) {
    }
    return false;
}

// The bank is tender 2. A missing or inactive one counts as zero, as it does in
// GetRegisteredBankAmount, so the two can be compared without further tests.
Money TfrmKasseoppgjor::GetCountedBankAmount()
{
    const SettlementTender* t = tender(2);
    return t && t->active ? t->OB_OPPTALT : Money();
}

Money TfrmKasseoppgjor::GetRegisteredBankAmount()
{
    const SettlementTender* t = tender(2);
    return t && t->active ? t->OB_BELOP : Money();
}

// Without an active bank tender the amount is dropped.
void TfrmKasseoppgjor::SetCountedBankAmount(Money Amount)
{
    if (SettlementTender* t = tender(2); t && t->active)
        t->OB_OPPTALT = Amount;
}

// The same file under a name that differs only in case is listed once, so it is stored once.
void TfrmKasseoppgjor::AddAttachment(const QString& FileName)
{
    if (!fAttachmentsToSave.contains(FileName, Qt::CaseInsensitive))
        fAttachmentsToSave.append(FileName);
}

// The terminal's total becomes the counted bank amount even when it differs from the registered
// one; the difference only gives a warning and does not stop the settlement. Without a total
// nothing is touched.
void TfrmKasseoppgjor::compareBankAmounts()
{
    if (!fTotalBankAmount)
        return;
    SetCountedBankAmount(*fTotalBankAmount);
    if ((*fTotalBankAmount - GetRegisteredBankAmount()).abs() <= Money::fromDecimal(5, 1))
        return;
    if (fAutoMode)
        s_.logger.LogWarning(
            QStringLiteral("Payment terminal total differs from the registered bank amount"));
    else
        s_.prompter.showMessage(
            QStringLiteral("Opptalt bank stemmer ikke med registrert bank på kasse, sjekk oversikten i "
                           "oppgjørsbildet og skriv inn i kommentarfeltet"));
}

// Lets the clerk type the total from the printed slip, and this replaces the one read from the
// text. With no answer the total is emptied and the comparison does nothing, but a counted amount
// set earlier stays. An error is swallowed, so the reconciliation can still be marked as done.
void TfrmKasseoppgjor::OppgiBankManuelt()
{
    try {
        fTotalBankAmount =
            s_.amountEntry
                ? s_.amountEntry->AskCollectedAmount(
                      QStringLiteral("Les av totalbeløpet på utskriften og tast beløpet i feltet nedenfor"),
                      fBankFileName)
                : std::nullopt;
        fOppgiBankManueltVisible = true;
        compareBankAmounts();
    } catch (const Exception&) {
    }
}

// Has the terminal do its end of day, reads the total, keeps the text as an attachment and
// compares the amounts. A question declined or a terminal that fails gives EAbort, so the method
// returns only after a finished reconciliation.
bool TfrmKasseoppgjor::ReconcileBankTerminal()
{
    const QString caption = QStringLiteral("Avstemme bankterminal");
    if (setTimer1)
        setTimer1(false);
    if (!fAutoMode) {
        if (!s_.prompter.confirm(caption, QStringLiteral("Vil du avstemme bankterminalen")))
            throw EAbort();
        if (fReconcileButtonTag &&
            !s_.prompter.confirm(
                caption,
                QStringLiteral("Bankterminalen er allerede avstemt. Vil du avstemme bankterminalen igjen?")))
            throw EAbort();
    }
    ISettlementTerminal* terminal = s_.terminal;
    const TBankTerminalType family = terminal ? terminal->family() : bttNone;
    // Bound before Reconcile is called, since the terminal may assign the number while that runs,
    // and kept until the method ends.
    const SessionNumberBinding binding(
        terminal, [this](const QString& number) { StampReconciliationSessionNumber(number); });
    bool ok = false;
    // Without a usable terminal ok stays false and the branch below raises, so the code after that
    // branch can rely on the pointer not being null.
    if (terminal && family != bttNone && family != bttBabsPaylink) {
        terminal->ClearPrintText();
        const QString till = s_.connection.query(QStringLiteral("SELECT IN_KASSENR FROM INNSTILLINGER"))
                                 .first("IN_KASSENR")
                                 .toString()
                                 .trimmed();
        // Till number 1 asks for the reconciliation to be sent; the other tills do so only when
        // the setting overrides this.
        const bool sendReconciliation =
            s_.ini.ReadBool(QStringLiteral("Bankterminal"), QStringLiteral("OverrideReconcile"), false) ||
            till == QStringLiteral("1");
        ok = terminal->Reconcile(sendReconciliation);
    }
    if (!ok) {
        if (fAutoMode)
            s_.logger.LogWarning(QStringLiteral("Could not reconcile the payment terminal"));
        else
            s_.prompter.showMessage(QStringLiteral("Klarte ikke å utføre bankterminal oppgjør"),
                                    TMsgDlgType::mtError);
        if (setTimer1)
            setTimer1(true);
        throw EAbort();
    }

    const bool strip =
        s_.ini.ReadBool(QStringLiteral("BankTerminal"), QStringLiteral("StripUnprintableCharacters"), false);
    auto filtered = [strip](const QString& text) {
        return strip ? Functions::RemoveControlChars(text) : text;
    };
    const QString first = filtered(terminal->FirstText());
    const QString final = filtered(terminal->FinalText());
    if (s_.printer) {
        if (!first.trimmed().isEmpty())
            s_.printer->Print(first);
        s_.printer->Print(final);
    }
    std::optional<Money> read = fTotalBankAmount;
    // Which text holds the total depends on the terminal family. For the Baxi types the first text
    // is tried, and the final one only if no total was found there.
    switch (family) {
    case bttBopos:
        read = ReadCollectedTotal(final, locale_);
        break;
    case bttPoint:
        read = ReadPointTotalReport(final, locale_);
        break;
    case bttBaxi:
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13:
        read = ReadCollectedTotal(first, locale_);
        if (!read)
            read = ReadCollectedTotal(final, locale_);
        break;
    case bttVerifone:
        read = ReadVerifoneTotal(first, locale_);
        break;
    default: // the PayPoint and SteriaPAY texts carry no total the till reads
        read = std::nullopt;
        break;
    }
    fTotalBankAmount = read;
    if (fTotalBankAmount)
        SetCountedBankAmount(*fTotalBankAmount);

    const QString folder = QDir(s_.programFolder).filePath(QStringLiteral("Bank"));
    fBankFileName = QDir(folder).filePath(s_.clock.now().toString(QStringLiteral("ddMMyyyyHHmmss")) +
                                          QStringLiteral(".txt"));
    if (s_.printer) {
        for (int i = 0; i < 4; ++i)
            s_.printer->Print(QString());
        s_.printer->FlushBuffer();
        s_.printer->CutPaper();
    }
    QFile file(fBankFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Exception(QStringLiteral("Kan ikke skrive filen %1").arg(fBankFileName));
    // Written in Windows-1252 because SaveAttachments decodes the file with the same code page;
    // another encoding here would spoil the letters æ, ø and å in the stored copy.
    file.write(Windows1252::encode(final + '\n'));
    file.close();
    if (s_.printer)
        s_.printer->ClearJob();
    // Only the path is noted now. The contents reach the database when the settlement is approved.
    AddAttachment(fBankFileName);

    if (fAutoMode) {
        // The terminal's own total stands; only a text the till cannot read takes the registered amount.
        if (!fTotalBankAmount) {
            s_.logger.LogWarning(
                QStringLiteral("Payment terminal total not readable, registered bank amount used"));
            fTotalBankAmount = GetRegisteredBankAmount();
        }
        // Comparing is the last step of a reconciliation the terminal has already carried out, so
        // an error in it does not turn the result into a failure.
        try {
            compareBankAmounts();
        } catch (const Exception&) {
        }
    } else {
        OppgiBankManuelt();
    }
    // Done only now that every step of the end of day has succeeded.
    fBankTerminalReconciled = true;
    fReconcileButtonTag = true;
    s_.logger.LogInformation(QStringLiteral("Payment terminal reconciled"));
    return true;
}

// Only payments of orders in the open period that have no number yet are stamped. When the
// terminal is reconciled a second time, payments covered by the first keep their number and the
// newer ones get the new number.
void TfrmKasseoppgjor::StampReconciliationSessionNumber(const QString& NumberAssigned)
{
    s_.connection.exec(
        QStringLiteral(
            "UPDATE BETALINGBANKINFO SET BBI_AVSTEM_SESJONSNUMMER = ? WHERE BBI_AVSTEM_SESJONSNUMMER IS "
            "NULL AND BBI_BT_ID IN (SELECT b.BT_ID FROM BETALING b JOIN ORDRE o ON o.OR_ID = "
            "b.BT_OR_ID WHERE o.OR_OP_ID IS NULL)"),
        {NumberAssigned});
}

// Employee and name are changed only when the login succeeds, so a cancelled login leaves them as
// they were.
bool TfrmKasseoppgjor::LoginCashCount(const QString& Default_An_Id)
{
    fCashCountLevel = s_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("CashCountLevel"), 0);
    if (!s_.login)
        return false;
    QString id;
    QString name;
    if (!s_.login->Login(fCashCountLevel, Default_An_Id, id, name))
        return false;
    fAn_Id = id.trimmed();
    SetAn_Navn(name.trimmed());
    return true;
}

// Runs a manual settlement around the caller's dialog. The login is skipped when an employee is
// already set. After a dialog that was closed without approval, Cancel raises EAbort if no report
// was built, so the caller has to expect that as well as false.
bool TfrmKasseoppgjor::Execute(const QString& Default_An_Id, const std::function<bool()>& showDialog)
{
    if (fAn_Id.isEmpty() && !LoginCashCount(Default_An_Id))
        return false;
    if (!Open(fAn_Id, fAn_Navn, false))
        return false;
    if (showDialog())
        return true;
    Cancel();
    return false;
}

// Asks once, and a second time if the terminal has been reconciled, because that cannot be taken
// back by closing the window.
bool TfrmKasseoppgjor::ConfirmCancel()
{
    if (fCancelFlag)
        return true;
    if (!s_.prompter.confirm(QStringLiteral("Avbryte oppgjør"), QStringLiteral("Vil du AVBRYTE oppgjøret ?")))
        return false;
    return !fBankTerminalReconciled ||
           s_.prompter.confirm(
               QStringLiteral("Mangler bankavstemming"),
               QStringLiteral("Du har kjørt bankavstemming men ikke z-oppgjør. Vil du virkelig avbryte ?"));
}

// Returns true when the report is built and the window should close. The report is left in
// XZReportResult, where Cancel finds it and saves it.
bool TfrmKasseoppgjor::RunXReport()
{
    const QString caption = QStringLiteral("X-rapport");
    if (!s_.prompter.confirm(caption,
                             QStringLiteral("Er du sikker på at du vil skrive ut X-rapport? NB! Oppgjøret "
                                            "vil da avbrytes og vinduet lukkes.")))
        return false;
    if (fBankTerminalReconciled &&
        !s_.prompter.confirm(caption,
                             QStringLiteral("Bankterminalen er avstemt. Er du sikker på at du vil skrive "
                                            "ut X-rapport og avbryte oppgjøret?")))
        return false;
    bool printed = false;
    XZReportResult = s_.report.BuildXZReport(false, printed);
    return true;
}

void TfrmKasseoppgjor::ActivateCash()
{
    if (!s_.prompter.confirm(QStringLiteral("Aktivere kontanter"),
                             QStringLiteral("Vil du aktivere kontanter på denne kassen?")))
        throw EAbort();
    if (s_.activateCash)
        s_.activateCash();
    fCashLess = false;
}

// Puts text typed on the screen keypad into the count. Text that is not a number, or a row outside
// the list, changes nothing.
void TfrmKasseoppgjor::HiddenEntryChanged(SettlementKeypadFocus grid, int row, const QString& text)
{
    switch (grid) {
    case SettlementKeypadFocus::CountGrid: {
        bool ok = false;
        const qint64 count = text.trimmed().toLongLong(&ok);
        if (ok && row >= 0 && row < fDenominations.size())
            fDenominations[row].OPL_OPPTALT = count;
        return;
    }
    case SettlementKeypadFocus::TenderGrid: {
        const std::optional<Money> amount = Money::tryParse(text, locale_);
        // The row counts within this shorter list and not within fTenders. If the first tender is
        // counted by denomination, row 0 is the second one, so the grid must show the tenders in
        // this same order.
        const QList<SettlementTender*> listed = TendersCountedAsTotals();
        if (amount && row >= 0 && row < listed.size())
            listed[row]->OB_OPPTALT = *amount;
        return;
    }
    default:
        throw Exception(QStringLiteral("Ukjent feil med tastaturet på skjermen"));
    }
}

// Unlike a count in HiddenEntryChanged, text that cannot be read sets the pieces to zero, so
// emptying the cell clears the change float.
void TfrmKasseoppgjor::ChangeFloatEntered(int row, const QString& text)
{
    bool ok = false;
    const qint64 count = text.trimmed().toLongLong(&ok);
    if (row >= 0 && row < fDenominations.size())
        fDenominations[row].OPL_VEKSLEPENGER = ok ? count : 0;
}

// The pointers go into fTenders so that an entry can be written straight to its tender; they must
// not be kept past the next loadSettlement.
QList<SettlementTender*> TfrmKasseoppgjor::TendersCountedAsTotals()
{
    QList<SettlementTender*> listed;
    for (SettlementTender& t : fTenders)
        if (t.active && !t.countedByDenomination && t.BF_ID != 10 && t.BF_ID != 100)
            listed.append(&t);
    return listed;
}

// Tender 10 is left out of the sales list, where its payments already stand under tender 2, but
// may appear in the other list. Tender 100 is in neither.
QList<const SettlementTender*> TfrmKasseoppgjor::ResultTenders(bool countInSales) const
{
    QList<const SettlementTender*> listed;
    for (const SettlementTender& t : fTenders)
        if (t.active && t.affectsSales == countInSales && t.BF_ID != 100 && (!countInSales || t.BF_ID != 10))
            listed.append(&t);
    return listed;
}
