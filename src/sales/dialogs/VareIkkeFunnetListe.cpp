/*
 * Keeps a floating list of product numbers that were not found and can print it as a slip. AddItem
 * records a number in list_, which decides whether it counts as new, and only then adds a line to
 * lbVarer, so the two stay in step. Printing takes its content from list_, not from the widget,
 * and hands the job to the sink given at construction. OK empties both and hides the window, which
 * can be filled and shown again.
 */
#include "sales/dialogs/VareIkkeFunnetListe.h"

#include "devices/ReceiptPrinter.h"
#include "frame/Clock.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmVareIkkeFunnetListe::TfrmVareIkkeFunnetListe(const Clock& clock, PrintSink print, QWidget* parent)
    : TfrmGeneric(parent)
    , clock_(clock)
    , print_(std::move(print))
{
    setObjectName(QStringLiteral("frmVareIkkeFunnetListe"));
    setWindowTitle(QStringLiteral("Varer som ikke ble funnet"));
    // A frameless tool window that stays on top but is not modal, so the sales screen still takes
    // input while the list is open.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);

    pnlCaption = new QLabel(QStringLiteral("Varer som ikke ble funnet"), this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setAlignment(Qt::AlignCenter);
    pnlCaption->setMinimumHeight(32);
    pnlCaption->setStyleSheet(QStringLiteral("background: #30506e; color: white; font-weight: bold;"));
    lbVarer = new QListWidget(this);
    lbVarer->setObjectName(QStringLiteral("lbVarer"));

    pnlButtons = new QWidget(this);
    btnUtskrift =
        TouchControls::button(QStringLiteral("Utskrift"), QStringLiteral("btnUtskrift"), pnlButtons);
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), pnlButtons);
    connect(btnUtskrift, &QPushButton::clicked, this, &TfrmVareIkkeFunnetListe::printClicked);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmVareIkkeFunnetListe::ClearAndHide);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addWidget(btnUtskrift);
    buttons->addStretch();
    buttons->addWidget(OKBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pnlCaption);
    layout->addWidget(lbVarer, 1);
    layout->addWidget(pnlButtons);

    SetFixedSize(true);
    FormCreate();
    resize(360, NotFoundList::MinimumHeight);
}

TfrmVareIkkeFunnetListe::PrintSink TfrmVareIkkeFunnetListe::onReceiptPrinter(TReceiptPrinter& printer)
{
    // The printer is captured by reference, so it must outlive the sink. Nothing is printed until
    // the sink is called.
    return [&printer](const PrintJob& job) {
        printer.ClearJob();
        job.playOn(printer);
    };
}

void TfrmVareIkkeFunnetListe::AddItem(const QString& Va_Id)
{
    const int before = list_.NotFoundCount();
    list_.AddItem(Va_Id, clock_.now().time());
    // An unchanged count means list_ did not take the number, so there is no new line to show and
    // no reason to resize.
    if (list_.NotFoundCount() == before)
        return;
    lbVarer->addItem(list_.entries().last());
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // 768 pixels stand in for the screen height when Qt reports no screen at all.
    const int screenHeight = screen ? screen->geometry().height() : 768;
    resize(width(),
           list_.windowHeight(pnlCaption->height(), pnlButtons->height(), height(), y(), screenHeight));
}

void TfrmVareIkkeFunnetListe::Show(int ATop, int ALeft)
{
    move(ALeft, ATop);
    show();
}

void TfrmVareIkkeFunnetListe::ClearAndHide()
{
    // Both the list and its widget are emptied; clearing one alone would leave old numbers on
    // screen or on the next slip.
    list_.Clear();
    lbVarer->clear();
    hide();
}

void TfrmVareIkkeFunnetListe::printClicked()
{
    if (list_.NotFoundCount() == 0) {
        (prompter_ ? *prompter_ : WidgetPrompter::instance())
            .showMessage(QStringLiteral("Det er ingen varenummer i listen"));
        return;
    }
    print_(list_.printJob(clock_.now(), fAn_Navn, fKasseNr));
}

#include "moc_VareIkkeFunnetListe.cpp"
