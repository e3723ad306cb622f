/*
 * Lets the user pick one voucher when a number matches several, and answers with its row index.
 * The constructor copies the rows and fills the table in the same order, so a table row is also an
 * index into the caller's list. A change of the current cell leads to currentRowChanged, which
 * allows the choice only for a voucher that is not redeemed. Run shows the window and reads the
 * current row once it has been accepted.
 */
#include "payment/VelgVoucher.h"

#include "frame/ui/DialogFunctions.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmVelgVoucher::TfrmVelgVoucher(VoucherKind kind, const QList<VoucherRow>& rows, QLocale locale,
                                 QWidget* parent)
    : TfrmGeneric(parent)
    , kind_(kind)
    , rows_(rows)
{
    // The kind decides only texts, object names and the help topic; both kinds share the same
    // table and the same rules for choosing.
    const bool giftCard = kind_ == VoucherKind::GiftCard;
    setObjectName(giftCard ? QStringLiteral("frmVelgGavekort") : QStringLiteral("frmVelgTilgodelapp"));
    setWindowTitle(giftCard ? QStringLiteral("Velg gavekort") : QStringLiteral("Velg tilgodelapp"));
    auto* lblInfo = new QLabel(
        giftCard
            ? QStringLiteral("Nummeret du oppgav gir flere treff. Vennligst velg gavekort med korrekt beløp.")
            : QStringLiteral(
                  "Nummeret du oppgav gir flere treff. Vennligst velg tilgodelapp med korrekt beløp."),
        this);
    lblInfo->setWordWrap(true);
    auto* lblCheck = new QLabel(QStringLiteral("NB! Kontrollèr korrekt beløp!"), this);
    QFont bold = lblCheck->font();
    bold.setBold(true);
    lblCheck->setFont(bold);

    grdVouchers = new QTableWidget(int(rows_.size()), 6, this);
    grdVouchers->setObjectName(QStringLiteral("grdVouchers"));
    grdVouchers->setHorizontalHeaderLabels(
        {giftCard ? QStringLiteral("Gavekort nr.") : QStringLiteral("Tilg.lapp.nr."),
         QStringLiteral("Avd.nr."), QStringLiteral("Kassenr."), QStringLiteral("Selger id"),
         QStringLiteral("Beløp"), QStringLiteral("Gyldig til")});
    grdVouchers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVouchers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVouchers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVouchers->verticalHeader()->hide();
    grdVouchers->verticalHeader()->setDefaultSectionSize(TouchControls::ButtonHeight - 16);
    grdVouchers->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < rows_.size(); ++r) {
        const VoucherRow& row = rows_.at(r);
        // The cells must keep the order of the six header labels above, as they are placed by
        // position. A voucher without a valid expiry gets an empty last cell.
        const QStringList cells{row.ID(),
                                row.AvdNr.trimmed(),
                                row.Kassenr.trimmed(),
                                row.AnId.trimmed(),
                                row.Belop.toString(locale, 2),
                                row.GyldigTil.isValid()
                                    ? locale.toString(row.GyldigTil.date(), QLocale::ShortFormat)
                                    : QString()};
        for (int c = 0; c < cells.size(); ++c)
            grdVouchers->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    lblUsedWarning =
        new QLabel(giftCard ? QStringLiteral("Dette gavekortet kan ikke velges, fordi det er brukt.")
                            : QStringLiteral("Denne tilgodelappen kan ikke velges, fordi den er brukt."),
                   this);
    lblUsedWarning->setObjectName(QStringLiteral("lblUsedWarning"));
    lblUsedWarning->setStyleSheet(QStringLiteral("color: red"));

    btnVelg = TouchControls::button(QStringLiteral("Velg"), QStringLiteral("btnVelg"), this);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    // Push buttons in a QDialog are auto-default from the start, so Enter pressed in the table
    // could trigger one of them. Turning this off avoids an unintended choice or cancel.
    for (QPushButton* button : {btnVelg, btnAvbryt, btnHjelp})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHjelp);
    buttons->addStretch();
    buttons->addWidget(btnVelg);
    buttons->addWidget(btnAvbryt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(lblCheck);
    layout->addWidget(grdVouchers, 1);
    layout->addWidget(lblUsedWarning);
    layout->addLayout(buttons);
    resize(800, 480);

    // Connected after the button and the warning label exist, because the handler uses both.
    connect(grdVouchers, &QTableWidget::currentCellChanged, this, [this] { currentRowChanged(); });
    connect(btnVelg, &QPushButton::clicked, this, [this] {
        if (btnVelg->isEnabled())
            accept();
    });
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHjelp, &QPushButton::clicked, this, [this] {
        Functions::ShowHelp(kind_ == VoucherKind::GiftCard ? QStringLiteral("TfrmVelgGavekort")
                                                           : QStringLiteral("TfrmVelgTilgodelapp"));
        grdVouchers->setFocus();
    });
    SetFixedSize(true);
    FormCreate();
    // The first row is preselected, even when it is redeemed. The explicit call below also sets
    // the button and the warning for an empty list, where no cell change is signalled and the
    // current row is -1.
    if (!rows_.isEmpty())
        grdVouchers->setCurrentCell(0, 0);
    currentRowChanged();
}

void TfrmVelgVoucher::currentRowChanged()
{
    const int row = grdVouchers->currentRow();
    // The range test comes first so that rows_.at is not reached with -1. With two rows of which
    // the second is redeemed, row 0 enables the button, and moving to row 1 disables it and shows
    // the warning.
    const bool choosable = row >= 0 && row < rows_.size() && !rows_.at(row).redeemed;
    btnVelg->setEnabled(choosable);
    lblUsedWarning->setVisible(!choosable);
}

std::optional<int> TfrmVelgVoucher::Run()
{
    // The focus starts in the table so that the arrow keys move between vouchers at once.
    grdVouchers->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // btnVelg accepts only while the current row is in range and not redeemed, so the caller can
    // use this index directly on the list it passed in.
    return grdVouchers->currentRow();
}

std::optional<int> VoucherChooserWindow::Execute(VoucherKind kind, const QList<VoucherRow>& rows)
{
    ScopedWindow<TfrmVelgVoucher> window(kind, rows, locale_, parent_);
    return window->Run();
}

#include "moc_VelgVoucher.cpp"
