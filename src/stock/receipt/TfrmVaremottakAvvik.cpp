/*
 * Compares received and packing-slip quantities line by line and lists the lines that differ in a
 * table for the user to approve. Execute fills the table from the GoodsReceiptTables it is given,
 * and opens the dialog only if a line was added. Printing goes through the printDeviations
 * callback, either from the print button after a question or from Execute once the dialog is
 * accepted.
 */
#include "stock/receipt/TfrmVaremottakAvvik.h"

#include "frame/Prompter.h"
#include "stock/receipt/GoodsReceiptTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The prompter is held by reference and must outlive the dialog. printDeviations is called without
// a test for an empty function, so it must hold something callable.
TfrmVaremottakAvvik::TfrmVaremottakAvvik(Prompter& prompter, std::function<void()> printDeviations,
                                         QWidget* parent)
    : TModalForm(parent)
    , prompter_(prompter)
    , printDeviations_(std::move(printDeviations))
{
    setObjectName(QStringLiteral("frmVaremottakAvvik"));
    setWindowTitle(QStringLiteral("Bekreft avvik mellom mottak og pakkseddel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Venligst bekreft at følgende avvik stemmer:"), this));
    dbgOrdrelinje = new QTableWidget(0, 5, this);
    dbgOrdrelinje->setObjectName(QStringLiteral("dbgOrdrelinje"));
    dbgOrdrelinje->setHorizontalHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Varenavn"),
                                              QStringLiteral("Mottatt"), QStringLiteral("Ordre"),
                                              QStringLiteral("Avvik")});
    dbgOrdrelinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgOrdrelinje->verticalHeader()->hide();
    layout->addWidget(dbgOrdrelinje);
    layout->addWidget(new QLabel(
        QStringLiteral("Merk! Positive avvik betyr at du har fått flere varer enn det står på pakkseddelen."),
        this));
    auto* buttons = new QHBoxLayout;
    btnPrint = new QPushButton(QStringLiteral("Utskrift"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    OKBtn = new QPushButton(QStringLiteral("Godkjenn"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Rediger"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(btnPrint);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Prints on request and leaves the dialog open, so the user can still approve or go back to
    // editing.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        if (prompter_.confirm(QStringLiteral("Utskrift"),
                              QStringLiteral("Vil du skrive ut en avviksoversikt?")))
            printDeviations_();
    });
    FormCreate();
}

// Reads the tables without changing them; the table widget receives copies as text.
bool TfrmVaremottakAvvik::Execute(const GoodsReceiptTables& AfrmVaremottak)
{
    const QLocale locale;
    // Drops the rows of an earlier call, so that the row count tested below counts this call's
    // deviations alone.
    dbgOrdrelinje->setRowCount(0);
    for (int row = 0; row < AfrmVaremottak.LineCount(); ++row) {
        const Quantity received = AfrmVaremottak.ReceivedAt(row);
        const Quantity slip = AfrmVaremottak.PackingSlipAt(row);
        if (received == slip)
            continue;
        const int at = dbgOrdrelinje->rowCount();
        dbgOrdrelinje->insertRow(at);
        // The deviation is received minus slip, which agrees with the note under the table: 12
        // received against 10 on the slip gives 2, and 8 against 10 gives -2.
        const QStringList cells{AfrmVaremottak.Va_IdAt(row), AfrmVaremottak.NameAt(row),
                                received.toString(locale, 2), slip.toString(locale, 2),
                                (received - slip).toString(locale, 2)};
        for (int column = 0; column < cells.size(); ++column)
            dbgOrdrelinje->setItem(at, column, new QTableWidgetItem(cells.at(column)));
    }
    // Without deviations the caller may go on at once; no dialog is shown and nothing is printed.
    if (dbgOrdrelinje->rowCount() == 0)
        return true;
    dbgOrdrelinje->resizeColumnsToContents();
    if (exec() != QDialog::Accepted)
        return false;
    // Approval prints without asking, unlike the print button, so a user who has already used that
    // button gets a second printout.
    printDeviations_();
    return true;
}

#include "moc_TfrmVaremottakAvvik.cpp"
