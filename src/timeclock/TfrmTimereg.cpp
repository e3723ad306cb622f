/*
 * Lets an employee log in and stamp in or out. Execute checks the right to stamp, connects to the
 * chosen department's database if needed, loads the present state and runs the window. stamp
 * either opens a panel for a forgotten stamp or prepares a pending one on clock_, which showReport
 * then displays. Nothing is final until confirm runs, by click or by countdown; back and cancel
 * discard the pending stamp. The fields state_, automaticTime_ and the pending stamp tie these
 * steps together, and back renews all three.
 */
#include "timeclock/TfrmTimereg.h"

#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Functions.h"
#include "frame/login/Login.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TouchControls.h"
#include "timeclock/StampingRight.h"
#include "timeclock/TfrmTimeOversikt.h"
#include "timeclock/TfrmTimeRegManuellTid.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The limit itself passes without a question: a count of 12 is accepted and 13 asks.
constexpr int WholeHoursWithoutQuestion = 12;
constexpr int ExpectedButtonPointSize = 14;
constexpr int OtherButtonPointSize = 12;

const QString OptionHint = QStringLiteral("Klikk på et alternativ nedenfor, eller på avbryt knappen over.");

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The font is copied, changed and set again, so family and weight stay as they were.
void setPointSize(QPushButton* button, int size)
{
    QFont font = button->font();
    font.setPointSize(size);
    button->setFont(font);
}

// Building the connection string for no file gives the length of the fixed part, and what follows
// it is taken as the file. Resolving that path makes two spellings of one file compare equal, such
// as one with a relative step or a symbolic link. A file that does not exist has no canonical
// path, so its text is compared as written.
QString canonicalFile(const QString& connectionString)
{
    QString file = connectionString.mid(DataLinkConnectionString(QString()).size());
    const QString path = QFileInfo(file).canonicalFilePath();
    return path.isEmpty() ? file : path;
}

} // namespace

