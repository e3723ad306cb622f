/*
 * Holds a SAF-T document as a tree whose nodes each point at their schema entry, and turns it into
 * XML and back. Building goes through child, add and set, which check names against the schema
 * before append creates the node; parse checks names itself and then uses the same append. Each
 * parent owns its children and each child points back at its parent, which path follows upwards.
 * Children are stored in the order they arrive and put into schema order only when written.
 */
#include "fiscal/SaftElement.h"

#include "fiscal/SaftSchema.h"
#include "frame/Exception.h"

#include <algorithm>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The index found is also the sort key for writing, so it must be the place in the schema's
// sequence; -1 means the name is unknown there.
int schemaPosition(const QVector<SaftSchema::Child>& children, const QString& name)
{
    for (int i = 0; i < children.size(); ++i)
        if (children[i].name == name)
            return i;
    return -1;
}

} // namespace

SaftElement::SaftElement(QString path)
    : path_(std::move(path))
    , name_(path_.section(QLatin1Char('/'), -1))
    , schema_(SaftSchema::children(path_))
{}

// Takes the child's schema straight from the parent's entry, with no lookup by path. The parent's
// schema must not be null and the position must be a valid index, as the callers have checked.
SaftElement::SaftElement(const SaftElement& parent, const QString& name, int position)
    : parent_(&parent)
    , name_(name)
    , schema_((*parent.schema_)[position].children)
    , position_(position)
{}

SaftElement::~SaftElement() = default;

QString SaftElement::path() const
{
    return parent_ ? parent_->path() + QLatin1Char('/') + name_ : path_;
}

int SaftElement::checkChild(const QString& name, bool repeated) const
{
    const int position = schema_ ? schemaPosition(*schema_, name) : -1;
    if (position < 0)
        throw Exception(QStringLiteral("SAF-T: %1 har ikke elementet %2").arg(name_, name));
    if ((*schema_)[position].repeated != repeated)
        throw Exception(QStringLiteral("SAF-T: %1/%2 %3")
                            .arg(name_, name,
                                 repeated ? QStringLiteral("kan bare forekomme en gang")
                                          : QStringLiteral("kan forekomme flere ganger")));
    return position;
}

// Elements are held by pointer, so references handed out earlier stay valid when the vector grows.
SaftElement& SaftElement::append(const QString& name, int position)
{
    children_.push_back(std::unique_ptr<SaftElement>(new SaftElement(*this, name, position)));
    return *children_.back();
}

const SaftElement* SaftElement::findChild(const QString& name) const
{
    for (const auto& element : children_)
        if (element->name_ == name)
            return element.get();
    return nullptr;
}

SaftElement& SaftElement::child(const QString& name)
{
    // An existing child is returned without asking the schema, so a repeated name raises here only
    // while none has been added.
    if (const SaftElement* existing = findChild(name))
        return const_cast<SaftElement&>(*existing);
    return append(name, checkChild(name, false));
}

SaftElement& SaftElement::add(const QString& name)
{
    return append(name, checkChild(name, true));
}

const SaftElement* SaftElement::find(const QString& name) const
{
    return findChild(name);
}

int SaftElement::count(const QString& name) const
{
    return int(std::count_if(children_.begin(), children_.end(),
                             [&](const auto& element) { return element->name_ == name; }));
}

void SaftElement::remove(const QString& name)
{
    // Destroys the elements, so references to them or their subtrees end here.
    std::erase_if(children_, [&](const auto& element) { return element->name_ == name; });
}

SaftElement& SaftElement::set(const QString& name, const QString& value)
{
    SaftElement& element = child(name);
    // The text is written only for elements without a child list in the schema; writeOpen ignores
    // it on others.
    element.value_ = value;
    return *this;
}

SaftElement& SaftElement::set(const QString& name, qint64 value)
{
    return set(name, QString::number(value));
}

