/*
 * Copies the templates carried in the program's resources into a folder, one file per resource,
 * and leaves a file that is already there untouched.
 */
#include "frame/mainwindow/LabelTemplates.h"

#include <QDir>
#include <QFile>

namespace LabelTemplates {

QString FileNameOf(const QString& resourceName)
{
    // Upper case serves the comparison only; an unlisted name keeps its own spelling in the
    // result.
    const QString name = resourceName.toUpper();
    if (name == QLatin1String("HYLLEFORKANT"))
        return QStringLiteral("Hylleforkant 78x38 mm.QR2");
    if (name == QLatin1String("PLAKATA3"))
        return QStringLiteral("Plakat A3.QR2");
    return resourceName + QStringLiteral("QR2");
}

void WriteMissing(const QString& labelFolder)
{
    const QDir forms(QStringLiteral(":/FORM"));
    const QDir target(labelFolder);
    for (const QString& resource : forms.entryList(QDir::Files)) {
        const QString file = target.filePath(FileNameOf(resource));
        if (!QFile::exists(file))
            QFile::copy(forms.filePath(resource), file);
    }
}

} // namespace LabelTemplates
