#pragma once

#include "frame/ui/Generic.h"
#include "messaging/MailboxServices.h"
#include "messaging/MessageRow.h"

#include <QVector>

class MessageTextView;
class QPushButton;
class QTableWidget;

// "Nye meldinger": the back office's messages without display options that are unread or came today,
// unread first. A message counts as read once the list leaves it, and the one it opens on as soon as it
// is shown; with "General"/"AutoPrintInstantMessageOnRead" an unread one is printed as it is marked.
class TfrmNyeMeldinger final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmNyeMeldinger(MailboxServices services, QWidget* parent = nullptr);

    QTableWidget* grdMeldinger;
    MessageTextView* memTekst;
    QPushButton* btnUtskrift;
    QPushButton* btnLukk;
    QPushButton* btnHjelp;

    const QVector<MessageRow>& Messages() const { return messages_; }
    // Preview of the message shown.
    void PrintWithPreview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openList(qint64 moveTo);
    void showCurrent();
    void leave(int row);
    void print(const MessageRow& message, bool preview);

    MailboxServices services_;
    bool autoPrint_ = false;
    bool shown_ = false;
    QVector<MessageRow> messages_;
};
