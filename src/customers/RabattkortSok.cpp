/*
 * Lets the clerk find a card by part of a name or telephone number. Without a back office file it
 * searches the shop's own cards, by name alone; otherwise it searches the back office's. A change
 * in the search field restarts timFind, timFindTimer() runs search() once typing has paused, and
 * search() fills the grid with both shown text and raw values. OK copies a back office card into
 * the shop's database before closing, so that the caller can look up the number that Ra_Id()
 * returns.
 */
#include "customers/RabattkortSok.h"

#include "customers/GridNavigation.h"
#include "customers/ShopDiscountCardCopy.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The outer joins keep cards whose country or post town is not registered. The three placeholders
// take the same pattern. Columns the grid hides, such as Pos_Ra_Rabatt, are still needed, because
// the whole row goes to ShopDiscountCardCopy.
const QString backOfficeCards = QStringLiteral(
    "SELECT Pos_Ra_ID, Pos_Ra_Navn, Pos_Ra_Aktiv, Pos_Ra_Po_ID, Pos_Ra_Po_La_Id, Pos_Ra_Adresse1, "
    "Pos_Ra_Adresse2, Pos_Ra_Mobil, Pos_Ra_Tlf, Po_Navn, Pos_Ra_GyldigTil, Pos_Ra_Rabatt, "
    "Pos_Ra_KunPaaOrdPris FROM PosRabattkort LEFT OUTER JOIN Land ON La_Id = Pos_Ra_Po_La_Id "
    "LEFT OUTER JOIN POSTSTED ON PO_ID = Pos_Ra_Po_ID AND PO_LA_ID = LA_ID "
    "WHERE Pos_Ra_Navn LIKE ? OR POS_RA_MOBIL LIKE ? OR POS_RA_TLF LIKE ?");

// The captions of the back office's grid; a column without one is hidden.
QString cardCaption(const QString& column)
{
    static const QList<QPair<QString, QString>> captions{
        {QStringLiteral("Pos_Ra_ID"), QStringLiteral("Kortnr.")},
        {QStringLiteral("Pos_Ra_Navn"), QStringLiteral("Navn")},
        {QStringLiteral("Pos_Ra_Adresse1"), QStringLiteral("Adresse 1")},
        {QStringLiteral("Pos_Ra_Po_ID"), QStringLiteral("Postnr.")},
        {QStringLiteral("Po_Navn"), QStringLiteral("Poststed")},
        {QStringLiteral("Pos_Ra_Mobil"), QStringLiteral("Mobil")},
        {QStringLiteral("Pos_Ra_Tlf"), QStringLiteral("Telefon")},
        {QStringLiteral("RA_ID"), QStringLiteral("RA_ID")},
        {QStringLiteral("RA_NAVN"), QStringLiteral("RA_NAVN")}};
    // Column names can differ in case from the list, so case is ignored; an empty result hides the
    // column.
    for (const auto& [name, caption] : captions)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return caption;
    return {};
}

} // namespace

