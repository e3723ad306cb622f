/*
 * Shows the till's stored mail in a list, with the text and attachments of the current row beneath
 * it. openList reads the rows of one type into messages_, fills the grid in the same order and
 * hands over to showCurrent, which loads the text and attachments. Row numbers in the grid and the
 * attachment list are therefore indexes into messages_ and attachments_. Edited outbox text is
 * written back before another message is shown, before the filter changes and when the window
 * closes. Fetching and sending run on a mail thread, and a finished fetch calls back to read the
 * list again.
 */
#include "messaging/MailMain.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/Prompter.h"
#include "messaging/AttachmentLauncher.h"
#include "messaging/MailThreadStarter.h"
#include "messaging/Melding.h"
#include "messaging/MessageTextView.h"
#include "messaging/PrintMessageQR.h"
#include "reports/CustomPreview.h"
#include "services/MailAttachmentFile.h"

#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The ME_TYPE of mail waiting to be sent; also the id of btnKladd in the button group.
constexpr int Outbox = 2;
constexpr int TitleLength = 30;
// The message list takes this share of the window's height.
constexpr int GridPercent = 21;

// An invalid moment gives an empty cell.
QString gridMoment(const QDateTime& moment)
{
    return moment.isValid() ? QLocale().toString(moment, QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QPushButton* functionButton(const QString& text, QWidget* parent, bool checkable = false)
{
    auto* button = new QPushButton(text, parent);
    button->setCheckable(checkable);
    button->setMinimumHeight(48);
    return button;
}

} // namespace

// The services are moved into the member, so the body must use services_. openList comes near the
// end because it fills and enables widgets that must exist by then.
TfrmMailMain::TfrmMailMain(MailboxServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmMailMain"));
    setWindowTitle(QStringLiteral("Post"));
    grdMeldinger = new QTableWidget(0, 4, this);
    grdMeldinger->setObjectName(QStringLiteral("grdMeldinger"));
    grdMeldinger->setHorizontalHeaderLabels(
        {QStringLiteral("Til"), QStringLiteral("Fra"), QStringLiteral("Sendt"), QStringLiteral("Mottatt")});
    grdMeldinger->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMeldinger->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMeldinger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMeldinger->verticalHeader()->hide();
    grdMeldinger->horizontalHeader()->setStretchLastSection(true);
    grdMeldinger->setColumnWidth(0, 220);
    grdMeldinger->setColumnWidth(1, 220);
    grdMeldinger->setColumnWidth(2, 170);
    memTekst = new MessageTextView(this);
    memTekst->setObjectName(QStringLiteral("memTekst"));
    lstVedlegg = new QListWidget(this);
    lstVedlegg->setObjectName(QStringLiteral("lstVedlegg"));
    btnAapneVedlegg = new QPushButton(QStringLiteral("Åpne vedlegg"), this);
    btnSkrivUtVedlegg = new QPushButton(QStringLiteral("Skriv ut vedlegg"), this);

    btnPostInn = functionButton(QStringLiteral("Post inn"), this, true);
    btnPostUt = functionButton(QStringLiteral("Post ut"), this, true);
    btnKladd = functionButton(QStringLiteral("Kladd"), this, true);
    btnSkrivUt = functionButton(QStringLiteral("Skriv ut..."), this);
    btnSlett = functionButton(QStringLiteral("Slett..."), this);
    btnNyMelding = functionButton(QStringLiteral("Ny melding"), this);
    btnTilbake = functionButton(QStringLiteral("Tilbake"), this);
    btnTilbake->setDefault(true);
    filterButtons_ = new QButtonGroup(this);
    filterButtons_->setExclusive(true);
    // The ids are the ME_TYPE values: idClicked passes them straight to SetFilter, and openList
    // uses them in its query.
    filterButtons_->addButton(btnPostInn, 0);
    filterButtons_->addButton(btnPostUt, 1);
    filterButtons_->addButton(btnKladd, 2);
    btnPostInn->setChecked(true);

    auto* functions = new QGroupBox(QStringLiteral("Velg funksjon"), this);
    auto* functionLayout = new QVBoxLayout(functions);
    for (QPushButton* button : {btnPostInn, btnPostUt, btnKladd, btnSkrivUt, btnSlett, btnNyMelding})
        functionLayout->addWidget(button);
    functionLayout->addStretch(1);
    functionLayout->addWidget(btnTilbake);

    auto* textPart = new QWidget(this);
    auto* textLayout = new QVBoxLayout(textPart);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(new QLabel(QStringLiteral("  Meldingstekst"), textPart));
    textLayout->addWidget(memTekst, 1);
    auto* attachmentButtons = new QHBoxLayout;
    attachmentButtons->addWidget(new QLabel(QStringLiteral("  Vedlegg"), textPart));
    attachmentButtons->addStretch(1);
    attachmentButtons->addWidget(btnAapneVedlegg);
    attachmentButtons->addWidget(btnSkrivUtVedlegg);
    textLayout->addLayout(attachmentButtons);
    lstVedlegg->setMaximumHeight(90);
    textLayout->addWidget(lstVedlegg);

    auto* left = new QVBoxLayout;
    // Stretch factors of 21 and 79: of 1000 pixels to share, the list gets about 210 and the text
    // part 790, as far as their size limits allow.
    left->addWidget(grdMeldinger, GridPercent);
    left->addWidget(textPart, 100 - GridPercent);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(functions);

    // idClicked comes from clicks and not from setChecked, so SetFilter can check a button without
    // being called again.
    connect(filterButtons_, &QButtonGroup::idClicked, this, &TfrmMailMain::SetFilter);
    connect(grdMeldinger, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    connect(btnSkrivUt, &QPushButton::clicked, this, &TfrmMailMain::PrintMessage);
    connect(btnSlett, &QPushButton::clicked, this, &TfrmMailMain::DeleteMessage);
    connect(btnNyMelding, &QPushButton::clicked, this, &TfrmMailMain::NewMessage);
    connect(btnTilbake, &QPushButton::clicked, this, &TfrmMailMain::Back);
    connect(btnAapneVedlegg, &QPushButton::clicked, this, &TfrmMailMain::OpenAttachment);
    connect(btnSkrivUtVedlegg, &QPushButton::clicked, this, &TfrmMailMain::PrintAttachment);
    openList();
    FormCreate();
}

TfrmMailMain::~TfrmMailMain() = default;

void TfrmMailMain::Execute()
{
    exec();
}

// Offers to fetch mail the first time the window is shown. Without an active account the question
// is skipped.
void TfrmMailMain::showEvent(QShowEvent* event)
{
    TfrmGeneric::showEvent(event);
    if (offered_)
        return;
    // Set before the question is asked, so that a further show event does not ask again.
    offered_ = true;
    if (hasActiveAccount() &&
        services_.prompter.confirm(QStringLiteral("Hente meldinger"),
                                   QStringLiteral("Vil du se etter nye meldinger nå ?")))
        CheckMail();
}

// QDialog's accept and reject both end here, so edited text is saved whichever way the window is
// closed.
void TfrmMailMain::done(int result)
{
    saveEditedText();
    // A fetch still running goes on; the window it would refresh is gone.
    if (fetchThreadId_ != 0)
        if (TThreadItem* entry = services_.threads.FindById(fetchThreadId_))
            entry->callback = nullptr;
    fetchThreadId_ = 0;
    TfrmGeneric::done(result);
}

// The edit is saved while the old list is still loaded. The button is checked here too, because
// NewMessage and Back change the filter without a click on it.
void TfrmMailMain::SetFilter(int type)
{
    saveEditedText();
    filter_ = type;
    if (QAbstractButton* button = filterButtons_->button(type))
        button->setChecked(true);
    openList();
}

// Lists the messages of the current type, latest received first, with the higher ME_ID first among
// equal times. The message with id moveTo becomes current; if it is 0 or not in the list, the
// first row does.
void TfrmMailMain::openList(qint64 moveTo)
{
    const db::Rows rows = services_.connection.query(
        QStringLiteral("SELECT %1 FROM MELDING WHERE ME_TYPE = ? ORDER BY ME_MOTTATT DESC, ME_ID DESC")
            .arg(MessageRow::Columns()),
        {filter_});
    // Pointers got earlier from current() are invalid from here on.
    messages_.clear();
    int currentRow = 0;
    for (int row = 0; row < rows.size(); ++row) {
        messages_.append(MessageRow::from(rows, row));
        if (messages_.last().Id == moveTo)
            currentRow = row;
    }
    {
        // Filling the grid would otherwise fire currentCellChanged and run showCurrent halfway
        // through. It is called once below instead, which also clears the text when the list is
        // empty.
        QSignalBlocker block(grdMeldinger);
        grdMeldinger->setRowCount(int(messages_.size()));
        for (int row = 0; row < messages_.size(); ++row) {
            const MessageRow& message = messages_.at(row);
            const QStringList cells = {message.To.trimmed(), message.From.trimmed(), gridMoment(message.Sent),
                                       gridMoment(message.Received)};
            for (int column = 0; column < cells.size(); ++column)
                grdMeldinger->setItem(row, column, new QTableWidgetItem(cells.at(column)));
        }
        if (!messages_.isEmpty())
            grdMeldinger->setCurrentCell(currentRow, 0);
    }
    showCurrent();
}

// The pointer leads into attachments_ and holds until showCurrent clears it. Null when no
// attachment is selected.
const TfrmMailMain::Attachment* TfrmMailMain::currentAttachment() const
{
    const int row = lstVedlegg->currentRow();
    return row >= 0 && row < attachments_.size() ? &attachments_.at(row) : nullptr;
}

// The pointer leads into messages_ and holds until the list is read again. Null when the grid has
// no current row, which it reports as -1.
const MessageRow* TfrmMailMain::current() const
{
    const int row = grdMeldinger->currentRow();
    return row >= 0 && row < messages_.size() ? &messages_.at(row) : nullptr;
}

void TfrmMailMain::showCurrent()
{
    // Must come first, while shownId_ still names the message whose text is in the memo. It also
    // updates messages_, so that a reloaded copy of the same message is shown with the edit.
    saveEditedText();
    const MessageRow* message = current();
    // Mail in the outbox can be edited; received and sent mail is read-only.
    memTekst->setReadOnly(!message || message->Type != Outbox);
    memTekst->ShowMessageText(message ? message->Text : QString());
    // 0 stands for no message shown and stops saveEditedText from writing.
    shownId_ = message ? message->Id : 0;
    attachments_.clear();
    lstVedlegg->clear();
    if (message) {
        const db::Rows rows = services_.connection.query(
            QStringLiteral(
                "SELECT MV_ID, MV_ORIGINALFILNAVN FROM MELDINGVEDLEGG WHERE MV_ME_ID = ? ORDER BY MV_ID"),
            {message->Id});
        for (int row = 0; row < rows.size(); ++row) {
            attachments_.append({rows.value(row, 0).toLongLong(), rows.value(row, 1).toString().trimmed()});
            lstVedlegg->addItem(attachments_.last().FileName);
        }
        if (!attachments_.isEmpty())
            lstVedlegg->setCurrentRow(0);
    }
    refreshStates();
}

// An outbox mail edited in the memo keeps the change before the list moves on.
void TfrmMailMain::saveEditedText()
{
    // Nothing is written without a shown message, for a read-only text or for one that is
    // unchanged.
    if (shownId_ == 0 || memTekst->isReadOnly() || !memTekst->document()->isModified())
        return;
    const QString text = memTekst->EditedText().trimmed();
    // The type in the condition limits the update to a message that is still in the outbox; one
    // that has left it meanwhile keeps its stored text.
    services_.connection.exec(
        QStringLiteral("UPDATE MELDING SET ME_TEKST = ? WHERE ME_ID = ? AND ME_TYPE = ?"),
        {text, shownId_, Outbox});
    // Clearing the mark keeps the next call from writing the same text again.
    memTekst->document()->setModified(false);
    for (MessageRow& message : messages_)
        if (message.Id == shownId_)
            message.Text = text;
}

// Printing and deleting need a message in the list, and the attachment buttons need an attachment.
// New mail is offered in the outbox view alone.
void TfrmMailMain::refreshStates()
{
    btnSkrivUt->setEnabled(!messages_.isEmpty());
    btnSlett->setEnabled(btnSkrivUt->isEnabled());
    btnNyMelding->setVisible(filter_ == Outbox);
    btnAapneVedlegg->setEnabled(!attachments_.isEmpty());
    btnSkrivUtVedlegg->setEnabled(!attachments_.isEmpty());
}

bool TfrmMailMain::hasActiveAccount()
{
    return !services_.connection
                .query(QStringLiteral("SELECT MI_ID FROM meldinginnstillinger WHERE mi_aktiv = 1"))
                .isEmpty();
}

// The sender address for new mail: that of the active account with the lowest MI_ID.
QString TfrmMailMain::firstAccountAddress()
{
    return services_.connection
        .query(QStringLiteral(
            "SELECT MI_EPOSTADRESSE FROM meldinginnstillinger WHERE mi_aktiv = 1 ORDER BY MI_ID"))
        .first(QStringLiteral("MI_EPOSTADRESSE"))
        .toString()
        .trimmed();
}

int TfrmMailMain::outboxCount()
{
    return services_.connection
        .query(QStringLiteral("SELECT COUNT(*) AS Antall FROM MELDING WHERE ME_TYPE = ?"), {Outbox})
        .first(QStringLiteral("Antall"))
        .toInt();
}

// The callback holds a QPointer, which becomes null when the window is destroyed, so a fetch that
// ends later does not touch it.
void TfrmMailMain::CheckMail()
{
    QPointer<TfrmMailMain> window(this);
    TMailThread* thread = StartMailThread(services_, TMailAction::maReadMail, [window] {
        if (window)
            window->RefreshAfterFetch();
    });
    fetchThreadId_ = thread->ID;
}

// Keeps the user's place by id, not by row. If message 7 is on row 0 and one newer message arrives
// above it, message 7 is found on row 1 and stays current.
void TfrmMailMain::RefreshAfterFetch()
{
    fetchThreadId_ = 0;
    const MessageRow* message = current();
    openList(message ? message->Id : 0);
}

QString TfrmMailMain::attachmentPath(const Attachment& attachment) const
{
    return MailAttachmentFile::path(services_.attachmentFolder, attachment.Id, attachment.FileName);
}

// Removes the message, its attachment rows and the attachment files after a confirmation.
void TfrmMailMain::DeleteMessage()
{
    const MessageRow* message = current();
    if (!message || !services_.prompter.confirm(QStringLiteral("Slette melding"),
                                                QStringLiteral("Vil du slette meldingen ?")))
        return;
    const qint64 id = message->Id;
    // The paths are built now, while attachments_ still describes the message; openList replaces
    // that list at the end.
    QStringList files;
    for (const Attachment& attachment : attachments_)
        files.append(attachmentPath(attachment));
    {
        // Both deletes belong to one transaction, attachment rows first, so that they are
        // committed together.
        db::Transaction transaction(services_.connection);
        services_.connection.exec(QStringLiteral("DELETE FROM MELDINGVEDLEGG WHERE MV_ME_ID = ?"), {id});
        services_.connection.exec(QStringLiteral("DELETE FROM MELDING WHERE ME_ID = ?"), {id});
        transaction.commit();
    }
    // The rows are gone for good before their files go.
    for (const QString& file : files)
        QFile::remove(file);
    // The memo still holds the deleted message's text. With 0 here, the showCurrent run by
    // openList does not try to save it.
    shownId_ = 0;
    openList();
}

// Writes a new mail to the outbox; sending is a separate step, offered by Back. An active account
// is required because its address becomes the sender.
void TfrmMailMain::NewMessage()
{
    if (!hasActiveAccount()) {
        services_.prompter.showMessage(QStringLiteral("Ikke mulig, fordi ingen konto er definert på kassen"),
                                       TMsgDlgType::mtWarning);
        return;
    }
    // Shows the outbox behind the compose window and saves any edit before the list is replaced.
    SetFilter(Outbox);
    TfrmMelding compose(services_, this);
    if (compose.exec() != QDialog::Accepted)
        return;
    const QString text = compose.Text().trimmed();
    const QString from = firstAccountAddress();
    qint64 id = 0;
    {
        // The id is drawn from the number series in the same transaction that inserts the message.
        db::Transaction transaction(services_.connection);
        id = db::NumberSeries(services_.connection).GetID(QStringLiteral("ME_ID"));
        // The title is taken from the text: a text of 45 characters gives its first 30, or 29 if
        // the 30th is a space, since the cut piece is trimmed.
        services_.connection.exec(
            QStringLiteral("INSERT INTO MELDING (ME_ID, ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, "
                           "ME_LEST, ME_TEKST) VALUES (?, ?, ?, ?, ?, 0, ?)"),
            {id, Outbox, text.left(TitleLength).trimmed(), compose.Recipients().trimmed(), from, text});
        transaction.commit();
    }
    // Reads the list again with the new message as the current one.
    openList(id);
}

// Leaves the window, first offering to send what is waiting. If the user declines, the messages
// stay in the outbox.
void TfrmMailMain::Back()
{
    // Saves a pending edit before anything is sent and lets the user see the waiting messages
    // while the question is asked.
    SetFilter(Outbox);
    const int waiting = outboxCount();
    if (waiting > 0 && hasActiveAccount() &&
        services_.prompter.confirm(QStringLiteral("Sende meldinger"),
                                   QStringLiteral("Vil du sende meldingene (%1) nå ?").arg(waiting)))
        StartMailThread(services_, TMailAction::maSendMail);
    accept();
}

// Does nothing without a current message or when the services hold no printers.
void TfrmMailMain::PrintMessage()
{
    const MessageRow* message = current();
    if (!message || !services_.printers)
        return;
    TfrmPrintMessageQR layout(QStringLiteral("Melding"));
    layout.SetDataset(*message);
    TfrmCustomPreview preview(layout.Build(), *services_.printers, services_.prompter, this);
    preview.ShowModal();
}

void TfrmMailMain::OpenAttachment()
{
    const Attachment* attachment = currentAttachment();
    if (!attachment)
        return;
    // The type is judged from the file name before the path goes to the system. Printing has its
    // own test, mayPrint.
    if (!MailAttachmentFile::mayOpen(attachment->FileName)) {
        services_.prompter.showMessage(QStringLiteral("Vedlegg av denne typen kan ikke åpnes på kassen"),
                                       TMsgDlgType::mtWarning);
        return;
    }
    // False means the viewer could not be started, and the user is told which file it concerned.
    if (!services_.attachments->Open(attachmentPath(*attachment)))
        services_.prompter.showMessage(
            QStringLiteral("Vedlegget %1 kunne ikke åpnes").arg(attachment->FileName), TMsgDlgType::mtError);
}

void TfrmMailMain::PrintAttachment()
{
    const Attachment* attachment = currentAttachment();
    if (!attachment)
        return;
    if (!MailAttachmentFile::mayPrint(attachment->FileName)) {
        services_.prompter.showMessage(QStringLiteral("Vedlegg av denne typen kan ikke åpnes på kassen"),
                                       TMsgDlgType::mtWarning);
        return;
    }
    if (!services_.attachments->Print(attachmentPath(*attachment)))
        services_.prompter.showMessage(
            QStringLiteral("Vedlegget %1 kunne ikke skrives ut").arg(attachment->FileName),
            TMsgDlgType::mtError);
}

#include "moc_MailMain.cpp"
