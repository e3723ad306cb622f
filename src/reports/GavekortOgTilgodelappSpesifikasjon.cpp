/*
 * Builds a modal window with one table of issued and redeemed amounts for payment forms 3 and 4,
 * counted over receipts that are still open. Execute calls Fill, which takes the rows from the
 * static Read and turns them into table items, so each opening shows the figures of that moment.
 * Read gets its amounts in two ways: payment sums from the database through paymentSum, and the
 * value of sold gift cards added up line by line in the program.
 */
#include "reports/GavekortOgTilgodelappSpesifikasjon.h"

#include "frame/db/Connection.h"
#include "reports/LineValue.h"
#include "reports/ReportFormats.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Both the payment sums and the gift-card query use this text, so the two cover the same receipts.
// The column names carry no table prefix, so a query using it must join ORDRE.
const QString openReceipts = QStringLiteral("OR_OP_ID IS NULL AND OR_STATUS = 0");

// The condition is pasted into the SQL behind an AND without parentheses. A condition with a
// top-level OR would therefore escape the open-receipt filter, which is why callers list several
// payment forms with IN.
Money paymentSum(db::Connection& c, const QString& condition)
{
    return Money::fromSqlValue(c.query(QStringLiteral("SELECT SUM(BT_BELOP) S FROM BETALING JOIN ORDRE ON "
                                                      "(BT_OR_ID=OR_ID) WHERE ") +
                                       openReceipts + QStringLiteral(" AND ") + condition)
                                   .first("S"));
}

} // namespace

TfrmGavekortOgTilgodelappSpesifikasjon::TfrmGavekortOgTilgodelappSpesifikasjon(db::Connection& connection,
                                                                               QWidget* parent)
    : QDialog(parent)
    , connection_(connection)
{
    setObjectName(QStringLiteral("TfrmGavekortOgTilgodelappSpesifikasjon"));
    setWindowTitle(QStringLiteral("Spesifikasjon av gavekort/tilgodelapper"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Nedenfor ser du en spesifikasjon over utstedte og innløste gavekort og tilgodelapper."),
        this));
    grid = new QTableWidget(0, 4, this);
    grid->setObjectName(QStringLiteral("dbgSpesifikasjon"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Betalingsform"), QStringLiteral("Utstedt/Innløst"),
                                     QStringLiteral("Beløp"), QStringLiteral("BF_ID")});
    // The payment form's number stays in the row as data but is not shown to the user.
    grid->setColumnHidden(3, true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(grid, 1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 300);
}

// Returns two rows, issued before redeemed, for each of the payment forms 3 and 4 that
// BETALINGFORM holds. A form missing there gives no rows at all, even when payments or sold cards
// exist for it.
QList<TfrmGavekortOgTilgodelappSpesifikasjon::Row>
TfrmGavekortOgTilgodelappSpesifikasjon::Read(db::Connection& c)
{
    const db::Rows tenders =
        c.query(QStringLiteral("SELECT BF_ID, BF_NAVN FROM BETALINGFORM WHERE BF_ID IN (3, 4)"));
    // The query has no ORDER BY, so a name is found by its number and not by its position in the
    // result.
    auto nameOf = [&tenders](int id) -> std::optional<QString> {
        for (int r = 0; r < tenders.size(); ++r)
            if (tenders.value(r, "BF_ID").toInt() == id)
                return tenders.value(r, "BF_NAVN").toString().trimmed();
        return std::nullopt;
    };
    // Gift cards sold: the value of the lines of active gift-card products, exact per line.
    const db::Rows lines = c.query(QStringLiteral("SELECT OL_ANTALL, OL_SALGSPRIS, OL_RABATT FROM ORDRELINJE "
                                                  "JOIN ORDRE ON (OL_OR_ID=OR_ID) "
                                                  "JOIN GAVEKORTVARE ON (GAV_VA_ID=OL_VA_ID AND GAV_AKTIV=1) "
                                                  "WHERE OL_SLETTET=0 AND ") +
                                   openReceipts);
    // Stays empty until the first line is added, which keeps "no cards sold" apart from sales that
    // add up to zero. Fill shows the former as a blank cell.
    TNullable<Money> sold;
    for (int r = 0; r < lines.size(); ++r)
        sold = (sold.GetHasValue() ? sold.GetValue() : Money()) + lineValue(lines.value(r, "OL_ANTALL"),
                                                                            lines.value(r, "OL_SALGSPRIS"),
                                                                            lines.value(r, "OL_RABATT"));
    QList<Row> rows;
    if (const auto name = nameOf(3)) {
        // Issued notes are stored as negative payments and the sign is turned for display:
        // payments of -50 and -30 sum to -80 and are shown as 80.
        rows.append({3, *name, QStringLiteral("UTSTEDT"),
                     -paymentSum(c, QStringLiteral("BT_BF_ID=3 AND BT_BELOP<0"))});
        rows.append({3, *name, QStringLiteral("INNLØST"),
                     paymentSum(c, QStringLiteral("BT_BF_ID=3 AND BT_BELOP>0"))});
    }
    if (const auto name = nameOf(4)) {
        // The issued figure comes from the product lines and not from payments, since selling a
        // card is a sale of goods on the receipt.
        rows.append({4, *name, QStringLiteral("UTSTEDT"), sold});
        // Payments of form 7 are counted here too, under the name of form 4.
        rows.append({4, *name, QStringLiteral("INNLØST"),
                     paymentSum(c, QStringLiteral("BT_BF_ID IN (4, 7) AND BT_BELOP>0"))});
    }
    return rows;
}

void TfrmGavekortOgTilgodelappSpesifikasjon::Fill()
{
    const QList<Row> rows = Read(connection_);
    // The table owns its items, and setItem deletes the one it replaces, so Fill can be called
    // repeatedly on the same window.
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows.at(r);
        grid->setItem(r, 0, new QTableWidgetItem(row.BF_NAVN));
        grid->setItem(r, 1, new QTableWidgetItem(row.Retning));
        auto* amount = new QTableWidgetItem(
            row.Belop.GetHasValue() ? ReportFormats::amount(row.Belop.GetValue()) : QString());
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 2, amount);
        grid->setItem(r, 3, new QTableWidgetItem(QString::number(row.BF_ID)));
    }
}

bool TfrmGavekortOgTilgodelappSpesifikasjon::Execute()
{
    Fill();
    return exec() == QDialog::Accepted;
}

#include "moc_GavekortOgTilgodelappSpesifikasjon.cpp"
