/*
 * Shows the result of a stock enquiry in a modal window. Display is the entry point: it turns away
 * an error or an empty result and otherwise builds the window, whose constructor fills all the
 * widgets once from the result. The name, expiry and replacement number come from the first stock
 * row, while type and minimum stock come from the row of the user's own department.
 * VareInfoDisplay decides which row that is, how the stock is split into tabs and what the order
 * list holds.
 */
#include "sales/lookup/Vareinfo.h"
#include "frame/ui/FloatFormat.h"

#include "frame/Prompter.h"
#include "frame/Quantity.h"
#include "frame/ui/TouchControls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Gives empty text for a negative row or a column the result lacks, so a reply with fewer columns
// leaves labels blank. It does not check the row against the row count; the caller must know that
// the row exists.
QString column(const db::Rows& rows, int row, const QString& name)
{
    return row >= 0 && rows.columnIndex(name) >= 0 ? rows.value(row, name).toString().trimmed() : QString();
}

} // namespace

// Expects at least one stock row, as row 0 is read without a check; Display sees to that.
TfrmVareinfo::TfrmVareinfo(const VareInfoResult& result, QString avdNr, const QString& floatFormat,
                           QWidget* parent)
    : QDialog(parent)
    , fIk_Avdelingsnummer(std::move(avdNr))
{
    setObjectName(QStringLiteral("frmVareinfo"));
    setWindowTitle(QStringLiteral("Forespørsel på vare"));
    const int decimals = FloatFormatDecimals(floatFormat);
    const db::Rows& stock = result.stock;

    auto* facts = new QFormLayout;
    // Adds a captioned row to the form and returns its value label, still empty, for filling
    // below.
    const auto fact = [&](const QString& caption, const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        facts->addRow(caption, label);
        return label;
    };
    lblNavn = fact(QStringLiteral("Navn:"), QStringLiteral("lblNavn"));
    lblUtgaatt = fact(QStringLiteral("Utgått:"), QStringLiteral("lblUtgaatt"));
    lblVaretype = fact(QStringLiteral("Varetype:"), QStringLiteral("lblVaretype"));
    lblButikktype = fact(QStringLiteral("Butikktype:"), QStringLiteral("lblButikktype"));
    lblMinBeholdning = fact(QStringLiteral("Min. beholdning:"), QStringLiteral("lblMinBeholdning"));
    lblVnr2 = fact(QStringLiteral("V.nr 2:"), QStringLiteral("lblVnr2"));
    lblNavn->setText(column(stock, 0, QStringLiteral("VA_NAVN")));
    lblUtgaatt->setText(column(stock, 0, QStringLiteral("Utgaatt")));
    lblVnr2->setText(column(stock, 0, QStringLiteral("Va_Erstatningsnummer")));
    // Uses the member because avdNr has been moved from. Without a row for the department the
    // three labels stay empty.
    if (const int own = VareInfoDisplay::OwnDepartmentRow(stock, fIk_Avdelingsnummer); own >= 0) {
        lblVaretype->setText(column(stock, own, QStringLiteral("Va_VareType")));
        lblButikktype->setText(column(stock, own, QStringLiteral("ik_butikktype")));
        // Formatted here as a number in the default locale, with the decimals of the float format,
        // so it cannot go through column().
        if (stock.columnIndex(QStringLiteral("MinLager")) >= 0)
            lblMinBeholdning->setText(Quantity::fromSqlValue(stock.value(own, QStringLiteral("MinLager")))
                                          .toString(QLocale(), decimals));
    }

    lvBestilling = new QTreeWidget(this);
    lvBestilling->setObjectName(QStringLiteral("lvBestilling"));
    lvBestilling->setRootIsDecorated(false);
    lvBestilling->setHeaderLabels({QStringLiteral("Forventet inn"), QStringLiteral("Antall")});
    for (const auto& [expected, quantity] : VareInfoDisplay::Orders(result.orders))
        lvBestilling->addTopLevelItem(new QTreeWidgetItem({expected, quantity}));

    pcBeholdning = new QTabWidget(this);
    pcBeholdning->setObjectName(QStringLiteral("pcBeholdning"));
    pcBeholdning->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 40px; }"));
    // Decided once from the whole stock result, so every tab shows or hides the column alike. The
    // cells are filled in either case.
    const bool orders = VareInfoDisplay::ShowsIOrdre(stock);
    for (const StockTab& tab : VareInfoDisplay::Tabs(stock, decimals)) {
        // Created without a parent; addTab hands the list over to the tab widget.
        auto* list = new QTreeWidget;
        list->setRootIsDecorated(false);
        list->setHeaderLabels({QStringLiteral("Avd"), QStringLiteral("Navn"), QStringLiteral("Beholdning"),
                               QStringLiteral("I ordre")});
        list->setColumnHidden(3, !orders);
        list->setSortingEnabled(false);
        for (int r = 0; r < tab.rows.size(); ++r) {
            const StockTabRow& row = tab.rows.at(r);
            auto* item = new QTreeWidgetItem({row.Avd, row.Navn, row.Beholdning, row.IOrdre});
            // Every other row, starting with the first, is light blue. The background is set per
            // cell, so the loop must cover all four columns.
            if (r % 2 == 0)
                for (int c = 0; c < 4; ++c)
                    item->setBackground(c, QColor(0xA6, 0xCA, 0xF0));
            list->addTopLevelItem(item);
        }
        pcBeholdning->addTab(list, tab.caption);
    }

    btnTilbake = TouchControls::button(QStringLiteral("Tilbake"), QStringLiteral("btnTilbake"), this);
    // The window only informs, so closing it with accept carries no choice; Display ignores the
    // result of exec.
    connect(btnTilbake, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informasjon om varen: "), this));
    layout->addLayout(facts);
    layout->addWidget(new QLabel(QStringLiteral("Bestillinger som ventes inn til hovedlager-->"), this));
    layout->addWidget(lvBestilling);
    // The stretch factor gives the stock tabs the height left over when the window grows.
    layout->addWidget(pcBeholdning, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnTilbake);
    layout->addLayout(bottom);
    resize(900, 700);
}

void TfrmVareinfo::Display(const VareInfoResult& result, const QString& AvdNr, const QString& floatFormat,
                           Prompter* prompter, QWidget* parent)
{
    // An error text wins over the general message about missing data. Without a prompter the call
    // returns silently, and no window opens in either case.
    if (!result.error.isEmpty() || result.stock.isEmpty()) {
        if (prompter)
            prompter->showMessage(result.error.isEmpty() ? QStringLiteral("Ingen data ble returnert")
                                                         : result.error,
                                  TMsgDlgType::mtError);
        return;
    }
    // The window lives on the stack and exec blocks until it is closed, so the call returns only
    // after the user is done.
    TfrmVareinfo window(result, AvdNr, floatFormat, parent);
    window.exec();
}

#include "moc_Vareinfo.cpp"