TfrmTimereg::TfrmTimereg(TimeClockServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , clock_(services_.connection, services_.clock)
{
    setObjectName(QStringLiteral("frmTimereg"));
    setWindowTitle(QStringLiteral("Timeregistrering"));
    buildControls();
    // Zero, the default, turns the countdown off, and the report then waits for a click.
    autoConfirmSeconds_ =
        services_.ini.ReadInteger(QStringLiteral("Timelog"), QStringLiteral("AutoTimeoutResultSeconds"), 0);
    // The controls must exist by now, hence buildControls first. Without support for several
    // databases the department button and label stay hidden and no list is built.
    btnAvd->setVisible(multipleDatabases());
    lblAvdeling->setVisible(multipleDatabases());
    if (multipleDatabases())
        DatabaseCollection().BuildList(services_.ini, services_.programFolder);
    FormCreate();
}

// Nothing is held open while the screen stands, so nothing is left to roll back.
TfrmTimereg::~TfrmTimereg() = default;

void TfrmTimereg::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    btnOversikt = TouchControls::button(QStringLiteral("Oversikt"), QStringLiteral("btnOversikt"), this);
    btnAvd = TouchControls::button(QStringLiteral("Avd."), QStringLiteral("btnAvd"), this);
    for (QPushButton* button : {btnAvbryt, btnHjelp, btnOversikt, btnAvd})
        top->addWidget(button);
    layout->addLayout(top);

    lblAvdeling = new QLabel(this);
    lblAvdeling->setObjectName(QStringLiteral("lblAvdeling"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblAvdeling);
    layout->addWidget(lblStatus);

    auto* main = new QHBoxLayout;
    btnInn = TouchControls::button(QStringLiteral("Jeg vil stemple INN"), QStringLiteral("btnInn"), this);
    btnUt = TouchControls::button(QStringLiteral("Jeg vil stemple UT"), QStringLiteral("btnUt"), this);
    main->addWidget(btnInn);
    main->addWidget(btnUt);
    layout->addLayout(main);

    pnlAlleredeInn = new QWidget(this);
    pnlAlleredeInn->setObjectName(QStringLiteral("pnlAlleredeInn"));
    auto* alreadyIn = new QVBoxLayout(pnlAlleredeInn);
    alreadyIn->addWidget(
        wrappedLabel(QStringLiteral("Du vil stemple inn, men er allerede stemplet inn."), pnlAlleredeInn));
    alreadyIn->addWidget(wrappedLabel(OptionHint, pnlAlleredeInn));
    btnGlemtUt = TouchControls::button(QStringLiteral("Jeg glemte å stemple ut forrige gang"),
                                       QStringLiteral("btnGlemtUt"), pnlAlleredeInn);
    alreadyIn->addWidget(btnGlemtUt);
    layout->addWidget(pnlAlleredeInn);

    pnlAlleredeUt = new QWidget(this);
    pnlAlleredeUt->setObjectName(QStringLiteral("pnlAlleredeUt"));
    auto* alreadyOut = new QVBoxLayout(pnlAlleredeUt);
    alreadyOut->addWidget(
        wrappedLabel(QStringLiteral("Du vil stemple UT, men er allerede stemplet UT."), pnlAlleredeUt));
    alreadyOut->addWidget(wrappedLabel(OptionHint, pnlAlleredeUt));
    btnGlemtInn = TouchControls::button(QStringLiteral("Jeg glemte å stemple inn forrige gang"),
                                        QStringLiteral("btnGlemtInn"), pnlAlleredeUt);
    alreadyOut->addWidget(btnGlemtInn);
    layout->addWidget(pnlAlleredeUt);

    pnlRapport = new QWidget(this);
    pnlRapport->setObjectName(QStringLiteral("pnlRapport"));
    auto* report = new QGridLayout(pnlRapport);
    report->addWidget(
        wrappedLabel(
            QStringLiteral(
                "Kontrollèr at tiden ovenfor stemmer. Du kan klikke på 'Tilbake' knappen for å endre."),
            pnlRapport),
        0, 0, 1, 2);
    lblRegInn = new QLabel(pnlRapport);
    lblRegInn->setObjectName(QStringLiteral("lblRegInn"));
    lblRegUt = new QLabel(pnlRapport);
    lblRegUt->setObjectName(QStringLiteral("lblRegUt"));
    lblRegTotal = new QLabel(pnlRapport);
    lblRegTotal->setObjectName(QStringLiteral("lblRegTotal"));
    report->addWidget(new QLabel(QStringLiteral("Inn:"), pnlRapport), 1, 0);
    report->addWidget(lblRegInn, 1, 1);
    report->addWidget(new QLabel(QStringLiteral("Ut:"), pnlRapport), 2, 0);
    report->addWidget(lblRegUt, 2, 1);
    report->addWidget(new QLabel(QStringLiteral("Totalt:"), pnlRapport), 3, 0);
    report->addWidget(lblRegTotal, 3, 1);
    lblNedtelling = new QLabel(pnlRapport);
    lblNedtelling->setObjectName(QStringLiteral("lblNedtelling"));
    report->addWidget(lblNedtelling, 4, 0, 1, 2);
    btnBekreft = TouchControls::button(QStringLiteral("Tiden er registrert. Klikk her for å bekrefte"),
                                       QStringLiteral("btnBekreft"), pnlRapport);
    btnTilbake = TouchControls::button(QStringLiteral("Tilbake"), QStringLiteral("btnTilbake"), pnlRapport);
    report->addWidget(btnBekreft, 5, 0);
    report->addWidget(btnTilbake, 5, 1);
    layout->addWidget(pnlRapport);

    tmrBekreft = new QTimer(this);
    tmrBekreft->setObjectName(QStringLiteral("tmrBekreft"));
    // The timer just refreshes the countdown and checks it each second. The end is a clock time
    // kept in autoConfirmDeadline_, so a late tick does not lengthen the wait.
    tmrBekreft->setInterval(1000);

    // Besides hiding choices that do not apply yet, this matters to stamp, which reads the
    // visibility of the two first panels to choose its method value.
    pnlAlleredeInn->hide();
    pnlAlleredeUt->hide();
    pnlRapport->hide();

    connect(btnInn, &QPushButton::clicked, this, [this] { stamp(true); });
    connect(btnUt, &QPushButton::clicked, this, [this] { stamp(false); });
    // The panel for someone already in offers the missing stamp out, and the other panel the
    // missing stamp in, so the flag is the opposite of what the clerk first pressed.
    connect(btnGlemtUt, &QPushButton::clicked, this, [this] { forgottenStamp(false); });
    connect(btnGlemtInn, &QPushButton::clicked, this, [this] { forgottenStamp(true); });
    connect(btnBekreft, &QPushButton::clicked, this, [this] { confirm(); });
    connect(btnTilbake, &QPushButton::clicked, this, [this] { back(); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { cancel(); });
    // The help topic is the class name taken from the meta-object at run time.
    connect(btnHjelp, &QPushButton::clicked, this,
            [this] { Functions::ShowHelp(QString::fromLatin1(metaObject()->className())); });
    connect(btnOversikt, &QPushButton::clicked, this, [this] {
        TfrmTimeOversikt overview(services_.connection, services_.clock, this);
        overview.Execute(anId_);
    });
    connect(btnAvd, &QPushButton::clicked, this, [this] {
        // Leaving this way makes Execute return false just as a cancel does; the flag tells the
        // two apart.
        databaseChangeRequest_ = true;
        reject();
    });
    connect(tmrBekreft, &QTimer::timeout, this, [this] { tick(); });
}

bool TfrmTimereg::multipleDatabases() const
{
    return services_.ini.ReadBool(QStringLiteral("Timelog"), QStringLiteral("MultipleDatabaseSupport"),
                                  false);
}

TDatabaseCollection& TfrmTimereg::DatabaseCollection()
{
    // Created at the first call and kept, so the list built in the constructor is the one later
    // calls work on.
    if (!collection_)
        collection_ = std::make_unique<TDatabaseCollection>(services_.clock);
    return *collection_;
}

void TfrmTimereg::SetDatabaseChangeEnabled(bool enabled)
{
    // The enabled state does more than block the button: Execute also reads it, and with the
    // button disabled it stays on the present connection.
    btnAvd->setEnabled(enabled);
}

QString TfrmTimereg::stampText(const QDateTime& moment) const
{
    return QLocale().toString(moment, QStringLiteral("dddd d. MMM hh:mm"));
}

bool TfrmTimereg::Execute(const QString& AAn_Id)
{
    TfrmLogin login(services_.login, this);
    if (!login.Login(0, AAn_Id))
        return false;
    anId_ = login.CurrentAn_Id();
    anNavn_ = login.CurrentAn_Navn();
    anNivaa_ = login.CurrentAn_Nivaa();
    if (multipleDatabases())
        DatabaseCollection().SetAn_Id(anId_);
    // The right is looked up on the connection in force at the start, before any switch to another
    // department.
    if (!MayStamp(services_.connection, anId_)) {
        services_.prompter.showMessage(QStringLiteral("Du har ikke lov å stemple inn/ut"),
                                       TMsgDlgType::mtError);
        return false;
    }

    QString remembered;
    IShopConnectionSwitch* connection = services_.connectionSwitch;
    if (multipleDatabases() && btnAvd->isEnabled() && connection) {
        const QString target = DataLinkConnectionString(DatabaseCollection().CurrentUDLFile());
        // A reconnect happens just when the target is a different file. remembered stays empty
        // otherwise, which tells the guard below that there is nothing to restore.
        if (canonicalFile(target) != canonicalFile(connection->ConnectionString())) {
            remembered = connection->ConnectionString();
            connection->Reconnect(target);
        }
    }
    // The guard runs on each way out from here, including an exception from a query. As it waits
    // until exec has returned, the whole stamping, confirmation included, takes place in the
    // chosen database.
    const auto switchBack = qScopeGuard([&] {
        if (!remembered.isEmpty() && connection->ConnectionString() != remembered)
            connection->Reconnect(remembered);
    });

    setWindowTitle(windowTitle() + QStringLiteral(", ") + anNavn_);
    const db::Rows shop =
        services_.connection.query(QStringLiteral("SELECT IN_AVDNR, IN_NAVN FROM INNSTILLINGER"));
    lblAvdeling->setText(shop.first(QStringLiteral("IN_AVDNR")).toString().trimmed() + QStringLiteral("  ") +
                         shop.first(QStringLiteral("IN_NAVN")).toString().trimmed());
    loadState();
    // The stamp gets the time at which the window opened, not that of the click. Opened at 08:00
    // and pressed at 08:02, it counts as 08:00.
    automaticTime_ = services_.clock.now();
    return exec() == QDialog::Accepted;
}

void TfrmTimereg::loadState()
{
    // Reading the state anew also drops a typed time that forgottenStamp has put into state_. The
    // button for the expected stamp gets the larger text, but both stay usable, because the
    // unexpected one opens the way to a forgotten stamp.
    state_ = clock_.Load(anId_);
    const bool in = state_.IsIn();
    setPointSize(in ? btnUt : btnInn, ExpectedButtonPointSize);
    setPointSize(in ? btnInn : btnUt, OtherButtonPointSize);
    const QString hint =
        in ? QStringLiteral(
                 "Kassen har registrert at du er innstemplet, og at du skal stemple ut. Du kan likevel "
                 "klikke på stemple inn for å få flere valg")
           : QStringLiteral(
                 "Kassen har registrert at du er utstemplet, og at du skal stemple inn. Du kan likevel "
                 "klikke på stemple ut for å få flere valg");
    btnInn->setToolTip(hint);
    btnUt->setToolTip(hint);
    const QDateTime last = in ? state_.ClockedIn : state_.ClockedOut;
    // With neither time set there is no last stamp to show, so this case is tested before last is
    // used.
    if (!state_.ClockedIn.isValid() && !state_.ClockedOut.isValid())
        lblStatus->setText(QStringLiteral("Du har aldri stemplet på denne kassen"));
    else
        lblStatus->setText(QStringLiteral("Du stemplet sist %1, %2")
                               .arg(in ? QStringLiteral("INN") : QStringLiteral("UT"), stampText(last)));
}

void TfrmTimereg::forgottenStamp(bool in)
{
    TfrmTimeRegManuellTid manual(services_.clock, services_.prompter, this);
    // lastActionIn_ still holds what the clerk first asked for, while in says which stamp was
    // forgotten. Someone already in who pressed INN arrives here with lastActionIn_ true and in
    // false.
    const QDateTime typed = manual.Execute(state_, automaticTime_,
                                           in ? QStringLiteral("Oppgi tidspunktet for når du startet")
                                              : QStringLiteral("Oppgi tidspunktet for når du sluttet"),
                                           lastActionIn_);
    if (!typed.isValid())
        return;
    // The typed time changes the copy in memory alone; it reaches clock_ as a pending stamp
    // through the call below.
    if (in)
        state_.ClockedIn = typed;
    else
        state_.ClockedOut = typed;
    stamp(in, typed);
}

void TfrmTimereg::stamp(bool in, const QDateTime& typedTime)
{
    // Must be read before showReport hides the panels. The value is 1 while either panel is open,
    // also if the clerk then uses a main button, and 0 otherwise.
    const int method = pnlAlleredeInn->isVisible() || pnlAlleredeUt->isVisible() ? 1 : 0;
    lastActionIn_ = in;
    // A stamp that contradicts the state prepares nothing and just opens the panel with the way
    // out. lastActionIn_ is set above this return because forgottenStamp needs it.
    if (in && state_.IsIn()) {
        pnlAlleredeInn->show();
        return;
    }
    if (!in && !state_.IsIn()) {
        pnlAlleredeUt->show();
        return;
    }
    const QDateTime time = typedTime.isValid() ? typedTime : automaticTime_;
    try {
        if (in) {
            clock_.PrepareIn(anId_, time, method);
        } else {
            // The length is measured to the time cut to the minute. Declining the question returns
            // before PrepareOut, so no stamp is pending and the clerk can choose again.
            const int hours = TimeClock::WholeHours(state_.ClockedIn, TimeClock::ToMinute(time));
            if (hours > WholeHoursWithoutQuestion &&
                !services_.prompter.confirm(
                    QStringLiteral("Unormalt lang arbeidstid"),
                    QStringLiteral("Registrert arbeidstid er %1 timer. Er dette korrekt ?").arg(hours)))
                return;
            clock_.PrepareOut(anId_, time, method);
        }
    } catch (const Exception& refusal) {
        services_.prompter.showMessage(refusal.message(), TMsgDlgType::mtError);
        return;
    }
    // Pending is read without a test, which holds because a Prepare call has just succeeded; each
    // other path has returned.
    showReport(*clock_.Pending());
}

void TfrmTimereg::showReport(const PendingStamp& pending)
{
    const QString format = QStringLiteral("hh:mm");
    // A stamp in has no end yet, so its out and total texts are emptied, which also clears those
    // of an earlier report. For a stamp out the start comes from state_.
    const QDateTime clockIn = pending.In ? pending.Time : state_.ClockedIn;
    lblRegInn->setText(clockIn.toString(format));
    lblRegUt->setText(pending.In ? QString() : pending.Time.toString(format));
    lblRegTotal->setText(pending.In ? QString() : Functions::DurationText(clockIn, pending.Time));
    pnlAlleredeInn->hide();
    pnlAlleredeUt->hide();
    pnlRapport->show();
    // back shows this button again; while the report stands, Tilbake is the button that undoes.
    btnAvbryt->hide();
    autoConfirmed_ = false;
    lblNedtelling->clear();
    if (autoConfirmSeconds_ > 0) {
        autoConfirmDeadline_ = services_.clock.now().addSecs(autoConfirmSeconds_);
        tmrBekreft->start();
    }
}

void TfrmTimereg::tick()
{
    const QDateTime now = services_.clock.now();
    lblNedtelling->setText(QStringLiteral("Bekrefter automatisk om %1 sekunder")
                               .arg(qMax<qint64>(0, now.secsTo(autoConfirmDeadline_))));
    if (now > autoConfirmDeadline_) {
        // Set before confirm, which reads it to leave out the reminder.
        autoConfirmed_ = true;
        tmrBekreft->stop();
        confirm();
    }
}

void TfrmTimereg::confirm()
{
    // Stopped first, so the countdown cannot start a second confirmation while a message is open.
    // The pending stamp is copied before Confirm because its direction is needed afterwards, and
    // without one there is nothing to do.
    tmrBekreft->stop();
    const std::optional<PendingStamp> pending = clock_.Pending();
    if (!pending)
        return;
    try {
        clock_.Confirm();
    } catch (const std::exception& failure) {
        // An Exception carries its own text; other errors have just what(), read as UTF-8. After a
        // failed Confirm the window closes and Execute returns false.
        const auto* known = dynamic_cast<const Exception*>(&failure);
        services_.prompter.showMessage(known ? known->message() : QString::fromUtf8(failure.what()),
                                       TMsgDlgType::mtError);
        reject();
        return;
    }
    // Stamping in here ends open stamps elsewhere, so it waits until this stamp is recorded. A
    // stamp out leaves the other databases alone.
    if (pending->In && multipleDatabases())
        clockOutOtherDatabases();
    const QString department =
        services_.connection.query(QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER"))
            .first(QStringLiteral("IN_AVDNR"))
            .toString();
    // After a countdown the reminder is neither looked up nor shown.
    if (!autoConfirmed_ && clock_.ApprovalReminderDue(services_.clock.now().date(), department))
        services_.prompter.showMessage(QStringLiteral("Husk å godkjenn stemplede timer for forrige uke"),
                                       TMsgDlgType::mtInformation);
    accept();
}

// The stamp here stands; a database that cannot be reached keeps its open row, and the clerk is told.
void TfrmTimereg::clockOutOtherDatabases()
{
    // The live connection tells where this stamp went. The collection's current file may name
    // another database, as Execute does not switch while the department button is disabled.
    const QString current = services_.connectionSwitch
                                ? services_.connectionSwitch->ConnectionString()
                                : DataLinkConnectionString(DatabaseCollection().CurrentUDLFile());
    try {
        DatabaseCollection().ClockOutOthers(current);
    } catch (const std::exception& failure) {
        const auto* known = dynamic_cast<const Exception*>(&failure);
        services_.prompter.showMessage(QStringLiteral("Kunne ikke stemple ut i de andre avdelingene: %1")
                                           .arg(known ? known->message() : QString::fromUtf8(failure.what())),
                                       TMsgDlgType::mtError);
    }
}

void TfrmTimereg::back()
{
    pnlAlleredeInn->hide();
    pnlAlleredeUt->hide();
    pnlRapport->hide();
    lblNedtelling->clear();
    btnAvbryt->show();
    tmrBekreft->stop();
    // The pending stamp goes before the state is read again, so the clerk starts over from what is
    // stored.
    clock_.Discard();
    reset();
}

void TfrmTimereg::reset()
{
    loadState();
    // The automatic time moves on too: after Tilbake at 08:05, the next stamp counts as 08:05 and
    // not as the time the window opened.
    automaticTime_ = services_.clock.now();
}

void TfrmTimereg::cancel()
{
    // Declining leaves the state and an open panel untouched. Otherwise the pending stamp is
    // dropped before the window closes with a false result.
    if (!services_.prompter.confirm(QStringLiteral("Avbryte timeregistrering"),
                                    QStringLiteral("Vil du avbryte timeregistreringen")))
        return;
    clock_.Discard();
    reject();
}

#include "moc_TfrmTimereg.cpp"
