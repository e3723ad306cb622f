/*
 * Builds a settlement whose surroundings are all under the test's control. The fakes answer from
 * plain fields that a test sets and record what they were asked in counters and lists.
 * SettlementRig owns them all; make wires them into a TfrmKasseoppgjor, which the test then
 * drives, reading the fakes afterwards.
 */
#pragma once

#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "settlement/Kasseoppgjor.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <memory>
#include <optional>
#include <QStringList>

// What a settlement over the shop database is given in a test: a report that prints nothing, a scripted
// terminal and amount entry, and the text log as a list.

struct SettlementFakeReport final : IXZReport
{
    int built = 0;
    int saved = 0;
    // Reports the paper as not printed and returns a result in which only the kind of report is
    // set here.
    std::unique_ptr<TXZReportResult> BuildXZReport(bool ZReport, bool& printed) override
    {
        ++built;
        printed = false;
        auto result = std::make_unique<TXZReportResult>();
        result->IsZReport = ZReport;
        return result;
    }
    // Goes through BuildXZReport, so built counts both kinds; the printed flag is of no interest
    // here and is dropped.
    std::unique_ptr<TXZReportResult> BuildZReport() override
    {
        bool printed = false;
        return BuildXZReport(true, printed);
    }
    bool IssueXZReport(const TXZReportResult&, bool) override { return false; }
    void SaveXZReport(const TXZReportResult&, const QString&) override { ++saved; }
};

// A terminal that answers with a fixed final text.
struct ScriptedSettlementTerminal final : ISettlementTerminal
{
    TBankTerminalType type = bttBopos;
    QString text;
    bool result = true;
    TBankTerminalType family() const override { return type; }
    void ClearPrintText() override {}
    QString sessionNumber; // reported by the end of day when set
    std::function<void(const QString&)> sessionHandler;
    // The session number is reported before the result is returned, and also when the result is
    // false. Nothing is reported without a handler or with an empty number.
    bool Reconcile(bool) override
    {
        if (sessionHandler && !sessionNumber.isEmpty())
            sessionHandler(sessionNumber);
        return result;
    }
    void OnSessionNumberAssigned(std::function<void(const QString&)> handler) override
    {
        // Only one handler is held; a later one replaces it.
        sessionHandler = std::move(handler);
    }
    QString FirstText() const override { return {}; }
    QString FinalText() const override { return text; }
};

struct TypedBankAmount final : IBankAmountEntry
{
    // Empty until a test sets it, so by default the entry yields no amount.
    std::optional<Money> amount;
    std::optional<Money> AskCollectedAmount(const QString&, const QString&) override { return amount; }
};

// The settlement login: refuses unless an employee is given.
struct ScriptedSettlementLogin final : ISettlementLogin
{
    QString id;
    QString name;
    // Stays -1 as long as the login has not been asked, so a test can tell "not asked" from any
    // level that was.
    int askedLevel = -1;
    QString offered;
    bool Login(int level, const QString& Default_An_Id, QString& An_Id, QString& An_Navn) override
    {
        askedLevel = level;
        offered = Default_An_Id;
        // Both outputs are written even when the login refuses, so the caller then gets the empty
        // id back.
        An_Id = id;
        An_Navn = name;
        return !id.isEmpty();
    }
};

// Records what the approval handed over; each hand-over can be made to fail.
struct RecordingSettlementPartners final : ISettlementPartners
{
    std::optional<qint64> signature;
    bool failTaxFree = false;
    QStringList calls;
    std::optional<qint64> CaptureSignature() override
    {
        calls.append(QStringLiteral("signature"));
        return signature;
    }
    void SendTaxFree() override
    {
        // Recorded before the throw, so a failed hand-over still shows in calls in its right
        // place.
        calls.append(QStringLiteral("taxfree"));
        if (failTaxFree)
            throw Exception(QStringLiteral("ingen forbindelse"));
    }
    void RedeemCouponBacklog(const QString& department) override
    {
        // The department is part of the entry: "12" is recorded as "coupons 12".
        calls.append(QStringLiteral("coupons ") + department);
    }
};

struct SettlementRig
{
    IniDocument ini;
    ScriptedPrompter prompter;
    TLogger logger;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(23, 59))};
    SettlementFakeReport report;
    ScriptedSettlementTerminal terminal;
    TypedBankAmount amount;
    ScriptedSettlementLogin login;
    RecordingSettlementPartners partners;
    QStringList textLog;
    std::function<void()> checkControlUnit;
    std::function<bool()> timeRegistrationActive;
    bool cashLess = false;
    int cashActivations = 0;
    ISerialScanner* scanner = nullptr;
    // Must be filled before make if the settlement is to have cash handling, since make takes the
    // pointer from it or passes null.
    std::unique_ptr<TapiWrapper> api;
    // Declared last and therefore destroyed first, while the fakes it was given still exist.
    std::unique_ptr<TfrmKasseoppgjor> settlement;

    // The services point into this rig and two lambdas capture it, so the rig must stay where it
    // is while the settlement lives, and the connection must outlive the settlement. A second call
    // destroys the earlier settlement, and references returned before are then dead.
    TfrmKasseoppgjor& make(db::Connection& connection, const QString& folder)
    {
        // The values are matched by position, so their order has to follow the members of
        // KasseoppgjorServices.
        KasseoppgjorServices s{connection,
                               ini,
                               prompter,
                               logger,
                               clock,
                               report,
                               nullptr,
                               &terminal,
                               &amount,
                               api ? &api->CashHandling() : nullptr,
                               [this](const QString& line) { textLog.append(line); },
                               folder,
                               &login,
                               &partners,
                               checkControlUnit,
                               timeRegistrationActive,
                               cashLess,
                               [this] { ++cashActivations; },
                               scanner};
        settlement = std::make_unique<TfrmKasseoppgjor>(s);
        return *settlement;
    }
};
