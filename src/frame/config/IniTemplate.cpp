/*
 * Reads the default ini file from the program's Qt resources and writes it to disk where no file
 * stands yet, leaving an existing one alone.
 */
#include "frame/config/IniTemplate.h"

#include "frame/Exception.h"
#include "frame/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    QString error;
    // bytes() throws before the write starts when the resource cannot be opened.
    if (!PrivateFile::write(fileName, bytes(), &error))
        throw Exception(QStringLiteral("Kan ikke lagre filen %1: %2").arg(fileName, error));
    return true;
}

} // namespace IniTemplate
