#pragma once

#include "frame/Clock.h"
#include "frame/Money.h"

#include <optional>
#include <QLocale>
#include <QString>
#include <QStringList>

class IniAccess;
class IReceiptPrinter;
class ISettingsRow;
class ISlipTemplate;
class Prompter;

namespace db {
class Connection;
}

// The employee who authorised a withdrawal.
struct WithdrawalEmployee
{
    QString anId;
    QString anNavn;
};

// The login that authorises a withdrawal: the employee, or none when the login was cancelled.
class IWithdrawalLogin
{
public:
    virtual ~IWithdrawalLogin() = default;
    virtual std::optional<WithdrawalEmployee> Login(int securityLevel) = 0;
};

// Where a withdrawal is recorded: its number, or none when the row could not be written (the failure has
// been shown).
class ICashWithdrawalStore
{
public:
    virtual ~ICashWithdrawalStore() = default;
    virtual std::optional<qint64> Insert(const QString& anId, Money amount) = 0;
};

class ShopCashWithdrawalStore final : public ICashWithdrawalStore
{
public:
    explicit ShopCashWithdrawalStore(db::Connection& connection)
        : connection_(connection)
    {}
    std::optional<qint64> Insert(const QString& anId, Money amount) override;

private:
    db::Connection& connection_;
};

// The slip of a withdrawal or deposit, 41 characters wide.
struct CashWithdrawalSlip
{
    QString dateTime; // now, in the main window's date-and-time format
    QString employeeName;
    qint64 kauId = 0;
    Money amount;

    QStringList Lines(const ISettingsRow& settings, const QLocale& locale) const;
};

// "Kasse uttak": money out of (negative) or into the drawer outside a sale, authorised by a login, recorded
// in KASSEUTTAK and documented on a slip.
class CashWithdrawal
{
public:
    struct Devices
    {
        IReceiptPrinter* printer = nullptr; // none: no drawer and no slip
        ISlipTemplate* slipTemplate = nullptr;
    };

    CashWithdrawal(const IniAccess& ini, const ISettingsRow& settings, IWithdrawalLogin& login,
                   ICashWithdrawalStore& store, Devices devices, Prompter& prompter,
                   const Clock& clock = SystemClock::instance(), QLocale locale = QLocale(),
                   QString dateTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss"));

    // "Security"/"CashWithdrawalLevel", or "Security"/"CashWithdrawal" without it.
    static int SecurityLevel(const IniAccess& ini);

    // The login; false when nobody logged in (the window then closes).
    bool Authorise();
    const WithdrawalEmployee& Employee() const { return employee_; }

    // The typed amount when it is a number.
    std::optional<Money> Amount(const QString& text) const;
    // "OK" needs a number other than 0.
    bool OkEnabled(const QString& text) const;

    // "OK": an amount above 10000 either way is confirmed first (no keeps the window open). The row is
    // written; only a written row opens the drawer and prints the slip. True when the window may close.
    bool Ok(const QString& text);

    std::optional<qint64> Kau_Id() const { return kauId_; }

private:
    void printSlip(qint64 kauId, Money amount);

    const IniAccess& ini_;
    const ISettingsRow& settings_;
    IWithdrawalLogin& login_;
    ICashWithdrawalStore& store_;
    Devices devices_;
    Prompter& prompter_;
    const Clock& clock_;
    QLocale locale_;
    QString dateTimeFormat_;
    WithdrawalEmployee employee_;
    std::optional<qint64> kauId_;
};
