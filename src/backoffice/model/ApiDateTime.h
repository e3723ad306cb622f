#pragma once

#include <QDateTime>
#include <QString>

// Date-times of the back-office messages: the till's local wall-clock time, written without a zone to the
// millisecond ("2024-03-01T13:45:07.123").
namespace ApiDateTime {

// The zero of the messages, 30 December 1899 at midnight: a date-time never set.
QDateTime zero();

// The till's local time of the value. A local time in the hour the clock skips in spring is written as the
// summer time it turns into (02:30 as 03:30); only a value that holds no date and time is written as the
// zero.
QString format(const QDateTime& moment);

// A reply value's text as the messages read it: the date, optionally "T" and hh:mm with optional :ss and a
// fraction (kept to the millisecond), optionally "Z" or an offset ±hh:mm. A text with a zone is that
// instant in the till's local time, whatever the number of fraction digits, and midnight of 30 December 1899
// or of 1 January 0001 in UTC is the zero; one without a zone is taken as written, a time in the hour the
// clock skips in spring as the summer time it turns into. Hour 24 is midnight of the next day and second 60
// the start of the next minute. Any quotation marks in the text are ignored. An invalid QDateTime when the
// text is no date-time.
QDateTime parse(const QString& text);

} // namespace ApiDateTime
