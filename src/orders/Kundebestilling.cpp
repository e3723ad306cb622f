/*
 * Finds a customer order by number and lets a clerk change its lines, with editor_ holding the
 * order and the current row. One scan field serves two phases: without an order its text is an
 * order number, with one it is a product to add. Actions run through guarded(), change editor_ and
 * then call showOrder(), which rebuilds the grid and ends in UpdateEditorState() for the button
 * states. While it rebuilds, filling_ keeps the grid's own signals from reaching editor_. Edit()
 * asks for a login before the window opens and reports whether the order was saved.
 */
#include "orders/Kundebestilling.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString findCaption = QStringLiteral("Finn ordre");
const QString otherCaption = QStringLiteral("Velg annen ordre");
const QString orderNumberPrompt = QStringLiteral("Scan eller tast ordrenr.");

QTableWidgetItem* lineCell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    // Leaves out the editable flag, so a double click cannot type into a cell; changes go through
    // the line buttons and editor_.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QLineEdit* amountField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    // These fields only display amounts, so they never take the focus away from the scan field.
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

// parts is copied into editor_ rather than moved, as the prompter, locale and settings are still
// read from it. The keypad calls need the widgets made by arrange(), and the closing showOrder()
// puts the window in its state without an order.
TfrmKundebestilling::TfrmKundebestilling(CustomerOrderEditorParts parts, Login login, QWidget* parent)
    : TfrmGeneric(parent)
    , editor_(parts)
    , login_(std::move(login))
    , prompter_(parts.prompter)
    , locale_(parts.locale)
    , loginLevel_(parts.settings.LumoraInternetOrderDeliveryLevel)
{
    setObjectName(QStringLiteral("frmKundebestilling"));
    setWindowTitle(QStringLiteral("Endre kundebestilling"));
    arrange();
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(edScan);
    fraTastatur->setPrompter(&prompter_);
    fraTastatur->btnAntall->show();
    fraTastatur->btnMinus->hide();
    fraTastatur->SetQty(1);
    showOrder();
}

QPushButton* TfrmKundebestilling::actionButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in the scan field scans; it never presses a button.
    button->setAutoDefault(false);
    prepareButton(button);
    return button;
}

