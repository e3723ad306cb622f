#pragma once

#include "frame/Money.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// Appends SAF-T elements as UTF-8 onto a text exactly as the document's writer lays them out (each tag on a
// line of its own, four blanks a level below the root): for the elements streamed in numbers too large for
// the writer's per-tag cost. The caller gives the elements in the schema's order. Raises for a character a
// document cannot hold, as the writer fails for it.
class SaftTextWriter
{
public:
    // Elements start at that depth below the root.
    SaftTextWriter(QByteArray& text, int depth);

    // A start tag; the elements after it stand one level deeper until close().
    void open(QByteArrayView name);
    void close(QByteArrayView name);
    // An element holding only its text; an empty text still gives both tags.
    void element(QByteArrayView name, QStringView value);
    // The same for a value that is UTF-8 already, as the database gives it.
    void utf8Element(QByteArrayView name, QByteArrayView value);
    // An element whose text is known to need no escape: a code or a number written by the caller.
    void plain(QByteArrayView name, QByteArrayView value);
    void number(QByteArrayView name, qint64 value);
    // The amount with two decimals, rounded half away from zero ("-0.40").
    void amount(QByteArrayView name, Money value);
    // An element with no children.
    void empty(QByteArrayView name);

private:
    // A new line, the blanks of the current depth and "<n1:name" (the caller ends the tag).
    char* startTag(QByteArrayView name, qsizetype extra);
    char* endTag(QByteArrayView name, qsizetype extra);
    // The same into room the caller has made.
    static char* startTagAt(char* to, QByteArrayView name, qsizetype blanks);
    static char* endTagAt(char* to, QByteArrayView name);
    void escaped(QStringView value, QByteArrayView name);

    QByteArray& text_;
    int depth_;
};
