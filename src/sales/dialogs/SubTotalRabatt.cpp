/*
 * Lets the clerk type a new subtotal or a new total on one of two pages and shows the discount
 * percentage it amounts to. Execute stores the amounts before discount and fills both pages;
 * afterChanged then recalculates a page's percentage as its text changes. The current tab decides
 * which amount the keypad edits, OK checks and SelectedDiscount reports. SubTotalDiscountDialog
 * wraps this in one call that returns the choice, or nothing on cancel.
 */
#include "sales/dialogs/SubTotalRabatt.h"

#include "frame/ui/MainWindowLink.h"
#include "frame/ui/NumberFormat.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString shown(Money amount)
{
    return NumberFormat::formatMoney(MainWindowLink::floatFormat(), amount);
}

QLineEdit* amountField(const QString& name, QWidget* parent, bool readOnly)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(readOnly);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumHeight(44);
    return field;
}
} // namespace

TfrmSubTotalRabatt::TfrmSubTotalRabatt(QWidget* parent)
    : TfrmGeneric(parent)
{
    setObjectName(QStringLiteral("frmSubTotalRabatt"));
    setWindowTitle(QStringLiteral("Total rabatt"));

    lblSubTotal = new QLabel(this);
    lblSubTotal->setObjectName(QStringLiteral("lblSubTotal"));
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    // page assigns the three field pointers, so both pages must be built before the connections
    // further down use them.
    pcPages->addTab(page(QStringLiteral("tsSubTotal"), edSubTotalBefore, edSubTotalAfter, edSubTotalPercent),
                    QStringLiteral("Subtotal"));
    pcPages->addTab(page(QStringLiteral("tsTotal"), edTotalBefore, edTotalAfter, edTotalPercent),
                    QStringLiteral("Total"));
    pcPages->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 44px; min-width: 130px; }"));

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    fraTastatur1->btnAntall->hide();
    fraTastatur1->btnMinus->hide();

    auto* OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    auto* CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmSubTotalRabatt::okClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Adding the first tab already changes the current index. Connecting this late keeps
    // bindKeypad from running before the keypad has been created.
    connect(pcPages, &QTabWidget::currentChanged, this, &TfrmSubTotalRabatt::bindKeypad);
    // The flag tells which page changed, not which is in front, because Execute fills both while
    // only one is visible.
    connect(edSubTotalAfter, &QLineEdit::textChanged, this, [this] { afterChanged(true); });
    connect(edTotalAfter, &QLineEdit::textChanged, this, [this] { afterChanged(false); });
    for (QLineEdit* after : {edSubTotalAfter, edTotalAfter})
        connect(after, &QLineEdit::returnPressed, OKBtn, &QPushButton::click);

    auto* top = new QHBoxLayout;
    top->addWidget(pcPages, 1);
    top->addWidget(fraTastatur1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSubTotal);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

// The three references are outputs: the caller's members are set to the new fields. Only the field
// after discount can be edited, and the percentage is always calculated from it.
QWidget* TfrmSubTotalRabatt::page(const QString& name, QLineEdit*& before, QLineEdit*& after,
                                  QLineEdit*& percent)
{
    auto* holder = new QWidget(this);
    holder->setObjectName(name);
    before = amountField(name + QStringLiteral("Before"), holder, true);
    after = amountField(name + QStringLiteral("After"), holder, false);
    percent = amountField(name + QStringLiteral("Percent"), holder, true);
    auto* form = new QFormLayout(holder);
    form->addRow(QStringLiteral("Før rabatt"), before);
    form->addRow(QStringLiteral("Etter rabatt"), after);
    form->addRow(QStringLiteral("Rabatt %"), percent);
    return holder;
}

void TfrmSubTotalRabatt::setPrompter(Prompter* prompter)
{
    prompter_ = prompter;
    fraTastatur1->setPrompter(prompter);
}

Prompter& TfrmSubTotalRabatt::prompter() const
{
    return prompter_ ? *prompter_ : WidgetPrompter::instance();
}

