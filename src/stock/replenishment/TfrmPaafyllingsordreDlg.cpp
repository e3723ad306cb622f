/*
 * Lets the user type a new received total for one order line, with a keyboard frame tied to the
 * edit field. Execute() copies the line into the dialog and runs it, and the caller afterwards
 * reads OrderLineId() and ConfirmedReceivedQty(). The typed text is the only store of the
 * quantity, formatted and parsed with the same locale_. Sending the value is left to the caller.
 */
#include "stock/replenishment/TfrmPaafyllingsordreDlg.h"

#include "frame/ui/Tastatur.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPaafyllingsordreDlg::TfrmPaafyllingsordreDlg(Prompter& prompter, QLocale locale, QWidget* parent)
    : TfrmGeneric(parent)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmPaafyllingsordreDlg"));
    setWindowTitle(QStringLiteral("Endre mottatt antall"));
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(QStringLiteral("Bekreft totalt antall mottatt av denne varen på denne ordren. Bruk "
                                  "denne funksjonen for å korrigere  mottatt antall etter mottak av en "
                                  "kolli."),
                   this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    lblVa_Id = new QLabel(this);
    lblNavn = new QLabel(this);
    lblLevert = new QLabel(this);
    lblMottatt = new QLabel(this);
    meConfirmedReceivedQty = new QLineEdit(this);
    meConfirmedReceivedQty->setObjectName(QStringLiteral("meConfirmedReceivedQty"));
    form->addRow(QStringLiteral("Varenummer"), lblVa_Id);
    form->addRow(QStringLiteral("Varenavn"), lblNavn);
    form->addRow(QStringLiteral("Plukket antall"), lblLevert);
    form->addRow(QStringLiteral("Mottatt antall"), lblMottatt);
    form->addRow(QStringLiteral("Bekreftet mottatt antall"), meConfirmedReceivedQty);
    layout->addLayout(form);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&prompter);
    fraTastatur->SetEditControl(meConfirmedReceivedQty);
    layout->addWidget(fraTastatur);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnConfirm = new QPushButton(QStringLiteral("Bekreft"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnConfirm, btnCancel}) {
        button->setMinimumSize(120, 50);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Runs at each change of the text, typed or set by Execute(). "Bekreft" is open only while the
    // trimmed text parses to zero or more: 0 is accepted, so a line can be set back to nothing
    // received, while -1 closes the button.
    connect(meConfirmedReceivedQty, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::optional<Quantity> typed = Quantity::tryParse(text.trimmed(), locale_);
        btnConfirm->setEnabled(typed && !typed->isNegative());
    });
    connect(btnConfirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool TfrmPaafyllingsordreDlg::Execute(const TOrderLineItem& OrderLineItem)
{
    fOrderLineId = OrderLineItem.OrderLineId;
    lblVa_Id->setText(OrderLineItem.ProductItemId);
    lblNavn->setText(OrderLineItem.ProductItemName);
    lblLevert->setText(OrderLineItem.PickedQty.toString(locale_));
    lblMottatt->setText(OrderLineItem.ReceivedQty.toString(locale_));
    // Starts from the quantity already received, so confirming without typing keeps the present
    // value.
    meConfirmedReceivedQty->setText(OrderLineItem.ReceivedQty.toString(locale_));
    return exec() == QDialog::Accepted;
}

// Parses the text just as the handler behind "Bekreft" does, so a value confirmed with that button
// has passed its check. Text that does not parse gives a default Quantity and no error, so read
// the value only after Execute() has returned true.
Quantity TfrmPaafyllingsordreDlg::ConfirmedReceivedQty() const
{
    return Quantity::tryParse(meConfirmedReceivedQty->text().trimmed(), locale_).value_or(Quantity());
}

#include "moc_TfrmPaafyllingsordreDlg.cpp"
