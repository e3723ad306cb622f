/*
 * Shows back-office messages in a list with the text of the current one below, and marks each as
 * read when the user moves off it. messages_ runs parallel to the grid rows, so a row number
 * indexes both. A change of row goes to leave(), which may print the message, marks it in the
 * database and has openList() rebuild both. The first message is marked when the window is first
 * shown, not when it is built. Printing goes either through a preview or straight to a printer.
 */
#include "messaging/NyeMeldinger.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/ui/DialogFunctions.h"
#include "messaging/MessageTextView.h"
#include "messaging/PrintMessageQR.h"
#include "reports/CustomPreview.h"
#include "reports/PagePainter.h"
#include "reports/ReportPrinters.h"

#include <QHeaderView>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The ME_TYPE value that the list's query selects.
constexpr int BackOfficeMessage = 3;
constexpr int ReadFontSize = 12;

// A missing or invalid time gives an empty cell.
QString listMoment(const QDateTime& moment)
{
    return moment.isValid() ? QLocale().toString(moment, QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

} // namespace

TfrmNyeMeldinger::TfrmNyeMeldinger(MailboxServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmNyeMeldinger"));
    setWindowTitle(QStringLiteral("Nye meldinger"));
    grdMeldinger = new QTableWidget(0, 4, this);
    grdMeldinger->setObjectName(QStringLiteral("grdMeldinger"));
    grdMeldinger->setHorizontalHeaderLabels(
        {QStringLiteral("Til"), QStringLiteral("Fra"), QStringLiteral("Sendt"), QStringLiteral("Mottatt")});
    grdMeldinger->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMeldinger->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMeldinger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMeldinger->verticalHeader()->hide();
    grdMeldinger->horizontalHeader()->setStretchLastSection(true);
    grdMeldinger->setColumnWidth(0, 200);
    grdMeldinger->setColumnWidth(1, 200);
    grdMeldinger->setColumnWidth(2, 170);
    memTekst = new MessageTextView(this);
    memTekst->setObjectName(QStringLiteral("memTekst"));
    memTekst->setReadOnly(true);
    btnUtskrift = new QPushButton(QStringLiteral("Utskrift..."), this);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setDefault(true);
    btnHjelp = new QPushButton(QStringLiteral("Hjelp"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnUtskrift);
    buttons->addStretch(1);
    buttons->addWidget(btnHjelp);
    buttons->addWidget(btnLukk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdMeldinger, 1);
    layout->addWidget(memTekst, 2);
    layout->addLayout(buttons);
    // Read once, so a changed setting takes effect the next time the window is created.
    autoPrint_ = services_.ini.ReadBool(QStringLiteral("General"),
                                        QStringLiteral("AutoPrintInstantMessageOnRead"), false);
    // Only the row being left matters here; leave() asks the grid itself for the new one.
    connect(grdMeldinger, &QTableWidget::currentCellChanged, this,
            [this](int, int, int previousRow, int) { leave(previousRow); });
    connect(btnUtskrift, &QPushButton::clicked, this, &TfrmNyeMeldinger::PrintWithPreview);
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHjelp, &QPushButton::clicked, this,
            [this] { Functions::ShowHelp(QString::fromLatin1(metaObject()->className())); });
    openList(0);
    FormCreate();
}

// Rebuilds the grid and messages_ together and makes the message with the id moveTo current, or
// the first row if it is not in the list.
void TfrmNyeMeldinger::openList(qint64 moveTo)
{
    // The day is a half-open range: at 15:20 it runs from today's 00:00 up to, but not including,
    // tomorrow's 00:00. A read message stays listed if it was received within it; an unread one is
    // listed whatever its age. Unread messages sort first, then the latest sent, with the id
    // settling ties.
    const QDateTime dayStart(services_.clock.now().date(), QTime(0, 0));
    const db::Rows rows = services_.connection.query(
        QStringLiteral("SELECT %1 FROM MELDING WHERE ME_TYPE = ? AND ME_VISNINGSVALG IS NULL AND "
                       "(ME_LEST = 0 OR (ME_MOTTATT >= ? AND ME_MOTTATT < ?)) ORDER BY ME_LEST, ME_SENDT "
                       "DESC, ME_ID DESC")
            .arg(MessageRow::Columns()),
        {BackOfficeMessage, dayStart, dayStart.addDays(1)});
    messages_.clear();
    int currentRow = 0;
    // Without the block, setting the rows and the current cell would emit currentCellChanged, and
    // leave() would mark messages as read and call this method again.
    QSignalBlocker block(grdMeldinger);
    grdMeldinger->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        const MessageRow message = MessageRow::from(rows, row);
        if (message.Id == moveTo)
            currentRow = row;
        const QStringList cells = {message.To.trimmed(), message.From.trimmed(), listMoment(message.Sent),
                                   listMoment(message.Received)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            if (message.Read) {
                QFont font = item->font();
                font.setPointSize(ReadFontSize);
                item->setFont(font);
                item->setForeground(Qt::gray);
            }
            grdMeldinger->setItem(row, column, item);
        }
        messages_.append(message);
    }
    if (!messages_.isEmpty())
        grdMeldinger->setCurrentCell(currentRow, 0);
    btnUtskrift->setEnabled(!messages_.isEmpty());
    showCurrent();
}

