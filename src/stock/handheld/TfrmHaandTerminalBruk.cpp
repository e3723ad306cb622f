/*
 * Lets the employee turn the collected lines into a sale, a quote or a purchase order. Execute
 * stores the lines and the employee before showing the window, and the three document methods
 * depend on that. They follow one pattern: confirm, have a service create the target, and pass it
 * to transfer, which moves the lines under a progress window. The dialog is accepted only after a
 * completed transfer, so the caller can take true to mean that the lines were used.
 */
#include "stock/handheld/TfrmHaandTerminalBruk.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/ui/DialogFunctions.h"
#include "stock/handheld/HandheldLinesTarget.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmHaandTerminalBruk::TfrmHaandTerminalBruk(HaandTerminalBrukServices services, QWidget* parent)
    : QDialog(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmHaandTerminalBruk"));
    setWindowTitle(QStringLiteral("Bruke håndterminal data"));
    auto* explanation =
        new QLabel(QStringLiteral("Dataene som er samlet inn med håndterminalen kan brukes til "
                                  "forskjellige formål. Velg nedenfor."),
                   this);
    explanation->setWordWrap(true);
    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnHelp = button(QStringLiteral("Hjelp"), "btnHelp");
    btnOrder = button(QStringLiteral("Lag bong"), "btnOrder");
    btnLagVarebestilling = button(QStringLiteral("Lag varebestilling"), "btnLagVarebestilling");
    btnQuote = button(QStringLiteral("Lag tilbud"), "btnQuote");
    CancelBtn = button(QStringLiteral("Avbryt"), "CancelBtn");
    // Purchase orders need their menu action visible and are closed during stocktaking. The quote
    // button depends on its own action alone.
    btnLagVarebestilling->setEnabled(services_.actiVarebestillingVisible && !services_.InventoryControlMode);
    btnQuote->setEnabled(services_.actiTilbudVisible);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    for (QPushButton* b : {btnOrder, btnLagVarebestilling, btnQuote, btnHelp, CancelBtn})
        layout->addWidget(b);

    connect(btnHelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmHaandTerminalBruk")); });
    connect(btnOrder, &QPushButton::clicked, this, &TfrmHaandTerminalBruk::newSale);
    connect(btnQuote, &QPushButton::clicked, this, &TfrmHaandTerminalBruk::newQuote);
    connect(btnLagVarebestilling, &QPushButton::clicked, this, &TfrmHaandTerminalBruk::purchaseOrder);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmHaandTerminalBruk::Execute(const QList<HandheldEditedLines::Line>& lines, const QString& An_Id,
                                    const QString& An_Navn)
{
    lines_ = lines;
    An_Id_ = An_Id;
    An_Navn_ = An_Navn;
    // Set here for each showing, replacing the constructor's text. Only the caption differs: the
    // button runs newSale in both modes.
    btnOrder->setText(services_.InventoryControlMode ? QStringLiteral("Lag varetelling")
                                                     : QStringLiteral("Lag bong/salg"));
    return exec() == QDialog::Accepted;
}

void TfrmHaandTerminalBruk::newSale()
{
    if (!services_.prompter.confirm(QStringLiteral("Ny bong"), QStringLiteral("Vil du opprette en ny bong?")))
        return;
    // An optional hook, run after the confirmation and before the document is created, so that
    // declining leaves the main window alone.
    if (services_.hideFunctionGroups)
        services_.hideFunctionGroups();
    const std::unique_ptr<IHandheldLinesTarget> sale = services_.newSale(An_Id_, An_Navn_);
    // No target means that no sale was created; the window stays open for another choice.
    if (!sale)
        return;
    // The target lives until this method returns, so it outlasts the transfer that writes to it.
    if (transfer(HandheldLinesTransfer::Into::Sale, *sale, QStringLiteral("Overføre varelinjer til bong"),
                 QStringLiteral("Overfører varelinjer til bong...")))
        accept();
}

void TfrmHaandTerminalBruk::newQuote()
{
    if (!services_.prompter.confirm(QStringLiteral("Nytt tilbud"),
                                    QStringLiteral("Vil du opprette et nytt tilbud?")))
        return;
    if (services_.hideFunctionGroups)
        services_.hideFunctionGroups();
    const std::unique_ptr<IHandheldLinesTarget> quote = services_.newQuote(An_Id_, An_Navn_);
    if (!quote)
        return;
    if (transfer(HandheldLinesTransfer::Into::Quote, *quote, QStringLiteral("Overføre varelinjer til tilbud"),
                 QStringLiteral("Overfører varelinjer til tilbud...")))
        accept();
}

void TfrmHaandTerminalBruk::purchaseOrder()
{
    if (!services_.prompter.confirm(QStringLiteral("Varebestilling"),
                                    QStringLiteral("Vil du opprette en ny bestilling?")))
        return;
    // Takes the employee's number only, unlike the sale and the quote, which also get the name.
    const std::unique_ptr<IHandheldLinesTarget> order = services_.purchaseOrder(An_Id_);
    if (!order)
        return;
    if (transfer(HandheldLinesTransfer::Into::PurchaseOrder, *order,
                 QStringLiteral("Overføre varelinjer til bestilling"),
                 QStringLiteral("Overfører varelinjer til bestilling...")))
        accept();
}

// Moves the stored lines into the document and tells whether it went through. This window is
// disabled meanwhile, because the event processing in the progress callback would otherwise let a
// second transfer start.
bool TfrmHaandTerminalBruk::transfer(HandheldLinesTransfer::Into into, IHandheldLinesTarget& document,
                                     const QString& caption, const QString& headline)
{
    setEnabled(false);
    TfrmHaandTerminalDlg progressWindow(this);
    // Declared after progressWindow and therefore run before it is destroyed: this window is
    // enabled again by the time the progress window disappears.
    const auto done = qScopeGuard([this] { setEnabled(true); });
    QApplication::processEvents();
    if (services_.pause)
        services_.pause(500);
    progressWindow.setWindowTitle(caption);
    progressWindow.Label1->setText(headline);
    progressWindow.lblProgress->clear();
    // Matches the percentage set in the callback; with 0 to 100 the bar does not depend on the
    // number of lines.
    progressWindow.pbMain->setRange(0, 100);
    progressWindow.show();
    QApplication::processEvents();
    try {
        HandheldLinesTransfer::Move(lines_, into, document, [&progressWindow](int count, int total) {
            progressWindow.lblProgress->setText(
                QStringLiteral("Overført %1 av totalt %2 varelinjer").arg(count).arg(total));
            progressWindow.pbMain->setValue(HandheldLinesTransfer::Percent(count, total));
            // The move runs on this thread, so the new count becomes visible only when events are
            // processed here.
            QApplication::processEvents();
        });
    } catch (const EAbort&) {
        // An abort ends the transfer without a message, unlike the errors below. Both return
        // false, which keeps the window open.
        return false;
    } catch (const Exception& error) {
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return false;
    }
    return true;
}

#include "moc_TfrmHaandTerminalBruk.cpp"
