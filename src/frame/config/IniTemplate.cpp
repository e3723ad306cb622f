#include "frame/config/IniTemplate.h"

#include "frame/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace IniTemplate {

QByteArray bytes()
{
    QFile resource(QStringLiteral(":/INIFILE/LUMORAPOS_INI_TEMPLATE"));
    if (!resource.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Standard ini-fil mangler i programmet"));
    return resource.readAll();
}

bool writeIfMissing(const QString& fileName)
{
    if (QFileInfo::exists(fileName))
        return false;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes()) < 0 || !file.commit())
        throw Exception(QStringLiteral("Kan ikke lagre filen %1: %2").arg(fileName, file.errorString()));
    return true;
}

} // namespace IniTemplate
