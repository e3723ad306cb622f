/*
 * Builds the address as one growing string. The constructor closes the path with "?" and each
 * parameter closes itself with "&", so a new one can be appended without looking at what came
 * before.
 */
#include "backoffice/client/ApiUrl.h"

#include "backoffice/client/UrlEncode.h"

TapiUrl::TapiUrl(const QString& baseUrl, const QString& path)
    : text_(baseUrl + path + QLatin1Char('?'))
{}

TapiUrl& TapiUrl::SetPathParameter(const QString& name, const TNullable<QString>& value)
{
    if (!value.HasValue())
        throw Exception(QStringLiteral("Url parameter '%1' must be set").arg(name));
    const QString placeholder = QLatin1Char('{') + name + QLatin1Char('}');
    const qsizetype at = text_.indexOf(placeholder, 0, Qt::CaseInsensitive);
    // Only the first match is replaced; a path without the placeholder stays as it is.
    if (at >= 0)
        text_.replace(at, placeholder.size(), UrlEncode(value.Value()));
    return *this;
}

TapiUrl& TapiUrl::Add(const QString& name, int value)
{
    text_ += name + QLatin1Char('=') + QString::number(value) + QLatin1Char('&');
    return *this;
}

TapiUrl& TapiUrl::Add(const QString& name, const TNullable<int>& value)
{
    if (value.HasValue())
        Add(name, value.Value());
    return *this;
}

TapiUrl& TapiUrl::Add(const QString& name, const TNullable<QString>& value)
{
    // Being set is what counts: a text that is set but empty is still added.
    if (value.HasValue())
        text_ += name + QLatin1Char('=') + UrlEncode(value.Value()) + QLatin1Char('&');
    return *this;
}
