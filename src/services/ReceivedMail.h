#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// What the till keeps of a fetched mail: the fields of its message row and its attachments in order.
struct ReceivedMail
{
    struct Attachment
    {
        QString FileName;
        QByteArray Content;
    };

    QString Subject;
    // The sender's display name only; empty when the sender gives none.
    QString SenderName;
    // The recipients' addresses, separated by "; ".
    QString Recipients;
    // Every text part's lines in order, or the whole body of a mail without parts.
    QStringList BodyLines;
    QVector<Attachment> Attachments;

    static ReceivedMail parse(const QByteArray& raw);
};
