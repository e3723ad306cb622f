#pragma once

#include <QString>
#include <QVector>

// The element structure of the SAF-T Cash Register schema, version 1.00: for every complex element (by its
// path of names from the root, "auditfile/header") its children in the order of the schema's sequence.
namespace SaftSchema {

inline const QString Namespace = QStringLiteral("urn:StandardAuditFile-Taxation-CashRegister:NO");
inline const QString Prefix = QStringLiteral("n1");
// The path of an event report, which also stands as the root of a document of its own.
inline const QString EventReportPath =
    QStringLiteral("auditfile/company/location/cashregister/event/eventReport");

struct Child
{
    QString name;
    bool repeated;
    const QVector<Child>* children = nullptr; // the child's own children; null for a simple element
};

// The children of a complex element in schema order; null for a simple element or an unknown path.
const QVector<Child>* children(const QString& path);

} // namespace SaftSchema