SaftElement& SaftElement::setFlag(const QString& name, bool value)
{
    return set(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

QString SaftElement::text(const QString& name) const
{
    const SaftElement* element = findChild(name);
    return element ? element->value_ : QString();
}

void SaftElement::adopt(std::unique_ptr<SaftElement> element)
{
    const QString here = path();
    // Compares full paths before anything changes: into "a/b" an element made at "a/b/c" is
    // accepted, one made at "a/c" raises.
    if (element->path() != here + QLatin1Char('/') + element->name_)
        throw Exception(QStringLiteral("SAF-T: %1 hører ikke hjemme i %2").arg(element->path(), here));
    element->parent_ = this;
    // An element made at a path has position -1 and would sort before its siblings, so it gets its
    // real place here.
    element->position_ = schema_ ? schemaPosition(*schema_, element->name_) : -1;
    children_.push_back(std::move(element));
}

std::vector<const SaftElement*> SaftElement::orderedChildren() const
{
    std::vector<const SaftElement*> ordered;
    ordered.reserve(children_.size());
    for (const auto& element : children_)
        ordered.push_back(element.get());
    const auto bySchema = [](const auto* a, const auto* b) { return a->position_ < b->position_; };
    // Children filled in schema order skip the sort. Otherwise it must be stable: positions 2, 0,
    // 2 become 0, 2, 2 with the two repeated children still in the order they were added.
    if (schema_ && !std::is_sorted(ordered.begin(), ordered.end(), bySchema))
        std::stable_sort(ordered.begin(), ordered.end(), bySchema);
    return ordered;
}

void SaftElement::writeOpen(QXmlStreamWriter& writer, const QString& leftOut) const
{
    writer.writeStartElement(SaftSchema::Namespace, name_);
    if (!schema_)
        writer.writeCharacters(value_);
    for (const SaftElement* element : orderedChildren())
        if (element->name_ != leftOut)
            element->write(writer);
}

void SaftElement::write(QXmlStreamWriter& writer) const
{
    writeOpen(writer);
    writer.writeEndElement();
}

std::unique_ptr<SaftElement> SaftElement::parse(const QString& xml, const QString& path)
{
    auto root = std::make_unique<SaftElement>(path);
    QXmlStreamReader reader(xml);
    std::vector<SaftElement*> open;
    bool sawRoot = false;
    const auto fail = [&reader](const QString& reason) {
        throw Exception(
            QStringLiteral("Ugyldig SAF-T XML (linje %1): %2").arg(reader.lineNumber()).arg(reason));
    };
    // A parse error also ends this loop, and is raised after it. The stack holds the elements
    // whose end tag is still to come, the innermost last.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.namespaceUri() != SaftSchema::Namespace)
                fail(QStringLiteral("elementet %1 er ikke i SAF-T-navnerommet").arg(reader.name()));
            const QString name = reader.name().toString();
            if (open.empty()) {
                if (name != root->name())
                    fail(QStringLiteral("rotelementet er %1, ikke %2").arg(name, root->name()));
                open.push_back(root.get());
                sawRoot = true;
                continue;
            }
            SaftElement* parent = open.back();
            const int position = parent->schema_ ? schemaPosition(*parent->schema_, name) : -1;
            if (position < 0)
                fail(QStringLiteral("%1 har ikke elementet %2").arg(parent->name_, name));
            open.push_back(&parent->append(name, position));
        } else if (reader.isCharacters() && !open.empty() && !open.back()->schema_) {
            // Text can arrive in several pieces, so it is appended. Whitespace between the
            // children of a compound element is dropped by the schema test.
            open.back()->value_ += reader.text();
        } else if (reader.isEndElement()) {
            open.pop_back();
        }
    }
    if (reader.hasError())
        fail(reader.errorString());
    if (!sawRoot || !open.empty())
        fail(QStringLiteral("dokumentet er tomt eller ufullstendig"));
    return root;
}
