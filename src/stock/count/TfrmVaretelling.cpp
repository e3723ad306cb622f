/*
 * Drives a stock count through its stages: counting ahead, the normal count, and completion with a
 * printed slip. The state is read through StockCountSession and StockCountLines, and refresh()
 * turns it into enabled panels, icons and status text when the window opens and when a counting
 * window or a completion ends. Execute has to run first, since it supplies the employee used for
 * the lines, the log and the slip. The counting itself happens in TfrmVaretelling2, opened in the
 * colour of its stage.
 */
#include "stock/count/TfrmVaretelling.h"

#include "frame/actions/ReceiptPrinter.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Prompter.h"
#include "stock/count/StockCountLines.h"
#include "stock/count/StockCountSession.h"
#include "stock/count/TfrmVaretelling2.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor PreCountColour(0xFF, 0xFF, 0x80);
const QColor NormalCountColour(0xFF, 0x80, 0x80);
const QColor CompleteColour(0x00, 0xFF, 0x80);

// Hands the new button back through a reference and the text label through an optional pointer; a
// caller passes nullptr when it has no need to change the text later. The box owns both through
// Qt's parent relation.
QGroupBox* stageBox(QWidget* parent, const QString& name, const QColor& colour, const QString& text,
                    QPushButton*& button, const QString& buttonName, const QString& caption,
                    QLabel** explanation)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    // The QGroupBox selector keeps the colour off the label and the button. The status box placed
    // inside pnlComplete is a group box too and takes the colour with it.
    box->setStyleSheet(QStringLiteral("QGroupBox { background-color: %1; }").arg(colour.name()));
    auto* layout = new QVBoxLayout(box);
    auto* label = new QLabel(text, box);
    label->setWordWrap(true);
    layout->addWidget(label);
    button = new QPushButton(caption, box);
    button->setObjectName(buttonName);
    button->setAutoDefault(false);
    layout->addWidget(button);
    if (explanation)
        *explanation = label;
    return box;
}

} // namespace

