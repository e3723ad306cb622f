/*
 * Lets the clerk choose a period and one employee or everybody, then prints the time list or shows
 * it on the screen. Execute sets the starting values, and the buttons change them through the same
 * two setters, which keep the stored values and the labels in step. On print the time control runs
 * first with the chosen employee and period, and a false answer ends the run before a report is
 * built. The finished document goes to send, which picks the preview or the printer.
 */
#include "timeclock/TfrmTimeListeUtskrift.h"

#include "frame/Clock.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/VelgAnsatt.h"
#include "reports/CustomPreview.h"
#include "reports/PagePainter.h"
#include "reports/ReportPrinters.h"
#include "timeclock/ReportedAction.h"
#include "timeclock/TfrmTimeGodkjenning.h"
#include "timeclock/TfrmTimeKontroll.h"
#include "timeclock/TQRLonnsRegForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmTimeListeUtskrift::TfrmTimeListeUtskrift(TfrmTimeGodkjenning& screen, QWidget* parent)
    : TfrmGeneric(parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("frmTimeListeUtskrift"));
    setWindowTitle(QStringLiteral("Utskrift av timeliste"));
    auto* layout = new QGridLayout(this);
    lblPeriode = new QLabel(this);
    lblPeriode->setObjectName(QStringLiteral("lblPeriode"));
    lblAnsatt = new QLabel(this);
    lblAnsatt->setObjectName(QStringLiteral("lblAnsatt"));
    btnEndrePeriode =
        TouchControls::button(QStringLiteral("Endre periode"), QStringLiteral("btnEndrePeriode"), this);
    btnVelgAnsatt =
        TouchControls::button(QStringLiteral("Velg én ansatt"), QStringLiteral("btnVelgAnsatt"), this);
    btnVelgAlle = TouchControls::button(QStringLiteral("Velg alle"), QStringLiteral("btnVelgAlle"), this);
    chkDetaljert = new QCheckBox(QStringLiteral("Skriv detaljert liste"), this);
    chkDetaljert->setObjectName(QStringLiteral("chkDetaljert"));
    chkVisFoerst = new QCheckBox(QStringLiteral("Vis på skjermen først"), this);
    chkVisFoerst->setObjectName(QStringLiteral("chkVisFoerst"));
    btnSkrivUt = TouchControls::button(QStringLiteral("Skriv ut"), QStringLiteral("btnSkrivUt"), this);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    layout->addWidget(new QLabel(QStringLiteral("Periode:"), this), 0, 0);
    layout->addWidget(lblPeriode, 0, 1);
    layout->addWidget(btnEndrePeriode, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Ansatt:"), this), 1, 0);
    layout->addWidget(lblAnsatt, 1, 1);
    layout->addWidget(btnVelgAnsatt, 1, 2);
    layout->addWidget(btnVelgAlle, 1, 3);
    layout->addWidget(chkDetaljert, 2, 1);
    layout->addWidget(chkVisFoerst, 3, 1);
    layout->addWidget(btnSkrivUt, 4, 2);
    layout->addWidget(btnAvbryt, 4, 3);
    // The lambdas capture this local by reference, which binds them to the prompter object itself
    // and not to the constructor's frame. That object must therefore live for as long as the
    // buttons can be clicked.
    Prompter& prompter = screen_.Services().prompter;
    connect(btnSkrivUt, &QPushButton::clicked, this,
            [this, &prompter] { RunReported(prompter, [this] { print(); }); });
    connect(btnEndrePeriode, &QPushButton::clicked, this,
            [this, &prompter] { RunReported(prompter, [this] { changePeriod(); }); });
    connect(btnVelgAnsatt, &QPushButton::clicked, this,
            [this, &prompter] { RunReported(prompter, [this] { chooseEmployee(); }); });
    connect(btnVelgAlle, &QPushButton::clicked, this, [this] { SetEmployee(QString(), QString()); });
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Stores the dates and writes the label together, since setting the fields alone would leave
// another period on the screen than the one printed. The label shows days without times, so an end
// at 14:20 and one at 23:59:59 on the same day read alike.
void TfrmTimeListeUtskrift::SetPeriod(const QDateTime& from, const QDateTime& to)
{
    fraDato_ = from;
    tilDato_ = to;
    const QLocale locale;
    const QString format = QStringLiteral("dddd d. MMM yyyy");
    lblPeriode->setText(locale.toString(from, format) + QStringLiteral(" - ") + locale.toString(to, format));
}

// An id that is empty after trimming stands for every employee, and print tests the same field.
// btnVelgAlle is then disabled, as there is no single choice to undo.
void TfrmTimeListeUtskrift::SetEmployee(const QString& An_Id, const QString& An_Navn)
{
    anId_ = An_Id.trimmed();
    lblAnsatt->setText(anId_.isEmpty() ? QStringLiteral("<Alle>")
                                       : QStringLiteral("%1 - %2").arg(anId_, An_Navn.trimmed()));
    btnVelgAlle->setEnabled(!anId_.isEmpty());
}

bool TfrmTimeListeUtskrift::Execute()
{
    const QDateTime now = screen_.Services().clock.now();
    // Opened on 17 March at 14:20, the period runs from 1 March 00:00 to 17 March 14:20, not to
    // the end of that day.
    SetPeriod(QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0)), now);
    SetEmployee(QString(), QString());
    return exec() == QDialog::Accepted;
}

