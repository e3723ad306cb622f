/*
 * Supplies recording doubles for the sales screens, their host and the main window, and a fixture
 * that builds a SalesOpener on them. Screens, host and window append short texts to one shared
 * Events list, so a test can compare the order of steps across all of them. The public fields set
 * up a situation beforehand, such as a disabled action or a failing park, and show the state
 * afterwards.
 */
#pragma once

#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesOpener.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <memory>
#include <QSet>
#include <QStringList>
#include <vector>

// Everything that happens to the sales screens and the main window, in order.
using Events = QStringList;

// Calls that leave no event either change a public field, which a test can read, or do nothing at
// all. The Events list is held by reference and has to outlive the screen.
class EventSalesScreen final : public ISalesScreen
{
public:
    // The parameter has been moved from when visible is set, so this-> is needed to read the
    // member. It also requires settings to stay declared before visible.
    EventSalesScreen(NewSalesScreen settings, Events& events)
        : settings(std::move(settings))
        , visible(!this->settings.hidden)
        , events_(events)
    {}

    QString Name() const override { return settings.name; }
    bool IsVisible() const override { return visible; }
    void Show() override
    {
        visible = true;
        events_ << QStringLiteral("show %1").arg(settings.name);
    }
    void SetLumoraInternetOrderPaymentMode(bool on) override { settings.lumoraInternetOrderPaymentMode = on; }
    bool ParkActionVisible() const override { return parkVisible; }
    void Park() override
    {
        // Recorded before the possible throw, so a failed attempt to park shows in the events too.
        events_ << QStringLiteral("park %1").arg(settings.name);
        if (!parkError.isEmpty())
            throw Exception(parkError);
    }
    void SetReadyForScan() override {}
    // Values from several calls are gathered; a later call does not clear what an earlier one set.
    void SetReceiptHead(const ReceiptHeadValues& values) override { receiptHead += values; }
    void ResumeShopInShopOrder(int Lumora_Or_Id) override
    {
        events_ << QStringLiteral("resume %1 in %2").arg(Lumora_Or_Id).arg(settings.name);
    }
    void TakeStoppedPayout(qint64, qint64) override {}

    NewSalesScreen settings;
    bool visible;
    bool parkVisible = true;
    QString parkError;
    ReceiptHeadValues receiptHead;

private:
    Events& events_;
};

// Owns its screens and hands out plain pointers, which are valid as long as the screen stays in
// the list.
class EventSalesScreenHost final : public ISalesScreenHost
{
public:
    explicit EventSalesScreenHost(Events& events)
        : events_(events)
    {}
    QList<ISalesScreen*> SalesScreens() override
    {
        QList<ISalesScreen*> list;
        for (const auto& screen : screens)
            list.append(screen.get());
        return list;
    }
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override
    {
        // Only the creation is recorded here; a show event appears when the caller calls Show
        // itself.
        events_ << QStringLiteral("new sale");
        screens.push_back(std::make_unique<EventSalesScreen>(settings, events_));
        return screens.back().get();
    }
    // Puts a screen in place before the test proper, without an event. Names follow the count: A1
    // for the first, A2 for the second.
    EventSalesScreen* Add(bool hidden = false)
    {
        NewSalesScreen settings;
        settings.name = QStringLiteral("A%1").arg(screens.size() + 1);
        settings.hidden = hidden;
        screens.push_back(std::make_unique<EventSalesScreen>(settings, events_));
        return screens.back().get();
    }
    // Calling back() on an empty vector is undefined, so an empty host answers with nullptr.
    EventSalesScreen* Last() { return screens.empty() ? nullptr : screens.back().get(); }

    // The screens are held through unique_ptr so that their addresses stay the same when the
    // vector grows.
    std::vector<std::unique_ptr<EventSalesScreen>> screens;

private:
    Events& events_;
};

// The main window's actions by name, each enabled and visible unless switched off; running the sale action
// opens a sale as the real one does.
class EventMainWindow final : public IMainWindowServices
{
public:
    explicit EventMainWindow(Events& events)
        : events_(events)
    {}
    void HideFunctionGroups() override { events_ << QStringLiteral("hide groups"); }
    void ResetLastLogoutTime() override {}
    bool ActionEnabled(const QString& action) const override { return !disabled.contains(action); }
    bool ActionVisible(const QString& action) const override { return !hidden.contains(action); }
    void RunAction(const QString& action) override
    {
        // The event comes before the callback, so whatever onRun records follows it. The disabled
        // and hidden sets are not consulted here.
        events_ << QStringLiteral("run %1").arg(action);
        if (onRun)
            onRun(action);
    }

    QSet<QString> disabled;
    QSet<QString> hidden;
    // Empty at first, in which case RunAction only records; a test that needs the action to have
    // an effect assigns one.
    std::function<void(const QString&)> onRun;

private:
    Events& events_;
};

class MapSettingsRow final : public ISettingsRow
{
public:
    // A column that is not in the map gives an invalid QVariant.
    QVariant Value(const QString& column) const override { return values.value(column); }
    QVariantMap values{{QStringLiteral("IN_ORGNR"), QStringLiteral("987654321")}};
};

class CountedParkedOrders final : public IParkedOrders
{
public:
    int ParkedOrderCount() override { return count; }
    int count = 0;
};

// A sales opener over recording fakes, as the main window builds it.
struct SalesFixture
{
    // Members are built in the order they are declared, so events must stay first and sales, which
    // is given all the others, last.
    Events events;
    EventSalesScreenHost host{events};
    EventMainWindow window{events};
    NoOrderStartCheck fiscal;
    CountedParkedOrders parked;
    MapSettingsRow settings;
    IniDocument ini;
    ScriptedPrompter prompter;
    // Hour, minute and second have one digit and the milliseconds two, so text made from this time
    // shows whether zeros are padded.
    ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 42))};
    SalesOpener sales{host, window, fiscal, parked, settings, ini, prompter, clock};
};