void TfrmKundebestilling::arrange()
{
    auto* layout = new QVBoxLayout(this);
    auto* scanRow = new QHBoxLayout;
    lblScan = new QLabel(orderNumberPrompt, this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    edScan = new QLineEdit(this);
    edScan->setObjectName(QStringLiteral("edScan"));
    btnFinnOrdre = actionButton(QStringLiteral("btnFinnOrdre"), findCaption, this);
    scanRow->addWidget(lblScan);
    scanRow->addWidget(edScan, 1);
    scanRow->addWidget(btnFinnOrdre);
    layout->addLayout(scanRow);

    auto* head = new QHBoxLayout;
    auto* orderForm = new QFormLayout;
    const auto headLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    lblOrdrenr = headLabel("lblOrdrenr");
    lblKunde = headLabel("lblKunde");
    lblOrdredato = headLabel("lblOrdredato");
    lblFakturadato = headLabel("lblFakturadato");
    orderForm->addRow(QStringLiteral("Ordrenr.:"), lblOrdrenr);
    orderForm->addRow(QStringLiteral("Kunde:"), lblKunde);
    orderForm->addRow(QStringLiteral("Ordredato:"), lblOrdredato);
    orderForm->addRow(QStringLiteral("Fakturadato:"), lblFakturadato);
    auto* amountForm = new QFormLayout;
    edOrdresum = amountField("edOrdresum", this);
    edBetalt = amountField("edBetalt", this);
    edSaldo = amountField("edSaldo", this);
    amountForm->addRow(QStringLiteral("Ordresum:"), edOrdresum);
    amountForm->addRow(QStringLiteral("Betalt:"), edBetalt);
    amountForm->addRow(QStringLiteral("Saldo:"), edSaldo);
    head->addLayout(orderForm, 1);
    head->addLayout(amountForm);
    layout->addLayout(head);
    lblStatus = headLabel("lblStatus");
    layout->addWidget(lblStatus);

    auto* middle = new QHBoxLayout;
    grdLinjer = new QTableWidget(0, 7, this);
    grdLinjer->setObjectName(QStringLiteral("grdLinjer"));
    grdLinjer->setHorizontalHeaderLabels({QStringLiteral("Varenr"), QStringLiteral("Varenavn"),
                                          QStringLiteral("Bestilt"), QStringLiteral("Levert"),
                                          QStringLiteral("Pris"), QStringLiteral("Rabatt"),
                                          QStringLiteral("Sum inkl. mva")});
    grdLinjer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLinjer->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLinjer->verticalHeader()->hide();
    grdLinjer->horizontalHeader()->setStretchLastSection(true);
    middle->addWidget(grdLinjer, 1);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    middle->addWidget(fraTastatur);
    layout->addLayout(middle, 1);

    auto* actions = new QHBoxLayout;
    btnEndreAntall = actionButton(QStringLiteral("btnEndreAntall"), QStringLiteral("Endre antall"), this);
    btnNyPris = actionButton(QStringLiteral("btnNyPris"), QStringLiteral("Ny pris"), this);
    btnEndreRabatt = actionButton(QStringLiteral("btnEndreRabatt"), QStringLiteral("Endre rabatt"), this);
    btnSlettLinje = actionButton(QStringLiteral("btnSlettLinje"), QStringLiteral("Slett linje"), this);
    btnVareoppslag = actionButton(QStringLiteral("btnVareoppslag"), QStringLiteral("Vareoppslag"), this);
    chkVisTastatur = new QCheckBox(QStringLiteral("Vis tastatur"), this);
    chkVisTastatur->setObjectName(QStringLiteral("chkVisTastatur"));
    chkVisTastatur->setChecked(true);
    OKBtn = actionButton(QStringLiteral("OKBtn"), QStringLiteral("OK"), this);
    CancelBtn = actionButton(QStringLiteral("CancelBtn"), QStringLiteral("Avbryt"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{btnEndreAntall, btnNyPris, btnEndreRabatt,
                                                      btnSlettLinje, btnVareoppslag, chkVisTastatur})
        actions->addWidget(w);
    actions->addStretch(1);
    actions->addWidget(OKBtn);
    actions->addWidget(CancelBtn);
    layout->addLayout(actions);

    connect(edScan, &QLineEdit::returnPressed, this, [this] { guarded([this] { scanEntered(); }); });
    // The button states depend on the text in the field, so they follow each keystroke and each
    // clear().
    connect(edScan, &QLineEdit::textChanged, this, [this] { UpdateEditorState(); });
    connect(btnFinnOrdre, &QPushButton::clicked, this, [this] { guarded([this] { findOrOther(); }); });
    connect(grdLinjer, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Emptying the grid in showOrder() can report row -1. Passed on, it would overwrite the
        // editor's current row, say 2, before showOrder() reads it back to select that line again.
        if (filling_)
            return;
        editor_.setCurrentRow(row);
        UpdateEditorState();
    });
    // Wires a button to an editor method given as a member pointer. The redraw and the return to
    // the scan field run only if the method does not throw; on an Exception guarded() redraws
    // instead.
    const auto lineAction = [this](QPushButton* button, void (CustomerOrderEditor::*action)()) {
        connect(button, &QPushButton::clicked, this, [this, action] {
            guarded([this, action] {
                (editor_.*action)();
                showOrder();
                SetReadyForScan(true);
            });
        });
    };
    lineAction(btnEndreAntall, &CustomerOrderEditor::ChangeQuantity);
    lineAction(btnNyPris, &CustomerOrderEditor::NewPrice);
    lineAction(btnEndreRabatt, &CustomerOrderEditor::ChangeDiscount);
    lineAction(btnSlettLinje, &CustomerOrderEditor::DeleteLine);
    connect(btnVareoppslag, &QPushButton::clicked, this, [this] { guarded([this] { searchProduct(); }); });
    connect(chkVisTastatur, &QCheckBox::toggled, fraTastatur, &QWidget::setVisible);
    connect(OKBtn, &QPushButton::clicked, this, [this] { guarded([this] { complete(); }); });
    // Bound to the override below, so this button and Esc pass the same check.
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmKundebestilling::reject);
}

