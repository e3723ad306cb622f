#pragma once

#include "frame/Nullable.h"

#include <QString>

// The address of one back-office operation: the base address exactly as configured, the operation's path
// and "?", then "name=value&" for each parameter that is set, in the order they are added.
class TapiUrl
{
public:
    TapiUrl(const QString& baseUrl, const QString& path);

    // The "{name}" placeholder of the path, matched without regard to case, takes the encoded value;
    // raises "Url parameter 'Name' must be set" when the value is empty. Comes before the query.
    TapiUrl& SetPathParameter(const QString& name, const TNullable<QString>& value);

    // Integers in plain decimal; texts through UrlEncode; empty optional values leave no trace.
    TapiUrl& Add(const QString& name, int value);
    TapiUrl& Add(const QString& name, const TNullable<int>& value);
    TapiUrl& Add(const QString& name, const TNullable<QString>& value);

    const QString& Text() const { return text_; }

private:
    QString text_;
};
