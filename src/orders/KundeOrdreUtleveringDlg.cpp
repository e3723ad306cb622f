/*
 * Lets a clerk build up a hand-out on a loaded order and confirm it. Execute() must load the order
 * first: it gives the grid one row per order line, and from then on a row number is also the index
 * into handOut_.lines(). Scans, quantity changes and the confirmation go through guarded(), which
 * turns exceptions into messages. The amounts live in handOut_, and showOrder() copies them to the
 * widgets after a change; of the grid, only the current row is used as input.
 */
#include "orders/KundeOrdreUtleveringDlg.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "sales/dialogs/EndreAntall.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor HandOutAllDelivered(0xC9, 0xFC, 0xCA);
const QColor HandOutPartlyDelivered(0xFF, 0xFF, 0xBF);
const QColor HandOutDeliveredNow(0xC1, 0xE0, 0xFF);
// Counts from zero, so this is the fifth column, "Levert nå"; it must follow any reordering of the
// headers in arrange().
constexpr int HandOutDeliveredNowColumn = 4;

QLabel* handOutLegend(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // A label leaves its background unpainted by default, so without this the palette colour would
    // not show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// parts is copied into parts_ and only then moved into handOut_. This relies on parts_ being
// declared first in the class, as members are initialised in declaration order; swapped, parts_
// would be copied from a moved-from object.
TfrmKundeOrdreUtleveringDlg::TfrmKundeOrdreUtleveringDlg(CustomerOrderHandOutParts parts, QWidget* parent)
    : TfrmGeneric(parent)
    , parts_(parts)
    , handOut_(std::move(parts))
{
    setObjectName(QStringLiteral("TfrmKundeOrdreUtleveringDlg"));
    setWindowTitle(QStringLiteral("Utlevering av kundeordre"));
    setModal(true);
    arrange();
    FormCreate();
}

void TfrmKundeOrdreUtleveringDlg::arrange()
{
    auto* layout = new QVBoxLayout(this);
    // The eight columns match, in order, the eight texts that showOrder() writes; both must change
    // together.
    grdLinjer = new QTableWidget(0, 8, this);
    grdLinjer->setObjectName(QStringLiteral("grdLinjer"));
    grdLinjer->setHorizontalHeaderLabels({QStringLiteral("Varenr"), QStringLiteral("Vare"),
                                          QStringLiteral("Bestilt"), QStringLiteral("Levert tidligere"),
                                          QStringLiteral("Levert nå"), QStringLiteral("Pris"),
                                          QStringLiteral("Rabatt"), QStringLiteral("Kostpris")});
    grdLinjer->setColumnHidden(7, true);
    grdLinjer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLinjer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLinjer->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLinjer->verticalHeader()->hide();
    grdLinjer->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A new current row needs a redraw, because the bold font and the states of Opp, Ned and Endre
    // antall depend on it. showOrder() does not change the current cell, so this cannot loop.
    connect(grdLinjer, &QTableWidget::currentCellChanged, this, [this] { showOrder(); });
    layout->addWidget(grdLinjer, 3);

    auto* middle = new QHBoxLayout;
    auto* summary = new QGroupBox(QStringLiteral("Ordre"), this);
    auto* form = new QGridLayout(summary);
    const auto field = [&](const QString& caption, const QString& name, int row) {
        form->addWidget(new QLabel(caption, summary), row, 0);
        auto* value = new QLabel(summary);
        value->setObjectName(name);
        form->addWidget(value, row, 1);
        return value;
    };
    lblKunde = field(QStringLiteral("Kunde:"), QStringLiteral("lblKunde"), 0);
    lblUtlevertTidligere =
        field(QStringLiteral("Utlevert tidligere:"), QStringLiteral("lblUtlevertTidligere"), 1);
    lblUtleveresNaa = field(QStringLiteral("Utleveres nå:"), QStringLiteral("lblUtleveresNaa"), 2);
    lblTotaltUtlevert = field(QStringLiteral("Totalt utlevert:"), QStringLiteral("lblTotaltUtlevert"), 3);
    lblBetalt = field(QStringLiteral("Betalt:"), QStringLiteral("lblBetalt"), 4);
    lblSaldo = field(QStringLiteral("Saldo:"), QStringLiteral("lblSaldo"), 5);
    lblSaldoTekst = new QLabel(summary);
    lblSaldoTekst->setObjectName(QStringLiteral("lblSaldoTekst"));
    form->addWidget(lblSaldoTekst, 6, 0, 1, 2);
    auto* colours = new QGroupBox(QStringLiteral("Fargekoder:"), summary);
    auto* colourRow = new QVBoxLayout(colours);
    colourRow->addWidget(handOutLegend(QStringLiteral("Delvis utlevert"), HandOutPartlyDelivered, colours));
    colourRow->addWidget(handOutLegend(QStringLiteral("Alt er utlevert"), HandOutAllDelivered, colours));
    form->addWidget(colours, 7, 0, 1, 2);
    middle->addWidget(summary, 2);

    auto* entry = new QVBoxLayout;
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    entry->addWidget(edVa_Id);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(edVa_Id);
    fraTastatur->setPrompter(&parts_.prompter);
    fraTastatur->SetQty(1);
    entry->addWidget(fraTastatur);
    middle->addLayout(entry, 1);
    layout->addLayout(middle, 2);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    btnOpp = button(QStringLiteral("btnOpp"), QStringLiteral("Opp"));
    btnNed = button(QStringLiteral("btnNed"), QStringLiteral("Ned"));
    btnEndreAntall = button(QStringLiteral("btnEndreAntall"), QStringLiteral("Endre antall"));
    buttons->addStretch();
    OKBtn = button(QStringLiteral("OKBtn"), QStringLiteral("OK"));
    CancelBtn = button(QStringLiteral("CancelBtn"), QStringLiteral("Avbryt"));
    layout->addLayout(buttons);
    // Nothing can be confirmed until Execute() has loaded an order and enables the button.
    OKBtn->setEnabled(false);
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] { guarded([this] { scanEntered(); }); });
    connect(btnEndreAntall, &QPushButton::clicked, this, [this] { guarded([this] { changeQuantity(); }); });
    connect(btnOpp, &QPushButton::clicked, this, [this] { moveFocus(-1); });
    connect(btnNed, &QPushButton::clicked, this, [this] { moveFocus(1); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { guarded([this] { confirm(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs one button press or scan. EAbort ends the action without a word, while another Exception is
// shown as an error and the dialog stays open for a new try.
void TfrmKundeOrdreUtleveringDlg::guarded(const std::function<void()>& press)
{
    try {
        press();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        parts_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

bool TfrmKundeOrdreUtleveringDlg::Execute(int Or_Id, const QString& An_Id, const QString& An_Navn)
{
    fAN_Id = An_Id;
    fAn_Navn = An_Navn;
    // Loaded outside guarded(), so a failure reaches the caller before exec() opens the window.
    handOut_.LoadOrder(Or_Id);
    const QList<HandOutLine>& lines = handOut_.lines();
    grdLinjer->setRowCount(int(lines.size()));
    // showOrder() fills only cells that have an item, so each one gets an empty item first.
    for (int row = 0; row < lines.size(); ++row)
        for (int column = 0; column < grdLinjer->columnCount(); ++column)
            grdLinjer->setItem(row, column, new QTableWidgetItem);
    if (!lines.isEmpty())
        grdLinjer->setCurrentCell(0, 0);
    OKBtn->setEnabled(true);
    showOrder();
    readyForScan();
    return exec() == QDialog::Accepted;
}

// Rewrites the widgets from handOut_ and leaves the current row alone. A row change can call it
// while Execute() is still resizing the grid, so the loop stops at the shorter of order and grid
// and skips missing items.
void TfrmKundeOrdreUtleveringDlg::showOrder()
{
    const QLocale& l = parts_.locale;
    const QList<HandOutLine>& lines = handOut_.lines();
    for (int row = 0; row < lines.size() && row < grdLinjer->rowCount(); ++row) {
        const HandOutLine& line = lines.at(row);
        const QStringList texts{line.Ol_Va_Id,
                                line.Ol_Navn,
                                line.Ol_Bestilt.toString(l),
                                line.Ol_Levert.toString(l),
                                line.Ol_UtlevertNaa.toString(l),
                                line.Ol_Pris.toString(l),
                                line.Ol_Rabatt.toString(l),
                                QString()};
        // Status 2 gives green, 1 yellow and another value white; the column for this hand-out
        // stays blue whatever the status.
        const QColor rowColour = line.Ol_Status() == 2   ? HandOutAllDelivered
                                 : line.Ol_Status() == 1 ? HandOutPartlyDelivered
                                                         : QColor(Qt::white);
        for (int column = 0; column < texts.size(); ++column) {
            QTableWidgetItem* item = grdLinjer->item(row, column);
            if (!item)
                continue;
            item->setText(texts.at(column));
            item->setBackground(column == HandOutDeliveredNowColumn ? HandOutDeliveredNow : rowColour);
            // The backgrounds are fixed light colours, so the text colour is fixed too; a dark
            // desktop theme could otherwise put light text on them.
            item->setForeground(Qt::black);
            QFont font = item->font();
            font.setBold(row == grdLinjer->currentRow());
            item->setFont(font);
        }
    }
    const HandOutOrder& order = handOut_.order();
    lblKunde->setText(order.head.Ku_Navn);
    lblUtlevertTidligere->setText(order.Or_Belop_Tidl_Utlevert.toString(l));
    lblUtleveresNaa->setText(order.Or_Belop_Utlevert_Naa.toString(l));
    lblTotaltUtlevert->setText(order.Or_Belop_Utlevert_Total().toString(l));
    lblBetalt->setText(order.head.Or_BetaltBelop.toString(l));
    lblSaldo->setText(order.Or_Saldo().toString(l));
    lblSaldoTekst->setText(handOut_.BalanceRemark());
    btnOpp->setEnabled(grdLinjer->currentRow() > 0);
    // With three rows, row 0 allows only Ned, row 1 both and row 2 only Opp; -1, no current row,
    // allows neither.
    btnNed->setEnabled(grdLinjer->currentRow() >= 0 && grdLinjer->currentRow() < grdLinjer->rowCount() - 1);
    btnEndreAntall->setEnabled(grdLinjer->currentRow() >= 0);
}

void TfrmKundeOrdreUtleveringDlg::readyForScan()
{
    edVa_Id->clear();
    edVa_Id->setFocus();
}

void TfrmKundeOrdreUtleveringDlg::scanEntered()
{
    const QString text = edVa_Id->text();
    // The field is emptied whatever the scan gave, so the next scan starts clean.
    struct ClearedAfter
    {
        TfrmKundeOrdreUtleveringDlg& dialog;
        // Runs after a normal return and an exception alike. On an exception it finishes before
        // guarded() shows the message, so the field is already empty behind it.
        ~ClearedAfter()
        {
            dialog.readyForScan();
            dialog.showOrder();
        }
    } clearedAfter{*this};
    handOut_.ScanProduct(text);
}

void TfrmKundeOrdreUtleveringDlg::changeQuantity()
{
    const int row = grdLinjer->currentRow();
    // Covers each way out, including the early returns and a cancelled quantity, so the focus goes
    // back to the scan field.
    struct FocusAfter
    {
        TfrmKundeOrdreUtleveringDlg& dialog;
        ~FocusAfter()
        {
            dialog.showOrder();
            dialog.edVa_Id->setFocus();
        }
    } focusAfter{*this};
    if (row < 0 || row >= handOut_.lines().size())
        return;
    TfrmEndreAntall quantity(nullptr, this, parts_.locale);
    quantity.setPrompter(&parts_.prompter);
    // Zero and a changed sign are let through here, so SetQuantity() can be given 0 or a negative
    // number.
    quantity.SignChangeAllowed = true;
    quantity.ZeroAllowed = true;
    if (!quantity.Execute(handOut_.lines().at(row).Ol_UtlevertNaa))
        return;
    handOut_.SetQuantity(row, quantity.NewQty);
}

// Closes the dialog as accepted only when HandOut() returns true; on false or an exception it
// stays open. The clerk's id and name are those Execute() stored.
void TfrmKundeOrdreUtleveringDlg::confirm()
{
    if (handOut_.HandOut(fAN_Id, fAn_Navn))
        accept();
}

// Past either end the clamp holds the row: from row 0, a step of -1 gives -1 and becomes 0. The
// redraw comes through the grid's signal, and the focus goes back to the scan field after the
// click.
void TfrmKundeOrdreUtleveringDlg::moveFocus(int rows)
{
    if (grdLinjer->rowCount() == 0)
        return;
    grdLinjer->setCurrentCell(std::clamp(grdLinjer->currentRow() + rows, 0, grdLinjer->rowCount() - 1), 0);
    edVa_Id->setFocus();
}

#include "moc_KundeOrdreUtleveringDlg.cpp"
