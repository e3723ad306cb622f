/*
 * Sets or clears the moment up to which hours may go to payroll. Execute shows the stored mark and
 * presets a date, and the two buttons then lead to markReady or markNotReady. Both write through
 * store, which updates the settings and prints the slip. markReady first asks PayrollHolds what
 * stands in the way and lists it in the table instead of storing. Refusals and failures are thrown
 * as Exception, and the button handlers run the actions through RunReported.
 */
#include "timeclock/TfrmTimerKlarForHent.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TouchControls.h"
#include "timeclock/PayrollReadiness.h"
#include "timeclock/PayrollSlip.h"
#include "timeclock/ReportedAction.h"
#include "timeclock/TfrmTimeGodkjenning.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmTimerKlarForHent::TfrmTimerKlarForHent(TfrmTimeGodkjenning& screen, QWidget* parent)
    : TfrmGeneric(parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("frmTimerKlarForHent"));
    setWindowTitle(QStringLiteral("Klar for lønnskjøring"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);
    auto* date = new QHBoxLayout;
    dtpGodkjennTil = new QDateEdit(this);
    dtpGodkjennTil->setObjectName(QStringLiteral("dtpGodkjennTil"));
    dtpGodkjennTil->setCalendarPopup(true);
    dtpGodkjennTil->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpGodkjennTil->setToolTip(QStringLiteral("NB! Som regel siste dato i måneden."));
    date->addWidget(new QLabel(QStringLiteral("Godkjenn til og med:"), this));
    date->addWidget(dtpGodkjennTil);
    date->addStretch();
    layout->addLayout(date);
    grdKontroll = new QTableWidget(0, 5, this);
    grdKontroll->setObjectName(QStringLiteral("grdKontroll"));
    grdKontroll->setHorizontalHeaderLabels({QStringLiteral("Ansattnr."), QStringLiteral("Navn"),
                                            QStringLiteral("Inn"), QStringLiteral("Ut"),
                                            QStringLiteral("Status")});
    grdKontroll->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKontroll->horizontalHeader()->setStretchLastSection(true);
    // The table stays out of sight until markReady finds something to list.
    grdKontroll->hide();
    layout->addWidget(grdKontroll, 1);
    auto* buttons = new QHBoxLayout;
    btnKlar = TouchControls::button(QStringLiteral("Jeg er klar for kjøring av lønn"),
                                    QStringLiteral("btnKlar"), this);
    btnIkkeKlar = TouchControls::button(QStringLiteral("Jeg er IKKE klar for kjøring av lønn"),
                                        QStringLiteral("btnIkkeKlar"), this);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    for (QPushButton* button : {btnKlar, btnIkkeKlar, btnAvbryt})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    Prompter& prompter = screen_.Services().prompter;
    // markReady and store refuse by throwing, and Qt does not support exceptions that escape a
    // slot, so the action is wrapped rather than connected directly. The lambda refers to the
    // prompter itself, not to the local name, and stays valid after the constructor as long as
    // that object lives.
    connect(btnKlar, &QPushButton::clicked, this,
            [this, &prompter] { RunReported(prompter, [this] { markReady(); }); });
    connect(btnIkkeKlar, &QPushButton::clicked, this,
            [this, &prompter] { RunReported(prompter, [this] { markNotReady(); }); });
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool TfrmTimerKlarForHent::Execute()
{
    TimeApprovalServices& services = screen_.Services();
    // An invalid moment here means that no mark is set.
    const QDateTime mark =
        services.connection.query(QStringLiteral("SELECT IN_KLAR_HENT_TIMER FROM INNSTILLINGER"))
            .dateTime(0, QStringLiteral("IN_KLAR_HENT_TIMER"));
    lblStatus->setText(mark.isValid()
                           ? QStringLiteral("Klar for lønnskjøring. Timer t.o.m. %1 blir tatt med")
                                 .arg(QLocale().toString(mark, QStringLiteral("dddd d. MMM hh:mm")))
                           : QStringLiteral("Ikke klar for lønnskjøring"));
    const QDate today = services.clock.now().date();
    const QDateTime weekEnd = screen_.WeekEnd();
    dtpGodkjennTil->setMaximumDate(today);
    // A week that ends after today presets yesterday; otherwise its last day is used. With today
    // the 14th, a week ending the 18th gives the 13th, one ending the 11th gives the 11th, and one
    // ending the 14th gives the 14th.
    dtpGodkjennTil->setDate(weekEnd.date() > today ? today.addDays(-1) : weekEnd.date());
    // True does not prove that a mark was written: both ready buttons can also close with accept
    // after the user has declined the question.
    return exec() == QDialog::Accepted;
}

void TfrmTimerKlarForHent::markReady()
{
    TimeApprovalServices& services = screen_.Services();
    // The clock is read once, so the future check and the moment built below agree even around
    // midnight.
    const QDateTime now = services.clock.now();
    const QDate picked = dtpGodkjennTil->date();
    if (picked > now.date())
        throw Exception(QStringLiteral("Du kan ikke godkjenne timer for tidsrom fremover i tid"));
    // The 30th of a month with 31 days brings up the question, while 28 February does so just in a
    // leap year. Declining here leaves the window open for another date, unlike the next question,
    // which closes it without storing.
    if (picked.day() != picked.daysInMonth() &&
        !services.prompter.confirm(
            QStringLiteral("Siste dag i måneden ?"),
            QStringLiteral("Du har ikke valgt siste dag i måneden. Fortsette likevel?")))
        return;
    if (!services.prompter.confirm(QStringLiteral("Klar for lønn"),
                                   QStringLiteral("Er alle timer frem til nå klar for lønnskjøring ?"))) {
        accept();
        return;
    }
    const QTime atSecond = QTime(now.time().hour(), now.time().minute(), now.time().second());
    // An earlier date counts to its last second; today counts to the present second, with
    // milliseconds dropped. On 2 May at 14:05:37.482, picking 30 April gives 30 April 23:59:59,
    // and picking 2 May gives 14:05:37.
    const QDateTime moment(picked, picked == now.date() ? atSecond : QTime(23, 59, 59));
    const QList<PayrollHold> holds = PayrollHolds(services.connection, moment);
    // A single hold is enough to stop the marking. The list must be filled and shown before the
    // throw, which skips store and accept and so leaves the window open with the reasons visible.
    if (!holds.isEmpty()) {
        grdKontroll->setRowCount(int(holds.size()));
        const QString format = QStringLiteral("dd.MM.yy hh:mm");
        for (int r = 0; r < holds.size(); ++r) {
            const PayrollHold& hold = holds.at(r);
            // The cells follow the order of the column headings. A time that is not set formats as
            // an empty text.
            const QStringList cells{hold.An_Id, hold.An_Navn, hold.Inn.toString(format),
                                    hold.Ut.toString(format), hold.Status};
            for (int c = 0; c < cells.size(); ++c)
                grdKontroll->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
        grdKontroll->show();
        throw Exception(QStringLiteral("Kan ikke kjøre lønn før punktene i listen er korrigert"));
    }
    // Clears away the list of an earlier refused try, for instance when an earlier date now
    // passes.
    grdKontroll->hide();
    store(moment, true, picked);
    services.prompter.showMessage(QStringLiteral("Timene er nå klargjort for lønnskjøring"),
                                  TMsgDlgType::mtInformation);
    accept();
}

void TfrmTimerKlarForHent::markNotReady()
{
    TimeApprovalServices& services = screen_.Services();
    if (services.prompter.confirm(QStringLiteral("Klar for lønn"),
                                  QStringLiteral("Er du IKKE klar med timene for lønnskjøring"))) {
        // A null value typed as QDateTime takes the mark back. No date belongs to this slip, so a
        // null one is passed.
        store(QVariant(QMetaType::fromType<QDateTime>()), false, QDate());
        services.prompter.showMessage(QStringLiteral("Timene er IKKE klargjort for lønnskjøring"),
                                      TMsgDlgType::mtInformation);
    }
    // Reached whether the question was confirmed or declined, but not when store throws.
    accept();
}

void TfrmTimerKlarForHent::store(const QVariant& moment, bool ready, const QDate& pickedDate)
{
    TimeApprovalServices& services = screen_.Services();
    try {
        // The update comes before the slip, so a failed write prints nothing. Either failure
        // leaves as the same Exception, and the caller's success message and accept are then
        // skipped.
        services.connection.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_KLAR_HENT_TIMER = ?"), {moment});
        PayrollSlip::Print(services, ready, screen_.An_Navn(), pickedDate);
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Klarte ikke å sette timene klar for lønnskjøring"));
    }
}

#include "moc_TfrmTimerKlarForHent.cpp"
