#pragma once

#include "frame/data/ApiFacade.h"
#include "frame/login/AccessCardLookup.h"
#include "frame/login/LoginSession.h"
#include "frame/login/SerialScanner.h"

#include <functional>
#include <optional>
#include <QMap>
#include <QStringList>

// The back office's availability as the last check found it.
class FakeApi final : public IApiFacade
{
public:
    bool Available() const override { return available; }
    void StartCheckAvailable() override { ++checks; }

    bool available = true;
    int checks = 0;
};

// A serial scanner whose codes the test scans; each scan calls the handler that is set, as the device does.
class FakeScanner final : public ISerialScanner
{
public:
    Handler BarcodeScanned() const override { return handler; }
    void SetBarcodeScanned(Handler value) override { handler = std::move(value); }
    bool HasBarcodes() const override { return !codes.isEmpty(); }
    QString GetNextBarcode() override { return codes.takeFirst(); }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override
    {
        enabled = value;
        enabledChanges.append(value);
    }

    void scan(const QString& code)
    {
        codes.append(code);
        if (handler)
            handler();
    }

    QStringList codes;
    Handler handler;
    bool enabled = true;
    QList<bool> enabledChanges;
};

// Access cards by their code.
class MapCardLookup final : public IAccessCardLookup
{
public:
    QString GetAn_IdFromAk_Id(const QString& Ak_Id, bool IgnoreExtraCard) override
    {
        asked.append(Ak_Id);
        ignoredExtraCard.append(IgnoreExtraCard);
        return cards.value(Ak_Id);
    }

    QMap<QString, QString> cards;
    QStringList asked;
    QList<bool> ignoredExtraCard;
};

// The login window without a screen: showing runs the test's script as the user's actions; the window
// "closes" when the rules close it, and counts as cancelled when the script leaves it open.
class FakeLoginView final : public LoginView
{
public:
    bool ShowModal() override
    {
        ++shown;
        visible = true;
        result.reset();
        session->FormShow();
        if (whileShown && visible)
            whileShown();
        if (visible)
            Close(false);
        return *result;
    }
    bool IsVisible() const override { return visible; }
    void Close(bool ok) override
    {
        if (!visible)
            return;
        result = ok;
        visible = false;
        session->FormClose();
    }
    void FocusField(LoginField field) override { focused.append(field); }
    void Refresh() override { ++refreshes; }

    LoginSession* session = nullptr;
    std::function<void()> whileShown;
    bool visible = false;
    std::optional<bool> result;
    int shown = 0;
    int refreshes = 0;
    QList<LoginField> focused;
};