// The editor may have changed before the exception came, so the order is drawn again after the
// message. EAbort ends the action silently, with no redraw.
void TfrmKundebestilling::guarded(const std::function<void()>& press)
{
    try {
        press();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        prompter_.showMessage(error.message(), TMsgDlgType::mtError);
        showOrder();
    }
}

// True only when the window was closed by a successful save; a refused login gives false before
// anything opens. An OrderId of -1 opens without an order. Another number is looked up as if
// typed, and if that raises an Exception its message is shown and the window still opens.
bool TfrmKundebestilling::Edit(const QString& An_Id, int OrderId)
{
    const std::optional<CustomerOrderClerk> clerk = login_(loginLevel_, An_Id);
    if (!clerk)
        return false;
    editor_.SetClerk(clerk->An_Id, clerk->An_Navn, clerk->An_Maks_Rabatt);
    SetReadyForScan(false);
    if (OrderId != -1) {
        edScan->setText(QString::number(OrderId));
        guarded([this] { findOrder(); });
    }
    return exec() == QDialog::Accepted;
}

// Does nothing while the field is hidden or disabled. Selected text is replaced by the next scan,
// so leftover text is not joined to it.
void TfrmKundebestilling::SetReadyForScan(bool ASelectAll)
{
    if (!edScan->isVisible() || !edScan->isEnabled())
        return;
    edScan->setFocus();
    if (ASelectAll)
        edScan->selectAll();
}

void TfrmKundebestilling::scanEntered()
{
    if (editor_.HasOrder())
        addProduct(edScan->text());
    else
        findOrder();
}

// With an order loaded, a false from ChooseOtherOrder() leaves the order view and the scan text as
// they are; on true the field is emptied and showOrder() draws what editor_ then holds.
void TfrmKundebestilling::findOrOther()
{
    if (!editor_.HasOrder()) {
        findOrder();
        return;
    }
    if (!editor_.ChooseOtherOrder())
        return;
    edScan->clear();
    showOrder();
    SetReadyForScan(false);
}

void TfrmKundebestilling::findOrder()
{
    const QString text = edScan->text();
    // The field is emptied whether or not the number finds an order.
    struct Emptied
    {
        TfrmKundebestilling& window;
        // On an exception this runs before guarded() shows the message, so the field is empty by
        // then. What it calls must not throw, as an exception leaving a destructor during
        // unwinding ends the program.
        ~Emptied()
        {
            window.edScan->clear();
            window.showOrder();
        }
    } emptied{*this};
    editor_.FindOrder(text);
}

// The keypad's number goes along as the quantity for this product. With 3 keyed in, an added
// product sets the keypad back to 1 for the next scan, while one not added leaves the 3 for
// another try. An exception skips the clearing too, so the text stays in the field.
void TfrmKundebestilling::addProduct(const QString& text)
{
    const Quantity keypad = Quantity::fromDoubleRounded(fraTastatur->Qty());
    const bool added = editor_.AddScannedProduct(text, keypad);
    edScan->clear();
    if (added)
        fraTastatur->SetQty(1);
    showOrder();
    SetReadyForScan(true);
}

void TfrmKundebestilling::searchProduct()
{
    const std::optional<QString> chosen = editor_.SearchProduct();
    if (!chosen)
        return;
    // Taken as if it were scanned.
    edScan->setText(*chosen);
    SetReadyForScan(false);
    addProduct(*chosen);
}

// A false from Save() or an exception keeps the window open, with the order still in the editor's
// hands.
void TfrmKundebestilling::complete()
{
    if (editor_.Save())
        accept();
}

// Replaces the dialog's own reject(), so leaving without saving needs MayCancel() to agree; a
// false keeps the window open.
void TfrmKundebestilling::reject()
{
    if (editor_.MayCancel())
        TfrmGeneric::reject();
}

