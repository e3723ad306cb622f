#include "fiscal/SaftElement.h"

#include "fiscal/SaftSchema.h"
#include "frame/Exception.h"

#include <algorithm>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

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
{}

SaftElement::~SaftElement() = default;

QString SaftElement::name() const
{
    return path_.section(QLatin1Char('/'), -1);
}

void SaftElement::checkChild(const QString& name, bool repeated) const
{
    const auto* children = SaftSchema::children(path_);
    const int position = children ? schemaPosition(*children, name) : -1;
    if (position < 0)
        throw Exception(QStringLiteral("SAF-T: %1 har ikke elementet %2").arg(this->name(), name));
    if ((*children)[position].repeated != repeated)
        throw Exception(QStringLiteral("SAF-T: %1/%2 %3")
                            .arg(this->name(), name,
                                 repeated ? QStringLiteral("kan bare forekomme en gang")
                                          : QStringLiteral("kan forekomme flere ganger")));
}

const SaftElement* SaftElement::findChild(const QString& name) const
{
    for (const auto& element : children_)
        if (element->name() == name)
            return element.get();
    return nullptr;
}

SaftElement& SaftElement::child(const QString& name)
{
    if (const SaftElement* existing = findChild(name))
        return const_cast<SaftElement&>(*existing);
    checkChild(name, false);
    children_.push_back(std::make_unique<SaftElement>(path_ + QLatin1Char('/') + name));
    return *children_.back();
}

SaftElement& SaftElement::add(const QString& name)
{
    checkChild(name, true);
    children_.push_back(std::make_unique<SaftElement>(path_ + QLatin1Char('/') + name));
    return *children_.back();
}

const SaftElement* SaftElement::find(const QString& name) const
{
    return findChild(name);
}

int SaftElement::count(const QString& name) const
{
    return int(std::count_if(children_.begin(), children_.end(),
                             [&](const auto& element) { return element->name() == name; }));
}

void SaftElement::remove(const QString& name)
{
    std::erase_if(children_, [&](const auto& element) { return element->name() == name; });
}

SaftElement& SaftElement::set(const QString& name, const QString& value)
{
    SaftElement& element = child(name);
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
    if (element->path_ != path_ + QLatin1Char('/') + element->name())
        throw Exception(QStringLiteral("SAF-T: %1 hører ikke hjemme i %2").arg(element->path_, path_));
    children_.push_back(std::move(element));
}

std::vector<const SaftElement*> SaftElement::orderedChildren() const
{
    std::vector<const SaftElement*> ordered;
    ordered.reserve(children_.size());
    for (const auto& element : children_)
        ordered.push_back(element.get());
    if (const auto* schema = SaftSchema::children(path_))
        std::stable_sort(ordered.begin(), ordered.end(), [schema](const auto* a, const auto* b) {
            return schemaPosition(*schema, a->name()) < schemaPosition(*schema, b->name());
        });
    return ordered;
}

void SaftElement::writeOpen(QXmlStreamWriter& writer, const QString& leftOut) const
{
    writer.writeStartElement(SaftSchema::Namespace, name());
    if (!SaftSchema::children(path_))
        writer.writeCharacters(value_);
    for (const SaftElement* element : orderedChildren())
        if (element->name() != leftOut)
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
            const auto* schema = SaftSchema::children(parent->path_);
            const int position = schema ? schemaPosition(*schema, name) : -1;
            if (position < 0)
                fail(QStringLiteral("%1 har ikke elementet %2").arg(parent->name(), name));
            parent->children_.push_back(
                std::make_unique<SaftElement>(parent->path_ + QLatin1Char('/') + name));
            open.push_back(parent->children_.back().get());
        } else if (reader.isCharacters() && !open.empty() && !SaftSchema::children(open.back()->path_)) {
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