// fSearchLocal is read from s_ because services has been moved from, and it has to be declared
// after s_ and ahead of fIdFieldName: members are initialized in declaration order.
TfrmRabattkortSok::TfrmRabattkortSok(RabattkortSokServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
    , fSearchLocal(s_.backOfficeFile.isEmpty())
    , fIdFieldName(fSearchLocal ? QStringLiteral("Ra_Id") : QStringLiteral("Pos_Ra_Id"))
{
    setWindowTitle(QStringLiteral("Søk etter rabattkort"));
    auto* prompt = new QLabel(QStringLiteral("Skriv hele eller deler av kundens navn eller telefon"), this);
    meSearchString = new QLineEdit(this);
    meSearchString->setObjectName(QStringLiteral("meSearchString"));
    meSearchString->setMaxLength(20);
    dbgResults = new QTableWidget(this);
    dbgResults->setObjectName(QStringLiteral("dbgResults"));
    dbgResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResults->verticalHeader()->hide();
    lblNotFound = new QLabel(QStringLiteral("Ingen data funnet. Skriv inn søkebegrep ovenfor."), this);
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    navigation_ = new GridNavigation(dbgResults, this);
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    fraTastatur = new TfraTastaturFull(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(meSearchString);
    timFind = new QTimer(this);
    timFind->setObjectName(QStringLiteral("timFind"));
    timFind->setInterval(500);

    connect(meSearchString, &QLineEdit::textChanged, this, [this] {
        // A keystroke starts the wait over: both the count and the running interval begin again.
        count_ = 0;
        timFind->start();
    });
    connect(timFind, &QTimer::timeout, this, &TfrmRabattkortSok::timFindTimer);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmRabattkortSok::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* moves = new QVBoxLayout;
    for (QPushButton* button :
         {navigation_->btnUp, navigation_->btnPageUp, navigation_->btnPageDown, navigation_->btnDown})
        moves->addWidget(button);
    moves->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(dbgResults, 1);
    middle->addWidget(lblNotFound, 1);
    middle->addLayout(moves);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(meSearchString);
    layout->addLayout(middle, 1);
    layout->addWidget(fraTastatur, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    dbgResults->hide();
    navigation_->update();
    FormCreate();
}

bool TfrmRabattkortSok::Execute()
{
    return exec() == QDialog::Accepted;
}

// The search runs on the third tick: count_ goes from 0 to 1, then to 2, and then the else branch
// runs, about 1.5 seconds after the last change. Until then the earlier result stays in place.
void TfrmRabattkortSok::timFindTimer()
{
    dbgResults->setEnabled(false);
    if (count_ <= 1) {
        ++count_;
    } else {
        timFind->stop();
        count_ = 0;
        // open_ goes back to true only once search() has filled the grid, so after an empty text
        // or a failed search OK stays off and the not-found text shows.
        open_ = false;
        dbgResults->setRowCount(0);
        const QString text = meSearchString->text().trimmed();
        if (!text.isEmpty()) {
            try {
                search(text);
            } catch (const std::exception& e) {
                s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
            }
        }
    }
    OKBtn->setEnabled(open_ && dbgResults->rowCount() > 0);
    lblNotFound->setVisible(!OKBtn->isEnabled());
    dbgResults->setVisible(OKBtn->isEnabled());
    dbgResults->setEnabled(true);
}

void TfrmRabattkortSok::search(const QString& text)
{
    // Matches anywhere in the value: "ola" becomes "%ola%".
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    db::Rows rows;
    if (fSearchLocal) {
        rows = s_.shop.query(QStringLiteral("SELECT RA_ID, RA_NAVN FROM RABATTKORT WHERE RA_NAVN LIKE ?"),
                             {pattern});
    } else {
        db::Connection backOffice(db::DataLink::read(s_.backOfficeFile));
        rows = backOffice.query(backOfficeCards, {pattern, pattern, pattern});
    }
    dbgResults->setColumnCount(int(rows.columns().size()));
    dbgResults->setHorizontalHeaderLabels(rows.columns());
    dbgResults->setRowCount(rows.size());
    for (int column = 0; column < rows.columns().size(); ++column) {
        const QString caption = cardCaption(rows.columns().at(column));
        // The labels call above created the header items; here the caption replaces the column
        // name, which moves to UserRole where focusedRow() finds it.
        dbgResults->horizontalHeaderItem(column)->setText(caption);
        dbgResults->horizontalHeaderItem(column)->setData(Qt::UserRole, rows.columns().at(column));
        dbgResults->setColumnHidden(column, caption.isEmpty());
        for (int row = 0; row < rows.size(); ++row) {
            auto* item = new QTableWidgetItem(rows.value(row, column).toString());
            // The raw value is kept beside the text so that the copy gets dates and numbers in
            // their own type.
            item->setData(Qt::UserRole, rows.value(row, column));
            dbgResults->setItem(row, column, item);
        }
    }
    dbgResults->resizeColumnsToContents();
    open_ = true;
    // With the first row current, OK has a row to act on without a click.
    if (rows.size() > 0)
        dbgResults->setCurrentCell(0, 0);
    navigation_->update();
}

QVariantMap TfrmRabattkortSok::focusedRow() const
{
    QVariantMap row;
    const int current = dbgResults->currentRow();
    if (current < 0)
        return row;
    for (int column = 0; column < dbgResults->columnCount(); ++column)
        row.insert(dbgResults->horizontalHeaderItem(column)->data(Qt::UserRole).toString(),
                   dbgResults->item(current, column)->data(Qt::UserRole));
    return row;
}

QString TfrmRabattkortSok::Ra_Id() const
{
    if (!OKBtn->isEnabled())
        return {};
    const QVariantMap row = focusedRow();
    // The keys keep the spelling of the result's columns, such as Pos_Ra_ID, while fIdFieldName is
    // Pos_Ra_Id; a plain value() lookup is case-sensitive and would miss it.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(fIdFieldName, Qt::CaseInsensitive) == 0)
            return it.value().toString().trimmed();
    return {};
}

void TfrmRabattkortSok::OKBtnClick()
{
    // The copy comes before accept(), so a failure shows its message and keeps the window open
    // with the row still chosen.
    try {
        if (!fSearchLocal)
            ShopDiscountCardCopy::Copy(s_.shop, focusedRow(), ShopDiscountCardCopy::Existing::Rename);
        accept();
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
}

#include "moc_RabattkortSok.cpp"
