/*
 * Shows prices converted to each currency on three pages: the receipt total, a typed price and the
 * marked receipt line. The constructor reads the currencies once, and Execute stores the caller's
 * figures before LoadActivePage computes the page in view. The results stay in total_ and line_,
 * whose indexes match the grid rows, so that selecting a row can send its prices to the customer's
 * advert screen. On the typed-price page, convert recalculates on every change of text or
 * currency, and a button sends the result to the same screen.
 */
#include "sales/lookup/PrisIValuta.h"
#include "frame/ui/FloatFormat.h"

#include "devices/AdvertScreen.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives the three tables the same behaviour: read-only, one whole row selected at a time, and rows
// 36 pixels high for touch. The number of headers sets the number of columns.
QTableWidget* grid(const QStringList& headers, const QString& name, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(36);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void put(QTableWidget* table, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Columns 0 and 1 hold code and name in each of these grids; anything from column 2 on is a
    // figure and is aligned right.
    if (column > 1)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, column, item);
}

} // namespace

// decimals_ is worked out from the member floatFormat_, not from the parameter, which has been
// moved from by then. That relies on floatFormat_ being declared before decimals_ in the class.
TfrmPrisIValuta::TfrmPrisIValuta(db::Connection& shop, QString floatFormat, QWidget* parent)
    : TModalForm(parent)
    , shop_(shop)
    , floatFormat_(std::move(floatFormat))
    , decimals_(FloatFormatDecimals(floatFormat_))
{
    setObjectName(QStringLiteral("frmPrisIValuta"));
    setWindowTitle(QStringLiteral("Pris i ulike valutaer"));
    pcValuta = new QTabWidget(this);
    pcValuta->setObjectName(QStringLiteral("pcValuta"));

    // The three pages are made without a parent; addTab further down hands them to pcValuta, which
    // then owns them.
    tsAktivBong = new QWidget;
    tsAktivBong->setObjectName(QStringLiteral("tsAktivBong"));
    grdAktivBong =
        grid({QStringLiteral("Valutakode"), QStringLiteral("Valuta"), QStringLiteral("Pris i valuta")},
             QStringLiteral("grdAktivBong"), tsAktivBong);
    (new QVBoxLayout(tsAktivBong))->addWidget(grdAktivBong);

    tsOppgiPris = new QWidget;
    tsOppgiPris->setObjectName(QStringLiteral("tsOppgiPris"));
    edPris = new QLineEdit(QStringLiteral("0"), tsOppgiPris);
    edPris->setObjectName(QStringLiteral("edPris"));
    edPris->setMinimumHeight(44);
    edOmregnet = new QLineEdit(tsOppgiPris);
    edOmregnet->setObjectName(QStringLiteral("edOmregnet"));
    edOmregnet->setReadOnly(true);
    edOmregnet->setMinimumHeight(44);
    grdValuta =
        grid({QStringLiteral("Kode"), QStringLiteral("Valuta")}, QStringLiteral("grdValuta"), tsOppgiPris);
    btnVisPris = TouchControls::button(QStringLiteral("Vis pris"), QStringLiteral("btnVisPris"), tsOppgiPris);
    fraTastatur = new TfraTastatur(tsOppgiPris);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(edPris);
    fraTastatur->btnAntall->hide();
    auto* priceColumn = new QVBoxLayout;
    priceColumn->addWidget(edPris);
    priceColumn->addWidget(fraTastatur);
    auto* currencyColumn = new QVBoxLayout;
    currencyColumn->addWidget(grdValuta, 1);
    currencyColumn->addWidget(edOmregnet);
    currencyColumn->addWidget(btnVisPris);
    auto* pricePage = new QHBoxLayout(tsOppgiPris);
    pricePage->addLayout(priceColumn);
    pricePage->addLayout(currencyColumn, 1);

    tsActiveLine = new QWidget;
    tsActiveLine->setObjectName(QStringLiteral("tsActiveLine"));
    lblVare = new QLabel(tsActiveLine);
    lblVare->setObjectName(QStringLiteral("lblVare"));
    grdLinje = grid({QStringLiteral("Valutakode"), QStringLiteral("Valuta"), QStringLiteral("Antall"),
                     QStringLiteral("Enhetspris"), QStringLiteral("Linjesum")},
                    QStringLiteral("grdLinje"), tsActiveLine);
    auto* linePage = new QVBoxLayout(tsActiveLine);
    auto* productRow = new QHBoxLayout;
    productRow->addWidget(new QLabel(QStringLiteral("Vare:"), tsActiveLine));
    productRow->addWidget(lblVare, 1);
    linePage->addLayout(productRow);
    linePage->addWidget(grdLinje);

    pcValuta->addTab(tsAktivBong, QStringLiteral("Aktiv bong    "));
    pcValuta->addTab(tsOppgiPris, QStringLiteral("Oppgi pris   "));
    pcValuta->addTab(tsActiveLine, QStringLiteral("Markert bong linje"));

    btnLukk = TouchControls::button(QStringLiteral("Lukk"), QStringLiteral("btnLukk"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcValuta, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnLukk);
    layout->addLayout(bottom);
    resize(900, 700);

    // The currency list is read once and kept for the life of the window. Row r of grdValuta is
    // currencies_[r], and both convert and showPriceOnAdvert look the currency up by row number,
    // so the grid must not be sorted or filtered by itself.
    currencies_ = PriceInCurrency::Currencies(shop_);
    localCurrency_ = PriceInCurrency::LocalCurrency(shop_);
    grdValuta->setRowCount(int(currencies_.size()));
    for (int r = 0; r < currencies_.size(); ++r) {
        put(grdValuta, r, 0, currencies_.at(r).vu_id);
        put(grdValuta, r, 1, currencies_.at(r).vu_navn);
    }
    // The first currency is preselected so that a typed price converts at once. With no currencies
    // the current row stays -1, which convert handles.
    if (!currencies_.isEmpty())
        grdValuta->selectRow(0);

    // Connected only after the tabs and the grid are filled, so that building the window does not
    // set off page loads or conversions. The call to convert at the end then fills edOmregnet for
    // the starting price of 0.
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pcValuta, &QTabWidget::currentChanged, this, &TfrmPrisIValuta::LoadActivePage);
    connect(edPris, &QLineEdit::textChanged, this, &TfrmPrisIValuta::convert);
    connect(grdValuta, &QTableWidget::currentCellChanged, this, &TfrmPrisIValuta::convert);
    connect(btnVisPris, &QPushButton::clicked, this, &TfrmPrisIValuta::showPriceOnAdvert);
    // Only the new row is taken from the signal. The list is read when the signal fires, so the
    // handler sees what LoadActivePage last computed.
    connect(grdAktivBong, &QTableWidget::currentCellChanged, this,
            [this](int row) { advertRow(total_, row); });
    connect(grdLinje, &QTableWidget::currentCellChanged, this, [this](int row) { advertRow(line_, row); });
    FormCreate();
    convert();
}

