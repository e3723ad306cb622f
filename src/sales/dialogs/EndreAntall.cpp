/*
 * Lets the clerk type a new quantity while the scanner's barcode handler is taken off. Execute
 * shows the old quantity and runs the dialog; OK leads to okClicked, which has QuantityEntry check
 * the text against the old quantity and closes the dialog only if it is accepted.
 * SignChangeAllowed and ZeroAllowed are read at that moment, so they must be set before then.
 * NewQty belongs to this run only when Execute returns true.
 */
#include "sales/dialogs/EndreAntall.h"

#include "devices/SerialScanner.h"
#include "frame/Exception.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"
#include "sales/LineEditing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmEndreAntall::TfrmEndreAntall(TSerialScanner* scanner, QWidget* parent, QLocale locale)
    : TModalForm(parent)
    , scanner_(scanner)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmEndreAntall"));
    setWindowTitle(QStringLiteral("Endre antall"));

    auto* prompt = new QLabel(QStringLiteral("Oppgi nytt antall:"), this);
    prompt->setObjectName(QStringLiteral("lblAntall"));
    edAntall = new QLineEdit(this);
    edAntall->setObjectName(QStringLiteral("edAntall"));
    edAntall->setAlignment(Qt::AlignRight);
    edAntall->setMinimumHeight(44);

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    fraTastatur1->SetEditControl(edAntall);
    fraTastatur1->SetClearValue(QStringLiteral("0"));
    fraTastatur1->btnAntall->hide();

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmEndreAntall::okClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHjelp, &QPushButton::clicked, this, [this] {
        Functions::ShowHelp(QStringLiteral("TfrmEndreAntall"));
        selectField();
    });
    // Enter goes through the button, so it gets the same check as a click on OK.
    connect(edAntall, &QLineEdit::returnPressed, OKBtn, &QPushButton::click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHjelp);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(edAntall);
    layout->addWidget(fraTastatur1, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

// The keypad is given the same prompter. The pointer is only borrowed, so it must stay valid while
// the dialog uses it; null brings back the shared WidgetPrompter for the dialog's own messages.
void TfrmEndreAntall::setPrompter(Prompter* prompter)
{
    prompter_ = prompter;
    fraTastatur1->setPrompter(prompter);
}

Prompter& TfrmEndreAntall::prompter() const
{
    return prompter_ ? *prompter_ : WidgetPrompter::instance();
}

bool TfrmEndreAntall::Execute(Quantity AOldQty)
{
    oldQty_ = AOldQty;
    edAntall->setText(AOldQty.toString(locale_));
    // The minus key is offered only when the old quantity is negative: -2 shows it, 2 hides it.
    fraTastatur1->btnMinus->setVisible(AOldQty.isNegative());
    TSerialScanner::Handler held;
    if (scanner_) {
        held = scanner_->BarcodeScanned();
        scanner_->SetBarcodeScanned(nullptr);
    }
    // Puts the handler back on every way out, an exception included; otherwise scans would go
    // unheard after the dialog. held is declared before the guard, so it still exists when the
    // guard runs.
    const auto restore = qScopeGuard([&] {
        if (scanner_)
            scanner_->SetBarcodeScanned(held);
    });
    // Comes after the minus key is shown or hidden, since that can change the size the layout
    // needs.
    adjustSize();
    selectField();
    return exec() == QDialog::Accepted;
}

void TfrmEndreAntall::selectField()
{
    edAntall->setFocus();
    // With the whole text selected, the next typed character replaces the old quantity instead of
    // extending it.
    edAntall->selectAll();
}

void TfrmEndreAntall::okClicked()
{
    QuantityEntry rules;
    rules.SignChangeAllowed = SignChangeAllowed;
    rules.ZeroAllowed = ZeroAllowed;
    try {
        // A refused entry throws before the assignment, so NewQty keeps its former value and the
        // dialog stays open for another try.
        NewQty = rules.accept(edAntall->text(), oldQty_, locale_);
    } catch (const Exception& refusal) {
        selectField();
        prompter().showMessage(refusal.message(), TMsgDlgType::mtError);
        return;
    }
    accept();
}

#include "moc_EndreAntall.cpp"