// Rebuilds the view from editor_, from the first row removed to the line selected again, and sets
// the button states once at the end, as row changes are ignored meanwhile.
void TfrmKundebestilling::showOrder()
{
    filling_ = true;
    const bool loaded = editor_.HasOrder();
    grdLinjer->setRowCount(0);
    if (!loaded) {
        for (QLabel* label : {lblOrdrenr, lblKunde, lblOrdredato, lblFakturadato})
            label->clear();
        for (QLineEdit* field : {edOrdresum, edBetalt, edSaldo})
            field->clear();
        lblStatus->setText(QStringLiteral("Ingen ordre er valgt"));
        lblScan->setText(orderNumberPrompt);
        btnFinnOrdre->setText(findCaption);
    } else {
        const CustomerOrderHead& head = editor_.head();
        lblOrdrenr->setText(QString::number(head.Or_Id));
        lblKunde->setText(head.Ku_Navn);
        // Converted to local time before formatting, so the day is the local one: 22:30 UTC on 1
        // March shows as 02.03 where the clock is two hours ahead.
        lblOrdredato->setText(head.Or_Dato.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")));
        lblFakturadato->setText(
            head.Or_Fakturadato.HasValue()
                ? head.Or_Fakturadato.GetValue().toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))
                : QString());
        edOrdresum->setText(head.Or_OrdresumInklMva.toString(locale_));
        edBetalt->setText(head.Or_BetaltBelop.toString(locale_));
        edSaldo->setText(head.Or_Saldo().toString(locale_));
        lblStatus->setText(head.OrderCanBeModified() ? QString()
                                                     : QStringLiteral("Denne ordren kan ikke endres"));
        lblScan->setText(QStringLiteral("Tast eller skann varer"));
        btnFinnOrdre->setText(otherCaption);
        const QList<CustomerOrderEditLine>& lines = editor_.lines();
        grdLinjer->setRowCount(int(lines.size()));
        for (int row = 0; row < lines.size(); ++row) {
            const CustomerOrderEditLine& line = lines.at(row);
            grdLinjer->setItem(row, 0, lineCell(line.Ol_Va_Id, false));
            grdLinjer->setItem(row, 1, lineCell(line.Ol_Va_Navn, false));
            grdLinjer->setItem(row, 2, lineCell(line.Ol_Bestilt.toString(locale_), true));
            grdLinjer->setItem(row, 3, lineCell(line.Ol_Levert.toString(locale_), true));
            grdLinjer->setItem(row, 4, lineCell(line.Ol_Pris.toString(locale_), true));
            grdLinjer->setItem(row, 5, lineCell(line.Ol_Rabatt.toString(locale_, 2), true));
            grdLinjer->setItem(row, 6, lineCell(line.Ol_Linjesum().toString(locale_), true));
        }
        grdLinjer->resizeColumnsToContents();
        // Puts the selection back where the editor has it; -1 means no current line, and the new
        // grid is left without one.
        if (editor_.currentRow() >= 0)
            grdLinjer->setCurrentCell(editor_.currentRow(), 0);
    }
    // The keypad types order numbers; with an order loaded the lines have the room.
    fraTastatur->setVisible(!loaded && chkVisTastatur->isChecked());
    // From here on, row changes are passed to editor_ again.
    filling_ = false;
    UpdateEditorState();
}

// Asks editor_ what is allowed for the present order, row and scan text, and must run after a
// change to one of them.
void TfrmKundebestilling::UpdateEditorState()
{
    const CustomerOrderEditorStates s = editor_.States(edScan->text());
    btnEndreAntall->setEnabled(s.changeLine);
    btnNyPris->setEnabled(s.changeLine);
    btnEndreRabatt->setEnabled(s.changeLine);
    btnSlettLinje->setEnabled(s.deleteLine);
    btnVareoppslag->setEnabled(s.productSearch);
    OKBtn->setEnabled(s.complete);
    // With an order loaded this button chooses another one, so it stays enabled whatever the scan
    // text.
    btnFinnOrdre->setEnabled(editor_.HasOrder() || s.findOrder);
    // The current line is drawn bold.
    for (int row = 0; row < grdLinjer->rowCount(); ++row)
        for (int column = 0; column < grdLinjer->columnCount(); ++column)
            if (QTableWidgetItem* item = grdLinjer->item(row, column)) {
                QFont font = item->font();
                // Set both ways, so the line that was current before loses its bold. The row comes
                // from editor_, which the handler in arrange() has updated by then.
                font.setBold(row == editor_.currentRow());
                item->setFont(font);
            }
}

#include "moc_Kundebestilling.cpp"