// The range check covers an empty list, where the current row is -1 and the text view is cleared.
void TfrmNyeMeldinger::showCurrent()
{
    const int row = grdMeldinger->currentRow();
    memTekst->ShowMessageText(row >= 0 && row < messages_.size() ? messages_.at(row).Text : QString());
}

// A window can be shown more than once, so shown_ limits this to the first time. The row passed is
// the current one, which marks the opening message as read without a move.
void TfrmNyeMeldinger::showEvent(QShowEvent* event)
{
    TfrmGeneric::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    leave(grdMeldinger->currentRow());
}

// The message the list leaves, or the first it opens on, has been read.
void TfrmNyeMeldinger::leave(int row)
{
    // The new row's id is taken before the reload, because marking a message changes the sort
    // order. With unread A, B and C, all received today, a move from A to B marks A and reloads as
    // B, C, A; B is found by its id and stays current.
    const int target = grdMeldinger->currentRow();
    const qint64 targetId = target >= 0 && target < messages_.size() ? messages_.at(target).Id : 0;
    // No valid row was left, as when the list is empty, so there is nothing to mark and only the
    // text is refreshed.
    if (row < 0 || row >= messages_.size()) {
        showCurrent();
        return;
    }
    const MessageRow message = messages_.at(row);
    // Tested before the update below, so automatic printing happens only for a message that was
    // still unread when loaded.
    if (!message.Read && autoPrint_)
        print(message, false);
    services_.connection.exec(QStringLiteral("UPDATE MELDING SET ME_LEST = 1 WHERE ME_ID = ?"), {message.Id});
    openList(targetId);
}

void TfrmNyeMeldinger::PrintWithPreview()
{
    const int row = grdMeldinger->currentRow();
    if (row >= 0 && row < messages_.size())
        print(messages_.at(row), true);
}

// Does nothing without a printer service. The preview gets the finished document and leaves
// printing to its own window; otherwise all pages go straight to the printer, if one could be
// opened.
void TfrmNyeMeldinger::print(const MessageRow& message, bool preview)
{
    if (!services_.printers)
        return;
    TfrmPrintMessageQR layout(QStringLiteral("Melding"));
    layout.SetDataset(message);
    const ReportDocument document = layout.Build();
    if (preview) {
        TfrmCustomPreview window(document, *services_.printers, services_.prompter, this);
        window.ShowModal();
        return;
    }
    // The unique_ptr owns the opened device and releases it when the method ends, after the pages
    // are painted.
    const std::unique_ptr<QPagedPaintDevice> printer = services_.printers->open(QString());
    if (printer)
        PagePainter::print(document, *printer, 1, document.pageCount());
}

#include "moc_NyeMeldinger.cpp"
