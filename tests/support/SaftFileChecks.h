#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QString>

// What the SAF-T tests check of an exported file: it validates against the published schema, and every
// transaction's signature holds over the text rebuilt from the file alone.
namespace SaftFileChecks {

QString schemaFile();
// Empty when xmllint finds the file valid against the schema; its complaints otherwise.
QString schemaErrors(const QString& file);
// Empty when every signature of the chain verifies with the public key (a PEM file); else "no match: "
// and the text of the first that does not. Work files go to the folder.
QString chainErrors(const QByteArray& xml, const QString& publicKeyFile, const QString& workFolder);

QList<QDomElement> elements(const QDomNode& parent, const QString& name);
QString childText(const QDomElement& parent, const QString& name);

} // namespace SaftFileChecks