void TfrmPrisIValuta::SetAdvert(AdvertScreen* advert, QString secondaryCurrencyCode)
{
    advert_ = advert;
    secondaryCurrencyCode_ = std::move(secondaryCurrencyCode);
}

int TfrmPrisIValuta::Execute(const QString& Va_Id, Money TotalPrice, Money UnitPrice, Quantity Qty)
{
    CurrentVa_Id = Va_Id;
    CurrentTotalPrice = TotalPrice;
    CurrentUnitPrice = UnitPrice;
    CurrentQty = Qty;
    // The advert lines are saved before any page is loaded, since loading can select a row and
    // thereby overwrite them. Without an advert screen the texts are simply empty and are not used
    // again.
    const QString saved1 = advert_ ? advert_->Line1() : QString();
    const QString saved2 = advert_ ? advert_->Line2() : QString();
    if (DefaultTabSheet)
        pcValuta->setCurrentWidget(DefaultTabSheet);
    // Called directly because currentChanged does not fire when the wanted page is already in
    // front. Without this call, a second Execute on the same page would still show the previous
    // figures.
    LoadActivePage();
    const int result = exec();
    if (advert_) {
        // The right parts are not put back.
        advert_->SetLine1(saved1);
        advert_->SetLine2(saved2);
    }
    return result;
}

