/*
 * Takes a typed amount through confirmation and storage to an open drawer and a printed slip.
 * Authorise has to succeed before Ok, because Ok stores the id and prints the name that the login
 * left in employee_. OkEnabled and Ok read the text through the same Amount, so the button and the
 * action agree on what a number is. The stored row's number links the steps: without one, nothing
 * is opened or printed.
 */
#include "frame/actions/CashWithdrawal.h"

#include "frame/actions/ReceiptPrinter.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniAccess.h"
#include "frame/data/CashWithdrawals.h"
#include "frame/db/Connection.h"
#include "frame/Prompter.h"

namespace {

const QString separator = QString(41, QLatin1Char('-'));
const Money confirmationLimit = Money::fromUnits(10000);

} // namespace

std::optional<qint64> ShopCashWithdrawalStore::Insert(const QString& anId, Money amount)
{
    const qint64 id = CashWithdrawals(connection_).Insert(anId, amount);
    // A refused row has already been reported; only a stored row counts.
    const db::Rows stored =
        connection_.query(QStringLiteral("SELECT COUNT(*) AS N FROM KASSEUTTAK WHERE KAU_ID = ?"), {id});
    // No row under this number means the insert failed, and the empty result keeps the caller from
    // printing a slip for it.
    if (stored.first(QStringLiteral("N")).toInt() == 0)
        return std::nullopt;
    return id;
}

QStringList CashWithdrawalSlip::Lines(const ISettingsRow& settings, const QLocale& locale) const
{
    // The name line is printed even when empty, while empty address lines are left out so that the
    // heading has no gaps.
    QStringList lines{settings.Trimmed(QStringLiteral("IN_NAVN"))};
    for (const QString& column :
         {QStringLiteral("IN_ADR1"), QStringLiteral("IN_ADR2"), QStringLiteral("IN_ADR3")}) {
        const QString address = settings.Trimmed(column);
        if (!address.isEmpty())
            lines << address;
    }
    // The sign picks the caption: -500 is "Uttak kasse:", 500 is "Innskudd kasse:". Zero would
    // count as a deposit, but Ok refuses it earlier.
    const QString caption =
        amount.isNegative() ? QStringLiteral("Uttak kasse:") : QStringLiteral("Innskudd kasse:");
    // The caption is padded or cut to 20 characters, then come a space and the amount,
    // right-aligned in 8. An amount of 7 characters gets one leading space and the line is 29
    // wide; an amount longer than 8 is kept whole and widens the line.
    lines << QString() << QStringLiteral("Org.nr. %1").arg(settings.Trimmed(QStringLiteral("IN_ORGNR")))
          << QStringLiteral("Telefon: %1").arg(settings.Trimmed(QStringLiteral("IN_TELEFON"))) << QString()
          << QStringLiteral("Dato %1").arg(dateTime)
          << QStringLiteral("Utført av %1").arg(employeeName.trimmed())
          << QStringLiteral("Kasse nr. %1").arg(settings.Trimmed(QStringLiteral("IN_KASSENR")))
          << QStringLiteral("Uttak nr. %1").arg(kauId) << QString() << separator
          << QStringLiteral("K A S S E U T T A K  /  I N N S K U D D") << separator << QString()
          << caption.leftJustified(20, QLatin1Char(' '), true) + QLatin1Char(' ') +
                 amount.toString(locale, 2).rightJustified(8)
          << separator << QString() << QString();
    return lines;
}

CashWithdrawal::CashWithdrawal(const IniAccess& ini, const ISettingsRow& settings, IWithdrawalLogin& login,
                               ICashWithdrawalStore& store, Devices devices, Prompter& prompter,
                               const Clock& clock, QLocale locale, QString dateTimeFormat)
    : ini_(ini)
    , settings_(settings)
    , login_(login)
    , store_(store)
    , devices_(devices)
    , prompter_(prompter)
    , clock_(clock)
    , locale_(std::move(locale))
    , dateTimeFormat_(std::move(dateTimeFormat))
{}

int CashWithdrawal::SecurityLevel(const IniAccess& ini)
{
    const QString section = QStringLiteral("Security");
    // The presence of the key decides, not its value: a "CashWithdrawalLevel" of 0 still overrides
    // "CashWithdrawal".
    if (ini.ValueExists(section, QStringLiteral("CashWithdrawalLevel")))
        return ini.ReadInteger(section, QStringLiteral("CashWithdrawalLevel"), 0);
    return ini.ReadInteger(section, QStringLiteral("CashWithdrawal"), 0);
}

bool CashWithdrawal::Authorise()
{
    const std::optional<WithdrawalEmployee> employee = login_.Login(SecurityLevel(ini_));
    // A cancelled login leaves employee_ as it was.
    if (!employee)
        return false;
    employee_ = *employee;
    return true;
}

std::optional<Money> CashWithdrawal::Amount(const QString& text) const
{
    const QString typed = text.trimmed();
    // The till's locale goes first, so text that both formats can read takes the local meaning.
    // The C locale is the second try, for a decimal point typed where the locale uses a comma, as
    // in "12.50".
    if (std::optional<Money> amount = Money::tryParse(typed, locale_))
        return amount;
    return Money::tryParse(typed, QLocale::c());
}

bool CashWithdrawal::OkEnabled(const QString& text) const
{
    const std::optional<Money> amount = Amount(text);
    return amount && !amount->isZero();
}

bool CashWithdrawal::Ok(const QString& text)
{
    const std::optional<Money> amount = Amount(text);
    // The text is checked again here, so Ok does not depend on the button having been disabled.
    if (!amount || amount->isZero())
        return false;
    // The limit itself passes: 10000 and -10000 go straight on, -10000.01 asks. A no returns
    // before anything is stored.
    if (amount->abs() > confirmationLimit &&
        !prompter_.confirm(QStringLiteral("Bekreft"),
                           QStringLiteral("Beløpet er stort (%1). Vil du likevel fortsette?")
                               .arg(amount->toString(locale_, 2, Money::Grouping::Thousands))))
        return false;
    // A refused row leaves kauId_ empty and skips the slip, yet the result is still true and the
    // window may close.
    kauId_ = store_.Insert(employee_.anId, *amount);
    if (kauId_)
        printSlip(*kauId_, *amount);
    return true;
}

void CashWithdrawal::printSlip(qint64 kauId, Money amount)
{
    IReceiptPrinter* printer = devices_.printer;
    // The row is already stored at this point, so a till without a printer still records the
    // withdrawal.
    if (!printer)
        return;
    printer->OpenDrawer(1);
    if (devices_.slipTemplate)
        devices_.slipTemplate->PrintHeader(*printer);
    // The time is read when the slip is made, not taken from the stored row.
    const CashWithdrawalSlip slip{clock_.now().toString(dateTimeFormat_), employee_.anNavn, kauId, amount};
    for (const QString& line : slip.Lines(settings_, locale_))
        printer->Print(line);
    // The cut stays the last call: moved up, it would come before the end of the slip has been fed
    // and flushed.
    printer->PrintAndFeed();
    printer->FlushBuffer();
    printer->CutPaper();
}
