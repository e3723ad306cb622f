#pragma once

#include <QDateTime>
#include <QString>

// Date-times of the back-office messages: the till's local wall-clock time, written without a zone to the
// millisecond ("2024-03-01T13:45:07.123").
namespace ApiDateTime {

// The zero of the messages, 30 December 1899 at midnight; also what an invalid value is written as.
QDateTime zero();

QString format(const QDateTime& moment);

// A reply value's text as the messages read it: the date, optionally "T" and hh:mm with optional :ss and a
// fraction (kept to the millisecond), optionally "Z" or an offset ±hh:mm. A text with a zone is that
// instant in the till's local time, whatever the number of fraction digits; one without a zone is taken as
// written. Hour 24 is midnight of the next day and second 60 the start of the next minute. Any quotation
// marks in the text are ignored. An invalid QDateTime when the text is no date-time.
QDateTime parse(const QString& text);

} // namespace ApiDateTime
