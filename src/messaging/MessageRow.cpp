/*
 * Turns a result row of the message table into a MessageRow, with Columns() supplying the matching
 * SELECT list. Fields are read by name, so a new field needs its column in both methods.
 */
#include "messaging/MessageRow.h"

#include "frame/db/Connection.h"

MessageRow MessageRow::from(const db::Rows& rows, int row)
{
    MessageRow message;
    message.Id = rows.value(row, QStringLiteral("ME_ID")).toLongLong();
    message.Type = rows.value(row, QStringLiteral("ME_TYPE")).toInt();
    message.Title = rows.value(row, QStringLiteral("ME_TITTEL")).toString();
    message.To = rows.value(row, QStringLiteral("ME_TIL")).toString();
    message.From = rows.value(row, QStringLiteral("ME_FRA")).toString();
    message.Sent = rows.dateTime(row, QStringLiteral("ME_SENDT"));
    message.Received = rows.dateTime(row, QStringLiteral("ME_MOTTATT"));
    // Only 1 means read; 0 and NULL both give an unread message.
    message.Read = rows.value(row, QStringLiteral("ME_LEST")).toInt() == 1;
    message.Text = rows.value(row, QStringLiteral("ME_TEKST")).toString();
    return message;
}

QString MessageRow::Columns()
{
    return QStringLiteral(
        "ME_ID, ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, ME_SENDT, ME_MOTTATT, ME_LEST, ME_TEKST");
}
