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
// fraction (kept to the millisecond), optionally "Z" or an offset ±hh:mm. A text of at most 25 characters
// with at most three fraction digits and a zone gives the till's local time of that instant; a longer one
// with an offset gives the UTC time; a text without a zone, or a longer one ending in "Z", is taken as
// written. Hour 24 is midnight of the next day and second 60 the start of the next minute. Any quotation
// marks in the text are ignored. An invalid QDateTime when the text is no date-time.
QDateTime parse(const QString& text);

} // namespace ApiDateTime
