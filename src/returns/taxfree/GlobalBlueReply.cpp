/*
 * Picks values out of an XML reply, all or nothing: one path without an element empties the whole
 * result, while an element without text gives an empty string.
 */
#include "returns/taxfree/GlobalBlueReply.h"

#include <QDomDocument>

namespace {

std::optional<QString> select(const QDomDocument& document, const QString& path)
{
    // The two leading slashes go: "//Message/DocID" becomes the steps Message and DocID.
    const QStringList steps = path.mid(2).split(QLatin1Char('/'));
    const QDomNodeList starts = document.elementsByTagName(steps.first());
    for (int i = 0; i < starts.size(); ++i) {
        QDomElement element = starts.at(i).toElement();
        // A start element lacking one of the steps is passed over for the next of its name.
        for (int step = 1; step < steps.size() && !element.isNull(); ++step)
            element = element.firstChildElement(steps[step]);
        if (!element.isNull())
            return element.text();
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringList> ReadResponseValues(const QString& reply, const QStringList& paths)
{
    QDomDocument document;
    if (!document.setContent(reply))
        return std::nullopt;
    QStringList values;
    for (const QString& path : paths) {
        const std::optional<QString> value = select(document, path);
        if (!value)
            return std::nullopt;
        values.append(*value);
    }
    return values;
}
