/*
 * Creates three template folders under the program folder and then copies two label templates from
 * the Qt resources into Label, in that order because QFile::copy does not create missing
 * directories.
 */
#include "reports/ShippedForms.h"

#include "frame/Exception.h"

#include <QDir>
#include <QFile>

namespace ShippedForms {

void writeMissing(const QString& programFolder)
{
    const QDir program(programFolder);
    // mkpath also succeeds for a folder that already exists, so repeated runs pass.
    for (const char* folder : {"Label", "Quote", "TaxFree"})
        if (!program.mkpath(QString::fromLatin1(folder)))
            throw Exception(
                QStringLiteral("Kan ikke lage mappen %1").arg(program.filePath(QString::fromLatin1(folder))));
    const QList<std::pair<QString, QString>> shipped{
        {QStringLiteral(":/FORM/HYLLEFORKANT"), QStringLiteral("Hylleforkant 78x38 mm.QR2")},
        {QStringLiteral(":/FORM/PLAKATA3"), QStringLiteral("Plakat A3.QR2")}};
    for (const auto& [resource, name] : shipped) {
        const QString target = program.filePath(QStringLiteral("Label/") + name);
        // A file already there keeps the shop's edits; QFile::copy would refuse to overwrite it
        // and end in the exception below.
        if (QFile::exists(target))
            continue;
        if (!QFile::copy(resource, target))
            throw Exception(QStringLiteral("Kan ikke skrive formularet %1").arg(target));
        // A copy of a resource is read-only; the shop edits its templates.
        QFile::setPermissions(target,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

} // namespace ShippedForms
