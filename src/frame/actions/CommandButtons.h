#pragma once

#include <QPoint>
#include <QString>

class IBrowserHost;
class IniAccess;
class IntranetEntry;
class IProgramLauncher;
class ISettingsRow;
class IWebLogin;

// One of the five command buttons, section "Cmd" of the ini file.
struct CommandButton
{
    int number = 1;
    QString caption;          // "Cmd%dCaption": the button shows only with one
    QString command;          // "Cmd%d"
    int loginRequirement = 0; // "Cmd%dLoginRequirement"
    QString signoutAddress;   // "Cmd%dSignout": the page for nobody logged in

    static CommandButton Read(const IniAccess& ini, int number);
    // "Cmd%dTopPos" / "Cmd%dLeftPos", each defaulting to the designed place.
    static QPoint Position(const IniAccess& ini, int number, const QPoint& designed);
};

// What a command button's value does.
enum class CommandKind
{
    Nothing,      // no command
    EmbeddedPage, // an http(s) address with the embedded browser ("WebBrowser"/"Type" 1)
    Desktop,      // "DESKTOP": shows the desktop
    Address,      // another http(s) address: the desktop's browser
    Program       // a program with its arguments, run directly (never through a shell)
};

class CommandButtonRunner
{
public:
    CommandButtonRunner(const IniAccess& ini, const ISettingsRow& settings, IBrowserHost& browser,
                        IWebLogin& login, IntranetEntry& intranet, IProgramLauncher& launcher);

    static CommandKind KindOf(const QString& command, int browserType);

    // actiCmd to actiCmd5. A program that does not start is told with its name.
    void Execute(int number);

private:
    void openEmbedded(const CommandButton& button);

    const IniAccess& ini_;
    const ISettingsRow& settings_;
    IBrowserHost& browser_;
    IWebLogin& login_;
    IntranetEntry& intranet_;
    IProgramLauncher& launcher_;
};
