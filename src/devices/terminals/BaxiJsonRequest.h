#pragma once

#include "devices/terminals/TerminalControl.h"

#include <functional>
#include <QDialog>
#include <QString>

class Prompter;
class QLabel;
class QPushButton;
class TBaxiBankTerminal;
class TBaxiDotNetBankTerminal;

enum TCurrentJsonBaxiFunction
{
    cjbfNone = 0,
    cjbfGetMember = 1,
    cjbfGetPhoneNumber = 2
};

// What the JSON window reaches outside the terminal.
struct BaxiJsonServices
{
    Prompter* prompter = nullptr;
    // TfrmMain.GetID of a number series.
    std::function<qint64(const QString& series)> getId;
    // TfrmMain.AddToLogFile.
    std::function<void(const QString& text)> textLog;
};

// Asks the Nets terminal, through JSON messages on the BAXI control or the plain BAXI .NET library, for the
// member number on a loyalty card or a phone number typed on the terminal. While it lives, it hears the
// control's events in place of the driver.
class TfrmBaxiJsonRequest : public QDialog, public TerminalControlEvents
{
    Q_OBJECT
public:
    // baxi may be null: then nothing is sent and the window waits for the clerk.
    TfrmBaxiJsonRequest(TBaxiBankTerminal* baxi, BaxiJsonServices services, QWidget* parent = nullptr);
    // dotNet may be null, and the 1.13 library is not served: then nothing is sent either.
    TfrmBaxiJsonRequest(TBaxiDotNetBankTerminal* dotNet, BaxiJsonServices services,
                        QWidget* parent = nullptr);
    ~TfrmBaxiJsonRequest() override;

    // The member number, empty unless the window closed with OK.
    QString ExecuteGetCardId();
    QString ExecuteGetPhoneNumber();

    // The answer's text with card and personal values blanked, for the text log.
    static QString redacted(const QString& json);
    static QString memberRequest(qint64 requestId);
    static QString phoneNumberRequest();

    // How long "Avbrutt av kunde" shows before the window closes.
    void setCancelPause(int milliseconds) { cancelPauseMs_ = milliseconds; }
    void controlEvent(const QString& name, const QStringList& args) override;

    QLabel* lblStatus;
    QPushButton* btnCancel;
    QString MemberNumber;
    QString PhoneNumber;

private:
    TfrmBaxiJsonRequest(TBaxiBankTerminal* baxi, TBaxiDotNetBankTerminal* dotNet, BaxiJsonServices services,
                        QWidget* parent);
    void sendRequest(int function);
    void dotNetEvent(const QString& name, const QStringList& args);
    void OnJsonReceived(const QString& json);
    // Raises the answer's error; true when the window is to close with OK.
    bool takeAnswer(int function, const QString& json);
    void sendCancel();

    TBaxiBankTerminal* baxi_;
    TBaxiDotNetBankTerminal* dotNet_;
    BaxiJsonServices services_;
    TerminalControlEvents* fOldEvents = nullptr;
    TCurrentJsonBaxiFunction fCurrentBaxiJsonFunc = cjbfNone;
    int cancelPauseMs_ = 2000;
};
