#pragma once

#include "frame/ui/Generic.h"
#include "messaging/MailboxServices.h"
#include "messaging/MessageRow.h"

#include <QVector>

class MessageTextView;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// "Post": the till's mail, received, sent and waiting to be sent ("Kladd"), with the attachments of the
// message shown, printing, deleting, new mail, and the fetch and send on the mail thread.
class TfrmMailMain final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmMailMain(MailboxServices services, QWidget* parent = nullptr);
    ~TfrmMailMain() override;

    // Modal; offers a fetch first when an account is active.
    void Execute();

    QTableWidget* grdMeldinger;
    MessageTextView* memTekst;
    QListWidget* lstVedlegg;
    QPushButton* btnPostInn;
    QPushButton* btnPostUt;
    QPushButton* btnKladd;
    QPushButton* btnSkrivUt;
    QPushButton* btnSlett;
    QPushButton* btnNyMelding;
    QPushButton* btnTilbake;
    QPushButton* btnAapneVedlegg;
    QPushButton* btnSkrivUtVedlegg;

    // The type of the messages listed: 0 received, 1 sent, 2 outbox.
    int Filter() const { return filter_; }
    void SetFilter(int type);
    const QVector<MessageRow>& Messages() const { return messages_; }
    // The fetch thread started and not yet ended.
    bool FetchRunning() const { return fetchThreadId_ != 0; }

    void CheckMail();
    // The fetch has ended: the list is read again.
    void RefreshAfterFetch();
    void DeleteMessage();
    void NewMessage();
    void Back();
    void PrintMessage();
    void OpenAttachment();
    void PrintAttachment();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct Attachment
    {
        qint64 Id;
        QString FileName;
    };

    void openList(qint64 moveTo = 0);
    void showCurrent();
    void saveEditedText();
    void refreshStates();
    bool hasActiveAccount();
    QString firstAccountAddress();
    int outboxCount();
    const MessageRow* current() const;
    QString attachmentPath(const Attachment& attachment) const;
    const Attachment* currentAttachment() const;

    MailboxServices services_;
    QButtonGroup* filterButtons_;
    int filter_ = 0;
    QVector<MessageRow> messages_;
    QVector<Attachment> attachments_;
    qint64 shownId_ = 0;
    int fetchThreadId_ = 0;
    bool offered_ = false;
};
