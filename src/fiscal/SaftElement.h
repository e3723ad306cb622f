#pragma once

#include "fiscal/SaftSchema.h"

#include <memory>
#include <QString>
#include <vector>

class QXmlStreamWriter;

// One element of a SAF-T Cash Register document, bound to its place in the schema: it accepts only the
// children the schema gives it and writes them in the schema's order whatever order they were filled in
// (repeated children of one name keep the order they were added in). An element is written once it was
// set or fetched, empty or not.
class SaftElement
{
public:
    // An element at a path of the schema ("auditfile", or SaftSchema::EventReportPath for an event report
    // standing alone).
    explicit SaftElement(QString path);
    ~SaftElement();
    SaftElement(const SaftElement&) = delete;
    SaftElement& operator=(const SaftElement&) = delete;

    const QString& name() const { return name_; }
    QString path() const;

    // The single child of that name, created empty when missing. Raises for a name the schema does not
    // give this element, or one that repeats.
    SaftElement& child(const QString& name);
    // A further child of a repeated name.
    SaftElement& add(const QString& name);
    // The existing child of that name (the first one when it repeats), or null.
    const SaftElement* find(const QString& name) const;
    int count(const QString& name) const;
    void remove(const QString& name);

    // Sets a simple child's text (created when missing); an empty text leaves it present and empty.
    SaftElement& set(const QString& name, const QString& value);
    SaftElement& set(const QString& name, qint64 value);
    SaftElement& setFlag(const QString& name, bool value);
    // The text of a simple child, empty when missing.
    QString text(const QString& name) const;
    const QString& value() const { return value_; }

    // Takes an element built elsewhere (a stored event report) as a further child of its name.
    void adopt(std::unique_ptr<SaftElement> element);

    // The whole element with its subtree.
    void write(QXmlStreamWriter& writer) const;
    // The start tag and every child (but those of the name left out, which the schema puts last), the
    // element left open for children streamed after them.
    void writeOpen(QXmlStreamWriter& writer, const QString& leftOut = {}) const;

    // A document's text read into the element at the path; raises with the parser's reason and line for
    // text that is not well-formed, and for elements the schema does not have there.
    static std::unique_ptr<SaftElement> parse(const QString& xml, const QString& path);

private:
    SaftElement(const SaftElement& parent, const QString& name, int position);

    const SaftElement* findChild(const QString& name) const;
    // The child's place in the schema's sequence; raises as child() and add() do.
    int checkChild(const QString& name, bool repeated) const;
    SaftElement& append(const QString& name, int position);
    std::vector<const SaftElement*> orderedChildren() const;

    // The name and the schema's children are found once: an export makes millions of elements and asks
    // each for them many times. A child's path is its parent's and its name, made only when asked for.
    const SaftElement* parent_ = nullptr;
    QString path_; // of an element made at a path
    QString name_;
    const QVector<SaftSchema::Child>* schema_; // null for a simple element
    int position_ = -1;                        // place in the parent's sequence
    QString value_;
    std::vector<std::unique_ptr<SaftElement>> children_;
};
