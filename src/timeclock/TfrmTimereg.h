#pragma once

#include "frame/login/LoginSession.h"
#include "frame/ui/Generic.h"
#include "timeclock/DatabaseCollection.h"
#include "timeclock/TimeClock.h"

#include <memory>

class IniAccess;
class IShopConnectionSwitch;
class Prompter;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

// What the time clock reaches of the till.
struct TimeClockServices
{
    // The shop connection; with several databases the switch reopens this same connection elsewhere.
    db::Connection& connection;
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    LoginServices login;
    // The main window's switch of the shop connection; none: the clock stays on the till's own database.
    IShopConnectionSwitch* connectionSwitch = nullptr;
    // Where the data-link files of the other databases lie.
    QString programFolder;
};

// The time clock: an employee logs in and stamps in or out, enters a forgotten stamp, looks at this month's
// stamps, and with several shop databases is stamped out of the others by a clock-in here. A stamp is
// written when the employee confirms it.
class TfrmTimereg : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmTimereg(TimeClockServices services, QWidget* parent = nullptr);
    ~TfrmTimereg() override;

    // True when a stamp was confirmed. AAn_Id (may be empty) is the login's default employee.
    bool Execute(const QString& AAn_Id);

    const QString& An_Id() const { return anId_; }
    const QString& An_Navn() const { return anNavn_; }
    int An_Nivaa() const { return anNivaa_; }
    bool IsIn() const { return state_.IsIn(); }
    const QDateTime& AutomaticTime() const { return automaticTime_; }
    bool DatabaseChangeRequest() const { return databaseChangeRequest_; }
    // "Avd." switches to another database; off on the second run, which is already on it.
    void SetDatabaseChangeEnabled(bool enabled);
    TDatabaseCollection& DatabaseCollection();

private:
    void buildControls();
    void loadState();
    void reset();
    void stamp(bool in, const QDateTime& typedTime = {});
    void forgottenStamp(bool in);
    void showReport(const PendingStamp& pending);
    void confirm();
    void clockOutOtherDatabases();
    void tick();
    void back();
    void cancel();
    bool multipleDatabases() const;
    QString stampText(const QDateTime& moment) const;

    TimeClockServices services_;
    TimeClock clock_;
    std::unique_ptr<TDatabaseCollection> collection_;
    QString anId_;
    QString anNavn_;
    int anNivaa_ = 0;
    TimeClockState state_;
    QDateTime automaticTime_;
    bool databaseChangeRequest_ = false;
    bool lastActionIn_ = false;
    int autoConfirmSeconds_ = 0;
    QDateTime autoConfirmDeadline_;
    bool autoConfirmed_ = false;

    QPushButton* btnInn;
    QPushButton* btnUt;
    QWidget* pnlAlleredeInn;
    QPushButton* btnGlemtUt;
    QWidget* pnlAlleredeUt;
    QPushButton* btnGlemtInn;
    QWidget* pnlRapport;
    QLabel* lblRegInn;
    QLabel* lblRegUt;
    QLabel* lblRegTotal;
    QLabel* lblNedtelling;
    QPushButton* btnBekreft;
    QPushButton* btnTilbake;
    QLabel* lblStatus;
    QLabel* lblAvdeling;
    QPushButton* btnAvbryt;
    QPushButton* btnHjelp;
    QPushButton* btnOversikt;
    QPushButton* btnAvd;
    QTimer* tmrBekreft;
};
