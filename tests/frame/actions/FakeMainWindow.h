#pragma once

#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesScreenHost.h"

#include <memory>
#include <QSet>
#include <QStringList>
#include <vector>

// A sales screen that remembers how it was started and shown.
class FakeSalesScreen final : public ISalesScreen
{
public:
    // visible_ reads settings_.hidden, not the parameter, which has already been moved from. This
    // relies on settings_ being declared before visible_, since members are initialised in
    // declaration order.
    explicit FakeSalesScreen(NewSalesScreen settings)
        : settings_(std::move(settings))
        , visible_(!settings_.hidden)
    {}

    QString Name() const override { return settings_.name; }
    bool IsVisible() const override { return visible_; }
    void Show() override { visible_ = true; }
    void SetLumoraInternetOrderPaymentMode(bool on) override
    {
        settings_.lumoraInternetOrderPaymentMode = on;
    }
    bool ParkActionVisible() const override { return true; }
    void Park() override {}
    void SetReadyForScan() override {}
    void SetReceiptHead(const ReceiptHeadValues&) override {}
    void ResumeShopInShopOrder(int) override {}
    void TakeStoppedPayout(qint64, qint64) override {}

    const NewSalesScreen& Settings() const { return settings_; }

private:
    NewSalesScreen settings_;
    bool visible_;
};

class FakeSalesScreenHost final : public ISalesScreenHost
{
public:
    // The returned pointers stay owned by the host and are valid only as long as it lives.
    QList<ISalesScreen*> SalesScreens() override
    {
        QList<ISalesScreen*> screens;
        for (const auto& screen : screens_)
            screens.append(screen.get());
        return screens;
    }
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override
    {
        screens_.push_back(std::make_unique<FakeSalesScreen>(settings));
        return screens_.back().get();
    }
    FakeSalesScreen* Last() { return screens_.empty() ? nullptr : screens_.back().get(); }

private:
    // Each screen has its own allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<FakeSalesScreen>> screens_;
};

// The main window's actions by name, each enabled unless switched off.
class FakeMainWindow final : public IMainWindowServices
{
public:
    void HideFunctionGroups() override { ++groupsHidden; }
    void ResetLastLogoutTime() override { ++logoutTimeResets; }
    // A name that no test has added counts as enabled, so an unknown or misspelt action also gives
    // true.
    bool ActionEnabled(const QString& action) const override { return !disabled.contains(action); }
    bool ActionVisible(const QString& action) const override { return !hidden.contains(action); }
    void RunAction(const QString& action) override
    {
        // The name is stored before the callback runs, so onRun already sees it in ran. Neither
        // disabled nor hidden is consulted: a disabled action is still recorded when it is run.
        ran << action;
        // Calling an empty std::function throws, so the callback is optional only because of this
        // check.
        if (onRun)
            onRun(action);
    }

    int groupsHidden = 0;
    int logoutTimeResets = 0;
    QSet<QString> disabled;
    QSet<QString> hidden;
    QStringList ran;
    std::function<void(const QString&)> onRun;
};