bool TfrmSubTotalRabatt::Execute(Money ASubTotalBeforeDiscount, Money ASubTotalAfterDiscount, Money ATotal)
{
    // Both amounts are stored before any text is set, because filling the fields after discount
    // fires afterChanged, which divides by them.
    subTotalBefore_ = ASubTotalBeforeDiscount;
    total_ = ATotal;
    lblSubTotal->setText(
        QStringLiteral("Gjeldende subtotal med rabatt: %1").arg(shown(ASubTotalAfterDiscount)));
    // The minus key is offered when either amount is negative, as one keypad serves both pages.
    fraTastatur1->btnMinus->setVisible(ASubTotalBeforeDiscount.isNegative() || ATotal.isNegative());
    edSubTotalBefore->setText(shown(ASubTotalBeforeDiscount));
    // The new subtotal starts at the undiscounted amount, so the page opens at 0 %. The discount
    // already in force appears only in the label above.
    edSubTotalAfter->setText(shown(ASubTotalBeforeDiscount));
    edTotalBefore->setText(shown(ATotal));
    edTotalAfter->setText(shown(ATotal));
    pcPages->setCurrentIndex(0);
    // Called explicitly because setCurrentIndex emits no signal when the first page is already in
    // front.
    bindKeypad();
    adjustSize();
    // Fires once exec is running, so the focus and selection are set on a dialog already on
    // screen. With the text selected, the first key replaces the suggested amount.
    QTimer::singleShot(100, this, [this] {
        edSubTotalAfter->setFocus();
        edSubTotalAfter->selectAll();
    });
    return exec() == QDialog::Accepted;
}

bool TfrmSubTotalRabatt::SubTotalSelected() const
{
    return pcPages->currentIndex() == 0;
}

QLineEdit* TfrmSubTotalRabatt::activeAfter() const
{
    return SubTotalSelected() ? edSubTotalAfter : edTotalAfter;
}

// Moves the keypad and the focus together, so that touch keys and a physical keyboard edit the
// same field after a tab change.
void TfrmSubTotalRabatt::bindKeypad()
{
    fraTastatur1->SetEditControl(activeAfter());
    activeAfter()->setFocus();
}

void TfrmSubTotalRabatt::afterChanged(bool subTotal)
{
    QLineEdit* after = subTotal ? edSubTotalAfter : edTotalAfter;
    QLineEdit* percent = subTotal ? edSubTotalPercent : edTotalPercent;
    // The range check applies to the subtotal page only. Typing 250 over 200 leaves the percentage
    // blank there, but shows -25 on the total page.
    const std::optional<Percent> result =
        rules_.percent(subTotal ? subTotalBefore_ : total_, after->text(), subTotal);
    // The percentage borrows the money format by way of micros. With no valid result the field is
    // emptied, so that no old figure remains.
    percent->setText(result ? shown(Money::fromMicros(result->micros())) : QString());
}

// Recalculated from the active page's text. An unreadable amount gives 0 %, the same as no
// discount, so the value is meaningful only after OK has accepted the entry.
Percent TfrmSubTotalRabatt::SelectedDiscount() const
{
    const bool subTotal = SubTotalSelected();
    return rules_.percent(subTotal ? subTotalBefore_ : total_, activeAfter()->text(), subTotal)
        .value_or(Percent());
}

void TfrmSubTotalRabatt::okClicked()
{
    const bool subTotal = SubTotalSelected();
    const Money before = subTotal ? subTotalBefore_ : total_;
    QLineEdit* after = activeAfter();
    // The first check runs unconfirmed so that a new amount of 0 leads to a question. After a yes
    // it is checked again, since confirming zero does not bypass the other rules: 0 from 200 is
    // 100 % and passes.
    SubTotalDiscount::Check check = rules_.check(before, after->text(), subTotal, false);
    if (check == SubTotalDiscount::Check::AskZero) {
        if (!prompter().confirm(QStringLiteral("Bekreft rabatt"),
                                QStringLiteral("Skal ny subtotal være 0 ?")))
            return;
        check = rules_.check(before, after->text(), subTotal, true);
    }
    // The dialog stays open with the typed text in place, and focus returns to the field to be
    // corrected.
    if (check == SubTotalDiscount::Check::Invalid) {
        after->setFocus();
        prompter().showMessage(QStringLiteral("Ugyldig verdi oppgitt"), TMsgDlgType::mtError);
        return;
    }
    accept();
}

std::optional<SubTotalChoice> SubTotalDiscountDialog::Execute(Money total, Money subTotalAfter,
                                                              Money subTotalBefore)
{
    ScopedWindow<TfrmSubTotalRabatt> window(parent_);
    // The arguments are turned round here: this method takes the total first, the form takes it
    // last. All three are Money, so the compiler would not notice a mix-up.
    if (!window->Execute(subTotalBefore, subTotalAfter, total))
        return std::nullopt;
    // Both values are read from the form's widgets, so they must be fetched while window is still
    // in scope.
    return SubTotalChoice{window->SubTotalSelected(), window->SelectedDiscount()};
}

#include "moc_SubTotalRabatt.cpp"