// The two dates carry the present period in and the answer back out; a false return leaves the
// period as it was. The last day is taken to 23:59:59, so 1 to 31 March includes the hours of the
// 31st.
void TfrmTimeListeUtskrift::changePeriod()
{
    QDate from = fraDato_.date();
    QDate to = tilDato_.date();
    if (Functions::VelgPeriode(QStringLiteral("Oppgi lønnsperide (fra/til dato)"), from, to))
        SetPeriod(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59)));
}

// Cancelling the chooser selects every employee, even when one was chosen before; the earlier
// choice is not kept.
void TfrmTimeListeUtskrift::chooseEmployee()
{
    TfrmVelgAnsatt chooser(screen_.Services().connection, this, &screen_.Services().prompter);
    if (chooser.Execute())
        SetEmployee(chooser.SelectedAn_Id(), chooser.SelectedAn_Navn());
    else
        SetEmployee(QString(), QString());
}

void TfrmTimeListeUtskrift::print()
{
    btnSkrivUt->setEnabled(false);
    // Turns the button on again on each way out, including the early return below and an
    // exception.
    const auto enableAgain = qScopeGuard([this] { btnSkrivUt->setEnabled(true); });
    // Every employee is passed on as no value, not as an empty id.
    const std::optional<QString> employee = anId_.isEmpty() ? std::nullopt : std::optional<QString>(anId_);
    TfrmTimeKontroll control(screen_, this);
    if (!control.Execute(employee, tilDato_, fraDato_))
        return;
    TimeApprovalServices& services = screen_.Services();
    TQRLonnsRegForm report(services.connection);
    // The report gets days only, while the control above gets the full moments with their times.
    send(report.Build({fraDato_.date(), tilDato_.date(), chkDetaljert->isChecked(), employee,
                       screen_.An_Navn(), services.clock.now()}));
}

void TfrmTimeListeUtskrift::send(const ReportDocument& document)
{
    TimeApprovalServices& services = screen_.Services();
    if (chkVisFoerst->isChecked()) {
        TfrmCustomPreview preview(document, *services.printers, services.prompter, this);
        preview.ShowModal();
        return;
    }
    // The device is owned here until the function ends, so it outlives the painting of page 1 to
    // the last and is released afterwards.
    std::unique_ptr<QPagedPaintDevice> printer = services.printers->open(QString());
    PagePainter::print(document, *printer, 1, document.pageCount());
}

#include "moc_TfrmTimeListeUtskrift.cpp"
