#pragma once

#include <QString>

// Appends SAF-T elements onto a text exactly as the document's writer lays them out (each tag on a line of
// its own, four blanks a level below the root): for the elements streamed in numbers too large for the
// writer's per-tag cost. The caller gives the elements in the schema's order. Raises for a character a
// document cannot hold, as the writer fails for it.
class SaftTextWriter
{
public:
    // Elements start at that depth below the root.
    SaftTextWriter(QString& text, int depth);

    // A start tag; the elements after it stand one level deeper until close().
    void open(const QString& name);
    void close(const QString& name);
    // An element holding only its text; an empty text still gives both tags.
    void element(const QString& name, const QString& value);
    // An element with no children.
    void empty(const QString& name);

private:
    // A new line and the blanks of the current depth.
    QStringView indent() const;
    void escaped(const QString& value, const QString& name);

    QString& text_;
    int depth_;
};