TfrmVaretelling::TfrmVaretelling(StockCountServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmVaretelling"));
    setWindowTitle(QStringLiteral("Varetelling"));
    pnlForhaandstelling = stageBox(
        this, QStringLiteral("pnlForhaandstelling"), PreCountColour,
        QStringLiteral(
            "Du kan forhåndstelle varer samtidig som du kan bruke kassen for vanlig salg og varemottak. "
            "Hvis du må selge eller motta varer som du allerede har forhåndstalt, så må du justere det "
            "opptalte antallet."),
        btnForhaandsTelling, QStringLiteral("btnForhaandsTelling"), QStringLiteral("Forhåndstelling"),
        &lblPreCount);
    pnlNormalVaretelling = stageBox(
        this, QStringLiteral("pnlNormalVaretelling"), NormalCountColour,
        QStringLiteral("Når du holder på med normal varetelling, så kan du ikke selge på kassen eller foreta "
                       "varemottak."),
        btnStart, QStringLiteral("btnStart"), QStringLiteral("Normal varetelling"), nullptr);
    lblStartWarning = new QLabel(
        QStringLiteral(
            "Varetelling kan ikke påbegynnes, fordi det allerede er registrert salg eller varemottak. Du "
            "må foreta et vanlig kasseoppgjør før varetelling kan påbegynnes."),
        pnlNormalVaretelling);
    lblStartWarning->setObjectName(QStringLiteral("lblStartWarning"));
    lblStartWarning->setWordWrap(true);
    lblStartWarning->hide();
    pnlNormalVaretelling->layout()->addWidget(lblStartWarning);
    pnlComplete = stageBox(
        this, QStringLiteral("pnlComplete"), CompleteColour,
        QStringLiteral(
            "Når du fullfører en varetelling så er kassen umiddelbart klar til salg, men det er viktig at "
            "varetellingen oppdateres i Lumora før du foretar varemottak (da disse påvirker beholdningen "
            "i Lumora)."),
        btnComplete, QStringLiteral("btnComplete"), QStringLiteral("Fullfør varetelling"), nullptr);
    auto* status = new QGroupBox(QStringLiteral("Status: "), pnlComplete);
    auto* statusLayout = new QHBoxLayout(status);
    stAntallOrdre = new QLabel(status);
    stAntallOrdre->setObjectName(QStringLiteral("stAntallOrdre"));
    stSumOrdre = new QLabel(status);
    stSumOrdre->setObjectName(QStringLiteral("stSumOrdre"));
    statusLayout->addWidget(new QLabel(QStringLiteral("Antall varelinjer: "), status));
    statusLayout->addWidget(stAntallOrdre);
    statusLayout->addWidget(new QLabel(QStringLiteral("Sum inkl. mva:"), status));
    statusLayout->addWidget(stSumOrdre);
    pnlComplete->layout()->addWidget(status);

    btnCancel = new QPushButton(QStringLiteral("Slett"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnBack = new QPushButton(QStringLiteral("Tilbake"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setAutoDefault(false);
    pnlState = new QLabel(this);
    pnlState->setObjectName(QStringLiteral("pnlState"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    auto* statusBar = new QHBoxLayout;
    statusBar->addWidget(new QLabel(this), 1);
    statusBar->addWidget(new QLabel(this), 1);
    statusBar->addWidget(pnlState, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlForhaandstelling);
    layout->addWidget(pnlNormalVaretelling);
    layout->addWidget(pnlComplete);
    layout->addLayout(buttons);
    layout->addLayout(statusBar);

    connect(btnForhaandsTelling, &QPushButton::clicked, this, [this] { preCount(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { startOrContinue(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { cancelOrDelete(); });
    connect(btnComplete, &QPushButton::clicked, this, [this] { complete(); });
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmVaretelling::Execute()
{
    // The login is asked for only while no employee is known, so a second Execute on the same
    // window keeps the first one. A missing login service counts as nobody logging in.
    if (An_Id_.isEmpty()) {
        const std::optional<QPair<QString, QString>> employee =
            services_.login ? services_.login(parentWidget()) : std::nullopt;
        if (!employee)
            return false;
        An_Id_ = employee->first;
        An_Navn_ = employee->second;
    }
    // -1 means that no completion has succeeded since the window was opened.
    Op_Id_ = -1;
    refresh();
    const int result = exec();
    // Whatever is still uncommitted when the window closes is discarded, so that no open
    // transaction is left on the connection.
    if (services_.connection.inTransaction())
        services_.connection.rollback();
    return result == QDialog::Accepted;
}

QString TfrmVaretelling::StateText() const
{
    return pnlState->text();
}

void TfrmVaretelling::refresh()
{
    StockCountSession session(services_.connection);
    const bool inProgress = session.InProgress();
    if (inProgress) {
        pnlForhaandstelling->setEnabled(false);
        lblPreCount->setText(
            QStringLiteral("Du kan ikke forhåndstelle, fordi du allerede holder på med Normal varetelling"));
        pnlNormalVaretelling->setEnabled(true);
        btnStart->setEnabled(true);
        pnlComplete->setEnabled(true);
        lblStartWarning->hide();
    } else {
        pnlForhaandstelling->setEnabled(true);
        btnForhaandsTelling->setEnabled(true);
        pnlNormalVaretelling->setEnabled(true);
        pnlComplete->setEnabled(false);
        // The normal count can start only when sales and receipts are settled; the warning below
        // is shown exactly when the button is locked for that reason.
        btnStart->setEnabled(!session.SalesOrReceiptsUnsettled());
        lblStartWarning->setVisible(!btnStart->isEnabled());
    }
    const StockCountLines lines(services_.connection, An_Id_);
    // These two figures are stored as well as shown: the buttons below depend on the count, and
    // printSlip prints both.
    setAntallOrdre(lines.Count());
    setSumOrdre(lines.Sum());
    // Completion needs both a running normal count and at least one line. Twelve lines counted
    // ahead without a normal count leave the button disabled.
    btnComplete->setEnabled(AntallOrdre_ > 0 && inProgress);
    // The button is offered as soon as there is something to undo, be it lines or a running count.
    btnCancel->setVisible(AntallOrdre_ > 0 || inProgress);

    const QIcon checked(QStringLiteral(":/stockcount/checked.png"));
    // Ticks from the previous state are removed first, since the branches below only add them.
    for (QPushButton* step : {btnForhaandsTelling, btnStart, btnComplete})
        step->setIcon(QIcon());
    // The order of these cases matters: a running normal count wins over existing lines, and lines
    // win over a completed count that waits. A normal count with 12 lines therefore reads "Normal
    // varetelling pågår", not "Forhåndstelling pågår".
    if (inProgress) {
        pnlState->setText(QStringLiteral("Normal varetelling pågår"));
        btnForhaandsTelling->setIcon(checked);
        btnStart->setIcon(checked);
        btnCancel->setText(QStringLiteral("Avbryt"));
    } else if (AntallOrdre_ > 0) {
        pnlState->setText(QStringLiteral("Forhåndstelling pågår"));
        btnForhaandsTelling->setIcon(checked);
        btnCancel->setText(QStringLiteral("Slett"));
    } else if (const std::optional<QDateTime> completed = session.CompletedWaiting()) {
        pnlState->setText(QStringLiteral("Varetelling avsluttet %1")
                              .arg(completed->toString(QStringLiteral("dd.MM.yy hh:mm"))));
        // Reached only with no lines and no running count. All steps are ticked and the first two
        // are locked again, which overrides the enabling done further up.
        for (QPushButton* step : {btnForhaandsTelling, btnStart, btnComplete})
            step->setIcon(checked);
        btnForhaandsTelling->setEnabled(false);
        btnStart->setEnabled(false);
        lblStartWarning->hide();
        services_.prompter.showMessage(
            QStringLiteral("Varetelling er avsluttet. Du kan foreta korrigeringer når "
                           "varetelling er hentet til Lumora"),
            TMsgDlgType::mtInformation);
    } else {
        pnlState->clear();
    }
}

void TfrmVaretelling::setAntallOrdre(int count)
{
    AntallOrdre_ = count;
    stAntallOrdre->setText(QString::number(count));
}

void TfrmVaretelling::setSumOrdre(Money sum)
{
    SumOrdre_ = sum;
    stSumOrdre->setText(sum.toString(QLocale(), 2));
}

void TfrmVaretelling::openLines(const QColor& colour, bool backupFirst)
{
    // The counting window keeps a reference to this window's services_, so it must not outlive
    // this object; as a local it is gone when Execute returns.
    TfrmVaretelling2 lines(services_, this);
    lines.Execute(An_Id_, An_Navn_, colour, backupFirst);
}

void TfrmVaretelling::preCount()
{
    btnForhaandsTelling->setEnabled(false);
    openLines(PreCountColour, false);
    // Enabled before refresh() on purpose: refresh() may lock the button again, and the other
    // order would undo its decision.
    btnForhaandsTelling->setEnabled(true);
    refresh();
}

void TfrmVaretelling::startOrContinue()
{
    btnStart->setEnabled(false);
    bool backupFirst = false;
    StockCountSession session(services_.connection);
    // Only the first entry asks, sets the mode and requests the backup. Continuing a running count
    // goes straight to its lines and writes no new backup.
    if (!session.InProgress()) {
        if (!services_.prompter.confirm(QStringLiteral("Starte varetelling"),
                                        QStringLiteral("Vil du starte varetellingen?"))) {
            // Declining closes this window. The button stays disabled until the next Execute,
            // whose refresh() sets it anew.
            reject();
            return;
        }
        // Set before openLines, so that the counting window is built with the count already in
        // progress.
        session.SetInProgress(true);
        if (services_.setInventoryControlMode)
            services_.setInventoryControlMode(true);
        backupFirst = true;
    }
    openLines(NormalCountColour, backupFirst);
    btnStart->setEnabled(true);
    refresh();
}

void TfrmVaretelling::cancelOrDelete()
{
    StockCountSession session(services_.connection);
    // One button has two meanings. In a normal count it goes back to counting ahead after one
    // question and leaves the lines alone; otherwise it deletes the lines after two questions.
    const bool inProgress = session.InProgress();
    if (inProgress) {
        if (!services_.prompter.confirm(
                QStringLiteral("Avbryte varetelling"),
                QStringLiteral("Vil du avbryte varetellingen (tilbake til forhåndstelling)?")))
            return;
    } else if (!services_.prompter.confirm(
                   QStringLiteral("Slett forhåndstelling"),
                   QStringLiteral("Vil du virkelig slette forhåndstellingen (du mister alle "
                                  "data)?")) ||
               !services_.prompter.confirm(QStringLiteral("Slett forhåndstelling"),
                                           QStringLiteral("Er du helt sikker (kan ikke angres)?"))) {
        // Reached when either question is declined; the second is asked only after a yes to the
        // first.
        return;
    }
    // Written after the questions, so a declined one leaves no entry in the log.
    if (services_.textLog)
        services_.textLog(QStringLiteral("Varetelling slettet av %1, %2").arg(An_Id_, An_Navn_));
    // Unfinished edits are dropped first, so that they are not carried along with the change of
    // mode or the deletion.
    if (services_.connection.inTransaction())
        services_.connection.rollback();
    // Uses the state read at the top, so what is carried out is what the clerk confirmed.
    if (inProgress)
        session.SetInProgress(false);
    else
        StockCountLines(services_.connection, An_Id_).DeleteAll();
    reject();
}

void TfrmVaretelling::complete()
{
    if (!services_.prompter.confirm(QStringLiteral("Fullføre varetelling"),
                                    QStringLiteral("Vil du fullføre varetellingen?")))
        return;
    // Declining the list does not stop the completion, but a failure while printing it does: the
    // method returns and the count stays in progress for another attempt.
    if (services_.prompter.confirm(QStringLiteral("Utskrift"),
                                   QStringLiteral("Vil du skrive ut en oversikt over tellingen?"))) {
        try {
            TfrmVaretelling2 list(services_, this);
            // This window is not shown, so SetEmployee supplies what Execute would have set.
            // PrintReport(true) takes all zones and therefore opens no zone picker.
            list.SetEmployee(An_Id_, An_Navn_);
            list.PrintReport(true);
        } catch (const std::exception& e) {
            services_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
            return;
        }
    }
    // A line without a product number holds the completion back. The clerk is taken to the lines
    // at once and has to press the completion button again afterwards.
    if (StockCountLines(services_.connection, An_Id_).CountWithoutProduct() > 0) {
        services_.prompter.showMessage(
            QStringLiteral("Du har varelinjer som mangler varenummer. Disse må rettes "
                           "før du kan avslutte telling."),
            TMsgDlgType::mtWarning);
        if (btnStart->isEnabled())
            startOrContinue();
        return;
    }
    try {
        // The slip is printed as a callback from within Complete, before Op_Id_ is assigned, which
        // is why the number travels as a parameter.
        Op_Id_ = StockCountSession(services_.connection).Complete(An_Id_, [this](qint64 Op_Id) {
            printSlip(Op_Id);
        });
    } catch (const std::exception& e) {
        // Nothing of the completion remains: the till counts on with its lines.
        Op_Id_ = -1;
        services_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
        refresh();
        return;
    }
    // The mode is released only once Complete has returned. After a failed completion this line is
    // not reached and the till stays in the counting mode.
    if (services_.setInventoryControlMode)
        services_.setInventoryControlMode(false);
    // Must come after the slip, because refresh() overwrites the count and the sum that the slip
    // prints.
    refresh();
}

void TfrmVaretelling::printSlip(qint64 Op_Id)
{
    StockCountSlip::Count count;
    // The figures are those of the last refresh(), the ones the clerk sees in the status box.
    count.time = services_.clock.now();
    count.An_Navn = An_Navn_;
    count.sum = SumOrdre_;
    count.lines = AntallOrdre_;
    IReceiptPrinter* printer = services_.printer ? services_.printer() : nullptr;
    // Without a printer the method returns quietly, so the completion goes on with no slip and no
    // signature is asked for.
    if (!printer)
        return;
    StockCountSlip::Print(
        *printer, services_.shop ? services_.shop() : StockCountShop(), count, [this, Op_Id] {
            StockCountSlip::Signature signature;
            // The pad is used only when it is enabled and a signature service exists. A result of
            // -1 leaves pictureFile empty, and the slip then gets a line to sign on.
            if (services_.ini.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), false) &&
                services_.signature && services_.signature(Op_Id) != -1)
                signature.pictureFile =
                    QDir(services_.programFolder).filePath(QStringLiteral("signature.jpg"));
            signature.printWidth = services_.signaturePrintWidth;
            return signature;
        });
}

#include "moc_TfrmVaretelling.cpp"
