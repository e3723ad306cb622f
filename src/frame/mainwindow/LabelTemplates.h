#pragma once

#include <QString>

// The label and poster templates the program carries (resources ":/FORM/<name>"), written into the label
// folder unless a file of that name is there: "HYLLEFORKANT" as "Hylleforkant 78x38 mm.QR2", "PLAKATA3" as
// "Plakat A3.QR2", any other as its name followed by "QR2".
namespace LabelTemplates {

QString FileNameOf(const QString& resourceName);
void WriteMissing(const QString& labelFolder);

} // namespace LabelTemplates
