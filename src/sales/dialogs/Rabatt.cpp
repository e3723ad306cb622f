/*
 * Lets the clerk type a discount as a percentage or an amount, and shows the price before and
 * after it. Execute and ExecuteWithAmount load the amounts into entry_, which holds the discount
 * rules and the mode; open then prepares the window before it runs. A change of text, mode or VAT
 * view goes through recompute, which validates first and then updates the amount after discount.
 * OK validates again and may ask for a reason, while the customer-group button writes to the
 * receipt head and closes the dialog without using the typed discount.
 */
#include "sales/dialogs/Rabatt.h"

#include "frame/db/MemTable.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/NumberFormat.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"
#include "sales/dialogs/TouchCheckBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* numberField(const QString& name, QWidget* parent, bool readOnly)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(readOnly);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumHeight(44);
    // Zero as the clerk's locale writes it, so the start value reads like every amount after it.
    field->setText(NumberFormat::formatMoney(MainWindowLink::floatFormat(), Money()));
    return field;
}
} // namespace

TfrmRabatt::TfrmRabatt(DiscountDialogSettings settings, ReasonSource* reasons, QWidget* parent)
    : TfrmGeneric(parent)
    , settings_(settings)
    , reasons_(reasons)
{
    setObjectName(QStringLiteral("frmRabatt"));
    setWindowTitle(QStringLiteral("Rabatt"));

    lblMsg = new QLabel(QStringLiteral("Rabatt %"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    meRabatt = numberField(QStringLiteral("meRabatt"), this, false);
    lblBeforeDiscount = new QLabel(QStringLiteral("Før rabatt"), this);
    lblBeforeDiscount->setObjectName(QStringLiteral("lblBeforeDiscount"));
    edBeforeDiscount = numberField(QStringLiteral("edBeforeDiscount"), this, true);
    lblAfterDiscount = new QLabel(QStringLiteral("Etter rabatt"), this);
    lblAfterDiscount->setObjectName(QStringLiteral("lblAfterDiscount"));
    edAfterDiscount = numberField(QStringLiteral("edAfterDiscount"), this, true);

    cbAllOrderLines =
        touchCheckBox(QStringLiteral("Alle innslåtte varer"), QStringLiteral("cbAllOrderLines"), this);
    cbAllOrderLines->setVisible(settings_.AllowDiscountOnAllItems);
    cbShowExclVat =
        touchCheckBox(QStringLiteral("Vis/bruk eks. mva."), QStringLiteral("cbShowExclVat"), this);

    btnPercent = TouchControls::button(QStringLiteral("% rabatt"), QStringLiteral("btnPercent"), this);
    btnAmount = TouchControls::button(QStringLiteral("kr. rabatt"), QStringLiteral("btnAmount"), this);
    // A button group is exclusive by default, so checking one mode unchecks the other. The handler
    // listens to clicked, which setChecked does not emit, so preselecting percent below does not
    // run it.
    auto* modes = new QButtonGroup(this);
    for (QPushButton* button : {btnPercent, btnAmount}) {
        button->setCheckable(true);
        modes->addButton(button);
        connect(button, &QPushButton::clicked, this, &TfrmRabatt::modeButtonClicked);
    }
    btnPercent->setChecked(true);

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnKundegrp = TouchControls::button(QStringLiteral("Kundegrp"), QStringLiteral("btnKundegrp"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmRabatt::okClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnKundegrp, &QPushButton::clicked, this, &TfrmRabatt::customerGroupClicked);

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    fraTastatur1->SetEditControl(meRabatt);
    // This value is also what validate puts back in the field when a refused entry has to be
    // reset.
    fraTastatur1->SetClearValue(QStringLiteral("0"));
    fraTastatur1->btnAntall->hide();
    fraTastatur1->btnMinus->hide();

    // Connected after numberField has written the start value, so building the dialog triggers no
    // validation.
    connect(meRabatt, &QLineEdit::textChanged, this, &TfrmRabatt::recompute);
    connect(meRabatt, &QLineEdit::returnPressed, this, [this] {
        if (OKBtn->isEnabled())
            OKBtn->click();
    });
    // The view is switched in entry_ first, because both calls after it read the amounts from
    // there. The amount before discount must be redrawn here, since recompute only writes the one
    // after.
    connect(cbShowExclVat, &QCheckBox::toggled, this, [this](bool on) {
        entry_.fShowExclVat = on;
        showAmounts();
        recompute();
    });
    connect(cbAllOrderLines, &QCheckBox::toggled, this, [this](bool on) { entry_.fApplyOnAllItems = on; });

    auto* fields = new QGridLayout;
    fields->addWidget(lblMsg, 0, 0);
    fields->addWidget(meRabatt, 0, 1);
    fields->addWidget(lblBeforeDiscount, 1, 0);
    fields->addWidget(edBeforeDiscount, 1, 1);
    fields->addWidget(lblAfterDiscount, 2, 0);
    fields->addWidget(edAfterDiscount, 2, 1);
    fields->addWidget(cbAllOrderLines, 3, 0, 1, 2);
    fields->addWidget(cbShowExclVat, 4, 0, 1, 2);
    auto* modeButtons = new QHBoxLayout;
    modeButtons->addWidget(btnPercent);
    modeButtons->addWidget(btnAmount);
    modeButtons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(modeButtons);
    left->addLayout(fields);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(fraTastatur1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnKundegrp);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

void TfrmRabatt::setPrompter(Prompter* prompter)
{
    prompter_ = prompter;
    fraTastatur1->setPrompter(prompter);
}

Prompter& TfrmRabatt::prompter() const
{
    return prompter_ ? *prompter_ : WidgetPrompter::instance();
}

// The limit and both amounts must be in entry_ before the field is filled: setText fires
// textChanged, which validates at once against them.
bool TfrmRabatt::Execute(Money Amount, Percent DefaultDiscount, Money AmountExclVat, Percent An_Maks_Rabatt)
{
    entry_.Current_An_Maks_Rabatt = An_Maks_Rabatt;
    entry_.fAmountBeforeDiscount = Amount;
    entry_.fAmountBeforeDiscountExclVat = AmountExclVat;
    SelectedGr_Id = -1;
    entry_.fApplyOnAllItems = false;
    setAmountMode(false);
    // Percent and Money are both carried over in micros, so a discount of 12.5 % is formatted as
    // if it were the amount 12.5. A zero discount leaves the text already in the field.
    if (!DefaultDiscount.isZero())
        meRabatt->setText(entry_.format(Money::fromMicros(DefaultDiscount.micros())));
    showAmounts();
    open();
    return exec() == QDialog::Accepted;
}

bool TfrmRabatt::ExecuteWithAmount(Money Amount)
{
    SelectedGr_Id = -1;
    entry_.fApplyOnAllItems = false;
    // A negative receipt amount needs a negative entry, so the minus key hidden by the constructor
    // comes back for it.
    fraTastatur1->btnMinus->setVisible(Amount.isNegative());
    // The caller takes the value as an amount and converts it itself, so neither the mode nor the VAT
    // view can change here.
    setAmountMode(true);
    for (QWidget* control : {static_cast<QWidget*>(btnPercent), static_cast<QWidget*>(btnAmount),
                             static_cast<QWidget*>(cbShowExclVat)})
        control->hide();
    lblMsg->setText(QStringLiteral("Rabatt kr."));
    lblBeforeDiscount->setText(QStringLiteral("Før"));
    lblAfterDiscount->setText(QStringLiteral("Etter"));
    // There is one amount only, so it serves as the figure both with and without VAT.
    entry_.fAmountBeforeDiscount = Amount;
    entry_.fAmountBeforeDiscountExclVat = Amount;
    showAmounts();
    open();
    return exec() == QDialog::Accepted;
}

// Last step before exec in both entry points. CurrentFrmOrdre and customerGroups must be set
// before then, as the button's visibility is decided here. The text is selected so that the first
// key replaces the start value.
void TfrmRabatt::open()
{
    btnKundegrp->setVisible(CurrentFrmOrdre && customerGroups);
    recompute();
    meRabatt->setFocus();
    meRabatt->selectAll();
    adjustSize();
}

// The checkbox for all entered items can be changed only in percent mode; amount mode greys it
// out.
void TfrmRabatt::setAmountMode(bool amountMode)
{
    entry_.FAmountDiscountMode = amountMode;
    cbAllOrderLines->setEnabled(!amountMode);
}

// The typed number is not converted when the mode changes: a "10" meaning 10 % is read as 10 kr.
// after the switch, and recompute checks it again under the new mode.
void TfrmRabatt::modeButtonClicked()
{
    entry_.AmountButtonDown = btnAmount->isChecked();
    setAmountMode(entry_.AmountButtonDown);
    lblMsg->setText(entry_.AmountButtonDown ? QStringLiteral("Rabatt kr.") : QStringLiteral("Rabatt %"));
    meRabatt->setFocus();
    recompute();
}

void TfrmRabatt::showAmounts()
{
    edBeforeDiscount->setText(entry_.format(entry_.before()));
}

// Returns true when entry_ has no objection to the text. Otherwise it shows the refusal and
// selects the field for retyping, and the caller must stop.
bool TfrmRabatt::validate()
{
    const std::optional<DiscountRefusal> refusal = entry_.validate(meRabatt->text());
    if (!refusal)
        return true;
    // Putting the clear value "0" back fires textChanged if the text differs, so recompute runs
    // nested here with the new text before the message for the old one appears.
    if (refusal->resetEntry)
        meRabatt->setText(fraTastatur1->ClearValue());
    meRabatt->selectAll();
    prompter().showMessage(refusal->message, TMsgDlgType::mtError);
    return false;
}

// A refused text, or one with no resulting amount, leaves the amount after discount untouched by
// this call.
void TfrmRabatt::recompute()
{
    if (!validate())
        return;
    if (const std::optional<Money> after = entry_.after(meRabatt->text()))
        edAfterDiscount->setText(entry_.format(*after));
}

// Worked out from the field's current text on each call, like SelectedAmount, so the dialog must
// still exist when the caller asks.
Percent TfrmRabatt::SelectedDiscount() const
{
    return entry_.SelectedDiscount(meRabatt->text());
}

Money TfrmRabatt::SelectedAmount() const
{
    return entry_.SelectedAmount(meRabatt->text());
}

void TfrmRabatt::okClicked()
{
    const QString text = meRabatt->text().trimmed();
    // An empty field or a lone minus sign is an unfinished entry: OK then does nothing and shows
    // no message. Other text is validated once more before the dialog may close.
    if (text.isEmpty() || text == QLatin1String("-") || !validate())
        return;
    if (entry_.reasonRequired(settings_)) {
        // Without a source of reasons a required reason cannot be given, so the dialog stays open.
        if (!reasons_)
            return;
        TfrmOppgiGrunn picker(*reasons_, this);
        const int chosen = picker.Execute(entry_.reasonKind());
        // A negative result means no reason was chosen. The clerk returns to the discount dialog
        // with the entry intact, and SelectedGr_Id is set only when a reason exists.
        if (chosen < 0)
            return;
        SelectedGr_Id = chosen;
    }
    accept();
}

void TfrmRabatt::customerGroupClicked()
{
    if (!CurrentFrmOrdre || !customerGroups) {
        prompter().showMessage(
            QStringLiteral("Denne funksjonen er kun tilgjengelig når den skal benyttes på en bong"),
            TMsgDlgType::mtError);
        return;
    }
    db::MemTable& head = *CurrentFrmOrdre;
    // A missing group is null in the receipt head but -1 towards the chooser; the write below
    // turns a negative choice back into null.
    const qint64 group =
        head.isNull(QStringLiteral("Or_Kg_Id")) ? -1 : head.asInteger(QStringLiteral("Or_Kg_Id"));
    const std::optional<int> chosen =
        customerGroups->Execute(head.asInteger(QStringLiteral("Or_Ku_Id")), group);
    // Cancelling the chooser leaves the receipt head and the selection fields as they were, and
    // the discount dialog stays open.
    if (!chosen)
        return;
    CustomerGroupMode = true;
    SelectedKg_Id = *chosen;
    // A head already being edited is not put into edit mode again, but post ends the edit in both
    // cases.
    if (!head.editing())
        head.edit();
    head.setValue(QStringLiteral("Or_Kg_Id"), *chosen < 0 ? QVariant() : QVariant(*chosen));
    head.post();
    accept();
}

#include "moc_Rabatt.cpp"
