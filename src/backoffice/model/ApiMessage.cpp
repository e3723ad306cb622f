/*
 * Derives a JSON key from a property name; an empty name or a lone underscore gives an empty key.
 */
#include "backoffice/model/ApiMessage.h"

QString ApiJsonKey(const QString& propertyName)
{
    QString key = propertyName;
    if (key.endsWith(QLatin1Char('_')))
        key.chop(1);
    if (!key.isEmpty())
        key[0] = key[0].toLower();
    return key;
}
