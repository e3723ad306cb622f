/*
 * Asks for a price with a keypad and keeps the window open until the number can be read. The three
 * Execute overloads set up the old price, message or VAT rate, fill the field and meet in run,
 * which resets the results and shows the window. Texts and amounts are converted by rules_, whose
 * ShowExclVat follows the tick box. OK goes through okClicked, which may also demand a reason; the
 * results are read from the window afterwards.
 */
#include "sales/dialogs/NyPris.h"

#include "frame/Functions.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"
#include "sales/dialogs/TouchCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNyPris::TfrmNyPris(bool RequireReasonOnNewPrice, ReasonSource* reasons, QWidget* parent, QLocale locale)
    : TModalForm(parent)
    , requireReason_(RequireReasonOnNewPrice)
    , reasons_(reasons)
    , rules_(std::move(locale))
{
    setObjectName(QStringLiteral("frmNyPris"));
    setWindowTitle(QStringLiteral("Ny pris"));

    lblPris = new QLabel(QStringLiteral("Oppgi ny pris:"), this);
    lblPris->setObjectName(QStringLiteral("lblPris"));
    lblPris->setWordWrap(true);
    edPris = new QLineEdit(this);
    edPris->setObjectName(QStringLiteral("edPris"));
    edPris->setAlignment(Qt::AlignRight);
    edPris->setMinimumHeight(44);
    cbShowExclVat =
        touchCheckBox(QStringLiteral("Vis/bruk eks. mva."), QStringLiteral("cbShowExclVat"), this);
    cbShowExclVat->hide();
    // Toggling refills the field from the old price, so a number typed before the toggle is
    // replaced rather than converted.
    connect(cbShowExclVat, &QCheckBox::toggled, this, [this](bool on) {
        rules_.ShowExclVat = on;
        fillPrice();
    });

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    fraTastatur1->SetEditControl(edPris);
    fraTastatur1->SetClearValue(QStringLiteral("0"));
    fraTastatur1->btnAntall->hide();

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnFjernPris = TouchControls::button(QStringLiteral("Fjern pris"), QStringLiteral("btnFjernPris"), this);
    btnFjernPris->hide();
    connect(OKBtn, &QPushButton::clicked, this, &TfrmNyPris::okClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Accepts directly, past okClicked, so neither the number nor a reason is asked for. Callers
    // that show this button must look at PriceRemoved before using NewPrice.
    connect(btnFjernPris, &QPushButton::clicked, this, [this] {
        PriceRemoved = true;
        accept();
    });
    // Enter goes through the button, so it meets the same checks as a tap on OK.
    connect(edPris, &QLineEdit::returnPressed, OKBtn, &QPushButton::click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnFjernPris);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPris);
    layout->addWidget(edPris);
    layout->addWidget(cbShowExclVat);
    layout->addWidget(fraTastatur1, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

void TfrmNyPris::setPrompter(Prompter* prompter)
{
    prompter_ = prompter;
    fraTastatur1->setPrompter(prompter);
}

Prompter& TfrmNyPris::prompter() const
{
    return prompter_ ? *prompter_ : WidgetPrompter::instance();
}

void TfrmNyPris::ShowRemovePrice(bool shown)
{
    btnFjernPris->setVisible(shown);
}

bool TfrmNyPris::Execute(Money OldPrice)
{
    rules_.OldPrice = OldPrice;
    fillPrice();
    return run();
}

bool TfrmNyPris::Execute(const QString& Msg)
{
    lblPris->setText(Msg);
    // There is no earlier price here, so the field starts at zero.
    rules_.OldPrice = Money();
    fillPrice();
    return run();
}

bool TfrmNyPris::Execute(Percent AVatRate, Money AOldPrice)
{
    // The rate is what makes the tick box count: without one, rules_ takes the price as it stands
    // even if ShowExclVat is set.
    rules_.VatRate = AVatRate;
    rules_.OldPrice = AOldPrice;
    cbShowExclVat->show();
    fillPrice();
    return run();
}

bool TfrmNyPris::run()
{
    // Clears the results of an earlier run, so a cancelled or plain OK run cannot report an old
    // removal or reason.
    PriceRemoved = false;
    SelectedGr_Id = -1;
    adjustSize();
    return exec() == QDialog::Accepted;
}

void TfrmNyPris::fillPrice()
{
    edPris->setText(rules_.format(rules_.shownPrice()));
    edPris->selectAll();
}

void TfrmNyPris::showEvent(QShowEvent* event)
{
    TModalForm::showEvent(event);
    // Done again once the window is shown, so that the first key replaces the suggested price
    // instead of adding to it.
    edPris->setFocus();
    edPris->selectAll();
}

Money TfrmNyPris::NewPrice() const
{
    // Zero can mean a typed 0 or unreadable text; after an ordinary OK it is the former, since
    // okClicked has refused the rest.
    return rules_.NewPrice(edPris->text()).value_or(Money());
}

void TfrmNyPris::okClicked()
{
    if (!rules_.NewPrice(edPris->text())) {
        edPris->setFocus();
        edPris->selectAll();
        prompter().showMessage(QStringLiteral("Ugyldig verdi oppgitt"), TMsgDlgType::mtError);
        return;
    }
    // Without a source of reasons the question is skipped even when a reason is required, and
    // SelectedGr_Id stays -1.
    if (requireReason_ && reasons_) {
        TfrmOppgiGrunn picker(*reasons_, this);
        const int chosen = picker.Execute(TGrunnType::gtNewPrice);
        // A negative answer means no reason was chosen; the price window stays open with the typed
        // number intact.
        if (chosen < 0)
            return;
        SelectedGr_Id = chosen;
    }
    accept();
}

#include "moc_NyPris.cpp"
