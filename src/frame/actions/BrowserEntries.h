#pragma once

#include <optional>
#include <QString>
#include <QStringList>

class IniAccess;
class ISettingsRow;
class TextLog;

// The browser windows the main window opens pages in.
class IBrowserHost
{
public:
    virtual ~IBrowserHost() = default;

    // The embedded browser engine started with the program.
    virtual bool EmbeddedEngineStarted() const = 0;
    // The embedded browser window (created on first use, kept hidden between uses) shows the address.
    virtual void OpenEmbedded(const QString& address) = 0;
    // The system-browser window at its own start page, modal.
    virtual void RunSystemBrowser() = 0;
};

// The logged-in employee and the back office, as the pages need them.
class IWebLogin
{
public:
    virtual ~IWebLogin() = default;

    // The current-user frame's login action.
    virtual bool LoginActionEnabled() const = 0;
    virtual void RunLoginAction() = 0;
    // The logged-in employee's back-office token; empty when nobody is logged in or it is missing.
    virtual QString Token() = 0;
    virtual bool LoggedIn() const = 0;
    // The till's internal customer id at the back office, when the back office answers now.
    virtual std::optional<QString> InternalCustomerId() = 0;
};

// Runs programs and opens addresses without a shell: the program with its arguments directly, an address in
// the desktop's browser.
class IProgramLauncher
{
public:
    virtual ~IProgramLauncher() = default;
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
    virtual bool OpenAddress(const QString& address) = 0;
    // Shows or hides the desktop.
    virtual void ToggleDesktop() = 0;
};

class ProcessLauncher final : public IProgramLauncher
{
public:
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    bool OpenAddress(const QString& address) override;
    void ToggleDesktop() override;
};

// The employee's token as it stands in an address: percent-encoded, so that "+", "/" and "=" reach the
// back office as they are.
QString EncodedToken(const QString& token);

// The refusal of a page that needs the embedded browser when its engine is missing.
QString MissingEngineText();

// The placeholders of a page address: {departmentId}, {posNumber}, {token}, and {internalCustomerId} when
// the back office gives one; without it that placeholder stays.
QString FillAddressPlaceholders(const QString& address, const ISettingsRow& settings, const QString& token,
                                const std::optional<QString>& internalCustomerId);

// The intranet action: the system browser, or the embedded one at "WebBrowser"/"StartURL".
class IntranetEntry
{
public:
    IntranetEntry(const IniAccess& ini, const ISettingsRow& settings, IBrowserHost& browser, IWebLogin& login,
                  TextLog& textLog);

    void actiWebBrowserExecute();

    // The embedded browser needs its engine; raises with the text that tells how to switch to the other.
    void CheckEmbeddedEngine() const;
    // With "WebBrowser"/"LoginRequirement" above 0 the login runs first; with 1 a token must then exist.
    // False when the page must not open.
    bool MeetLoginRequirement(int requirement);

private:
    const IniAccess& ini_;
    const ISettingsRow& settings_;
    IBrowserHost& browser_;
    IWebLogin& login_;
    TextLog& textLog_;
};