void TfrmPrisIValuta::LoadActivePage()
{
    QWidget* page = pcValuta->currentWidget();
    if (page == tsAktivBong) {
        // total_ is replaced before the grid is resized, because a change in the row count can
        // move the current cell and call advertRow, which must then find the new amounts.
        total_ = PriceInCurrency::Total(currencies_, CurrentTotalPrice);
        grdAktivBong->setRowCount(int(total_.size()));
        for (int r = 0; r < total_.size(); ++r) {
            put(grdAktivBong, r, 0, total_.at(r).currency.vu_id);
            put(grdAktivBong, r, 1, total_.at(r).currency.vu_navn);
            put(grdAktivBong, r, 2, total_.at(r).LinjeSum.toString(QLocale(), decimals_));
        }
    } else if (page == tsActiveLine) {
        QString name;
        // Works from quantity and unit price, unlike the first page, which converts the finished
        // total. The product's name comes back through the last argument.
        line_ = PriceInCurrency::Line(shop_, currencies_, CurrentVa_Id, CurrentQty, CurrentUnitPrice, &name);
        lblVare->setText(name);
        grdLinje->setRowCount(int(line_.size()));
        for (int r = 0; r < line_.size(); ++r) {
            const CurrencyAmounts& a = line_.at(r);
            put(grdLinje, r, 0, a.currency.vu_id);
            put(grdLinje, r, 1, a.currency.vu_navn);
            put(grdLinje, r, 2, a.Antall.toString(QLocale()));
            put(grdLinje, r, 3, a.Enhetspris.toString(QLocale(), decimals_));
            put(grdLinje, r, 4, a.LinjeSum.toString(QLocale(), decimals_));
        }
        // The place in currencies_ is used as the row in both grids, which relies on line_ having
        // the same order as currencies_. An index of 2 selects the third row in each. Selecting in
        // grdValuta sets the currency for the typed price, and a new current row in grdLinje also
        // sends that line to the advert screen. An empty or unknown code leaves the selection
        // alone.
        const int secondary = PriceInCurrency::IndexOf(currencies_, secondaryCurrencyCode_);
        if (!secondaryCurrencyCode_.isEmpty() && secondary >= 0) {
            grdValuta->selectRow(secondary);
            grdLinje->selectRow(secondary);
        }
    } else {
        // The typed-price page has nothing to load. Selecting the whole text lets the first key
        // replace the old price.
        edPris->setFocus();
        edPris->selectAll();
    }
}

void TfrmPrisIValuta::convert()
{
    const int row = grdValuta->currentRow();
    // No valid row gives a null currency, and ConvertedText then decides what the field shows.
    const CurrencyRate* currency = row >= 0 && row < currencies_.size() ? &currencies_.at(row) : nullptr;
    edOmregnet->setText(PriceInCurrency::ConvertedText(edPris->text(), currency, decimals_));
}

void TfrmPrisIValuta::showPriceOnAdvert()
{
    if (!advert_)
        return;
    const int row = grdValuta->currentRow();
    // Both texts are parsed again because they are sent as they stand: the typed price may be
    // unreadable, and the converted field may then hold no amount. The test on row also protects
    // the lookup in currencies_ below. The message appears only when a prompter has been set.
    if (!Money::tryParse(edPris->text()) || !Money::tryParse(edOmregnet->text()) || row < 0) {
        if (prompter_)
            prompter_->showMessage(
                QStringLiteral("Klarte ikke å vise prisen til kunden. Sjekk tallet du har tastet inn."),
                TMsgDlgType::mtError);
        return;
    }
    // The local currency and the typed price go on the first line, the chosen currency and the
    // converted price on the second.
    showOnAdvert(PriceInCurrency::AdvertLabel(localCurrency_), edPris->text(),
                 PriceInCurrency::AdvertLabel(currencies_.at(row).vu_id), edOmregnet->text());
}

void TfrmPrisIValuta::showOnAdvert(const QString& left1, const QString& right1, const QString& left2,
                                   const QString& right2)
{
    // advert_ is not tested here, so a caller must have done that first, as showPriceOnAdvert and
    // advertRow do.
    advert_->SetLine1(left1);
    advert_->SetLine1Right(right1);
    advert_->SetLine2(left2);
    advert_->SetLine2Right(right2);
}

void TfrmPrisIValuta::advertRow(const QList<CurrencyAmounts>& amounts, int row)
{
    // Row is -1 when a grid loses its current cell, and it can lie past the end of the amounts
    // while a grid is being refilled; neither changes the advert screen.
    if (!advert_ || row < 0 || row >= amounts.size())
        return;
    const CurrencyAmounts& a = amounts.at(row);
    // Rows from both grids send the unit price, first in the local currency and then in the
    // currency of the row, with the same number of decimals.
    showOnAdvert(PriceInCurrency::AdvertLabel(localCurrency_),
                 a.EnhetsPrisLokalValuta.toString(QLocale(), decimals_),
                 PriceInCurrency::AdvertLabel(a.currency.vu_id), a.Enhetspris.toString(QLocale(), decimals_));
}

#include "moc_PrisIValuta.cpp"
