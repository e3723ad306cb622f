#pragma once

#include "frame/actionhandlers/BackOfficeStatus.h"
#include "frame/actionhandlers/MainWindowState.h"
#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/Exception.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Every fake writes what it is asked into one journal, so a test sees the order of everything.
using Journal = QStringList;

// A document window that records its Execute calls; it fails them while failWith is set.
class FakeEmployeeWindow : public QObject, public IEmployeeWindow
{
public:
    FakeEmployeeWindow(QString kind, Journal& journal, QObject* owner)
        : QObject(owner)
        , kind_(std::move(kind))
        , journal_(journal)
    {}

    QObject& Lifetime() override { return *this; }
    void Execute(const QString& An_Id) override
    {
        journal_ << kind_ + ".Execute(" + An_Id + ")";
        if (!failWith.isEmpty())
            throw Exception(failWith);
    }

    QString failWith;

private:
    QString kind_;
    Journal& journal_;
};

class FakeWindowState final : public IMainWindowState
{
public:
    explicit FakeWindowState(Journal& journal)
        : journal_(journal)
    {}

    void SetEnabled(bool enabled) override { journal_ << (enabled ? "main enabled" : "main disabled"); }
    void SetIgnoreScanner(bool ignore) override
    {
        ignoreScanner = ignore;
        journal_ << (ignore ? "IgnoreScanner on" : "IgnoreScanner off");
    }
    void SetTimeClockButtonVisible(bool visible) override { timeClockButtonVisible = visible; }
    void Close() override { journal_ << "main closed"; }

    bool ignoreScanner = false;
    bool timeClockButtonVisible = false;

private:
    Journal& journal_;
};

// Configured or not; answers with the next entry of answers, the last one repeating.
class FakeBackOffice final : public IBackOfficeStatus
{
public:
    bool IsConfigured() const override { return configured; }
    bool Answers() override
    {
        ++checks;
        if (answers.size() > 1)
            return answers.takeFirst();
        return !answers.isEmpty() && answers.first();
    }

    bool configured = true;
    QList<bool> answers{true};
    int checks = 0;
};

class FixedParkedOrders final : public IParkedOrders
{
public:
    int ParkedOrderCount() override { return count; }
    int count = 0;
};

class MapSettingsRow final : public ISettingsRow
{
public:
    QVariant Value(const QString& column) const override { return values.value(column); }
    QVariantMap values;
};
