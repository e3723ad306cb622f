/*
 * Serialises one event report as a standalone XML document, which text builds in memory and both
 * SaveToFile and Store use, so the file and the database row get the same content.
 */
#include "fiscal/SaftEventReport.h"

#include "fiscal/SaftSchema.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/WholeFile.h"

#include <QBuffer>
#include <QXmlStreamWriter>

TSaft_EventReport::TSaft_EventReport()
    : XMLDocument(SaftSchema::EventReportPath)
{}

QByteArray TSaft_EventReport::text() const
{
    QByteArray bytes("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    QBuffer buffer(&bytes);
    // Append mode keeps the declaration already in the bytes; it is written by hand, so the writer
    // must not start the document itself.
    buffer.open(QIODevice::Append);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.writeNamespace(SaftSchema::Namespace, SaftSchema::Prefix);
    XMLDocument.write(writer);
    writer.writeEndDocument();
    return bytes;
}

void TSaft_EventReport::SaveToFile(const QString& AFileName) const
{
    WholeFile::Failure failure;
    if (!WholeFile::write(AFileName, text(), &failure))
        throw Exception(QStringLiteral("Kan ikke lagre %1: %2").arg(AFileName, failure.reason));
}

void TSaft_EventReport::Store(db::Connection& connection, qint64 xzrId) const
{
    connection.exec(QStringLiteral("INSERT INTO XZRAPPORT (XZR_ID, XZR_RAPPORT) VALUES (?, ?)"),
                    {xzrId, QString::fromUtf8(text())});
}
